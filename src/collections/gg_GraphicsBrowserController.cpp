/*
 * Runs a tool window over a root collection whose children become tabs, with the pane's tree and
 * grid below. Control flows downwards: setRootCollection rebuilds the tabs, chooseSegment hands
 * one child to the pane, and a change of current folder refills the grid. The grid's selection is
 * mirrored in mItemToOpen, which openItem announces to listeners. Selection paths are saved under
 * the root's name, so a rebuilt root of the same name gets its selection back. The save must
 * happen while the old root is still shown, and the load only once the new tabs exist.
 */
#include "collections/gg_GraphicsBrowserController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "collections/brw_DescriptiveTextAttributes.h"
#include "collections/col_Collection.h"
#include "collections/col_GraphicRegistry.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "collections/col_VolatileDefaults.h"
#include "collections/gg_CollectionPane.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseView.h"
#include "document/mw_GraphicBrowser.h"
#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_Failure.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "widgets/WindowPlacement.h"

namespace {

// The document windows' view of the browser.
class DocumentFace : public mw_GraphicBrowser
{
public:
    // Keeps only a reference to the browser, which is still under construction when this object is
    // made; the forwarding calls below may run only once it is complete.
    explicit DocumentFace(gg_GraphicsBrowserController& browser)
        : mw_GraphicBrowser(&browser), mBrowser(browser)
    {}
    void showWindow() override { mBrowser.showWindow(); }
    void hideWindow() override { mBrowser.hideWindow(); }
    void selectItemWithItemPath(const QString& path) override { mBrowser.selectItemWithItemPath(path); }

private:
    gg_GraphicsBrowserController& mBrowser;
};

constexpr int kDragImageSide = 128;
constexpr int kDragImageInset = 16;

QString Localized(const char* key)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromLatin1(key),
                                   QString::fromLatin1(key));
}

} // namespace

// A null defaults argument selects the standard store. The store is held by reference, so one
// passed in must outlive the browser.
gg_GraphicsBrowserController::gg_GraphicsBrowserController(pf::UserDefaults* defaults, QWidget* parent)
    : QWidget(parent, Qt::Tool), gg_PaneFront(new gg_CollectionPane(this)),
      mDefaults(defaults ? *defaults : pf::UserDefaults::standard()), mDocumentFace(new DocumentFace(*this))
{
    brw_DescriptiveTextAttributes::setInstance(std::make_shared<brw_DescriptiveTextAttributes>());
    // The order matters: buildWindow creates the widgets, registerPreferences offers the untouched
    // zoom and visibility as fallbacks, and loadPreferences then reads values that may come from
    // those fallbacks.
    buildWindow();
    registerPreferences();
    loadPreferences();
}

gg_GraphicsBrowserController::~gg_GraphicsBrowserController()
{
    brw_DescriptiveTextAttributes::setInstance(nullptr);
}

std::shared_ptr<col_Collection> gg_GraphicsBrowserController::graphicCollectionGraphics()
{
    col_GraphicRegistry& registry = col_GraphicRegistry::sharedRegistry();
    auto root = col_Collection::create();
    root->setName(Localized(kRootCollectionName));
    QList<std::shared_ptr<col_Collection>> tops;
    const auto add = [&tops](std::shared_ptr<col_Collection> collection) {
        // A null collection is reported and left out, so the root never gets a null child from
        // here.
        if (collection)
            tops.append(std::move(collection));
        else
            CReportError::ReportError(__FILE__, __LINE__);
    };
    add(registry.graphicsCollection());
    if (!PreferencesDefaultsKeysCPP::GetDesignerMode()) {
        // Tested before add() so that a missing Pictures collection is simply skipped instead of
        // being reported as an error.
        if (auto pictures = registry.userPicturesCollection())
            add(std::move(pictures));
    }
    root->setSubcollections(tops);
    return root;
}

