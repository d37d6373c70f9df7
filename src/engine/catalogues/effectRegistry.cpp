/*
 * Serves effect names, surface names and preset effects from two bundle property lists, and can
 * write a copy of the preset file with freshly drawn thumbnails. The constructor loads both, and
 * lookups then work by index on the lists in memory. Malformed items keep their places, because
 * callers address the lists by number. For a surface name without a gradient, the effect code
 * selects a colour class, the class a row of surfaceListArray, and the row a template and a
 * number. Failures are guarded separately, so one bad list or preset does not discard the others.
 */
#include "engine/catalogues/effectRegistry.h"

#include <array>
#include <memory>
#include <span>

#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/mutablePresetEffectSpec.h"
#include "engine/effects/CannedEffect.h"
#include "foundation/cf_Failure.h"
#include "platform/PropertyList.h"

namespace {

const QString kNamesResource = QStringLiteral("MWEffectNames");
const QString kEffectCodeNamesKey = QStringLiteral("Effect Code Names");
const QString kEffectListNamesKey = QStringLiteral("Effect List Names");
const QString kSurfaceNamesKey = QStringLiteral("Surface Names");
const QString kGradientSurfaceNamesKey = QStringLiteral("Gradient Surface Names");

const QString kSpecResource = QStringLiteral("MWEffectSpec");
const QString kPresetEffectsKey = QStringLiteral("PresetEffects");
const QString kNameKey = QStringLiteral("name");
const QString kTextThumbnailKey = QStringLiteral("textThumbnail");
const QString kShapeThumbnailKey = QStringLiteral("shapeThumbnail");

// How the surfaces from 2 upward of one colour-set class are named: a first group with a template
// each, a repeated group sharing one numbered template, then the rest under one template or, for a
// kind above 1, a template each from a list. The numbers are indexes of the surface name templates.
struct SurfaceNaming
{
    // Templates for the surfaces from 2 on, one each; the span's size is also the length of this
    // group.
    std::span<const int> firstNames;
    // How many surfaces share the template repeatName.
    int repeat = 0;
    int repeatName = 0;
    // The number shown for the first surface of the repeated group. Class 23 has repeat 6 and from
    // 2, so its group is numbered 2 to 7.
    int from = 0;
    // nameOfSurface tests only whether this is above 1: then restList is used, otherwise restName.
    int kind = 0;
    int restName = 0;
    // Has a fixed end, unlike restName: a surface beyond the list is a failure.
    std::span<const int> restList = {};
};

constexpr std::array<int, 2> plainNameArray = {3, 19};
constexpr std::array<int, 4> layerNameArray = {2, 20, 4, 21};
constexpr std::array<int, 4> ladderNameArray = {2, 20, 4, 25};
constexpr std::array<int, 4> balloonFinalNameArray = {28, 16, 17, 29};

constexpr std::span<const int> kNone;
// The spans are views of the arrays above, which live as long as the program. Shorter variants are
// prefixes: kPlain1 is {3} and kPlain is {3, 19}.
constexpr std::span<const int> kPlain1 = std::span(plainNameArray).first(1);
constexpr std::span<const int> kPlain = plainNameArray;
constexpr std::span<const int> kLayer2 = std::span(layerNameArray).first(2);
constexpr std::span<const int> kLayer = layerNameArray;
constexpr std::span<const int> kLadder2 = std::span(ladderNameArray).first(2);
constexpr std::span<const int> kLadder = ladderNameArray;

// clang-format off
// One row per colour-set class 0..40.
constexpr std::array<SurfaceNaming, 41> surfaceListArray = {{
    {kPlain, 0, 0, 0, 0, 0},   {kNone, 2, 6, 0, 1, 19},   {kNone, 6, 6, 0, 1, 19},   {kNone, 18, 6, 0, 1, 19},
    {kPlain, 0, 0, 0, 0, 0},   {kPlain1, 2, 7, 1, 0, 0},  {kPlain1, 3, 7, 1, 0, 0},  {kPlain1, 4, 7, 1, 0, 0},
    {kPlain1, 5, 7, 1, 0, 0},  {kPlain1, 6, 7, 1, 0, 0},  {kPlain1, 7, 7, 1, 0, 0},  {kPlain1, 8, 7, 1, 0, 0},
    {kNone, 2, 9, 0, 1, 19},   {kNone, 4, 9, 0, 1, 19},   {kNone, 6, 9, 0, 1, 19},   {kNone, 18, 9, 0, 1, 19},
    {kPlain, 6, 12, 1, 4, 0, balloonFinalNameArray},
    {kPlain, 1, 13, 0, 0, 0},  {kPlain, 2, 8, 1, 0, 0},   {kPlain, 6, 8, 1, 0, 0},   {kPlain, 18, 8, 1, 0, 0},
    {kLayer2, 1, 5, 0, 1, 22}, {kLayer, 1, 5, 0, 1, 22},  {kLayer2, 6, 10, 2, 1, 23}, {kLayer2, 18, 10, 2, 1, 23},
    {kPlain, 1, 14, 0, 1, 24}, {kPlain, 2, 11, 1, 1, 24}, {kPlain, 6, 11, 1, 1, 24}, {kPlain, 18, 11, 1, 1, 24},
    {kPlain, 1, 14, 0, 0, 0},  {kPlain, 2, 11, 1, 0, 0},  {kPlain, 6, 11, 1, 0, 0},  {kPlain, 18, 11, 1, 0, 0},
    {kPlain, 1, 15, 0, 1, 22}, {kPlain, 2, 11, 1, 1, 23}, {kPlain, 6, 11, 1, 1, 23}, {kPlain, 18, 11, 1, 1, 23},
    {kLadder2, 1, 5, 0, 1, 27}, {kLadder, 1, 5, 0, 1, 26}, {kLadder2, 6, 10, 2, 1, 27}, {kLadder2, 18, 10, 2, 1, 27},
}};
// clang-format on

constexpr int kBackgroundName = 1;
constexpr int kBackgroundOutlineName = 18;

// The template with its one placeholder "%@" replaced by the number; a template without one is its text.
QString formatted(const QString& nameTemplate, int number)
{
    QString name = nameTemplate;
    // Only the first placeholder is replaced, and the 2 below is its length: "A %@" with 3 gives
    // "A 3".
    const qsizetype at = name.indexOf(QLatin1String("%@"));
    if (at >= 0)
        name.replace(at, 2, QString::number(number));
    return name;
}

QStringList stringList(const QVariant& value)
{
    QStringList list;
    // An item that cannot be read as text becomes an empty string instead of being dropped, so the
    // items after it keep their indexes.
    for (const QVariant& item : value.toList())
        list.append(item.toString());
    return list;
}

} // namespace

