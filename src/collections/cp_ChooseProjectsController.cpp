/*
 * Runs a window that offers templates: an outline of categories on the left and a grid of the
 * chosen category's items on the right, with search, zoom, preview and open. The outline selection
 * decides what updateItems() puts in the grid, and the grid selection decides what is previewed or
 * passed to the document controller. A search adds a special collection as the first top-level
 * row, whose items come from matching the text against the other categories. mUpdatingSearch mutes
 * the outline's handlers while code changes the tree or its selection, so such code refreshes the
 * grid itself. A root collection has to be set before the window can be shown; showing loads the
 * zoom and selected category, hiding saves them.
 */
#include "collections/cp_ChooseProjectsController.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QGraphicsBlurEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "collections/col_ApplicationHooks.h"
#include "collections/col_Collection.h"
#include "collections/col_CollectionExtention.h"
#include "collections/col_CollectionOutlineModel.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateRegistry.h"
#include "collections/col_VolatileDefaults.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseItemModel.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_PreviewController.h"
#include "document/mw_DocumentController.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "platform/HelpManager.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"

namespace {

// The slider holds whole numbers, so zoom is scaled by this: position 37 means a zoom of 0.37, and
// a zoom of 0.5 puts the slider at 50.
constexpr int kSliderSteps = 100;
constexpr int kFadeMs = 250;

// The key doubles as the fallback text, so a string missing from the table shows its key instead
// of nothing.
QString Localized(const char* key)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromLatin1(key),
                                   QString::fromLatin1(key));
}

} // namespace

cp_ChooseProjectsController::cp_ChooseProjectsController(mw_DocumentController* documents,
                                                         pf::UserDefaults* defaults, QWidget* parent)
    : QWidget(parent, Qt::Window), mDocuments(documents),
      mDefaults(defaults ? *defaults : pf::UserDefaults::standard()),
      mCollections(new col_CollectionOutlineModel(this)), mItems(new cp_BrowseItemModel(this)),
      mSearchCollection(col_CollectionExtention::create())
{
    // Both the preview and the root lookup go through function members, so either can be swapped
    // without touching showPreview() or setRootCollection().
    mPreviewPresenter = [this](const std::shared_ptr<cp_BrowseItem>& item, cp_BrowseView& view) {
        cp_PreviewController::showForBrowseItem(item, view, this);
    };
    mRootProvider = [](Collection collection) {
        return collection == Collection::Blanks ? col_TemplateRegistry::sharedBlanksCollection()
                                                : col_TemplateRegistry::sharedPredesignedCollection();
    };
    // The name is what isSearchNode() tests, so it has to be set before this collection can enter
    // the tree.
    mSearchCollection->setName(QString::fromLatin1(kChooseProjectSearchResultsCollectionName));
    const QVariant configured =
        col_ApplicationHooks::configurationValue(QString::fromLatin1(kChooseProjectZoom));
    bool ok = false;
    const double defaultZoom = configured.toDouble(&ok);
    // Has to come before buildWindow(), which reads this key for its first zoom. A configured
    // value that does not convert to a number gives way to 0.5.
    mDefaults.registerDefaults({{QString::fromLatin1(kChooseProjectZoom), ok ? defaultZoom : 0.5}});
    setObjectName(QString::fromLatin1(kChooseProjectWindow));
    buildWindow();
}

// The document controller is told to let go of the chooser, so that it does not go on using it
// once it is destroyed.
cp_ChooseProjectsController::~cp_ChooseProjectsController()
{
    if (mDocuments)
        mDocuments->setProjectChooser(nullptr);
}

