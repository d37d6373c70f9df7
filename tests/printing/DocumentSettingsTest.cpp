#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QSet>

#include "document/mw_LabelLayout.h"
#include "platform/HelpManager.h"
#include "printing/mw_PresetDocSettingsRegistry.h"
#include "printing/ui_DocumentSettings.h"

namespace {

QVariantMap preset(const char* name, uint width, uint height)
{
    return {{"name", QString::fromLatin1(name)}, {"width", width}, {"height", height}};
}

QVariantMap signSettings()
{
    return {{"cardType", -1},
            {"width", 2176u},
            {"height", 2816u},
            {"resizeObjects", true},
            {"presetSettings", QVariantList{preset("Letter", 2176, 2816), preset("Tabloid", 2816, 4352)}}};
}

TEST(DocumentSettingsTest, PresetSelectionFollowsTheValues)
{
    ui_DocumentSettings dialog;
    QVariantMap settings = signSettings();
    settings.insert("width", 2816u);
    settings.insert("height", 4352u);
    dialog.prepareForLaunchWithSettings(settings, true);
    QComboBox* presets = dialog.presetBox();
    ASSERT_TRUE(presets);
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(presets->count(), 2);
    dialog.setValue("width", 3000u);
    EXPECT_EQ(presets->currentText(), ui_DocumentSettings::customTitle());
    dialog.setValue("width", 2816u);
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(presets->count(), 2);
}

TEST(DocumentSettingsTest, TwinPresetsKeepTheOneChosen)
{
    // Round and square labels of one size share their geometry.
    ui_DocumentSettings dialog;
    QVariantMap settings = signSettings();
    settings.insert("presetSettings", QVariantList{preset("Round", 512, 512), preset("Square", 512, 512)});
    dialog.prepareForLaunchWithSettings(settings, true);
    QComboBox* presets = dialog.presetBox();
    presets->setFocus();
    for (int i = 0; i < 2; ++i) {
        presets->setCurrentIndex(1);
        emit presets->activated(1);
        EXPECT_EQ(presets->currentText(), "Square");
        EXPECT_EQ(dialog.documentSettings().value("name").toString(), "Square");
    }
    presets->setCurrentIndex(0);
    emit presets->activated(0);
    EXPECT_EQ(presets->currentText(), "Round");
}

TEST(DocumentSettingsTest, PresetsCopyEverythingAndRevertKeepsTheName)
{
    ui_DocumentSettings dialog;
    dialog.prepareForLaunchWithSettings(signSettings(), true);
    dialog.onPresetSelection(1);
    EXPECT_EQ(dialog.documentSettings().value("height").toUInt(), 4352u);
    EXPECT_EQ(dialog.documentSettings().value("name").toString(), "Tabloid");
    dialog.onRevert();
    EXPECT_EQ(dialog.documentSettings().value("height").toUInt(), 2816u);
    EXPECT_EQ(dialog.documentSettings().value("name").toString(), "Tabloid");
    EXPECT_EQ(dialog.presetBox()->currentIndex(), 0);
    // A preset with only a name matches anything.
    ui_DocumentSettings any;
    any.prepareForLaunchWithSettings(
        {{"width", 1u}, {"presetSettings", QVariantList{QVariantMap{{"name", "Any"}}}}}, true);
    EXPECT_EQ(any.indexOfPresetMatchingSettings({{"width", 5u}}), 0);
}

TEST(DocumentSettingsTest, CardTypeFamilies)
{
    ui_DocumentSettings dialog;
    dialog.prepareForLaunchWithSettings({{"cardType", 2}}, true);
    ASSERT_TRUE(dialog.cardTypeBox());
    EXPECT_EQ(dialog.cardTypeBox()->currentIndex(), 0);
    dialog.onCardTypeSelection(1);
    EXPECT_EQ(dialog.documentSettings().value("cardType").toInt(), 3);
    dialog.onCardTypeSelection(0);
    EXPECT_EQ(dialog.documentSettings().value("cardType").toInt(), 2);
    ui_DocumentSettings other;
    other.prepareForLaunchWithSettings({{"cardType", -1}, {"width", 100u}}, true);
    other.onCardTypeSelection(1);
    EXPECT_EQ(other.documentSettings().value("cardType").toInt(), -1);
}

TEST(DocumentSettingsTest, OkAndCancelEndWithOneAndZero)
{
    ui_DocumentSettings dialog;
    dialog.beginSheetWithDocumentSettings(signSettings());
    int code = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int result) { code = result; });
    dialog.onOK();
    EXPECT_EQ(code, 1);
    dialog.beginSheetWithDocumentSettings(signSettings());
    dialog.onCancel();
    EXPECT_EQ(code, 0);
}