const QString effectRegistry::kTextThumbnailMessage = QStringLiteral("Abc");

effectRegistry::effectRegistry(const pf::Bundle& bundle) : mBundle(bundle)
{
    LoadNames();
    loadPresetSpecs();
    loadSavedPresetSpecs();
}

effectRegistry* effectRegistry::sharedInstance()
{
    // Created on the first call and kept until the program ends. Load failures do not prevent
    // creation; they leave the affected lists unfilled.
    static const std::unique_ptr<effectRegistry> registry =
        std::make_unique<effectRegistry>(pf::Bundle::main());
    return registry.get();
}

void effectRegistry::LoadNames()
{
    const std::optional<QVariantMap> names = CF_GUARDED(std::optional<QVariantMap>(), [&] {
        std::optional<QVariantMap> dict = CatalogueResource::readDictionary(mBundle, kNamesResource);
        CF_FAIL_IF(!dict);
        return dict;
    });
    // The failed read has already been reported by the guard, so there is nothing left to take.
    if (!names)
        return;
    // Each list loads on its own: a missing one is reported and the others still load.
    const auto take = [&](const QString& key, auto&& store) {
        CF_GUARDED_VOID([&] {
            // Checked before store runs, so a list of the wrong type leaves the member as it was.
            CF_FAIL_IF(names->value(key).typeId() != QMetaType::QVariantList);
            store(names->value(key).toList());
        });
    };
    take(kEffectCodeNamesKey, [&](const QVariantList& lists) {
        // This list is appended to item by item, so it must be emptied first; the other three are
        // replaced by assignment.
        _cusEffectCodeNames.clear();
        for (const QVariant& list : lists)
            _cusEffectCodeNames.push_back(stringList(list));
    });
    take(kEffectListNamesKey, [&](const QVariantList& list) { _cusEffectListNames = stringList(list); });
    // The surface lists stay as variants, and nameOfSurface checks the type of an item when it is
    // asked for. One bad item therefore costs only its own name.
    take(kSurfaceNamesKey, [&](const QVariantList& list) { _surfaceNames = list; });
    take(kGradientSurfaceNamesKey, [&](const QVariantList& list) { _gradientSurfaceNames = list; });
}

