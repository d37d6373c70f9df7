/*
 * Turns four-character type codes into model objects, and answers lookups by code, document type
 * name or file extension. Two sources are joined: the built-in table kTypes gives each code its
 * layout values and maker, while the bundle's info dictionary says which codes are registered,
 * with their names and extensions. Construction fills mTypeMap once from that dictionary, and the
 * lookups then search it. MakeModel finds an entry there and passes it to ConstructModel, which
 * goes back to kTypes for the class to create.
 */
#include "model/dm_MWModelRegistry.h"

#include <set>

#include <algorithm>
#include <array>

#include "foundation/cf_Failure.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelEGreeting.h"
#include "model/dm_MWModelEnvelope.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelPhotoCard.h"
#include "model/dm_MWModelPostcard.h"
#include "model/dm_MWModelScrapbook.h"
#include "model/dm_MWModelShirt.h"
#include "model/dm_MWModelSign.h"
#include "platform/Bundle.h"

namespace {

using ModelSpec = dm_MWModel::ModelSpec;
using Maker = dm_MWModel* (*)(const ModelSpec&, long, const QString&);

// Gives each project constructor a plain function address that fits Maker. The caller owns the
// returned object.
template <class Project>
dm_MWModel* Make(const ModelSpec& spec, long creationValue, const QString& creationText)
{
    return new Project(spec, creationValue, creationText);
}

// The code arrays hold four characters and a terminator. Rows are filled by position, so a change
// to the field order here must be made in each row of kTypes too.
struct TypeRow
{
    char code[5];
    char twin[5]; // the "sA" code of the same meaning; empty when there is none
    Maker make;   // null: the type has a description but no project class
    uint32_t mask;
    int32_t panelCode;
    uint16_t panelCount;
    uint16_t printingFlags;
    uint8_t canOverlap;
    int8_t supportsMerge;
    int8_t supportsMultiplePages;
};

// A registered code without a row here is still found by name or extension, but no model can be
// made for it.
constexpr TypeRow kTypes[] = {
    {"MWBC", "sABC", Make<dm_MWModelLabel>, 0x00800, 7006, 1, 1168, 1, 1, 0},
    {"MWBN", "sABN", Make<dm_MWModelSign>, 0x00200, 7025, 1, 128, 1, 0, 0},
    {"MWCL", "sACL", Make<dm_MWModelCalendar>, 0x00100, 7000, 1, 132, 1, 0, 0},
    {"MWCR", "sACR", Make<dm_MWModelSign>, 0x00040, 7000, 1, 128, 1, 0, 0},
    {"MWCT", "sACT", Make<dm_MWModelSign>, 0x04000, 7000, 1, 128, 0, 1, 0},
    {"MWEG", "sAEG", Make<dm_MWModelEGreeting>, 0x00002, 7000, 1, 128, 0, 0, 0},
    {"MWEN", "sAEN", Make<dm_MWModelEnvelope>, 0x01000, 7018, 1, 128, 0, 1, 0},
    {"MWFX", "sAFX", Make<dm_MWModelSign>, 0x00001, 7000, 1, 2176, 0, 0, 0},
    {"MWGC", "sAGC", Make<dm_MWModelGreeting>, 0x00400, 7008, 4, 0, 0, 0, 0},
    {"MWIN", "sAIN", Make<dm_MWModelGreeting>, 0x00004, 7008, 4, 128, 0, 1, 0},
    {"MWLB", "sALB", Make<dm_MWModelLabel>, 0x00080, 7000, 1, 1168, 1, 1, 0},
    {"MWLH", "sALH", Make<dm_MWModelSign>, 0x02000, 7000, 1, 128, 0, 1, 0},
    {"MWMS", "sAMS", Make<dm_MWModelSign>, 0x40000, 7000, 1, 128, 1, 0, 0},
    {"MWNL", "sANL", Make<dm_MWModelSign>, 0x80000, 7000, 1, 128, 0, 0, 1},
    {"MWPC", "sAPC", Make<dm_MWModelPostcard>, 0x08000, 7012, 1, 1152, 1, 1, 0},
    {"MWPD", "sAPD", Make<dm_MWModelPhotoCard>, 0x20000, 7067, 1, 1152, 1, 1, 0},
    {"MWPH", "sAPH", Make<dm_MWModelGreeting>, 0x00010, 7008, 4, 128, 1, 0, 0},
    {"MWSB", "sASB", Make<dm_MWModelScrapbook>, 0x10000, 7000, 1, 128, 1, 0, 1},
    {"MWSN", "sASN", Make<dm_MWModelSign>, 0x00100, 7000, 1, 132, 1, 0, 0},
    {"MWTS", "sATS", Make<dm_MWModelShirt>, 0x00008, 7000, 1, 4224, 0, 0, 0},
    {"JPEG", "", nullptr, 0, 7000, 1, 4224, 1, 0, 0},
};

// Either spelling finds the same row: "MWBC" and "sABC" both lead to dm_MWModelLabel.
const TypeRow* RowForType(OSType code)
{
    const auto match = [code](const char(&text)[5]) {
        // The first test skips an empty twin, so the JPEG row is found by its own code alone.
        return text[0] != 0 && dm_MWModelRegistry::FourCharCode(text) == code;
    };
    const auto row = std::find_if(std::begin(kTypes), std::end(kTypes),
                                  [&](const TypeRow& r) { return match(r.code) || match(r.twin); });
    return row == std::end(kTypes) ? nullptr : row;
}

// A list value of the document type; an absent key gives an empty list.
QStringList StringList(const QVariantMap& map, const char* key)
{
    return map.value(key).toStringList();
}

} // namespace

