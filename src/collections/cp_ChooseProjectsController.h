#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "document/mw_ProjectChooser.h"
#include "foundation/ns_IndexPathExt.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPropertyAnimation;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTreeView;
class col_Collection;
class col_CollectionExtention;
class col_CollectionOutlineModel;
class col_Item;
class cp_BrowseItem;
class cp_BrowseItemModel;
class cp_BrowseView;
class mw_DocumentController;

namespace pf {
class UserDefaults;
}

// The window in which a person picks the template a new project starts from: the categories of a
// template collection in an outline, their templates as thumbnails, a search field that adds a bold
// "Search results" category at the top, a zoom slider and the preview. Opening a template (double
// click or Open) asks the document controller, half a second later, to make the project; it then
// hides the chooser. The close button only hides it. The outline selection is kept per root
// collection while the program runs, the zoom across launches. Main thread only.
class cp_ChooseProjectsController : public QWidget, public mw_ProjectChooser
{
    Q_OBJECT

public:
    static constexpr char kChooseProjectWindow[] = "ChooseProject.Window";
    static constexpr char kChooseProjectZoom[] = "ChooseProject.Zoom";
    static constexpr char kChooseProjectVolatileDomainName[] = "ChooseProjectDomainName";
    static constexpr char kChooseProjectCategorySelectionPath[] = "ChooseProject.SelectionPath.%1";
    static constexpr char kChooseProjectShowPreviewText[] = "Show Preview...";
    static constexpr char kChooseProjectSearchResultsCollectionName[] = "Search results";
    static constexpr char kHelpAnchor[] = "2903";
    static constexpr double kThumbnailZoomMin = 0.0;
    static constexpr double kThumbnailZoomMax = 1.0;
    // The template opens on the next turn of the event loop, once the double-clicked cell shows
    // selected: a fixed wait would only add to the time from the double click to the new window.
    static constexpr int kOpenDelayMs = 0;

    // The template root for a chooser collection; the template registry's by default.
    using RootProvider = std::function<std::shared_ptr<col_Collection>(Collection)>;
    // Shows the preview of a template over the grid.
    using PreviewPresenter = std::function<void(const std::shared_ptr<cp_BrowseItem>&, cp_BrowseView&)>;

    explicit cp_ChooseProjectsController(mw_DocumentController* documents = nullptr,
                                         pf::UserDefaults* defaults = nullptr, QWidget* parent = nullptr);
    ~cp_ChooseProjectsController() override;

    // The chooser interface of the document controller.
    void setRootCollection(Collection collection) override;
    void setShowItemTitles(bool show) override;
    void showWindow() override { showChooseProject(); }
    [[nodiscard]] QUrl selectedItemUrl() const override;
    void hideChooseProject() override;

    void setRootProvider(RootProvider provider) { mRootProvider = std::move(provider); }
    void setPreviewPresenter(PreviewPresenter presenter) { mPreviewPresenter = std::move(presenter); }
    void setOpenDelay(int milliseconds) { mOpenDelay = milliseconds; }

    void setRootCollection(std::shared_ptr<col_Collection> root);
    [[nodiscard]] const std::shared_ptr<col_Collection>& rootCollection() const;
    [[nodiscard]] bool showItemTitles() const { return mShowItemTitles; }
    [[nodiscard]] bool shouldAnimateShowHide() const { return mShouldAnimateShowHide; }
    void setShouldAnimateShowHide(bool animate) { mShouldAnimateShowHide = animate; }

    void showChooseProject();
    // Opens the selected template through the document controller (while the chooser is visible).
    void openSelection();
    // The preview of the row's template, or of the selected one for -1.
    void showPreview(int row = -1);
    void showHelp();

    [[nodiscard]] const QString& searchText() const { return mSearchText; }
    void setSearchText(const QString& text);

    [[nodiscard]] double zoom() const { return mZoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void magnify(double magnification);

    [[nodiscard]] QList<ns_IndexPathExt::IndexPath> indexPathToSelectedCollection() const;
    void setIndexPathToSelectedCollection(const QList<ns_IndexPathExt::IndexPath>& paths);
    [[nodiscard]] std::shared_ptr<col_Collection> selectedCollection() const;
    // The thumbnails of the selected collection (or the search results).
    [[nodiscard]] const QList<std::shared_ptr<cp_BrowseItem>>& items() const;
    [[nodiscard]] std::shared_ptr<cp_BrowseItem> selectedBrowseItem() const;
    [[nodiscard]] std::shared_ptr<col_Item> selectedItem() const;
    [[nodiscard]] std::shared_ptr<cp_BrowseItem> browseItemAtIndex(int index) const;
    [[nodiscard]] std::shared_ptr<col_Item> itemAtIndex(int index) const;
    // The selected thumbnail's frame on the screen; empty when nothing is selected.
    [[nodiscard]] QRect selectedItemFrame() const;
    [[nodiscard]] bool isChooserVisible() const { return isVisible(); }
    [[nodiscard]] bool shouldShowWindow() const;
    [[nodiscard]] bool isImageBrowserViewHidden() const { return mIsImageBrowserViewHidden; }
    [[nodiscard]] double depthOfField() const { return mDepthOfField; }
    void setDepthOfField(double radius);

    // Moves and cuts the window into the screen's available area.
    void validateWindowSizeAndPosition();

    [[nodiscard]] cp_BrowseView& browseView() const { return *mBrowseView; }
    [[nodiscard]] QTreeView& outlineView() const { return *mOutline; }
    [[nodiscard]] QLineEdit& searchField() const { return *mSearchField; }
    [[nodiscard]] QSlider& zoomSlider() const { return *mZoomSlider; }
    // The context menu a right click on the row offers; null for a blank template.
    [[nodiscard]] std::unique_ptr<QMenu> contextMenuForRow(int row);

signals:
    void itemsChanged();
    void zoomChanged(double zoom);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildWindow();
    void updateItems();
    void updateRootCollectionWithSearchResults();
    void outlineSelectionDidChange();
    void loadPreferences();
    void savePreferences();
    [[nodiscard]] QString selectionPathKey() const;
    [[nodiscard]] bool isSearchNode(const std::shared_ptr<col_Collection>& collection) const;
    void fade(double from, double to, bool orderOutAtEnd);

    mw_DocumentController* mDocuments;
    pf::UserDefaults& mDefaults;
    RootProvider mRootProvider;
    PreviewPresenter mPreviewPresenter;
    col_CollectionOutlineModel* mCollections;
    cp_BrowseItemModel* mItems;
    QTreeView* mOutline = nullptr;
    cp_BrowseView* mBrowseView = nullptr;
    QStackedWidget* mGridStack = nullptr;
    QLabel* mNothingFound = nullptr;
    QLineEdit* mSearchField = nullptr;
    QSlider* mZoomSlider = nullptr;
    QPushButton* mOpenButton = nullptr;
    QPointer<QPropertyAnimation> mFade;
    std::shared_ptr<col_CollectionExtention> mSearchCollection;
    QString mSearchText;
    double mZoom = 0.5;
    double mDepthOfField = 0.0;
    int mOpenDelay = kOpenDelayMs;
    bool mIsImageBrowserViewHidden = true;
    bool mShowItemTitles = true;
    bool mShouldAnimateShowHide = true;
    bool mIsOrderingOut = false;
    bool mUpdatingSearch = false;
};
