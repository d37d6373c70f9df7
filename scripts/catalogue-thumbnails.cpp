// Renders the catalogue pictures with the engine and writes them into a bundle's catalogues: the
// colour-set thumbnails (Resources/<Thumbnail>.png), the shape thumbnails (into MWShapes.plist) and the
// preset pictures (into MWEffectSpec.plist). Given colour-set numbers, one per preset, it first loads
// each preset's colours from its set for the preset's effect. scripts/gen-effect-catalogues.py runs it.
//
//     catalogue-thumbnails <bundle folder> [colour set of preset 1,colour set of preset 2,...]

#include <cstdio>
#include <optional>

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/colorsetRegistry.h"
#include "engine/catalogues/effectRegistry.h"
#include "engine/catalogues/shapeRegistry.h"
#include "engine/device/ColorArrays.h"
#include "engine/effects/DaptypeEffects.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace {

// Passed for every preset when its colour class is looked up; the shape kind is not taken from the
// preset itself.
constexpr int16_t kBasicShapeKind = 1;

int fail(const QString& message)
{
    std::fprintf(stderr, "catalogue-thumbnails: %s\n", qPrintable(message));
    return 1;
}

std::optional<QVariantMap> read(const pf::Bundle& bundle, const QString& name)
{
    return CatalogueResource::readDictionary(bundle, name);
}

bool write(const pf::Bundle& bundle, const QString& name, const QVariantMap& dict)
{
    return pf::PropertyList::writeFile(dict, bundle.pathForResource(name, QStringLiteral("plist")));
}

// Stops at the first entry without a name or picture, or whose file cannot be saved; pictures
// saved before it remain. A catalogue without a "Colorsets" list counts as success, as there is
// nothing to draw.
bool renderColorsets(const pf::Bundle& bundle)
{
    const std::optional<QVariantMap> file = read(bundle, QStringLiteral("MWColorsets"));
    if (!file)
        return false;
    for (const QVariant& value : file->value(QStringLiteral("Colorsets")).toList()) {
        const QVariantMap entry = value.toMap();
        const QString name = entry.value(QStringLiteral("Thumbnail")).toString();
        const QImage image =
            colorsetRegistry::renderThumbnail(uint16_t(entry.value(QStringLiteral("ColorsetID")).toInt()));
        if (name.isEmpty() || image.isNull() ||
            !image.save(QDir(bundle.resourcesPath()).filePath(name + ".png")))
            return false;
    }
    return true;
}

// Collects the changed entries in a new list and writes the catalogue once at the end, so a shape
// that cannot be drawn leaves MWShapes.plist as it was. The other keys of each entry and of the
// file are carried over.
bool renderShapes(const pf::Bundle& bundle)
{
    std::optional<QVariantMap> file = read(bundle, QStringLiteral("MWShapes"));
    if (!file)
        return false;
    QVariantList shapes;
    for (const QVariant& value : file->value(QStringLiteral("Shapes")).toList()) {
        QVariantMap entry = value.toMap();
        // The ID is narrowed to eight bits, so values must stay within 0 to 255; 257 would draw
        // shape 1.
        const QImage image =
            shapeRegistry::renderThumbnail(uint8_t(entry.value(QStringLiteral("ShapeID")).toInt()));
        if (image.isNull())
            return false;
        entry.insert(QStringLiteral("Thumbnail"), CatalogueResource::pngData(image));
        shapes.append(entry);
    }
    file->insert(QStringLiteral("Shapes"), shapes);
    return write(bundle, QStringLiteral("MWShapes"), *file);
}

// Each preset's colours from its colour set, in the class of its effect.
bool loadPresetColours(const pf::Bundle& bundle, const QStringList& sets)
{
    std::optional<QVariantMap> file = read(bundle, QStringLiteral("MWEffectSpec"));
    if (!file)
        return false;
    QVariantList presets = file->value(QStringLiteral("PresetEffects")).toList();
    // Sets and presets are paired by position, so the counts must agree: "3,7,7" fits three
    // presets, while "3,7,7," splits into four items and is refused.
    if (presets.size() != sets.size())
        return false;
    for (qsizetype i = 0; i < presets.size(); ++i) {
        QVariantMap preset = presets.at(i).toMap();
        const uint16_t code = uint16_t(preset.value(QStringLiteral("effectCode")).toInt());
        int16_t colourClass = 0;
        // The class depends on the preset's effect, so the same set number can give different
        // colours to presets with different effects.
        DaptypeGetClass(&colourClass, code, kBasicShapeKind, {}, 0);
        ColourSlots colours{};
        DaptypeLoadColorset(&colours, colourClass, uint16_t(sets.at(i).toInt()), nullptr,
                            kNumberedColorsetId);
        // The slots are stored as raw bytes, with the number of slots used as the byte count; this
        // holds only while a slot is one byte wide.
        preset.insert(QStringLiteral("colors"),
                      QByteArray(reinterpret_cast<const char*>(colours.data()), qsizetype(colours.size())));
        // toMap() gave a copy, so the changed preset must be put back into the list.
        presets[i] = preset;
    }
    file->insert(QStringLiteral("PresetEffects"), presets);
    return write(bundle, QStringLiteral("MWEffectSpec"), *file);
}

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept; otherwise no display is needed. It must be set
    // before QGuiApplication is constructed, which is when the platform plugin is loaded.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Taken from the application rather than argv, since Qt removes the options it handles itself,
    // such as -platform.
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2)
        return fail(QStringLiteral("usage: catalogue-thumbnails <bundle folder> [preset colour sets]"));
    const pf::Bundle bundle(arguments.at(1));
    if (!bundle.isValid())
        return fail(QStringLiteral("no bundle at %1").arg(arguments.at(1)));
    if (!renderColorsets(bundle))
        return fail(QStringLiteral("colour-set thumbnails failed"));
    if (!renderShapes(bundle))
        return fail(QStringLiteral("shape thumbnails failed"));
    // Without the third argument the presets keep the colours already in the catalogue.
    if (arguments.size() > 2 && !loadPresetColours(bundle, arguments.at(2).split(QLatin1Char(','))))
        return fail(QStringLiteral("preset colours failed"));
    // Made only after loadPresetColours has rewritten MWEffectSpec.plist, so whatever it reads
    // from the bundle already has the new colours.
    const effectRegistry presets(bundle);
    if (!presets.reRenderPresetSpecsThumbnails(
            bundle.pathForResource(QStringLiteral("MWEffectSpec"), QStringLiteral("plist"))))
        return fail(QStringLiteral("preset pictures failed"));
    return 0;
}