dm_MWModelRegistry::dm_MWModelRegistry() : dm_MWModelRegistry(pf::Bundle::main().infoDictionary()) {}

dm_MWModelRegistry::dm_MWModelRegistry(const QVariantMap& infoDictionary)
{
    InitTypeMaps(infoDictionary);
}

dm_MWModelRegistry::~dm_MWModelRegistry() = default;

// Built on the first call, which is when the main bundle's dictionary is read; later changes to
// that dictionary are not picked up.
dm_MWModelRegistry& dm_MWModelRegistry::TheRegistry()
{
    static dm_MWModelRegistry registry;
    return registry;
}

// The spec keeps the code that was asked for, not the row's main one, so "sAGC" gets the values of
// "MWGC" but stays "sAGC" as its model type.
dm_MWModel::ModelSpec dm_MWModelRegistry::ConstructModelSpecForType(OSType code)
{
    const TypeRow* row = RowForType(code);
    if (!row)
        return ModelSpec{};
    return ModelSpec{1,
                     code,
                     row->mask,
                     row->panelCode,
                     row->panelCount,
                     row->printingFlags,
                     row->canOverlap,
                     row->supportsMerge,
                     row->supportsMultiplePages};
}

std::unique_ptr<dm_MWModel> dm_MWModelRegistry::ConstructModel(const ModelInfo& info, long creationValue,
                                                               const QString& creationText)
{
    return CF_GUARDED(std::unique_ptr<dm_MWModel>(), [&] {
        const TypeRow* row = RowForType(info.spec.modelType);
        // A row alone is not enough: JPEG has one but no maker, so it ends in a null pointer like
        // an unknown code.
        CF_FAIL_IF(!row || !row->make);
        return std::unique_ptr<dm_MWModel>(row->make(info.spec, creationValue, creationText));
    });
}

// An empty dictionary or a missing type list leaves the map empty, and lookups then find nothing.
void dm_MWModelRegistry::InitTypeMaps(const QVariantMap& infoDictionary)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(infoDictionary.isEmpty());
        const QVariant documentTypes = infoDictionary.value(kDocumentTypesKey);
        CF_FAIL_IF(!documentTypes.isValid());
        mDocumentTypes = documentTypes.toList();
        for (const QVariant& documentType : mDocumentTypes)
            RegisterDocumentType(documentType);
    });
}

// Each document type has its own guard, so a malformed one is dropped whole while the rest still
// register. It needs a name, at least one code, exactly one extension and at least one content
// type; the store type may be absent.
void dm_MWModelRegistry::RegisterDocumentType(const QVariant& documentType)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(documentType.typeId() != QMetaType::QVariantMap);
        const QVariantMap type = documentType.toMap();
        const QString name = type.value(kTypeNameKey).toString();
        CF_FAIL_IF(name.isNull());
        const QStringList codes = StringList(type, kTypeOSTypesKey);
        CF_FAIL_IF(codes.isEmpty());
        const QStringList extensions = StringList(type, kTypeExtensionsKey);
        CF_FAIL_IF(extensions.size() != 1);
        const QStringList contentTypes = StringList(type, kItemContentTypesKey);
        CF_FAIL_IF(contentTypes.isEmpty());
        const QString storeType = type.value(kPersistentStoreTypeKey).toString();

        for (const QString& text : codes) {
            // The inner guard limits a bad code text to that code; the type's other codes are
            // still added.
            CF_GUARDED_VOID([&] {
                OSType code = 0;
                CF_FAIL_IF(!cf_String::GetOSTypeFromCFString(text, code));
                // The first registration of a code stays.
                mTypeMap.try_emplace(code, ModelInfo{text, name, extensions.front(), storeType,
                                                     contentTypes.front(), ConstructModelSpecForType(code)});
            });
        }
    });
}

// Searches in the map's own order, so when a document type has several codes, which entry wins
// depends on the map and not on the order in the dictionary.
template <class Predicate>
dm_MWModelRegistry::ModelInfo dm_MWModelRegistry::FindFirst(Predicate predicate) const
{
    const auto found = std::find_if(mTypeMap.begin(), mTypeMap.end(),
                                    [&](const auto& entry) { return predicate(entry.second); });
    return found == mTypeMap.end() ? ModelInfo{} : found->second;
}

