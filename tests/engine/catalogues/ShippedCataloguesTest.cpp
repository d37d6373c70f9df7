/*
 * Checks the registries of colour sets, shapes and effects against the engine functions they
 * describe, using the shared instances instead of fixtures. The first test pulls every name and
 * picture through the registries, lays them out on a contact sheet saved beside the test program,
 * and then checks counts, sizes and content. The others run engine calls in both directions: a
 * numbered set is loaded and identified again, lists and surfaces the engine reports must have
 * names, and a preset rebuilt field by field must be found at its own index. Captured error
 * reports must stay at zero where a log is kept.
 */
#include <gtest/gtest.h>

#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include "CatalogueFixture.h"
#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/colorsetRegistry.h"
#include "engine/catalogues/colorsetRegistryCPP.h"
#include "engine/catalogues/effectRegistry.h"
#include "engine/catalogues/mutablePresetEffectSpec.h"
#include "engine/catalogues/shapeRegistry.h"
#include "engine/device/ColorArrays.h"
#include "engine/effects/CannedEffect.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/ErrorLogCapture.h"

namespace {

// Cells are square, so a full row makes the sheet 10 * 96 = 960 pixels wide.
constexpr int kCell = 96;
constexpr int kColumns = 10;

// One section of the contact sheet: a title and labelled pictures.
struct Section
{
    QString title;
    std::vector<std::pair<QString, QImage>> items;
};

// Works in two passes: the first adds up the height the image needs, the second draws. Both use
// the same 28 pixel title strip and the same row formula, so a change to one must be made in the
// other or sections get cut off.
QImage contactSheet(const std::vector<Section>& sections)
{
    int height = 0;
    // Adding kColumns - 1 rounds the rows up: 37 items give (37 + 9) / 10 = 4 rows, so that
    // section takes 28 + 4 * 96 = 412 pixels.
    for (const Section& s : sections)
        height += 28 + int((s.items.size() + kColumns - 1) / kColumns) * kCell;
    QImage sheet(kColumns * kCell, height, QImage::Format_ARGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    int top = 0;
    for (const Section& s : sections) {
        QFont bold = font;
        bold.setPixelSize(14);
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QRect(6, top, sheet.width(), 28), Qt::AlignVCenter, s.title);
        painter.setFont(font);
        top += 28;
        for (size_t i = 0; i < s.items.size(); ++i) {
            // Items run left to right, then down: item 23 lands in column 3 of row 2, at x = 288
            // and 192 pixels below the section's first row.
            const QRect cell(int(i % kColumns) * kCell, top + int(i / kColumns) * kCell, kCell, kCell);
            const QImage& image = s.items[i].second;
            // The white field is 68 by 64 pixels, which fits a 64 pixel picture in height and
            // leaves a small margin at the sides. The caption gets the bottom 26 pixels of the
            // cell.
            painter.fillRect(cell.adjusted(14, 4, -14, -28), Qt::white);
            painter.drawImage(QPoint(cell.center().x() - image.width() / 2, cell.top() + 4), image);
            painter.drawText(cell.adjusted(2, kCell - 26, -2, 0), Qt::AlignHCenter | Qt::TextWordWrap,
                             s.items[i].first);
        }
        top += int((s.items.size() + kColumns - 1) / kColumns) * kCell;
    }
    return sheet;
}

TEST(ShippedCataloguesTest, EveryEntryLoadsWithAPicture)
{
    // Starts before the registries are fetched, so reports made while fetching them count as well
    // as those from the lookups below.
    ErrorLogCapture log;
    colorsetRegistry* colorsets = colorsetRegistry::sharedInstance();
    const shapeRegistry* shapes = shapeRegistry::sharedInstance();
    const effectRegistry* effects = effectRegistry::sharedInstance();
    ASSERT_TRUE(colorsets && shapes && effects);

    std::vector<Section> sections(4);
    sections[0].title = "Colour sets";
    for (int i = 0; i < colorsets->colorsetsCount(); ++i)
        sections[0].items.emplace_back(colorsets->colorsetNameAtIndex(i),
                                       colorsets->colorsetThumbnailAtIndex(i));
    sections[1].title = "Shapes";
    for (int i = 0; i < shapes->shapesCount(); ++i)
        sections[1].items.emplace_back(shapes->shapeNameAtIndex(i), shapes->shapeThumbnailAtIndex(i));
    sections[2].title = "Preset effects on shapes";
    sections[3].title = "Preset effects on text";
    for (int i = 0; i < effects->countOfPresetEffectSpecs(); ++i) {
        // One name labels two pictures, which keeps the shape and text sections in the same order
        // and of equal length.
        const QString name = effects->objectInPresetEffectNamesAtIndex(i);
        sections[2].items.emplace_back(name, effects->objectInPresetEffectShapeThumbsAtIndex(i));
        sections[3].items.emplace_back(name, effects->objectInPresetEffectTextThumbsAtIndex(i));
        EXPECT_NE(effects->objectInPresetEffectSpecsAtIndex(i), nullptr) << name.toStdString();
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_EQ(log.count(), 0u) << log.lines().front();

    const QString folder = QCoreApplication::applicationDirPath() + "/contact-sheets";
    // QImage::save does not create folders, so the path has to exist first. The sheet is written
    // before the counts are checked and can be looked at when they fail.
    QDir().mkpath(folder);
    EXPECT_TRUE(contactSheet(sections).save(folder + "/catalogues.png"));

    EXPECT_EQ(sections[0].items.size(), 37u);
    EXPECT_EQ(sections[1].items.size(), 33u);
    EXPECT_GE(sections[2].items.size(), 20u);
    for (const Section& section : sections)
        for (const auto& [name, image] : section.items) {
            SCOPED_TRACE(section.title.toStdString() + ": " + name.toStdString());
            EXPECT_FALSE(name.isEmpty());
            EXPECT_EQ(image.size(), QSize(64, 64));
            // Size and name alone would accept a blank picture, so more than 100 of the 4096
            // pixels must differ from the corner pixel.
            EXPECT_GT(cataloguetest::inkedPixels(image), 100);
        }
}

TEST(ShippedCataloguesTest, ColourSetsAreTheEnginesNumberedSets)
{
    const colorsetRegistry* colorsets = colorsetRegistry::sharedInstance();
    // The class with the most surfaces holds every colour of a set.
    int16_t widest = 0;
    // The comparison is strict, so among classes with equally many surfaces the lowest number is
    // kept.
    for (int16_t c = 0; c < 44; ++c)
        if (ColorsetSurfaceCount(c) > ColorsetSurfaceCount(widest))
            widest = c;
    std::set<QString> names;
    for (int i = 0; i < colorsets->colorsetsCount(); ++i) {
        const uint16_t id = colorsets->colorsetIDAtIndex(i);
        // Identifiers are multiples of 8 in list order: index 0 is 8, index 1 is 16, and index 36
        // is 296, which no longer fits in one byte.
        EXPECT_EQ(id, 8 * (i + 1));
        names.insert(colorsets->colorsetNameAtIndex(i));
        // Loading the set and identifying the colours again finds the same number.
        ColourSlots colours{};
        DaptypeLoadColorset(&colours, widest, id, nullptr, kNumberedColorsetId);
        ColourSlots custom{};
        int16_t customId = kNumberedColorsetId;
        EXPECT_EQ(DaptypeIdentifyColorset(colours, widest, &custom, &customId), id) << id;
    }
    EXPECT_EQ(names.size(), size_t(colorsets->colorsetsCount()));
    EXPECT_EQ(colorsetRegistryCPP::GetColorsetName(8), colorsets->colorsetNameAtIndex(0));
}

TEST(ShippedCataloguesTest, ShapesOfferEveryCannedShapeOnce)
{
    const shapeRegistry* shapes = shapeRegistry::sharedInstance();
    std::set<int> offered;
    for (int i = 0; i < shapes->shapesCount(); ++i)
        offered.insert(shapes->shapeIDAtIndex(i));
    // 33 different identifiers with 32 as the largest are exactly 0 to 32, provided none is
    // negative. The set hides duplicates; the count of 33 shapes in the first test rules them out.
    EXPECT_EQ(offered.size(), 33u);
    EXPECT_EQ(*offered.rbegin(), 32);
    EXPECT_EQ(shapes->indexOfShapeID(0), 0u);
}

TEST(ShippedCataloguesTest, EffectNamesCoverTheEnginesListsAndSurfaces)
{
    ErrorLogCapture log;
    const effectRegistry* effects = effectRegistry::sharedInstance();
    // Every list the engine offers, with one name per entry (the effect list adds the two gradients).
    for (int code = 0; code < 16; ++code) {
        CustomEffects::Lists lists{};
        bool found = false;
        // Searches the effect codes in steps of 0x10 for one that yields the wanted list, and
        // compares only the first hit. The last step goes from 0x7FF0 to 0x8000, which still fits
        // the 16 bit counter, so the loop ends.
        for (uint16_t effect = 0; effect < 0x8000 && !found; effect += 0x10)
            for (const uint8_t placement : {uint8_t(1), uint8_t(2)}) {
                DaptypeCannedEffectCustomData(&lists, effect, effect, 0, placement);
                for (const CusEffect& list : lists)
                    if (list.listCode == code && !found) {
                        found = true;
                        EXPECT_EQ(effects->nameListForCustEffectCode(code).size(),
                                  code == 0 ? 28 : int(list.listLength))
                            << code;
                    }
            }
        EXPECT_TRUE(found) << code;
        EXPECT_FALSE(effects->nameForCustEffectList(code).isEmpty()) << code;
    }
    // A name for every surface of every class, and for the three of a gradient.
    std::set<int16_t> classes;
    for (uint32_t code = 0; code < 0x8000; ++code) {
        const int16_t colourClass = CannedEffect::CannedEffectClass(uint16_t(code));
        // Many codes share a class. insert() reports whether the class is new, so its surfaces are
        // checked once, with the lowest code that belongs to it.
        if (colourClass < 0 || !classes.insert(colourClass).second)
            continue;
        for (int surface = 0; surface < ColorsetSurfaceCount(colourClass); ++surface)
            EXPECT_FALSE(effects->nameOfSurface(surface, {uint16_t(code), 0}).isEmpty())
                << "class " << colourClass << " surface " << surface;
    }
    EXPECT_EQ(classes.size(), 41u);
    for (int surface = 0; surface < 3; ++surface)
        EXPECT_FALSE(effects->nameOfSurface(surface, {0, 0x1000}).isEmpty());
    EXPECT_EQ(log.count(), 0u);
}

TEST(ShippedCataloguesTest, PresetsComeFromColourSetsAndAreFoundAgain)
{
    ErrorLogCapture log;
    const effectRegistry* effects = effectRegistry::sharedInstance();
    bool withModifiers = false;
    for (int i = 0; i < effects->countOfPresetEffectSpecs(); ++i) {
        const presetEffectSpec* spec = effects->objectInPresetEffectSpecsAtIndex(i);
        ASSERT_NE(spec, nullptr);
        SCOPED_TRACE(effects->objectInPresetEffectNamesAtIndex(i).toStdString());
        // What a site object builds from the effect it shows: the same fields, as a mutable preset.
        mutablePresetEffectSpec fromSite;
        // Font name and effect type are fixed values here, while the other fields are copied from
        // the listed preset.
        fromSite.setFontname("Arial");
        fromSite.setShapeId(spec->shapeId());
        fromSite.setEffectCode(spec->effectCode());
        fromSite.setEffectType(1);
        fromSite.setModifier(spec->modifier());
        fromSite.setColors(spec->colors());
        fromSite.setDefaultColor(spec->defaultColor());
        fromSite.setGradientData(spec->gradientData());
        fromSite.setAlignment(spec->alignment());
        // Two presets that the search treats as equal could not both come back with their own
        // index, so this also catches duplicates.
        EXPECT_EQ(effects->indexOfPresetEffect(fromSite), unsigned(i));
        withModifiers = withModifiers || spec->modifier() != 0;
        // The colours are a numbered set of the effect's class.
        int16_t colourClass = -1;
        DaptypeGetClass(&colourClass, spec->effectCode().Code, 1, {}, 0);
        ColourSlots custom{};
        int16_t customId = kNumberedColorsetId;
        // 8 is the lowest identifier of a numbered set, as the colour set test above shows.
        EXPECT_GE(DaptypeIdentifyColorset(spec->colors(), colourClass, &custom, &customId), 8);
    }
    EXPECT_TRUE(withModifiers);
    EXPECT_EQ(log.count(), 0u);
}

} // namespace
