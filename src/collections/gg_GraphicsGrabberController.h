#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QUrl>

#include "collections/gg_PaneFront.h"
#include "foundation/ns_IndexPathExt.h"

class QComboBox;
class col_Collection;
class col_Item;
class gg_CollectionPane;
class gg_ItemListModel;
class ik_BrowseView;

namespace pf {
class UserDefaults;
}

// A modal window in which a person picks one graphic of a collection (basic shapes, borders,
// backgrounds, frames, a photo): the graphic's file URL comes back, or nothing on Cancel. A root whose
// only subcollection has no folders shows just the thumbnails; any other root also offers its
// top-level collections and their folders. The frame and zoom persist; the selection is kept per root
// name while the program runs. Main thread only.
class gg_GraphicsGrabberController : public QDialog, public gg_PaneFront
{
    Q_OBJECT

public:
    static constexpr char kPreferenceWindow[] = "GraphicGrabber.Window";
    static constexpr char kPreferenceZoom[] = "GraphicGrabber.Zoom";
    static constexpr char kPreferenceVolatileDomainName[] = "GraphicGrabberDomainName.%1";
    static constexpr char kPreferenceSelectionPath[] = "GraphicGrabber.SelectionPath";

    // Runs a picker over the collection; the chosen graphic's URL, or empty.
    [[nodiscard]] static QUrl
    promptForURLUsingCollection(const std::shared_ptr<col_Collection>& collection,
                                std::optional<ns_IndexPathExt::IndexPath> initial = {},
                                pf::UserDefaults* defaults = nullptr, QWidget* parent = nullptr);

    gg_GraphicsGrabberController(std::shared_ptr<col_Collection> collection,
                                 std::optional<ns_IndexPathExt::IndexPath> initial,
                                 pf::UserDefaults* defaults, QWidget* parent = nullptr);
    ~gg_GraphicsGrabberController() override;

    [[nodiscard]] static bool isSingleLeafCollection(const std::shared_ptr<col_Collection>& collection);
    // The root the picker shows a content folder under (basic shapes, borders ...): named like it,
    // with the folder as its only subcollection. Null for none.
    [[nodiscard]] static std::shared_ptr<col_Collection>
    rootAroundCollection(const std::shared_ptr<col_Collection>& content);
    [[nodiscard]] bool isSingleLeafLayout() const { return mSingleLeaf; }

    // Runs the window modally and saves the preferences afterwards.
    void showGraphicsGrabber();
    [[nodiscard]] QUrl getSelectedItemUrl() const;
    void onFinish();
    void onCancel();
    void onHelp();
    [[nodiscard]] QString helpAnchor() const;

    [[nodiscard]] const std::shared_ptr<col_Collection>& rootCollection() const { return mRoot; }
    [[nodiscard]] std::shared_ptr<col_Item> itemToOpen() const { return mItemToOpen; }
    [[nodiscard]] std::shared_ptr<col_Item> itemAtIndex(int index) const;
    [[nodiscard]] ns_IndexPathExt::IndexPath selectionIndexPath() const;
    void setSelectionIndexPath(const ns_IndexPathExt::IndexPath& path);

    void registerPreferences();
    void loadPreferences();
    void savePreferences();
    [[nodiscard]] QString getVolatileDomainName() const;

    // Cancels the pending thumbnail loads of items leaving the grid.
    void contentArrayWillChange(const QList<std::shared_ptr<col_Item>>& outgoing);

private:
    void buildWindow();
    void chooseTop(int index);

    pf::UserDefaults& mDefaults;
    const std::shared_ptr<col_Collection> mRoot;
    const std::optional<ns_IndexPathExt::IndexPath> mInitialSelectionPath;
    const bool mSingleLeaf;
    std::shared_ptr<col_Item> mItemToOpen;
    QComboBox* mTops = nullptr;
};