void effectRegistry::loadPresetSpecs()
{
    CF_GUARDED_VOID([&] {
        const std::optional<QVariantMap> file = CatalogueResource::readDictionary(mBundle, kSpecResource);
        CF_FAIL_IF(!file);
        const QVariant presets = file->value(kPresetEffectsKey);
        CF_FAIL_IF(presets.typeId() != QMetaType::QVariantList);
        // Reached only after the file has proved readable and of the right shape, so a failure
        // before this point leaves the existing entries alone.
        _presetEffectSpecs.clear();
        for (const QVariant& value : presets.toList()) {
            // The entry is added before anything is checked, so that a malformed preset still
            // takes up its index. The reference is valid only until the next emplace_back, which
            // may move the storage.
            PresetEntry& entry = _presetEffectSpecs.emplace_back();
            const QVariantMap dict = value.toMap();
            // Specification, name and thumbnails each have their own guard: a preset with a bad
            // name still gets its specification and pictures. A value that is no dictionary gives
            // an empty dict, so each part fails and the entry stays blank.
            CF_GUARDED_VOID([&] {
                CF_FAIL_IF(value.typeId() != QMetaType::QVariantMap);
                entry.spec.emplace(dict);
            });
            CF_GUARDED_VOID([&] {
                CF_FAIL_IF(dict.value(kNameKey).typeId() != QMetaType::QString);
                entry.name = dict.value(kNameKey).toString();
            });
            for (const auto& thumbnail : {std::pair{&kTextThumbnailKey, &entry.textThumbnail},
                                          std::pair{&kShapeThumbnailKey, &entry.shapeThumbnail}}) {
                CF_GUARDED_VOID([&] {
                    QImage& image = *thumbnail.second;
                    // Missing data goes the same way as undecodable data: the image is null, the
                    // failure is reported and the loop continues with the next thumbnail.
                    image = CatalogueResource::imageFromData(dict.value(*thumbnail.first).toByteArray());
                    CF_FAIL_IF(image.isNull());
                });
            }
        }
        // Set last, so it tells a list that loaded empty from one that never loaded;
        // indexOfPresetEffect relies on the difference.
        mPresetsLoaded = true;
    });
}

void effectRegistry::loadSavedPresetSpecs()
{
    _savedPresetEffectSpecs.clear();
}

QStringList effectRegistry::nameListForCustEffectCode(int listCode) const
{
    return CF_GUARDED(QStringList(), [&] {
        // The sign is tested before the cast, which would turn a negative code into a huge index.
        CF_FAIL_IF(listCode < 0 || size_t(listCode) >= _cusEffectCodeNames.size());
        return _cusEffectCodeNames[size_t(listCode)];
    });
}

QString effectRegistry::nameForCustEffectList(int listCode) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(listCode < 0 || listCode >= _cusEffectListNames.size());
        return _cusEffectListNames.at(listCode);
    });
}

QString effectRegistry::nameOfSurface(int surface, EffectCode code) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(surface < 0);
        // Gradients have one plain name for each surface, so the surface is the index itself and
        // neither class nor template is involved.
        if (code.Ext != 0) {
            CF_FAIL_IF(surface >= _gradientSurfaceNames.size());
            const QVariant name = _gradientSurfaceNames.at(surface);
            CF_FAIL_IF(name.typeId() != QMetaType::QString);
            return name.toString();
        }
        // k is the template's index and m the number for its placeholder. Surfaces 0 and 1 use
        // fixed templates whatever the class, and leave m at -1.
        int k = 0;
        int m = -1;
        if (surface == 0) {
            k = kBackgroundName;
        } else if (surface == 1) {
            k = kBackgroundOutlineName;
        } else {
            const int16_t colourClass = CannedEffect::CannedEffectClass(code.Code);
            // The class comes from the engine and indexes a table of 41 rows, so anything outside
            // 0..40 must stop here.
            CF_FAIL_IF(colourClass < 0 || size_t(colourClass) >= surfaceListArray.size());
            const SurfaceNaming& row = surfaceListArray[size_t(colourClass)];
            const int first = int(row.firstNames.size());
            // Class 16 shows the three groups. Surfaces 2 and 3 take templates 3 and 19; surfaces
            // 4 to 9 take template 12 with numbers 1 to 6; surfaces 10 to 13 take 28, 16, 17 and
            // 29 from the list. Surface 14 fails.
            int t = surface - 2;
            if (t < first) {
                k = row.firstNames[size_t(t)];
                // Negative in this group, and visible only if the template has a placeholder.
                m = t - first;
            } else if ((t -= first) < row.repeat) {
                k = row.repeatName;
                m = t + row.from;
            } else {
                t -= row.repeat;
                if (row.kind > 1) {
                    CF_FAIL_IF(size_t(t) >= row.restList.size());
                    k = row.restList[size_t(t)];
                } else {
                    k = row.restName;
                }
                // Counts from 0 within the rest, for either kind.
                m = t;
            }
        }
        // The row's numbers are fixed in the code but the templates come from the bundle, so a
        // list that is short or did not load is caught here.
        CF_FAIL_IF(k >= _surfaceNames.size());
        const QVariant name = _surfaceNames.at(k);
        CF_FAIL_IF(name.typeId() != QMetaType::QString);
        return formatted(name.toString(), m);
    });
}