TEST(DocumentSettingsTest, LabelLayoutScreenshot)
{
    QVariantMap settings = {{"cardType", -1},        {"width", 672u},          {"height", 256u},
                            {"resizeObjects", true}, {"numberAcross", 3u},     {"numberDown", 10u},
                            {"topMargin", 128u},     {"bottomMargin", 128u},   {"leftMargin", 48u},
                            {"rightMargin", 48u},    {"horizontalPitch", 32u}, {"verticalPitch", 0u},
                            {"showGuides", false}};
    settings.insert("presetSettings",
                    mw_PresetDocSettingsRegistry::sharedRegistry().presetForOSFileType("MWLB"));
    EXPECT_EQ(ui_DocumentSettings::layoutForSettings(settings), ui_DocumentSettings::Layout::LabelDimensions);
    ui_DocumentSettings dialog;
    dialog.prepareForLaunchWithSettings(settings, true);
    EXPECT_EQ(dialog.presetBox()->currentIndex(), 0);
    dialog.adjustSize();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(dialog.grab().save(folder + QStringLiteral("/document-settings-labels.png")));
}

TEST(DocumentSettingsTest, DialogNamesChooseTheLayout)
{
    const struct
    {
        const char* name;
        ui_DocumentSettings::Layout layout;
    } cases[] = {
        {"ds_CardFold", ui_DocumentSettings::Layout::CardFold},
        {"ds_CardFoldAndDimensions", ui_DocumentSettings::Layout::CardFoldAndDimensions},
        {"ds_LabelDimensions", ui_DocumentSettings::Layout::LabelDimensions},
        {"ds_PresetLabelDimensions", ui_DocumentSettings::Layout::LabelDimensions},
        {"ds_Dimensions", ui_DocumentSettings::Layout::Dimensions},
        {"ds_PresetDimensions", ui_DocumentSettings::Layout::Dimensions},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui_DocumentSettings::layoutForDialogName(QLatin1String(c.name)), c.layout) << c.name;

    const QVariantMap card = {{"cardType", 0}, {"width", 1088u}, {"height", 1408u}, {"resizeObjects", true}};
    ui_DocumentSettings plain(QStringLiteral("ds_CardFold"));
    plain.prepareForLaunchWithSettings(card, true);
    EXPECT_TRUE(plain.cardTypeBox());
    EXPECT_FALSE(plain.lengthBox(QStringLiteral("width"))) << "outside designer mode only the fold";
    ui_DocumentSettings designer(QStringLiteral("ds_CardFoldAndDimensions"));
    designer.prepareForLaunchWithSettings(card, true);
    ASSERT_TRUE(designer.cardTypeBox() && designer.lengthBox(QStringLiteral("width")));
    designer.lengthBox(QStringLiteral("width"))->setValue(5.0);
    EXPECT_EQ(designer.documentSettings().value("width").toUInt(), 1280u);
    designer.adjustSize();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(designer.grab().save(folder + QStringLiteral("/document-settings-designer-card.png")));
}