// Builds the widgets without parents; the layouts, stack and splitter take ownership as each is
// added. Several handlers connected here use widgets created further down, such as mOpenButton, so
// nothing may change the grid selection until the whole window is built.
void cp_ChooseProjectsController::buildWindow()
{
    setWindowTitle(tr("Choose a Project"));
    resize(900, 600);

    mOutline = new QTreeView;
    mOutline->setModel(mCollections);
    mOutline->setHeaderHidden(true);
    mOutline->setSelectionMode(QAbstractItemView::SingleSelection);
    mOutline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mOutline->setMinimumWidth(160);
    // The selection, not the current row: a view may make a row current without selecting it (on focus),
    // and a click then selects it without moving the current row.
    connect(mOutline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &cp_ChooseProjectsController::outlineSelectionDidChange);
    // A row the view makes current (and highlights) is selected too, so its templates show at once.
    connect(mOutline->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                QItemSelectionModel* selection = mOutline->selectionModel();
                if (!mUpdatingSearch && current.isValid() && !selection->isSelected(current))
                    selection->select(current, QItemSelectionModel::ClearAndSelect);
            });

    mSearchField = new QLineEdit;
    mSearchField->setPlaceholderText(tr("Search"));
    mSearchField->setClearButtonEnabled(true);
    mSearchField->setMaximumWidth(260);
    connect(mSearchField, &QLineEdit::textChanged, this, &cp_ChooseProjectsController::setSearchText);

    mBrowseView = new cp_BrowseView;
    mBrowseView->setBrowseModel(mItems);
    mBrowseView->setCellStyleMask(ik_BrowseView::kCellsStyleTitled);
    connect(mBrowseView, &ik_BrowseView::cellDoubleClicked, this, [this] { openSelection(); });
    connect(mBrowseView, &cp_BrowseView::previewButtonClicked, this, [this](int row) { showPreview(row); });
    connect(mBrowseView, &ik_BrowseView::cellRightClicked, this, [this](int row, QPoint where) {
        // Selecting the clicked row first keeps the highlight on the item the menu acts on. The
        // menu pointer is null for rows without a menu, and exec() blocks, so the menu lives until
        // the choice is made.
        mBrowseView->selectIndex(row);
        if (const std::unique_ptr<QMenu> menu = contextMenuForRow(row))
            menu->exec(where);
    });
    connect(mBrowseView, &ik_BrowseView::selectionDidChange, this, [this] {
        mOpenButton->setEnabled(selectedBrowseItem() != nullptr);
        // Selection changes are reported only while the window is visible; showChooseProject()
        // reports the selection once itself to cover changes made while hidden.
        if (mDocuments && isVisible())
            mDocuments->chooseProjectSelectionChanged(this);
    });

    mNothingFound = new QLabel(tr("No templates"));
    mNothingFound->setAlignment(Qt::AlignCenter);
    mNothingFound->setEnabled(false);
    mGridStack = new QStackedWidget;
    mGridStack->addWidget(mBrowseView);
    mGridStack->addWidget(mNothingFound);

    mZoomSlider = new QSlider(Qt::Horizontal);
    mZoomSlider->setRange(0, kSliderSteps);
    mZoomSlider->setMaximumWidth(160);
    mZoomSlider->setToolTip(tr("Thumbnail size"));
    // A position below the smallest permitted zoom does not stick: setZoom() clamps the value and
    // writes the clamped position back to the slider.
    connect(mZoomSlider, &QSlider::valueChanged, this,
            [this](int value) { setZoom(double(value) / kSliderSteps); });

    auto* help = new QPushButton(tr("?"));
    help->setFixedWidth(28);
    connect(help, &QPushButton::clicked, this, &cp_ChooseProjectsController::showHelp);
    mOpenButton = new QPushButton(tr("Open"));
    mOpenButton->setDefault(true);
    mOpenButton->setEnabled(false);
    connect(mOpenButton, &QPushButton::clicked, this, &cp_ChooseProjectsController::openSelection);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(mSearchField);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(new QLabel(tr("Size")));
    bottom->addWidget(mZoomSlider);
    bottom->addSpacing(12);
    bottom->addWidget(mOpenButton);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(top);
    rightLayout->addWidget(mGridStack, 1);
    rightLayout->addLayout(bottom);

    auto* splitter = new QSplitter;
    splitter->addWidget(mOutline);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 700});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // These two calls stay last: setZoom() needs both the grid and the slider, and updateItems()
    // needs the outline, the stack and the Open button.
    setZoom(mDefaults.real(QString::fromLatin1(kChooseProjectZoom)));
    updateItems();
}

void cp_ChooseProjectsController::setRootCollection(Collection collection)
{
    std::shared_ptr<col_Collection> root = mRootProvider ? mRootProvider(collection) : nullptr;
    // A missing root is reported but still installed, which leaves an empty outline and grid.
    // shouldShowWindow() then stays false, so the chooser cannot be shown until a real root
    // arrives.
    if (!root)
        CReportError::ReportError(__FILE__, __LINE__);
    setRootCollection(std::move(root));
}

// Starts the new tree with no search and no selected category. The final call clears the outline's
// selection and, through updateItems(), empties the grid.
void cp_ChooseProjectsController::setRootCollection(std::shared_ptr<col_Collection> root)
{
    mSearchText.clear();
    {
        const QSignalBlocker quiet(mSearchField);
        mSearchField->clear();
    }
    mCollections->setRootCollection(std::move(root));
    setIndexPathToSelectedCollection({});
}

