#pragma once

#include <memory>

#include <QImage>
#include <QString>
#include <QUrl>

#include "persistence/corvane/cxd_PersistentObject.h"

// A whole document of the sibling product: its root "MWDocumentRoot" with the file headers, the
// document and content headers, the summary's preview images and the search text.
class cxd_Document : public cxd_Node
{
public:
    // The document, or null when the file cannot be read or its root is not "MWDocumentRoot".
    [[nodiscard]] static std::unique_ptr<cxd_Document> Create(const QUrl& url);
    [[nodiscard]] static std::unique_ptr<cxd_Document> Create(const QString& path);

    // True when the file broke off and only the part before the damage was read.
    [[nodiscard]] bool IsDamaged() const { return mDamaged; }

    [[nodiscard]] cf_AutoRef<QString> GetURI() const;
    [[nodiscard]] cxd_Node GetSummaryInfo() const;
    // The preview image nearest the side in pixels (128, 256 or 512 are stored); null when the summary
    // has none of that size.
    [[nodiscard]] cf_AutoRef<QImage> GetThumbnail(int side) const;
    [[nodiscard]] cxd_Node GetSearchText() const;
    [[nodiscard]] cxd_PersistentObject GetFileHeader(int index) const;
    [[nodiscard]] cxd_PersistentObject GetDocHeader(int index) const;
    [[nodiscard]] cxd_PersistentObject GetContentHeader(int index) const;

private:
    cxd_Document(const cxd_Node& document, const cxd_Node& root, const QUrl& url, bool damaged)
        : cxd_Node(document), mRoot(root), mUrl(url), mDamaged(damaged)
    {}
    [[nodiscard]] cxd_PersistentObject GetHeaderObject(const char* tag, int index) const;

    cxd_Node mRoot;
    QUrl mUrl;
    bool mDamaged = false;
};