// Has no guard of its own: the failure passes to the calling lookup, whose CF_GUARDED turns it
// into null or an empty value. Call it only from inside one.
const effectRegistry::PresetEntry& effectRegistry::entryAt(int index) const
{
    CF_FAIL_IF(index < 0 || size_t(index) >= _presetEffectSpecs.size());
    return _presetEffectSpecs[size_t(index)];
}

const presetEffectSpec* effectRegistry::objectInPresetEffectSpecsAtIndex(int index) const
{
    return CF_GUARDED(static_cast<const presetEffectSpec*>(nullptr), [&] {
        const PresetEntry& entry = entryAt(index);
        // The pointer refers to the registry's own entry, so it must not be deleted or kept across
        // a reload of the presets. A preset whose specification failed to load gives null without
        // a further report.
        return entry.spec ? &*entry.spec : nullptr;
    });
}

QString effectRegistry::objectInPresetEffectNamesAtIndex(int index) const
{
    return CF_GUARDED(QString(), [&] { return entryAt(index).name; });
}

QImage effectRegistry::objectInPresetEffectTextThumbsAtIndex(int index) const
{
    return CF_GUARDED(QImage(), [&] { return entryAt(index).textThumbnail; });
}

QImage effectRegistry::objectInPresetEffectShapeThumbsAtIndex(int index) const
{
    return CF_GUARDED(QImage(), [&] { return entryAt(index).shapeThumbnail; });
}

unsigned effectRegistry::indexOfPresetEffect(const presetEffectSpec& spec) const
{
    return CF_GUARDED(CatalogueResource::kNotFound, [&] {
        // An unloaded list is a reported failure, whereas a specification that matches no preset
        // is an ordinary answer and goes unreported, although both give kNotFound.
        CF_FAIL_IF(!mPresetsLoaded);
        for (size_t i = 0; i < _presetEffectSpecs.size(); ++i) {
            const std::optional<presetEffectSpec>& candidate = _presetEffectSpecs[i].spec;
            // Blank entries are skipped but still counted, so the result fits the other index
            // lookups. Of several equal presets the first wins.
            if (candidate && candidate->isEqual(&spec))
                return unsigned(i);
        }
        return CatalogueResource::kNotFound;
    });
}

QVariant effectRegistry::savedPresetEffectSpecAtIndex(uint16_t index) const
{
    // Out of range gives an invalid QVariant without a report, unlike the preset lookups.
    return index < _savedPresetEffectSpecs.size() ? _savedPresetEffectSpecs.at(index) : QVariant();
}

bool effectRegistry::reRenderPresetSpecsThumbnails(const QString& path) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(path.isEmpty());
        // Read afresh instead of taken from the loaded entries, which hold only some of each
        // preset's data; this way the keys not touched here reach the output. The thumbnails in
        // memory do not change.
        std::optional<QVariantMap> file = CatalogueResource::readDictionary(mBundle, kSpecResource);
        CF_FAIL_IF(!file);
        const QVariant presets = file->value(kPresetEffectsKey);
        CF_FAIL_IF(presets.typeId() != QMetaType::QVariantList);
        QVariantList rendered;
        for (const QVariant& value : presets.toList()) {
            // An entry that is no preset is kept as it stands.
            if (value.typeId() != QMetaType::QVariantMap) {
                CReportError::ReportError(__FILE__, __LINE__);
                rendered.append(value);
                continue;
            }
            QVariantMap dict = value.toMap();
            // A missing name is reported only; the preset is still rendered and written.
            if (!dict.contains(kNameKey))
                CReportError::ReportError(__FILE__, __LINE__);
            const mutablePresetEffectSpec spec(dict);
            // A picture that cannot be rendered keeps the old one.
            const QImage shape = spec.renderShapeThumbnail();
            if (shape.isNull())
                CReportError::ReportError(__FILE__, __LINE__);
            else
                dict.insert(kShapeThumbnailKey, CatalogueResource::pngData(shape));
            const QImage text = spec.renderTextThumbnailWithMessage(kTextThumbnailMessage);
            if (text.isNull())
                CReportError::ReportError(__FILE__, __LINE__);
            else
                dict.insert(kTextThumbnailKey, CatalogueResource::pngData(text));
            // Every entry is appended exactly once, changed or not, so the written list has the
            // same length and order as the one read.
            rendered.append(dict);
        }
        // Replaces the preset list alone; the file's other top-level keys are written back as
        // read.
        file->insert(kPresetEffectsKey, rendered);
        CF_FAIL_IF(!pf::PropertyList::writeFile(*file, path));
        // Means that the file was written. Pictures that failed to render are reported but do not
        // change the result.
        return true;
    });
}