void gg_GraphicsBrowserController::buildWindow()
{
    setWindowTitle(tr("Clip Art"));
    setObjectName(QString::fromLatin1(kPreferenceWindow));
    resize(620, 460);

    mSegments = new QTabBar;
    mSegments->setExpanding(true);
    mSegments->setDocumentMode(true);
    // Serves clicks on the tabs. Code that changes the tabs blocks this signal and calls
    // chooseSegment itself.
    connect(mSegments, &QTabBar::currentChanged, this, &gg_GraphicsBrowserController::chooseSegment);

    QTreeView& outline = outlineView();
    outline.setMinimumWidth(kOutlineMinimumWidth);
    outline.setMaximumWidth(kOutlineMaximumWidth);
    connect(outline.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Choosing a folder shows all of its graphics.
        {
            // Without the blocker, clear() would send textChanged and filter the old folder's
            // items once more. The filter is reset explicitly below, before the new folder's items
            // arrive.
            const QSignalBlocker quiet(mSearchField);
            mSearchField->clear();
        }
        itemsModel().setFilterText(QString());
        mPane->chooseFolder();
    });

    mSearchField = new QLineEdit;
    mSearchField->setPlaceholderText(tr("Search"));
    mSearchField->setClearButtonEnabled(true);
    connect(mSearchField, &QLineEdit::textChanged, &itemsModel(), &gg_ItemListModel::setFilterText);

    ik_BrowseView* const grid = &browseView();
    connect(grid, &ik_BrowseView::selectionDidChange, this,
            &gg_GraphicsBrowserController::selectionDidChange);
    connect(grid, &ik_BrowseView::cellDoubleClicked, this, [this] { openItem(); });
    connect(grid, &ik_BrowseView::mousePressed, this, [this](QMouseEvent* event) {
        // Only a left press can start a drag. The position is kept because prepareDrag looks up
        // the thumbnail that was pressed, not the one the pointer has reached since.
        mHasPress = event->button() == Qt::LeftButton;
        mPressPosition = event->position().toPoint();
    });
    connect(grid, &ik_BrowseView::mouseDragged, this, [this](QMouseEvent* event) {
        // Small jitters during a click don't count as a drag: a move of 2 across and 1 down makes
        // 3 and is ignored, while 3 and 1 make 4 and start it.
        if (!mHasPress || (event->position().toPoint() - mPressPosition).manhattanLength() < 4)
            return;
        mHasPress = false; // one drag per press
        prepareDrag();
    });
    connect(grid, &ik_BrowseView::mouseReleased, this, [this] { mHasPress = false; });
    // A new folder or filter can put another item at the same index, so mItemToOpen is looked up
    // again whenever the model resets.
    connect(&itemsModel(), &QAbstractItemModel::modelReset, this,
            &gg_GraphicsBrowserController::selectionDidChange);

    auto* smaller = new QPushButton(tr("−"));
    auto* larger = new QPushButton(tr("+"));
    for (QPushButton* button : {smaller, larger})
        button->setFixedWidth(28);
    smaller->setToolTip(tr("Smaller thumbnails"));
    larger->setToolTip(tr("Larger thumbnails"));
    connect(smaller, &QPushButton::clicked, this, [this] { zoomOut(); });
    connect(larger, &QPushButton::clicked, this, [this] { zoomIn(); });

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(mSearchField);
    rightLayout->addWidget(grid, 1);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addStretch();
    zoomRow->addWidget(smaller);
    zoomRow->addWidget(larger);
    rightLayout->addLayout(zoomRow);

    mSplitter = new QSplitter;
    mSplitter->addWidget(&outline);
    mSplitter->addWidget(right);
    mSplitter->setStretchFactor(1, 1);
    // The outline starts at 148 + 12 = 160, which with 460 for the grid makes up the window's
    // initial width of 620.
    mSplitter->setSizes({kOutlineMinimumWidth + 12, 460});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mSegments);
    layout->addWidget(mSplitter, 1);
}

