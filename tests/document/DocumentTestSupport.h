#pragma once

#include <memory>

#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "document/mw_Document.h"
#include "document/mw_GraphicPaths.h"
#include "document/mw_Site.h"
#include "document/mw_SiteKeys.h"
#include "foundation/cf_String.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "support/SampleProject.h"

namespace pwtest {

// The key to a document's model, for the tests that format it as a save does.
struct ModelWriteAccess
{
    static mw_ModelWriteKey key() { return {}; }
};

} // namespace pwtest

namespace doctest {

inline constexpr OSType kSign = dm_MWModelRegistry::FourCharCode("MWSN");
inline constexpr OSType kLabel = dm_MWModelRegistry::FourCharCode("MWLB");
inline constexpr OSType kGreeting = dm_MWModelRegistry::FourCharCode("MWGC");

// A document over a sample project, not read from a file.
inline std::unique_ptr<mw_Document> sampleDocument(int panels = 2, int sitesPerPanel = 4, OSType type = kSign)
{
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(pwtest::makeSampleProject(panels, sitesPerPanel, type),
                         QStringLiteral("/projects/a.plwx"));
    return document;
}

// A clip-art folder of the run, made on first use and installed as the graphics collection, with
// "shapes/square.png" (64 x 64) and "art/wide.png" (800 x 600).
inline const QString& graphicsFolder()
{
    static QTemporaryDir folder;
    static const bool made = [] {
        QDir(folder.path()).mkpath(QStringLiteral("shapes"));
        QDir(folder.path()).mkpath(QStringLiteral("art"));
        QImage square(64, 64, QImage::Format_RGB32);
        square.fill(Qt::red);
        square.save(folder.filePath(QStringLiteral("shapes/square.png")));
        QImage wide(800, 600, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        wide.save(folder.filePath(QStringLiteral("art/wide.png")));
        return true;
    }();
    (void)made;
    static const QString path = folder.path();
    mw_GraphicPaths::setGraphicsPath(path);
    return path;
}

// Parameters of a new site of the type; graphic kinds link "shapes/square.png" of graphicsFolder().
inline mw_SiteParameters siteParameters(int type, const Placement& record = mw_Placement::defaultRecord())
{
    mw_SiteParameters parameters{type, 0, mw_Placement::create(record), {}};
    if (type == mw_Site::kGraphic || type == mw_Site::kBasicShape || type == mw_Site::kPhotoFrame) {
        (void)graphicsFolder();
        parameters.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyGraphicPathKey),
                                QStringLiteral("shapes/square.png"));
        parameters.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyGraphicNameKey),
                                QStringLiteral("square.png"));
    }
    return parameters;
}

inline std::shared_ptr<mw_Site> newSite(int type, const Placement& record = mw_Placement::defaultRecord())
{
    return mw_Site::siteWithParameters(siteParameters(type, record));
}

inline QByteArray bytes(mw_Document& document)
{
    return pwtest::projectBytes(*document.writableModel(pwtest::ModelWriteAccess::key()));
}

} // namespace doctest
