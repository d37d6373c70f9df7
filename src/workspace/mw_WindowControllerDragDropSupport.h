#pragma once

#include <memory>

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "document/mw_Placement.h"
#include "document/mw_Site.h"

class QMimeData;
class QWidget;
class mw_SiteGraphic;
class mw_SitePhotoFrame;
class mw_WindowController;

// What the page sends the window when something is dropped on it.
struct mw_DropInfo
{
    QPointer<QWidget> panelView;
    const QMimeData* pasteboard = nullptr;
    // In the page's legacy coordinates (1/256 inch, origin at the page centre).
    QPointF dropOnPoint;
    // The placeholder under the drop point, when there is one.
    std::shared_ptr<mw_Site> dropOnSite;
};
Q_DECLARE_METATYPE(mw_DropInfo)

// Files and pictures that enter the current page of a document window other than by the insert
// commands: dropped on empty page area they become new graphics ("Insert Graphic"); dropped on a
// placeholder they replace it ("Replace Graphics"), or fill a photo frame ("Replace Photo"). The work
// behind "concludePanelViewDragOperation:" (dropCommands()).
//
// Dropped files are outside input: folders, files that are no placeable picture and pictures too large
// to take in are refused with a message (the rest of a drop still goes in).
class mw_WindowControllerDragDropSupport : public QObject
{
    Q_OBJECT

public:
    // Pictures of more pixels, and files of more bytes, are refused: taking them in would stall the
    // window.
    static constexpr qint64 kMaximumPicturePixels = 50'000'000;
    static constexpr qint64 kMaximumFileBytes = 200 * 1024 * 1024;

    explicit mw_WindowControllerDragDropSupport(mw_WindowController& controller);
    ~mw_WindowControllerDragDropSupport() override;

    // Why a file cannot be placed (for the person), or an empty string when it can.
    [[nodiscard]] static QString problemWithFile(const QString& path);
    [[nodiscard]] static QString problemWithImage(const QImage& image);
    // Local files the pasteboard names, in order.
    [[nodiscard]] static QStringList fileNames(const QMimeData& pasteboard);
    [[nodiscard]] static bool hasImage(const QMimeData& pasteboard);

    bool concludePanelViewDragOperation(const mw_DropInfo& info);
    void insertNewSitesFromPasteboard(const QMimeData* pasteboard, const QPointF& point);
    // New graphic sites centred on the point, at a size and place that keep them on the current page:
    // one per placeable file, else one from the picture.
    [[nodiscard]] mw_SiteList makeNewSitesFromPasteboard(const QMimeData* pasteboard, const QPointF& point);
    // A collection file is linked, any other file copied in.
    [[nodiscard]] std::shared_ptr<mw_Site> makeNewGraphicSiteFromFile(const QString& path,
                                                                      const QPointF& point);
    [[nodiscard]] std::shared_ptr<mw_Site> makeNewGraphicSiteFromImage(const QImage& image,
                                                                       const QPointF& point);

    // Places a new picture on a page of the size (layout units, origin at the page's centre): its
    // proportions kept, shrunk (never enlarged) to at most half the page each way, centred on the point
    // and moved as little as needed to lie wholly on the page.
    static void placeOnPage(mw_Placement& placement, const QSizeF& page, const QPointF& centre = {});

    void replaceContentOfSite(const std::shared_ptr<mw_Site>& site, const QMimeData* pasteboard);
    // The file linked when it lies in the collection, else copied in.
    bool replaceSiteWithFile(const std::shared_ptr<mw_Site>& site, const QString& path);
    bool replaceSiteWithContentOfFile(const std::shared_ptr<mw_Site>& site, const QString& path);
    bool replaceSiteWithImage(const std::shared_ptr<mw_Site>& site, const QImage& image);
    bool replacePhotoOfSiteWithContentOfFile(mw_SitePhotoFrame& frame, const QString& path);
    bool replacePhotoOfSiteWithImage(mw_SitePhotoFrame& frame, const QImage& image);

private:
    // Takes the new site's place in the page for the old one, keeping placement and z-order.
    bool replaceSite(const std::shared_ptr<mw_Site>& site, const std::shared_ptr<mw_Site>& replacement);
    void nameUndo(const char* commandName) const;
    void tellProblems(const QStringList& problems) const;

    mw_WindowController& mController;
};