void gg_GraphicsBrowserController::showWindow()
{
    // The root is built afresh on each call, even when the window is already visible, so the tabs
    // reflect what the registry holds now. The selection passes from the old root to the new one
    // through the volatile defaults.
    setRootCollection(graphicCollectionGraphics());
    // Where no frame was kept yet, the browser first shows over the window it was asked from.
    if (!isVisible() && mDefaults.value(QString::fromLatin1(kPreferenceWindow)).toByteArray().isEmpty())
        if (const QWidget* asking = QApplication::activeWindow(); asking && asking != this)
            pf::centreOver(*this, *asking);
    // The placement above has to come first: it depends on the window still being hidden and on
    // the asking window still being the active one.
    show();
    raise();
    activateWindow();
}

void gg_GraphicsBrowserController::hideWindow()
{
    // hide() sends no close event, so the root stays loaded and the saving in closeEvent doesn't
    // run.
    if (isVisible())
        hide();
}

void gg_GraphicsBrowserController::showOrHideWindow()
{
    if (isVisible()) {
        hideWindow();
        return;
    }
    showWindow();
    // Saved after showing, so that isVisible() stores true for the next launch.
    savePreferences();
}

void gg_GraphicsBrowserController::showOrHideWindowIfNeed()
{
    // Toggles only on a mismatch: a stored true with a hidden window shows it, and equal values
    // leave it alone.
    if (mDefaults.boolValue(QString::fromLatin1(kPreferenceVisible)) != isVisible())
        showOrHideWindow();
}

bool gg_GraphicsBrowserController::showsAtLaunch(const pf::UserDefaults& defaults)
{
    // Registered as hidden by every browser.
    return defaults.boolValue(QString::fromLatin1(kPreferenceVisible));
}

void gg_GraphicsBrowserController::closeEvent(QCloseEvent* event)
{
    // The window is still visible at this point, so savePreferences stores its frame but also
    // "visible" as true. The next line must follow it to record the window as closed.
    savePreferences();
    mDefaults.setValue(QString::fromLatin1(kPreferenceVisible), false);
    // Saves the selection under the old root's name, then empties the tabs and the pane and
    // releases the browser's hold on the root.
    setRootCollection(nullptr);
    QWidget::closeEvent(event);
}

void gg_GraphicsBrowserController::setRootCollection(std::shared_ptr<col_Collection> root)
{
    // The domain name comes from mRoot and the path from the views, so both must still belong to
    // the old root when this runs.
    if (mRoot)
        saveCollectionPreferences();
    mRoot = std::move(root);
    updateCollectionSegmentsControl();
    // Comes after the tabs are rebuilt, because a stored path can only be applied to tabs and
    // folders that exist. A null root has nothing to load.
    if (mRoot)
        loadCollectionPreferences();
}

void gg_GraphicsBrowserController::updateCollectionSegmentsControl()
{
    // Removing and adding tabs moves the current tab, and each move would call chooseSegment on a
    // half-built bar. The single call at the end replaces them; its -1 for an empty bar clears the
    // pane.
    const QSignalBlocker quiet(mSegments);
    while (mSegments->count() > 0)
        mSegments->removeTab(0);
    if (mRoot)
        for (const auto& top : mRoot->subcollections())
            mSegments->addTab(top->name());
    chooseSegment(mSegments->count() > 0 ? 0 : -1);
}

void gg_GraphicsBrowserController::chooseSegment(int index)
{
    // Callers in code may pass a tab that isn't current yet. The blocker keeps setCurrentIndex
    // from entering this method a second time.
    if (mSegments->currentIndex() != index) {
        const QSignalBlocker quiet(mSegments);
        mSegments->setCurrentIndex(index);
    }
    const QList<std::shared_ptr<col_Collection>> tops =
        mRoot ? mRoot->subcollections() : QList<std::shared_ptr<col_Collection>>();
    // The pane is refilled even when the tab index is unchanged, since the root behind it may be
    // new. An index outside the list shows an empty pane.
    mPane->showCollection(index >= 0 && index < tops.size() ? tops.at(index) : nullptr);
}