const std::shared_ptr<col_Collection>& cp_ChooseProjectsController::rootCollection() const
{
    return mCollections->rootCollection();
}

void cp_ChooseProjectsController::setShowItemTitles(bool show)
{
    mShowItemTitles = show;
    // Only the title bit is switched; the other style bits in the mask keep their values.
    const int mask = mBrowseView->cellStyleMask();
    mBrowseView->setCellStyleMask(show ? mask | ik_BrowseView::kCellsStyleTitled
                                       : mask & ~ik_BrowseView::kCellsStyleTitled);
}

QUrl cp_ChooseProjectsController::selectedItemUrl() const
{
    const std::shared_ptr<col_Item> item = selectedItem();
    return item ? item->propertyForKey(QLatin1StringView(col_Property::kCEPNUrl)).toUrl() : QUrl();
}

bool cp_ChooseProjectsController::shouldShowWindow() const
{
    return rootCollection() && !isVisible();
}

void cp_ChooseProjectsController::showChooseProject()
{
    if (!shouldShowWindow())
        return;
    // Preferences are loaded while the window is still hidden, so the first frame already has the
    // right zoom and category. The opacity likewise drops to 0 before show(), or the full window
    // would flash before fading in.
    loadPreferences();
    if (mShouldAnimateShowHide)
        setWindowOpacity(0.0);
    show();
    raise();
    activateWindow();
    validateWindowSizeAndPosition();
    // The template still selected from the last time may be opened as it is.
    if (mDocuments)
        mDocuments->chooseProjectSelectionChanged(this);
    if (mShouldAnimateShowHide)
        fade(0.0, 1.0, false);
}

void cp_ChooseProjectsController::hideChooseProject()
{
    if (!isVisible())
        return;
    // Ending the search first takes the search row out of the tree before the selection path is
    // saved. With that row at 0, the third category sits at path 3; once it is gone the same
    // category is at 2, the position it will have at the next showing.
    setSearchText(QString());
    savePreferences();
    if (mDocuments)
        mDocuments->dropReadAhead();
    if (mShouldAnimateShowHide) {
        mIsOrderingOut = true;
        // Starting from the current opacity means that hiding during a fade-in, say at 0.4, goes
        // down from 0.4 instead of jumping to full first.
        fade(windowOpacity(), 0.0, true);
    } else {
        hide();
    }
}

