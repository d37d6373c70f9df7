#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include "collections/gg_PaneFront.h"
#include "foundation/ns_IndexPathExt.h"

class QLineEdit;
class QMouseEvent;
class QSplitter;
class QTabBar;
class QTreeView;
class col_Collection;
class col_Item;
class gg_CollectionPane;
class gg_ItemListModel;
class ik_BrowseView;
class mw_GraphicBrowser;

namespace pf {
class UserDefaults;
}

// The floating clip-art browser shared by every document: the clip art, and outside designer mode the
// Pictures folder, one segment each; the chosen one's folders in
// an outline; the chosen folder's graphics as thumbnails, filtered by the search field. A double click
// announces the graphic to the document windows; a thumbnail can be dragged onto a page. Whether the browser
// shows at launch, its zoom and frame persist; its selection is kept per root while the program runs. Main
// thread only.
class gg_GraphicsBrowserController : public QWidget, public gg_PaneFront
{
    Q_OBJECT

public:
    static constexpr char kPreferenceWindow[] = "GraphicBrowser.Window";
    static constexpr char kPreferenceVisible[] = "GraphicBrowser.visible";
    static constexpr char kPreferenceZoom[] = "GraphicBrowser.Zoom";
    static constexpr char kPreferenceVolatileDomainName[] = "GraphicBrowserDomainName.%1";
    static constexpr char kPreferenceSelectionPath[] = "GraphicBrowser.SelectionPath";
    static constexpr char kRootCollectionName[] = "GraphicCollectionRoot";
    // The source of a graphic under the clip-art root, and of any other file.
    static constexpr short kSourceClipArt = 2;
    static constexpr short kSourceOther = 0;
    static constexpr int kOutlineMinimumWidth = 148;
    static constexpr int kOutlineMaximumWidth = 400;
    static constexpr char kGraphicBrowserItemDoubleClickNotification[] = "GraphicBrowser.DoubleClick";
    static constexpr char kGraphicBrowserItemPathKey[] = "GraphicBrowser.itemPath";
    static constexpr char kGraphicBrowserItemRelativePathKey[] = "GraphicBrowser.relativePath";
    static constexpr char kGraphicBrowserItemSourceKey[] = "GraphicBrowser.itemSource";

    explicit gg_GraphicsBrowserController(pf::UserDefaults* defaults = nullptr, QWidget* parent = nullptr);
    ~gg_GraphicsBrowserController() override;

    // The root shown: the clip-art collection, then outside designer mode the Pictures folder.
    [[nodiscard]] static std::shared_ptr<col_Collection> graphicCollectionGraphics();

    // Shows the browser over a new root (the old root's selection saved first).
    void showWindow();
    void hideWindow();
    void showOrHideWindow();
    // Shows or hides the browser as the "visible" default says (at launch).
    void showOrHideWindowIfNeed();
    // Whether the "visible" default asks for the browser at launch; read without making a browser.
    [[nodiscard]] static bool showsAtLaunch(const pf::UserDefaults& defaults);
    [[nodiscard]] bool isWindowVisible() const { return isVisible(); }

    [[nodiscard]] std::shared_ptr<col_Collection> rootCollection() const { return mRoot; }
    void setRootCollection(std::shared_ptr<col_Collection> root);
    [[nodiscard]] std::shared_ptr<col_Item> itemToOpen() const { return mItemToOpen; }
    void setItemToOpen(std::shared_ptr<col_Item> item) { mItemToOpen = std::move(item); }
    [[nodiscard]] QUrl getSelectedItemUrl() const;
    void selectItemWithItemPath(const QString& path);

    [[nodiscard]] ns_IndexPathExt::IndexPath selectionIndexPath() const;
    void setSelectionIndexPath(const ns_IndexPathExt::IndexPath& path);
    [[nodiscard]] std::shared_ptr<col_Item> itemAtIndex(int index) const;

    // The announcement of a double click ("GraphicBrowser.DoubleClick"): the graphic's path, its path
    // relative to the clip-art root (the path itself outside it) and its source; empty without a
    // graphic. The document windows hear it with the path alone, through documentFace().
    [[nodiscard]] QVariantMap doubleClickUserInfo() const;
    void openItem();

    void registerPreferences();
    void loadPreferences();
    void savePreferences();
    void loadCollectionPreferences();
    void saveCollectionPreferences();
    [[nodiscard]] QString getVolatileDomainName() const;

    [[nodiscard]] QTreeView& outlineView() const;
    [[nodiscard]] QTabBar& collectionsSegment() const { return *mSegments; }
    [[nodiscard]] QLineEdit& searchField() const { return *mSearchField; }
    // The browser as the document windows reach it.
    [[nodiscard]] mw_GraphicBrowser& documentFace() const { return *mDocumentFace; }

signals:
    void graphicDoubleClicked(const QVariantMap& userInfo);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void updateCollectionSegmentsControl();
    void chooseSegment(int index);
    void selectionDidChange();
    void prepareDrag();

    pf::UserDefaults& mDefaults;
    std::shared_ptr<col_Collection> mRoot;
    std::shared_ptr<col_Item> mItemToOpen;
    std::optional<ns_IndexPathExt::IndexPath> mInitialSelectionPath;
    bool mHasPress = false;
    QPoint mPressPosition;
    QTabBar* mSegments = nullptr;
    QLineEdit* mSearchField = nullptr;
    QSplitter* mSplitter = nullptr;
    mw_GraphicBrowser* mDocumentFace;
};