void gg_GraphicsBrowserController::selectionDidChange()
{
    mItemToOpen = itemAtIndex(browseView().selectedIndex());
}

std::shared_ptr<col_Item> gg_GraphicsBrowserController::itemAtIndex(int index) const
{
    return mPane->itemAtIndex(index);
}

QTreeView& gg_GraphicsBrowserController::outlineView() const
{
    return mPane->outlineView();
}

QUrl gg_GraphicsBrowserController::getSelectedItemUrl() const
{
    return mItemToOpen ? mItemToOpen->propertyForKey(QLatin1StringView(col_Property::kCEPNUrl)).toUrl()
                       : QUrl();
}

void gg_GraphicsBrowserController::selectItemWithItemPath(const QString& path)
{
    // A path that isn't found under the current root leaves the selection as it was.
    if (const std::optional<ns_IndexPathExt::IndexPath> found =
            col_GraphicRegistry::indexPathFromItemPath(path, mRoot))
        setSelectionIndexPath(*found);
}

ns_IndexPathExt::IndexPath gg_GraphicsBrowserController::selectionIndexPath() const
{
    // With no folder chosen the path has just two parts: tab 0 and graphic 3 give {0, 3}.
    return mPane->selectionIndexPath(mSegments->currentIndex(), {});
}

void gg_GraphicsBrowserController::setSelectionIndexPath(const ns_IndexPathExt::IndexPath& path)
{
    if (path.size() < 2)
        return;
    // The tab goes first, because choosing it reloads the outline and selects its first folder,
    // which would undo a folder chosen earlier. {1, 0, 2} means tab 1, folder {0}, graphic 2.
    if (path.first() < mSegments->count())
        chooseSegment(int(path.first()));
    mPane->selectFolderAndItem(path);
}

QVariantMap gg_GraphicsBrowserController::doubleClickUserInfo() const
{
    // A failed check ends in the empty map given here, which openItem takes to mean there is
    // nothing to announce.
    return CF_GUARDED(QVariantMap(), [&] {
        const QUrl url = getSelectedItemUrl();
        // A URL that isn't a local file has an empty toLocalFile() and is refused too.
        CF_FAIL_IF(url.isEmpty() || url.toLocalFile().isEmpty());
        const QString path = url.toLocalFile();
        // An empty result marks a file outside the clip-art root: the full path then stands in for
        // the relative one and the source is 0. Otherwise the source is 2.
        const QString relative = col_GraphicRegistry::relativeToGraphicPathOfPath(path);
        return QVariantMap{
            {QString::fromLatin1(kGraphicBrowserItemPathKey), path},
            {QString::fromLatin1(kGraphicBrowserItemRelativePathKey), relative.isEmpty() ? path : relative},
            {QString::fromLatin1(kGraphicBrowserItemSourceKey),
             QVariant::fromValue<short>(relative.isEmpty() ? kSourceOther : kSourceClipArt)}};
    });
}

void gg_GraphicsBrowserController::openItem()
{
    // Takes the grid's selection afresh, so an item set earlier through setItemToOpen doesn't get
    // opened in its place.
    selectionDidChange();
    const QVariantMap info = doubleClickUserInfo();
    if (info.isEmpty())
        return;
    // One double click sends two signals: the full map from the browser itself, and the bare path
    // through the document face.
    emit graphicDoubleClicked(info);
    emit mDocumentFace->itemDoubleClicked(
        info.value(QString::fromLatin1(kGraphicBrowserItemPathKey)).toString());
}