// Animates the window's opacity, replacing a fade still in progress. Stopping an animation partway
// does not emit finished, so the end step of a replaced fade-out does not run; the new fade has to
// bring its own. Each animation deletes itself once stopped.
void cp_ChooseProjectsController::fade(double from, double to, bool orderOutAtEnd)
{
    CF_GUARDED_VOID([&] {
        if (mFade)
            mFade->stop();
        auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
        animation->setDuration(kFadeMs);
        animation->setStartValue(from);
        animation->setEndValue(to);
        if (orderOutAtEnd)
            connect(animation, &QPropertyAnimation::finished, this, [this] {
                if (mIsOrderingOut) {
                    hide();
                    // Opacity goes back to full once the window is hidden, since a later show
                    // without animation does not set it and would otherwise bring up an invisible
                    // window.
                    setWindowOpacity(1.0);
                    mIsOrderingOut = false;
                }
            });
        mFade = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void cp_ChooseProjectsController::closeEvent(QCloseEvent* event)
{
    // The close button only hides the chooser.
    event->ignore();
    hideChooseProject();
}

void cp_ChooseProjectsController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        setDepthOfField(isActiveWindow() ? 0.0 : 2.0);
}

// Takes trackpad pinches as zoom steps, the gesture's value being the change in magnification.
// Other events, including other native gestures, go to QWidget.
bool cp_ChooseProjectsController::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            magnify(gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

void cp_ChooseProjectsController::setDepthOfField(double radius)
{
    mDepthOfField = radius;
    // The grid blurs while another window (the preview) has the focus.
    if (radius <= 0.0) {
        // Installing null makes the widget delete the effect it owns, so no pointer to the blur
        // may be kept across this call.
        mGridStack->setGraphicsEffect(nullptr);
        return;
    }
    // Kept across the steps of an animated blur.
    auto* blur = qobject_cast<QGraphicsBlurEffect*>(mGridStack->graphicsEffect());
    if (!blur) {
        blur = new QGraphicsBlurEffect;
        mGridStack->setGraphicsEffect(blur);
    }
    blur->setBlurRadius(radius);
}

// Opens the selected template after mOpenDelay, so the item opened is whichever is selected when
// the timer fires. Using this object as the timer's context cancels the call if the chooser is
// destroyed first, and mDocuments is tested again because time has passed.
void cp_ChooseProjectsController::openSelection()
{
    if (!isVisible())
        return;
    const int selected = mBrowseView->selectedIndex();
    if (selected >= 0)
        mBrowseView->scrollIndexToVisible(selected);
    if (!mDocuments)
        return;
    QTimer::singleShot(mOpenDelay, this, [this] {
        if (mDocuments)
            mDocuments->openChooseProjectSelectedItem(this);
    });
}

// Returns null when the row has no item or the item belongs to the blanks, so callers must test
// the result. The action remembers the row number, not the item, and looks it up again when
// triggered.
std::unique_ptr<QMenu> cp_ChooseProjectsController::contextMenuForRow(int row)
{
    const std::shared_ptr<cp_BrowseItem> item = browseItemAtIndex(row);
    if (!item || item->isMemberOfBlanks())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->addAction(Localized(kChooseProjectShowPreviewText), this, [this, row] { showPreview(row); });
    return menu;
}

void cp_ChooseProjectsController::showPreview(int row)
{
    CF_GUARDED_VOID([&] {
        // A negative row stands for the current selection. Having no item either way counts as a
        // failure within the guarded block.
        const std::shared_ptr<cp_BrowseItem> item = row >= 0 ? browseItemAtIndex(row) : selectedBrowseItem();
        CF_FAIL_IF(!item);
        CF_FAIL_IF(!mPreviewPresenter);
        mPreviewPresenter(item, *mBrowseView);
    });
}

void cp_ChooseProjectsController::showHelp()
{
    pf::HelpManager::openHelpAnchor(QString::fromLatin1(kHelpAnchor));
}

// Goes by name rather than by pointer, so a collection carrying this name is treated as the search
// results wherever it comes from.
bool cp_ChooseProjectsController::isSearchNode(const std::shared_ptr<col_Collection>& collection) const
{
    return collection && collection->name() == QLatin1StringView(kChooseProjectSearchResultsCollectionName);
}

void cp_ChooseProjectsController::setSearchText(const QString& text)
{
    // Null and empty are the same: no search (hiding the chooser rebuilds nothing then).
    if (text == mSearchText)
        return;
    mSearchText = text;
    if (mSearchField->text() != text) {
        // Text set from code is copied to the field with signals blocked, so that it does not come
        // back here through textChanged.
        const QSignalBlocker quiet(mSearchField);
        mSearchField->setText(text);
    }
    updateRootCollectionWithSearchResults();
    // Needed even though selecting the search row refreshes the grid: when the text goes from "a"
    // to "ab" the row is already in place, the tree is left alone, and only this call runs the new
    // search.
    updateItems();
}

// Makes the tree agree with the search text: the search row is present exactly while there is
// text. It is inserted at the top and selected when a search begins, and removed when it ends; if
// its state already fits, nothing changes.
void cp_ChooseProjectsController::updateRootCollectionWithSearchResults()
{
    CF_GUARDED_VOID([&] {
        const std::shared_ptr<col_Collection>& root = rootCollection();
        if (!root)
            return;
        const bool active = !mSearchText.isEmpty();
        const QList<std::shared_ptr<col_Collection>> children = root->subcollections();
        const qsizetype at = children.indexOf(std::static_pointer_cast<col_Collection>(mSearchCollection));
        // The nested setIndexPathToSelectedCollection() sets the same flag, and its rollback
        // restores true, not false, so the handlers stay muted until this block ends.
        const QScopedValueRollback<bool> updating(mUpdatingSearch, true);
        if (active && at < 0) {
            mCollections->insertTopLevel(mSearchCollection, 0);
            setIndexPathToSelectedCollection({{0}});
        } else if (!active && at >= 0) {
            // The collection is remembered before the removal because rows below the search row
            // move up by one; its position is looked up afresh afterwards. If the search row
            // itself was selected, or the collection is not found, the first top-level row is
            // selected instead.
            const std::shared_ptr<col_Collection> kept = selectedCollection();
            mCollections->removeTopLevel(int(at));
            const QModelIndex still = kept && kept != mSearchCollection
                                          ? mCollections->indexForCollection(kept.get())
                                          : QModelIndex();
            setIndexPathToSelectedCollection(
                {still.isValid() ? mCollections->pathForIndex(still) : ns_IndexPathExt::IndexPath{0}});
        }
    });
}

void cp_ChooseProjectsController::outlineSelectionDidChange()
{
    if (mUpdatingSearch)
        return;
    // Picking an ordinary category during a search ends the search. That removes the search row
    // but keeps the category just picked, because the removal step restores the selection.
    if (!isSearchNode(selectedCollection()) && !mSearchText.isEmpty())
        setSearchText(QString());
    updateItems();
    mBrowseView->scrollIndexToVisible(0);
}

QList<ns_IndexPathExt::IndexPath> cp_ChooseProjectsController::indexPathToSelectedCollection() const
{
    const QModelIndex current = mOutline->selectionModel()->currentIndex();
    // A view can hold a current row that is not selected, so both conditions are required;
    // otherwise a path would be returned for a category that is not highlighted.
    if (!current.isValid() || !mOutline->selectionModel()->isSelected(current))
        return {};
    return {mCollections->pathForIndex(current)};
}

// Selects the first path given; an empty list or a path that leads nowhere clears the selection.
// The outline's handlers are muted meanwhile, so the grid is refreshed once, after both the
// current row and the selection are in place.
void cp_ChooseProjectsController::setIndexPathToSelectedCollection(
    const QList<ns_IndexPathExt::IndexPath>& paths)
{
    const QModelIndex target = paths.isEmpty() ? QModelIndex() : mCollections->indexForPath(paths.first());
    {
        const QScopedValueRollback<bool> updating(mUpdatingSearch, true);
        if (target.isValid()) {
            mOutline->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
            mOutline->scrollTo(target);
        } else {
            mOutline->selectionModel()->clear();
        }
    }
    updateItems();
    mBrowseView->scrollIndexToVisible(0);
}

std::shared_ptr<col_Collection> cp_ChooseProjectsController::selectedCollection() const
{
    const QModelIndex current = mOutline->selectionModel()->currentIndex();
    if (!current.isValid() || !mOutline->selectionModel()->isSelected(current))
        return nullptr;
    return mCollections->collectionForIndex(current);
}

// Rebuilds the grid from the selected category, or from the search when its row is selected. With
// no selection the list is empty and the "No templates" label replaces the grid. Null items are
// dropped, so grid rows may not line up with positions in the collection's own list.
void cp_ChooseProjectsController::updateItems()
{
    QList<std::shared_ptr<col_Item>> found;
    if (const std::shared_ptr<col_Collection> selected = selectedCollection()) {
        if (isSearchNode(selected)) {
            QList<std::shared_ptr<col_Collection>> categories = rootCollection()->subcollections();
            // The search collection is itself a child of the root, so it is taken out of the list
            // to be searched.
            categories.removeAll(std::static_pointer_cast<col_Collection>(mSearchCollection));
            found = col_Collection::itemsMatching(categories, mSearchText);
        } else {
            found = selected->items();
        }
    }
    QList<std::shared_ptr<cp_BrowseItem>> wrapped;
    wrapped.reserve(found.size());
    for (const auto& item : found)
        if (item)
            wrapped.append(std::make_shared<cp_BrowseItem>(item));
    mItems->setItems(std::move(wrapped));
    mIsImageBrowserViewHidden = mItems->items().isEmpty();
    mGridStack->setCurrentWidget(mIsImageBrowserViewHidden ? static_cast<QWidget*>(mNothingFound)
                                                           : mBrowseView);
    // The items have been replaced, so Open stays off until the grid reports a selection again.
    mOpenButton->setEnabled(false);
    emit itemsChanged();
}

const QList<std::shared_ptr<cp_BrowseItem>>& cp_ChooseProjectsController::items() const
{
    return mItems->items();
}

std::shared_ptr<cp_BrowseItem> cp_ChooseProjectsController::browseItemAtIndex(int index) const
{
    return mItems->itemAt(index);
}

std::shared_ptr<col_Item> cp_ChooseProjectsController::itemAtIndex(int index) const
{
    const std::shared_ptr<cp_BrowseItem> item = browseItemAtIndex(index);
    return item ? item->target() : nullptr;
}

std::shared_ptr<cp_BrowseItem> cp_ChooseProjectsController::selectedBrowseItem() const
{
    return browseItemAtIndex(mBrowseView->selectedIndex());
}

std::shared_ptr<col_Item> cp_ChooseProjectsController::selectedItem() const
{
    return itemAtIndex(mBrowseView->selectedIndex());
}

// The grid gives the frame in viewport coordinates; only the corner needs mapping to the screen,
// as the size is the same. Without a visible frame the result is an empty rectangle.
QRect cp_ChooseProjectsController::selectedItemFrame() const
{
    const QRect frame = mBrowseView->itemFrameAtIndex(mBrowseView->selectedIndex());
    if (frame.isEmpty())
        return {};
    return {mBrowseView->viewport()->mapToGlobal(frame.topLeft()), frame.size()};
}

// The one place where zoom changes: slider, buttons, pinch and preferences all end here, so the
// limits hold for each, and the grid, slider and listeners stay in step.
void cp_ChooseProjectsController::setZoom(double zoom)
{
    if (!(zoom < kThumbnailZoomMax)) // also for not-a-number
        zoom = kThumbnailZoomMax;
    else if (!(zoom > kThumbnailZoomMin))
        zoom = kThumbnailZoomMin;
    mZoom = zoom;
    mBrowseView->setZoomValue(zoom);
    {
        // The slider rounds to whole steps, and its signal would feed the rounded value back. A
        // pinch from 0.5 to 0.506 puts it at 51, which would turn the zoom into 0.51.
        const QSignalBlocker quiet(mZoomSlider);
        mZoomSlider->setValue(int(std::lround(zoom * kSliderSteps)));
    }
    emit zoomChanged(zoom);
}

void cp_ChooseProjectsController::zoomIn()
{
    setZoom(std::min(mZoom * 1.2, kThumbnailZoomMax));
}

void cp_ChooseProjectsController::zoomOut()
{
    // The lower limit is left to setZoom(). The steps are not exact opposites: 0.5 zoomed in is
    // 0.6, and zooming out from there gives 0.48.
    setZoom(mZoom * 0.8);
}

void cp_ChooseProjectsController::magnify(double magnification)
{
    setZoom(mZoom + magnification);
}

// The root's name is part of the key, so a path saved for one root is not applied to a root of
// another name. The root is used unchecked; callers make sure there is one.
QString cp_ChooseProjectsController::selectionPathKey() const
{
    return QString::fromLatin1(kChooseProjectCategorySelectionPath).arg(rootCollection()->name());
}

void cp_ChooseProjectsController::loadPreferences()
{
    setZoom(mDefaults.real(QString::fromLatin1(kChooseProjectZoom)));
    const QString domain = QString::fromLatin1(kChooseProjectVolatileDomainName);
    if (!rootCollection() || !col_VolatileDefaults::hasDomain(domain))
        return;
    const std::optional<ns_IndexPathExt::IndexPath> path = col_VolatileDefaults::unarchiveIndexPath(
        col_VolatileDefaults::domain(domain).value(selectionPathKey()));
    // Without a stored path the outline keeps the selection it has.
    if (path)
        setIndexPathToSelectedCollection({*path});
}

void cp_ChooseProjectsController::savePreferences()
{
    // Unchanged, it is not written: hiding the chooser as a project opens writes no settings file.
    const QString zoomKey = QString::fromLatin1(kChooseProjectZoom);
    if (mDefaults.real(zoomKey) != mZoom)
        mDefaults.setValue(zoomKey, mZoom);
    if (!rootCollection())
        return;
    const QList<ns_IndexPathExt::IndexPath> selection = indexPathToSelectedCollection();
    // Having no category selected is stored as an empty path.
    col_VolatileDefaults::setDomain(
        QString::fromLatin1(kChooseProjectVolatileDomainName),
        {{selectionPathKey(), col_VolatileDefaults::archiveIndexPath(
                                  selection.isEmpty() ? ns_IndexPathExt::IndexPath{} : selection.first())}});
}

// Brings the window within the primary screen's available area. It runs after show(), since the
// frame includes the title bar and borders only once the window is on screen.
void cp_ChooseProjectsController::validateWindowSizeAndPosition()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect visible = screen->availableGeometry();
    QRect frame = frameGeometry();
    if (visible.contains(frame))
        return;
    // The frame is first moved, then cut. With the area starting at 0,0, a frame at -50,-20 moves
    // to 0,0 at full size if it fits, while one 1000 high in an area 800 high is cut to 800.
    frame.moveTopLeft(QPoint(std::max(frame.left(), visible.left()), std::max(frame.top(), visible.top())));
    frame = frame.intersected(visible);
    const QMargins decoration(
        geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
        frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    // setGeometry() takes the area inside the decoration, so the title bar and border widths are
    // subtracted; without this the outer frame would overshoot the area by those widths.
    setGeometry(frame.marginsRemoved(decoration));
    update();
}