dm_MWModelRegistry::ModelInfo dm_MWModelRegistry::GetModelInfoForFileType(OSType fileType) const
{
    const auto found = mTypeMap.find(fileType);
    return found == mTypeMap.end() ? ModelInfo{} : found->second;
}

dm_MWModelRegistry::ModelInfo dm_MWModelRegistry::GetModelInfoForModelType(OSType modelType) const
{
    return FindFirst([&](const ModelInfo& info) { return info.spec.modelType == modelType; });
}

dm_MWModelRegistry::ModelInfo dm_MWModelRegistry::GetModelInfoForDocumentTypeName(const QString& name) const
{
    return CF_GUARDED(ModelInfo{}, [&] {
        // Qt treats a null string as equal to an empty one, so a null name is refused before it
        // can match an entry with an empty name.
        CF_FAIL_IF(name.isNull());
        return FindFirst([&](const ModelInfo& info) { return info.documentTypeName == name; });
    });
}

// The match is exact, including case, and the extension must be spelled as in the dictionary.
dm_MWModelRegistry::ModelInfo dm_MWModelRegistry::GetModelInfoForFileExtension(const QString& extension) const
{
    return CF_GUARDED(ModelInfo{}, [&] {
        CF_FAIL_IF(extension.isNull());
        return FindFirst([&](const ModelInfo& info) { return info.extension == extension; });
    });
}

// An unregistered code gives the name held by an empty ModelInfo; the store type and extension
// getters work the same way.
QString dm_MWModelRegistry::GetDocumentTypeNameForFileType(OSType fileType) const
{
    return GetModelInfoForFileType(fileType).documentTypeName;
}

QString dm_MWModelRegistry::GetModelTypeNameForModelType(OSType modelType) const
{
    return GetModelInfoForFileType(modelType).documentTypeName;
}

QString dm_MWModelRegistry::GetStoreTypeForFileType(OSType fileType) const
{
    return GetModelInfoForFileType(fileType).storeType;
}

QString dm_MWModelRegistry::GetFileExtensionForFileType(OSType fileType) const
{
    return GetModelInfoForFileType(fileType).extension;
}

// 0 stands for both an empty entry and a code text that can't be converted, so callers can't tell
// the two apart.
OSType dm_MWModelRegistry::FileTypeOf(const ModelInfo& info)
{
    if (info.isEmpty())
        return 0;
    return CF_GUARDED(OSType(0), [&] {
        OSType code = 0;
        CF_FAIL_IF(!cf_String::GetOSTypeFromCFString(info.fileTypeText, code));
        return code;
    });
}

OSType dm_MWModelRegistry::GetFileTypeForDocumentTypeName(const QString& name) const
{
    return FileTypeOf(GetModelInfoForDocumentTypeName(name));
}

OSType dm_MWModelRegistry::GetFileTypeForExtension(const QString& extension) const
{
    return FileTypeOf(GetModelInfoForFileExtension(extension));
}

// True means the code is registered and has a row in kTypes, not that a model can be made: a
// registered JPEG passes too.
bool dm_MWModelRegistry::IsModelType(OSType modelType) const
{
    return GetModelInfoForModelType(modelType).spec.valid != 0;
}

std::vector<OSType> dm_MWModelRegistry::GetModelTypes() const
{
    // The set removes duplicates and returns the codes in ascending order.
    std::set<OSType> types;
    for (const auto& entry : mTypeMap)
        if (entry.second.spec.valid != 0)
            types.insert(entry.second.spec.modelType);
    return {types.begin(), types.end()};
}

// Compares panel code, panel count and overlap only. When registered, "MWGC" and "MWIN" match with
// 7008, 4 and 0, but "MWPH" differs from both because its overlap value is 1.
bool dm_MWModelRegistry::IsModelCompatible(OSType a, OSType b) const
{
    // A code is compatible with itself even when it isn't registered.
    if (a == b)
        return true;
    const ModelSpec first = GetModelInfoForModelType(a).spec;
    const ModelSpec second = GetModelInfoForModelType(b).spec;
    return first.valid && second.valid && first.panelCode == second.panelCode &&
           first.panelCount == second.panelCount && first.canOverlap == second.canOverlap;
}

// Returns null for an unregistered code or one without a row; otherwise the caller owns the new
// model.
std::unique_ptr<dm_MWModel> dm_MWModelRegistry::MakeModel(OSType modelType, long creationValue,
                                                          const QString& creationText) const
{
    const ModelInfo info = GetModelInfoForModelType(modelType);
    if (!info.spec.valid)
        return nullptr;
    return ConstructModel(info, creationValue, creationText);
}

std::unique_ptr<dm_MWModel> dm_MWModelRegistry::MakeModel(const QString& documentTypeName, long creationValue,
                                                          const QString& creationText) const
{
    const ModelInfo info = GetModelInfoForDocumentTypeName(documentTypeName);
    // Only a failed name lookup is caught here; a type that was found but has no maker is turned
    // into null by ConstructModel.
    if (info.documentTypeName.isNull())
        return nullptr;
    return ConstructModel(info, creationValue, creationText);
}
