#pragma once

#include <mutex>
#include <QCache>
#include <QString>
#include <QUrl>

#include "model/dm_GraphicSource.h"

class SSite;

// The graphic registry's road to the picture of a site, over the embedded-graphic cache: a graphic
// embedded in the document the project was read from (or, when the document no longer holds it, the
// file it was taken from or this session's copy of it), a graphic of the clip-art collection, or an
// outside file. Installed at start-up as the model's graphic source.
//
// Stored paths come from documents: a clip-art path is read inside the clip-art folder and may not
// leave it; a relative path is never read against the working folder.
class ds_SiteGraphicSource : public dm_GraphicSource
{
public:
    // Prefix of a path stored relative to the clip-art folder.
    static constexpr char kRelativePathPrefix[] = "[**REL**]";
    // Logged when an embedded graphic is found neither in its document nor elsewhere.
    static constexpr char kMissingGraphicMessage[] = "Missing graphic [%1], hitting application repository";

    static ds_SiteGraphicSource& Instance();

    [[nodiscard]] mw_Graphic::ImageData ImageForSite(SSite& site) const override;
    [[nodiscard]] mw_Graphic::ImageData ImageForPath(const QString& path,
                                                     const QString& resourcePath) const override;

    // The file URL of the site's graphic, any "?ResID=" reference kept: a user graphic's stored path
    // (a "[**REL**]" path made absolute), a clip-art path inside the clip-art folder, an absolute path
    // as it is. Empty (reported) without a stored path or for a clip-art path that leaves the folder.
    [[nodiscard]] static QUrl URLForSite(SSite& site);
    // A built-in graphic's stored path with the "[**REL**]" prefix.
    [[nodiscard]] static QString RelativePathWithPrefixForSite(SSite& site);
    // The path made absolute: a "[**REL**]" path inside the clip-art folder, any other as it is. The
    // part from "?ResID=" on is kept; empty when a relative path leaves the folder.
    [[nodiscard]] static QString AbsolutePathOfPath(const QString& path);

    // Forgets the embedded graphics read so far.
    void Clear();

private:
    // The path of a graphic inside the clip-art folder; empty (reported) when it leaves it.
    static QString InsideGraphicsFolder(const QString& relative);
    mw_Graphic::ImageData Resolve(const QString& path, const QString& resourcePath) const;

    mutable std::mutex mLock;
    mutable QCache<QString, mw_Graphic::ImageData> mEmbedded{128 * 1024 * 1024};
};