void gg_GraphicsBrowserController::prepareDrag()
{
    CF_GUARDED_VOID([&] {
        const std::shared_ptr<col_Item> item = itemAtIndex(browseView().indexOfItemAtPoint(mPressPosition));
        CF_FAIL_IF(!item);
        const QUrl url = item->propertyForKey(QLatin1StringView(col_Property::kCEPNUrl)).toUrl();
        CF_FAIL_IF(url.toLocalFile().isEmpty());
        auto* data = new QMimeData;
        data->setUrls({url});
        // The grid is the drag's parent and source. The drag takes ownership of the data, and Qt
        // deletes the drag when it is done.
        auto* drag = new QDrag(&browseView());
        drag->setMimeData(data);
        const QImage picture = item->imageRepresentation();
        if (!picture.isNull()) {
            // The longer side becomes 128 and the ratio is kept, so 400 by 200 gives 128 by 64;
            // smaller pictures are enlarged. The later scaled() call can ignore the ratio because
            // this size already has it.
            const QSize fitted =
                picture.width() > 0 && picture.height() > 0
                    ? picture.size().scaled(kDragImageSide, kDragImageSide, Qt::KeepAspectRatio)
                    : QSize(kDragImageSide, kDragImageSide);
            drag->setPixmap(
                QPixmap::fromImage(picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            drag->setHotSpot(QPoint(kDragImageInset, kDragImageInset));
        }
        // Blocks until the drop or cancel. Offering only a copy keeps the target from asking for
        // the source file to be moved.
        drag->exec(Qt::CopyAction);
    });
}

QString gg_GraphicsBrowserController::getVolatileDomainName() const
{
    if (!mRoot) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    // A root named "Art" gives "GraphicBrowserDomainName.Art". Roots with equal names share one
    // stored selection.
    return QString::fromLatin1(kPreferenceVolatileDomainName).arg(mRoot->name());
}

void gg_GraphicsBrowserController::registerPreferences()
{
    // Called from the constructor, where the zoom is still 0.5 and the window hidden, so these are
    // the values used until something is saved.
    mDefaults.registerDefaults({{QString::fromLatin1(kPreferenceZoom), zoom()},
                                {QString::fromLatin1(kPreferenceVisible), isVisible()}});
}

void gg_GraphicsBrowserController::loadPreferences()
{
    setZoom(mDefaults.real(QString::fromLatin1(kPreferenceZoom)));
    const QByteArray frame = mDefaults.value(QString::fromLatin1(kPreferenceWindow)).toByteArray();
    // With no stored frame the size set in buildWindow stays, and showWindow chooses the position.
    if (!frame.isEmpty())
        restoreGeometry(frame);
}

void gg_GraphicsBrowserController::savePreferences()
{
    mDefaults.setValue(QString::fromLatin1(kPreferenceZoom), float(zoom()));
    mDefaults.setValue(QString::fromLatin1(kPreferenceVisible), isVisible());
    // This entry also tells showWindow that a frame is known, after which it no longer centres the
    // browser over the asking window.
    mDefaults.setValue(QString::fromLatin1(kPreferenceWindow), saveGeometry());
}

void gg_GraphicsBrowserController::saveCollectionPreferences()
{
    const QString domain = getVolatileDomainName();
    // The name is empty only when there is no root or its report path was taken, and then nothing
    // is stored.
    if (!domain.isEmpty())
        col_VolatileDefaults::setDomain(domain,
                                        {{QString::fromLatin1(kPreferenceSelectionPath),
                                          col_VolatileDefaults::archiveIndexPath(selectionIndexPath())}});
}

void gg_GraphicsBrowserController::loadCollectionPreferences()
{
    std::optional<ns_IndexPathExt::IndexPath> path = mInitialSelectionPath;
    const QString domain = getVolatileDomainName();
    if (!path && col_VolatileDefaults::hasDomain(domain))
        path = col_VolatileDefaults::unarchiveIndexPath(
            col_VolatileDefaults::domain(domain).value(QString::fromLatin1(kPreferenceSelectionPath)));
    // Without a path, the first tab and first folder chosen while the tabs were rebuilt stay
    // selected.
    if (path)
        setSelectionIndexPath(*path);
}
