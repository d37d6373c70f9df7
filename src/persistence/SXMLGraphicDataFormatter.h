#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include "foundation/HORef.h"
#include "persistence/SXMLBaseFormatter.h"

class SSite;
class SSitePhotoFrame;
class SXMLPathRewrites;

// Writes the "Data" entries of the embedded graphics: one per graphic file of a graphic or photo-frame
// site and one per photo, each with its identifier, its image kind, the base64 of the file and the
// site's path rewritten into an embedded-graphic reference ("<name>?ResID=<identifier>").
//
// A graphic already embedded keeps its identifier and its stored text is copied from the document
// the project was read from; a user graphic or photo gets the UUID it carries, built-in clip art a new
// one. A file is embedded only when its content is a graphic. Identifiers are unique in a document:
// a second file with one already written gets a new identifier. Rewritten paths are remembered in the
// rewrites given, which undo them unless the save commits.
class SXMLGraphicDataFormatter : public SXMLBaseFormatter
{
public:
    // Rewritten path -> identifier.
    using PathMap = QHash<QString, QString>;

    // Appends under the document's root element until told another node.
    SXMLGraphicDataFormatter(xml_Document* document, SXMLPathRewrites& rewrites);

    void SetCurrentNode(const xml_Node& node) { mCurrentNode = node; }
    [[nodiscard]] const xml_Node& GetCurrentNode() const { return mCurrentNode; }

    // The entries of a graphic or photo-frame site; the pairs it wrote (empty when it wrote none). A
    // path already in `written` was written earlier in this save.
    PathMap Format(const HORef<SSite>& site, const PathMap& written);
    PathMap FormatGraphicSite(const HORef<SSite>& site, const PathMap& written);
    PathMap FormatPhotoFrameSite(const HORef<SSite>& site, const PathMap& written);
    // Appends one entry; false (reported) when a value is missing.
    bool FormatGraphicData(const xml_Node& parent, const QString& identifier, int category,
                           QByteArrayView base64, const QString& path) const;
    // Rewrites a graphic site's path into an embedded-graphic reference; built-in clip art also takes
    // the identifier as its UUID and its path relative to the clip-art folder as its original path.
    bool ChangePathWithUUID(SSite& site, const QString& identifier) const;

    // The base64 text of a graphic: the text the document at the resource path stores for it, else
    // the file's (the embedded graphic's copy in the temporary folder, else the file the URL names
    // without its query) when its content is a graphic. Empty (reported) when there is none.
    [[nodiscard]] static QByteArray GetBase64GraphicData(const QUrl& graphic, const QString& resourcePath);
    [[nodiscard]] static QByteArray GetBase64SiteGraphicData(SSite& site, bool embedded);
    [[nodiscard]] static QByteArray GetBase64SitePhotoData(SSitePhotoFrame& site, bool embedded);

private:
    // A reference this save makes names an entry of the file written, which the project need not read
    // again (a copy saved elsewhere, the copy a mail takes): the session keeps the graphic under the
    // entry's name too, as it keeps one placed, so that the reference is found whatever file the
    // project goes on with.
    static void KeepSessionCopy(const QString& identifier, const QString& reference, QByteArrayView base64);
    // The identifier an entry for the path takes: the reference's own for an embedded path, else the
    // carried UUID (a new one when it is none or already written), else a new one.
    QString IdentifierFor(const QString& path, const QString& carriedUUID, bool& embedded) const;
    // A file already embedded under another site in this save: the site takes that site's reference.
    [[nodiscard]] QString RewrittenFrom(const QString& sourcePath) const
    {
        return mRewrittenSources.value(sourcePath);
    }

    xml_Node mCurrentNode;
    SXMLPathRewrites& mRewrites;
    QSet<QString> mWrittenIdentifiers;
    // Path before rewriting -> reference it became.
    QHash<QString, QString> mRewrittenSources;
};
