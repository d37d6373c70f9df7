#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "foundation/cf_String.h"
#include "model/dm_MWModel.h"
#include "model/ds_DocumentTypes.h"

// Knows every project type by its four-character model type code: its fixed description and the
// project class to build. From the application's document-type list it records, per file type code,
// the document type name, extension, type identifier, store type and description. Built once;
// read-only afterwards, so it may be read from any thread.
class dm_MWModelRegistry : public ds_DocumentTypes
{
public:
    // What the registry knows of one file type code; all null and zero when nothing was found.
    struct ModelInfo
    {
        QString fileTypeText;
        QString documentTypeName;
        QString extension;
        QString storeType;
        QString typeIdentifier;
        dm_MWModel::ModelSpec spec;

        [[nodiscard]] bool isEmpty() const { return fileTypeText.isNull(); }
    };

    // Keys of one document type of the list.
    static constexpr char kDocumentTypesKey[] = "CFBundleDocumentTypes";
    static constexpr char kTypeNameKey[] = "CFBundleTypeName";
    static constexpr char kTypeOSTypesKey[] = "CFBundleTypeOSTypes";
    static constexpr char kTypeExtensionsKey[] = "CFBundleTypeExtensions";
    static constexpr char kItemContentTypesKey[] = "LSItemContentTypes";
    static constexpr char kPersistentStoreTypeKey[] = "NSPersistentStoreTypeKey";

    static constexpr OSType FourCharCode(const char (&text)[5])
    {
        return OSType(uint8_t(text[0])) << 24 | OSType(uint8_t(text[1])) << 16 |
               OSType(uint8_t(text[2])) << 8 | OSType(uint8_t(text[3]));
    }

    // Registers the document types of the main bundle's information dictionary.
    dm_MWModelRegistry();
    // Registers the document types of the given information dictionary.
    explicit dm_MWModelRegistry(const QVariantMap& infoDictionary);
    ~dm_MWModelRegistry() override;

    // The description of a model type code; all zero for a code that is none.
    [[nodiscard]] static dm_MWModel::ModelSpec ConstructModelSpecForType(OSType code);
    // A new project of the class of the record's model type; null (reported) for a type without one.
    [[nodiscard]] static std::unique_ptr<dm_MWModel> ConstructModel(const ModelInfo& info, long creationValue,
                                                                    const QString& creationText);
    // The application's registry, built on first use.
    [[nodiscard]] static dm_MWModelRegistry& TheRegistry();

    [[nodiscard]] ModelInfo GetModelInfoForFileType(OSType fileType) const;
    [[nodiscard]] ModelInfo GetModelInfoForModelType(OSType modelType) const;
    [[nodiscard]] ModelInfo GetModelInfoForDocumentTypeName(const QString& name) const;
    [[nodiscard]] ModelInfo GetModelInfoForFileExtension(const QString& extension) const;
    [[nodiscard]] QString GetDocumentTypeNameForFileType(OSType fileType) const override;
    [[nodiscard]] QString GetModelTypeNameForModelType(OSType modelType) const;
    [[nodiscard]] QString GetStoreTypeForFileType(OSType fileType) const override;
    [[nodiscard]] QString GetFileExtensionForFileType(OSType fileType) const;
    [[nodiscard]] OSType GetFileTypeForDocumentTypeName(const QString& name) const;
    [[nodiscard]] OSType GetFileTypeForExtension(const QString& extension) const override;
    [[nodiscard]] bool IsModelType(OSType modelType) const;
    // The model type codes of the registered project types, each once, in code order.
    [[nodiscard]] std::vector<OSType> GetModelTypes() const;
    // Same type, or both valid with the same panel code, panel count and overlap.
    [[nodiscard]] bool IsModelCompatible(OSType a, OSType b) const;

    [[nodiscard]] std::unique_ptr<dm_MWModel> MakeModel(OSType modelType, long creationValue,
                                                        const QString& creationText) const;
    [[nodiscard]] std::unique_ptr<dm_MWModel> MakeModel(const QString& documentTypeName, long creationValue,
                                                        const QString& creationText) const;

private:
    void InitTypeMaps(const QVariantMap& infoDictionary);
    void RegisterDocumentType(const QVariant& documentType);
    template <class Predicate> ModelInfo FindFirst(Predicate predicate) const;
    [[nodiscard]] static OSType FileTypeOf(const ModelInfo& info);

    std::map<OSType, ModelInfo> mTypeMap;
    QVariantList mDocumentTypes;
};
