/*
 * Turns pictures dropped on the page into graphic sites, or puts them in place of an existing
 * site's content. The drop command hands its information to concludePanelViewDragOperation(),
 * which replaces when a site lies under the drop and inserts otherwise. Both paths prefer local
 * files to image data, check each picture before a site is made from it, and gather refusals into
 * one alert. Changes to the site list run in a bracket on the window's selection, while a photo
 * frame changes its own photo and the undo step is named afterwards.
 */
#include "workspace/mw_WindowControllerDragDropSupport.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include "document/mw_Document.h"
#include "document/mw_GraphicPaths.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteGraphic.h"
#include "document/mw_SitePhotoFrame.h"
#include "foundation/CReportError.h"
#include "platform/DocumentInteraction.h"
#include "platform/LargePicture.h"
#include "platform/RegularFile.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_WindowController.h"

namespace {

QString uiText(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

// Both limits are shown in whole units, rounded down by integer division. The pixel limit is a
// parameter because some file formats are allowed more.
QString tooLarge(const QString& name, qint64 mostPixels = mw_WindowControllerDragDropSupport::kMaximumPicturePixels)
{
    return uiText("“%1” is too large to place (more than %2 million pixels or %3 MB).")
        .arg(name)
        .arg(mostPixels / 1'000'000)
        .arg(mw_WindowControllerDragDropSupport::kMaximumFileBytes / (1024 * 1024));
}

// The busy pointer while pictures are taken in.
class BusyCursor
{
public:
    // Override cursors form a stack, so this pointer may be set while another is in force; the
    // destructor removes one entry.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the pointer a second time and take away an entry it never set.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Gives a null image when the data does not convert to one; problemWithImage() turns that into a
// message.
QImage imageOf(const QMimeData& pasteboard)
{
    return qvariant_cast<QImage>(pasteboard.imageData());
}

} // namespace

mw_WindowControllerDragDropSupport::mw_WindowControllerDragDropSupport(mw_WindowController& controller)
    : QObject(&controller), mController(controller)
{}

mw_WindowControllerDragDropSupport::~mw_WindowControllerDragDropSupport() = default;

// What may be dropped

QString mw_WindowControllerDragDropSupport::problemWithFile(const QString& path)
{
    const QFileInfo info(path);
    // A path that ends in a slash has no file name, so the message then shows the whole path.
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    if (const QString problem = pf::RegularFile::problem(path); !problem.isEmpty())
        return uiText("“%1” cannot be placed. %2").arg(name, problem);
    if (!mw_SiteGraphic::isSupportImageFile(path))
        return uiText("“%1” is not a kind of picture that can be placed.").arg(name);
    // The byte limit is tested from the file's directory entry, before the picture reader opens
    // the file.
    if (info.size() > kMaximumFileBytes)
        return tooLarge(name);
    QImageReader reader(path);
    // The format is found from the content, not the suffix, so a PNG named .jpg is still judged by
    // the PNG limit below.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    // PNG and TIFF pictures are read reduced, a few rows at a time, however large they are stored.
    const QByteArray format = reader.format();
    const qint64 mostPixels =
        format == "png" || format == "tiff" ? pf::LargePicture::kMostPixels : kMaximumPicturePixels;
    // Widened to 64 bits before multiplying: 50,000 by 50,000 is 2.5 billion, more than a 32-bit
    // int holds. A size the reader cannot tell is not judged here.
    if (size.isValid() && qint64(size.width()) * size.height() > mostPixels)
        return tooLarge(name, mostPixels);
    return {};
}

// A dropped image is already in memory at full size, so the larger limit for PNG and TIFF files
// does not apply.
QString mw_WindowControllerDragDropSupport::problemWithImage(const QImage& image)
{
    if (image.isNull())
        return uiText("The dropped picture cannot be read.");
    if (qint64(image.width()) * image.height() > kMaximumPicturePixels)
        return tooLarge(uiText("picture"));
    return {};
}

QStringList mw_WindowControllerDragDropSupport::fileNames(const QMimeData& pasteboard)
{
    QStringList files;
    for (const QUrl& url : pasteboard.urls()) {
        // Links that are not local files are skipped. A drop of web links alone gives an empty
        // list, and the callers then turn to the image data.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

bool mw_WindowControllerDragDropSupport::hasImage(const QMimeData& pasteboard)
{
    return pasteboard.hasImage();
}

// Dropping

bool mw_WindowControllerDragDropSupport::concludePanelViewDragOperation(const mw_DropInfo& info)
{
    // Without a panel view or a pasteboard nothing is tried and the drop counts as failed.
    if (!info.panelView || !info.pasteboard) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    if (info.dropOnSite)
        replaceContentOfSite(info.dropOnSite, info.pasteboard);
    else
        insertNewSitesFromPasteboard(info.pasteboard, info.dropOnPoint);
    // True means that the drop was taken up, not that a picture was placed; refusals are told to
    // the user separately.
    return true;
}

void mw_WindowControllerDragDropSupport::insertNewSitesFromPasteboard(const QMimeData* pasteboard,
                                                                      const QPointF& point)
{
    // The sites are made before the bracket opens, so a drop with nothing usable leaves no undo
    // step.
    const mw_SiteList sites = makeNewSitesFromPasteboard(pasteboard, point);
    if (sites.empty())
        return;
    mController.selection().performBracketed("Insert Graphic",
                                             [&] { mController.selection().sites().addObjects(sites); });
}

mw_SiteList mw_WindowControllerDragDropSupport::makeNewSitesFromPasteboard(const QMimeData* pasteboard,
                                                                           const QPointF& point)
{
    mw_SiteList sites;
    if (!pasteboard) {
        CReportError::ReportError(__FILE__, __LINE__);
        return sites;
    }
    const BusyCursor busy;
    QStringList problems;
    // Files win over image data when the drop offers both, and the image is not tried even if each
    // file is refused.
    if (const QStringList files = fileNames(*pasteboard); !files.isEmpty()) {
        for (const QString& file : files) {
            if (QString problem = problemWithFile(file); !problem.isEmpty()) {
                problems << problem;
                // One refused file does not stop the others. Those that pass are all centred on
                // the same drop point.
                continue;
            }
            if (std::shared_ptr<mw_Site> site = makeNewGraphicSiteFromFile(file, point))
                sites.push_back(std::move(site));
            else
                problems << uiText("“%1” could not be placed.").arg(QFileInfo(file).fileName());
        }
    } else if (hasImage(*pasteboard)) {
        const QImage image = imageOf(*pasteboard);
        if (QString problem = problemWithImage(image); !problem.isEmpty())
            problems << problem;
        else if (std::shared_ptr<mw_Site> site = makeNewGraphicSiteFromImage(image, point))
            sites.push_back(std::move(site));
        else
            problems << uiText("The dropped picture could not be placed.");
    }
    tellProblems(problems);
    return sites;
}

std::shared_ptr<mw_Site> mw_WindowControllerDragDropSupport::makeNewGraphicSiteFromFile(const QString& path,
                                                                                        const QPointF& point)
{
    // A file with a path relative to the graphic path is linked by that path; for others the
    // file's content goes into the site.
    const QString relative = mw_GraphicPaths::relativeToGraphicPathOfPath(path);
    std::shared_ptr<mw_Site> site = relative.isEmpty() ? mw_SiteGraphic::graphicSiteWithContentOfFile(path)
                                                       : mw_SiteGraphic::graphicSiteWithLinkOfFile(relative);
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    // Without a current page there is nothing to fit to, so the site keeps its size and is just
    // centred on the point.
    if (const std::shared_ptr<mw_Panel> panel = mController.currentPanel())
        placeOnPage(*site->placement(), panel->placement().size(), point);
    else
        site->placement()->setPivot(point);
    return site;
}

std::shared_ptr<mw_Site> mw_WindowControllerDragDropSupport::makeNewGraphicSiteFromImage(const QImage& image,
                                                                                         const QPointF& point)
{
    // An image has no file to link to, so it always becomes content of the site; the placing is
    // the same as for a file.
    std::shared_ptr<mw_Site> site = mw_SiteGraphic::graphicSiteWithImage(image);
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    if (const std::shared_ptr<mw_Panel> panel = mController.currentPanel())
        placeOnPage(*site->placement(), panel->placement().size(), point);
    else
        site->placement()->setPivot(point);
    return site;
}

// Shrinks the picture to at most half the page each way and keeps it on the page. Coordinates
// start at the page's centre. On an 800 by 600 page a 1600 by 900 picture is scaled by 0.25 to 400
// by 225; dropped at (350, -50), its pivot becomes (200, -50).
void mw_WindowControllerDragDropSupport::placeOnPage(mw_Placement& placement, const QSizeF& page,
                                                     const QPointF& centre)
{
    // A page without area would scale the picture to nothing, so the placement stays as it was.
    if (page.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    Placement record = placement.placement();
    double width = record.length;
    double height = record.breadth;
    if (width > 0 && height > 0) {
        // The 1.0 keeps small pictures from being enlarged; one factor for both sides keeps the
        // proportions.
        const double scale = std::min({1.0, page.width() / 2 / width, page.height() / 2 / height});
        // Rounding down could bring a thin side to 0: on that page 4000 by 2 scales by 0.1, and
        // the height of 0.2 is raised to 1.
        width = std::max(1.0, std::floor(width * scale));
        height = std::max(1.0, std::floor(height * scale));
    }
    // How far the centre may move from the page's centre before an edge leaves the page. It never
    // goes below 0, because std::clamp needs its lower bound not to exceed the upper.
    const double roomX = std::max(0.0, (page.width() - width) / 2);
    const double roomY = std::max(0.0, (page.height() - height) / 2);
    record.length = uint16_t(width);
    record.breadth = uint16_t(height);
    record.pivot = {int16_t(std::lround(std::clamp(centre.x(), -roomX, roomX))),
                    int16_t(std::lround(std::clamp(centre.y(), -roomY, roomY)))};
    placement.setPlacement(record);
}

// Replacing

void mw_WindowControllerDragDropSupport::replaceContentOfSite(const std::shared_ptr<mw_Site>& site,
                                                              const QMimeData* pasteboard)
{
    if (!site || !pasteboard) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // A photo frame takes the picture as its photo, whether or not it is a placeholder.
    auto* frame = qobject_cast<mw_SitePhotoFrame*>(site.get());
    // Other kinds of site are left as they are, with no message, when a picture that passes the
    // checks is dropped on them.
    const bool replaceable = site->isPlaceholder() || site->siteType() == mw_Site::kGraphic;
    const BusyCursor busy;
    if (const QStringList files = fileNames(*pasteboard); !files.isEmpty()) {
        // A site takes one picture, so only the first file counts and the rest are ignored.
        const QString& file = files.front();
        if (QString problem = problemWithFile(file); !problem.isEmpty()) {
            tellProblems({problem});
            return;
        }
        // The frame is tested first, so a frame that is also a placeholder gets a new photo and is
        // not itself replaced by a graphic.
        if (frame)
            replacePhotoOfSiteWithContentOfFile(*frame, file);
        else if (replaceable)
            replaceSiteWithContentOfFile(site, file);
        return;
    }
    if (!hasImage(*pasteboard)) {
        // Links that are not local files, with no image beside them, are reported without an
        // alert. Other data without a picture is passed over in silence.
        if (pasteboard->hasUrls())
            CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QImage image = imageOf(*pasteboard);
    if (QString problem = problemWithImage(image); !problem.isEmpty()) {
        tellProblems({problem});
        return;
    }
    if (frame)
        replacePhotoOfSiteWithImage(*frame, image);
    else if (replaceable)
        replaceSiteWithImage(site, image);
}

// Links the file when it has a relative path, as makeNewGraphicSiteFromFile() does, and otherwise
// takes in its content. A drop on a site does not come through here but goes straight to
// replaceSiteWithContentOfFile().
bool mw_WindowControllerDragDropSupport::replaceSiteWithFile(const std::shared_ptr<mw_Site>& site,
                                                             const QString& path)
{
    const QString relative = mw_GraphicPaths::relativeToGraphicPathOfPath(path);
    if (relative.isEmpty())
        return replaceSiteWithContentOfFile(site, path);
    return replaceSite(site, mw_SiteGraphic::graphicSiteWithLinkOfFile(relative));
}

bool mw_WindowControllerDragDropSupport::replaceSiteWithContentOfFile(const std::shared_ptr<mw_Site>& site,
                                                                      const QString& path)
{
    if (path.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return replaceSite(site, mw_SiteGraphic::graphicSiteWithContentOfFile(path));
}

bool mw_WindowControllerDragDropSupport::replaceSiteWithImage(const std::shared_ptr<mw_Site>& site,
                                                              const QImage& image)
{
    if (image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return replaceSite(site, mw_SiteGraphic::graphicSiteWithImage(image));
}

// The last step for files and images alike. Callers pass on the new site unchecked, so a picture
// that gave no site arrives here as a null replacement and is refused.
bool mw_WindowControllerDragDropSupport::replaceSite(const std::shared_ptr<mw_Site>& site,
                                                     const std::shared_ptr<mw_Site>& replacement)
{
    mw_SiteSelection& selection = mController.selection();
    // Looked up before anything changes: a site that is not in the selection's list has no
    // position to hand on.
    const uint32_t index = site ? selection.sites().indexesOf({site}).first() : pf::kNotFound;
    if (!site || !replacement || !site->placement() || index == pf::kNotFound) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // Cloned, so that the two sites do not share one placement: undo can bring the old site back,
    // and changes to the new one must not have moved it.
    replacement->setPlacement(site->placement()->clone());
    selection.performBracketed("Replace Graphics", [&] {
        // Removing first and inserting at the same index keeps the stacking order: replacing B in
        // A, B, C gives A, C and then A, new, C.
        selection.sites().removeObjectsAtArrangedObjectIndexes(pf::IndexSet(index));
        selection.sites().insertObject(replacement, index);
    });
    return true;
}

bool mw_WindowControllerDragDropSupport::replacePhotoOfSiteWithContentOfFile(mw_SitePhotoFrame& frame,
                                                                             const QString& path)
{
    if (path.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // The frame stays in the list with its place and only its photo changes, so no bracket on the
    // site list is opened.
    frame.replacePhotoWithContentOfFile(path);
    nameUndo("Replace Photo");
    return true;
}

bool mw_WindowControllerDragDropSupport::replacePhotoOfSiteWithImage(mw_SitePhotoFrame& frame,
                                                                     const QImage& image)
{
    if (image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    frame.replacePhotoWithImage(image);
    nameUndo("Replace Photo");
    return true;
}

// Call it after the change, as it names the undo step that the change has made. Without a document
// it does nothing.
void mw_WindowControllerDragDropSupport::nameUndo(const char* commandName) const
{
    if (mw_Document* document = mController.document())
        document->undoManager()->setActionName(pf::StringTable::commandName(commandName));
}

// Each problem is reported by itself, but the user sees one alert with a line for each, however
// many files were dropped.
void mw_WindowControllerDragDropSupport::tellProblems(const QStringList& problems) const
{
    if (problems.isEmpty())
        return;
    for (const QString& problem : problems)
        CReportError::ReportError(problem, __FILE__, __LINE__);
    if (pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed())
        interaction->showAlert(mController.document(), pf::DocumentInteraction::AlertStyle::Warning,
                               uiText("Some of what was dropped cannot be placed."),
                               problems.join(QLatin1Char('\n')));
}

// The command

std::span<const WindowCommand> dropCommands()
{
    using Window = mw_WindowController;
    // The table is static since the caller gets only a view of it.
    static const WindowCommand rows[] = {
        {"concludePanelViewDragOperation:",
         {},
         [](Window& w, const QVariant& argument) {
             // value() would turn a foreign argument into a default-made drop, so the type is
             // tested first and a mismatch is reported.
             if (argument.canConvert<mw_DropInfo>())
                 w.dragDropSupport().concludePanelViewDragOperation(argument.value<mw_DropInfo>());
             else
                 CReportError::ReportError(__FILE__, __LINE__);
         }},
    };
    return rows;
}