TEST(DocumentSettingsTest, GuidesTakeTheirColourAndHelpOpensItsPage)
{
    const QVariantMap disc = {{"cardType", -1},        {"width", 1200u},        {"height", 1200u},
                              {"resizeObjects", true}, {"outerDiameter", 4.5f}, {"innerDiameter", 1.5f},
                              {"showGuides", true},    {"guideColor", 1}};
    ui_DocumentSettings dialog(QStringLiteral("ds_Dimensions"));
    dialog.prepareForLaunchWithSettings(disc, true);
    ASSERT_TRUE(dialog.guideColorBox());
    EXPECT_EQ(dialog.guideColorBox()->currentText(), QStringLiteral("White"));
    dialog.guideColorBox()->setCurrentIndex(0);
    EXPECT_EQ(dialog.documentSettings().value("guideColor").toInt(), 0) << "black";
    dialog.onRevert();
    EXPECT_EQ(dialog.guideColorBox()->currentIndex(), 1);

    QStringList opened;
    const pf::ServiceOverride<pf::HelpManager::Viewer> help(
        [&](const QString& anchor) { opened.append(anchor); });
    dialog.onHelp();
    EXPECT_EQ(opened, QStringList{QString::number(ui_DocumentSettings::kHelpAnchor)});

    dialog.adjustSize();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(dialog.grab().save(folder + QStringLiteral("/document-settings-disc-guides.png")));
}

TEST(DocumentSettingsTest, TwinTypeCodesShareTheirPresets)
{
    mw_PresetDocSettingsRegistry& registry = mw_PresetDocSettingsRegistry::sharedRegistry();
    EXPECT_TRUE(registry.typeHasPresets("MWLB"));
    EXPECT_EQ(registry.presetForOSFileType("sALB"), registry.presetForOSFileType("MWLB"));
    EXPECT_FALSE(registry.typeHasPresets("MWSN"));
}

} // namespace

// The shipped sheets: each fills Letter or A4 paper exactly, its labels side by side without overlap
// (the gaps between them are never negative), and each name is given once.
TEST(DocumentSettingsTest, BundledSheetsFillTheirPaper)
{
    const QSizeF letter(2176, 2816), a4(2116, 2993);
    mw_PresetDocSettingsRegistry& registry = mw_PresetDocSettingsRegistry::sharedRegistry();
    QSet<QString> names;
    for (const char* type : {"MWLB", "MWBC", "MWPC"}) {
        const QVariantList sheets = registry.presetForOSFileType(QString::fromLatin1(type));
        EXPECT_FALSE(sheets.isEmpty()) << type;
        for (const QVariant& entry : sheets) {
            const QVariantMap sheet = entry.toMap();
            const QString name = sheet.value("name").toString();
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(names.contains(name));
            names.insert(name);
            for (const char* key :
                 {"numberAcross", "numberDown", "width", "height", "topMargin", "bottomMargin", "leftMargin",
                  "rightMargin", "horizontalPitch", "verticalPitch"})
                EXPECT_GE(sheet.value(key, -1).toInt(), 0) << key;
            const mw_LabelLayout layout = mw_LabelLayout::fromDocumentSettings(sheet);
            const QSizeF label(sheet.value("width").toInt(), sheet.value("height").toInt());
            EXPECT_GT(layout.numberAcross() * layout.numberDown(), 0);
            EXPECT_FALSE(label.isEmpty());
            const QSizeF page = layout.pageSize(label);
            EXPECT_TRUE(page == (name.contains("A4") ? a4 : letter))
                << page.width() << " x " << page.height();
            // Disc labels show guides that fit the disc; other labels hide them.
            const bool disc = name.startsWith("CD labels");
            EXPECT_EQ(sheet.value("showGuides").toBool(), disc);
            if (disc) {
                EXPECT_LE(sheet.value("outerDiameter").toDouble() * 256, label.width() + 1);
            }
        }
    }
}
