#pragma once

#include <array>
#include <memory>

#include "persistence/corvane/cxd_Importer.h"

// The importer of each document type: the first row whose type and subtype equal a document's wins;
// a document type found in no row gets the unsupported importer.
class cxd_ImporterFactories
{
public:
    using Construct = std::unique_ptr<cxd_Importer> (*)(std::unique_ptr<cxd_Document> document,
                                                        MW_Doc_Type docType, OSType modelType);

    struct ImporterFactory
    {
        Construct construct;
        MW_Doc_Type docType;
        OSType modelType;

        [[nodiscard]] std::unique_ptr<cxd_Importer> Create(std::unique_ptr<cxd_Document> document) const
        {
            return construct(std::move(document), docType, modelType);
        }
    };

    // A copy of the matching row, or the default row with the document type itself.
    [[nodiscard]] static ImporterFactory Find(const MW_Doc_Type& docType);

    static const std::array<ImporterFactory, 14> sImporterFactories;
};
