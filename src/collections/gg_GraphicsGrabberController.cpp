/*
 * Runs a modal dialog that lets the user pick one graphic from a given root and returns its URL.
 * promptForURLUsingCollection builds the dialog on the stack, blocks in exec() and then reads
 * mItemToOpen, which only onFinish fills. The root's children go into a combo box, the chosen
 * child into the shared pane, and the pane's tree decides what the grid shows. Frame, zoom and
 * selection are loaded in the constructor and saved after the dialog ends.
 */
#include "collections/gg_GraphicsGrabberController.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "collections/brw_DescriptiveTextAttributes.h"
#include "collections/col_Collection.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "collections/col_VolatileDefaults.h"
#include "collections/gg_CollectionPane.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseView.h"
#include "foundation/CReportError.h"
#include "platform/HelpManager.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "widgets/WindowPlacement.h"

namespace {

QString Localized(const char* key)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromLatin1(key),
                                   QString::fromLatin1(key));
}

} // namespace

QUrl gg_GraphicsGrabberController::promptForURLUsingCollection(
    const std::shared_ptr<col_Collection>& collection, std::optional<ns_IndexPathExt::IndexPath> initial,
    pf::UserDefaults* defaults, QWidget* parent)
{
    // Refused before a dialog is built. The caller gets the same empty URL as after a cancel.
    if (!collection) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    gg_GraphicsGrabberController picker(collection, std::move(initial), defaults, parent);
    picker.showGraphicsGrabber();
    // The result must be read here, while the picker still exists; its destructor runs on return.
    return picker.getSelectedItemUrl();
}

// mSingleLeaf is computed from mRoot, because the parameter has been moved from by then. This
// relies on mRoot being declared before mSingleLeaf in the class.
gg_GraphicsGrabberController::gg_GraphicsGrabberController(std::shared_ptr<col_Collection> collection,
                                                           std::optional<ns_IndexPathExt::IndexPath> initial,
                                                           pf::UserDefaults* defaults, QWidget* parent)
    : QDialog(parent), gg_PaneFront(new gg_CollectionPane(this)),
      mDefaults(defaults ? *defaults : pf::UserDefaults::standard()), mRoot(std::move(collection)),
      mInitialSelectionPath(std::move(initial)), mSingleLeaf(isSingleLeafCollection(mRoot))
{
    brw_DescriptiveTextAttributes::setInstance(std::make_shared<brw_DescriptiveTextAttributes>());
    // The window is built first because registerPreferences records its size as the default frame,
    // and loadPreferences selects in views that must already be filled.
    buildWindow();
    registerPreferences();
    loadPreferences();
}

gg_GraphicsGrabberController::~gg_GraphicsGrabberController()
{
    brw_DescriptiveTextAttributes::setInstance(nullptr);
}

bool gg_GraphicsGrabberController::isSingleLeafCollection(const std::shared_ptr<col_Collection>& collection)
{
    if (!collection)
        return false;
    const QList<std::shared_ptr<col_Collection>> children = collection->subcollections();
    // True only for exactly one child that is itself a leaf; two leaves still need the combo box,
    // and one child with folders still needs the outline.
    return children.size() == 1 && children.first()->isLeaf();
}

// The dialog lists a root's children, never the root itself, so a lone collection needs this
// wrapper to appear. Wrapping a leaf gives a root that isSingleLeafCollection accepts.
std::shared_ptr<col_Collection>
gg_GraphicsGrabberController::rootAroundCollection(const std::shared_ptr<col_Collection>& content)
{
    if (!content)
        return nullptr;
    auto root = col_Collection::create();
    root->setName(content->name());
    root->setSubcollections({content});
    return root;
}

void gg_GraphicsGrabberController::buildWindow()
{
    setWindowTitle(mRoot && !mRoot->name().isEmpty() ? mRoot->name() : tr("Choose a Graphic"));
    setObjectName(QString::fromLatin1(kPreferenceWindow));
    resize(mSingleLeaf ? 480 : 640, 440);

    mTops = new QComboBox(this);
    if (mRoot)
        for (const auto& top : mRoot->subcollections())
            mTops->addItem(top->name());
    // Connected after the box is filled, since adding the first entry makes it current and would
    // call chooseTop too early. The call at the end of this method makes the first choice.
    connect(mTops, &QComboBox::currentIndexChanged, this, &gg_GraphicsGrabberController::chooseTop);

    QTreeView& outline = mPane->outlineView();
    // Must be in place before the first chooseTop, because the pane relies on this signal to fill
    // the grid once a folder becomes current.
    connect(outline.selectionModel(), &QItemSelectionModel::currentChanged, mPane,
            &gg_CollectionPane::chooseFolder);
    connect(&browseView(), &ik_BrowseView::cellDoubleClicked, this, &gg_GraphicsGrabberController::onFinish);
    // The signal passes the items about to be replaced, the last chance to reach their pending
    // loads from the grid's list.
    connect(&itemsModel(), &gg_ItemListModel::contentWillChange, this,
            &gg_GraphicsGrabberController::contentArrayWillChange);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Choose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &gg_GraphicsGrabberController::onFinish);
    connect(buttons, &QDialogButtonBox::rejected, this, &gg_GraphicsGrabberController::onCancel);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &gg_GraphicsGrabberController::onHelp);
    auto* smaller = new QPushButton(tr("−"));
    auto* larger = new QPushButton(tr("+"));
    for (QPushButton* button : {smaller, larger}) {
        button->setFixedWidth(28);
        // Push buttons in a dialog are auto-default, so Return could otherwise press a zoom button
        // instead of Choose.
        button->setAutoDefault(false);
    }
    connect(smaller, &QPushButton::clicked, this, [this] { zoomOut(); });
    connect(larger, &QPushButton::clicked, this, [this] { zoomIn(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(smaller);
    bottom->addWidget(larger);
    bottom->addWidget(buttons, 1);

    auto* layout = new QVBoxLayout(this);
    // Both selectors are hidden but keep working: chooseTop and selectionIndexPath still read the
    // combo box, and the outline's current folder still fills the grid. As children of the dialog
    // they are deleted with it.
    if (mSingleLeaf) {
        mTops->hide();
        outline.hide();
        layout->addWidget(&browseView(), 1);
    } else {
        // One top-level collection needs no choice.
        mTops->setVisible(mTops->count() != 1);
        layout->addWidget(mTops);
        auto* splitter = new QSplitter;
        splitter->addWidget(&outline);
        splitter->addWidget(&browseView());
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({170, 450});
        layout->addWidget(splitter, 1);
    }
    layout->addLayout(bottom);
    // Comes last, when models, signals and layout are ready. With no children the -1 shows an
    // empty grid.
    chooseTop(mTops->count() > 0 ? 0 : -1);
}

void gg_GraphicsGrabberController::contentArrayWillChange(const QList<std::shared_ptr<col_Item>>& outgoing)
{
    gg_CollectionPane::cancelImageLoads(outgoing);
}

void gg_GraphicsGrabberController::chooseTop(int index)
{
    // The blocker keeps a change made from code from calling this method again through
    // currentIndexChanged.
    if (mTops->currentIndex() != index) {
        const QSignalBlocker quiet(mTops);
        mTops->setCurrentIndex(index);
    }
    const QList<std::shared_ptr<col_Collection>> tops =
        mRoot ? mRoot->subcollections() : QList<std::shared_ptr<col_Collection>>();
    mPane->showCollection(index >= 0 && index < tops.size() ? tops.at(index) : nullptr);
}

void gg_GraphicsGrabberController::showGraphicsGrabber()
{
    // Returns once the dialog is accepted or rejected. Saving follows in both cases, so a
    // cancelled picker also remembers its frame, zoom and selection.
    exec();
    savePreferences();
}

QUrl gg_GraphicsGrabberController::getSelectedItemUrl() const
{
    return mItemToOpen ? mItemToOpen->propertyForKey(QLatin1StringView(col_Property::kCEPNUrl)).toUrl()
                       : QUrl();
}

void gg_GraphicsGrabberController::onFinish()
{
    // Reached by the Choose button and by a double click. The item is taken before accept() ends
    // the dialog's loop.
    mItemToOpen = itemAtIndex(browseView().selectedIndex());
    accept();
}

void gg_GraphicsGrabberController::onCancel()
{
    // Leaves no item behind, so the caller receives an empty URL.
    mItemToOpen = nullptr;
    reject();
}

QString gg_GraphicsGrabberController::helpAnchor() const
{
    if (!mRoot || mRoot->name().isEmpty())
        return {};
    // Compared with the localized text, so a match needs a root named from the same string table.
    // Other named roots get the last anchor; an unnamed one gets none, and onHelp then opens
    // nothing.
    if (mRoot->name() == Localized("GraphicCollectionFrames"))
        return QStringLiteral("2145");
    if (mRoot->name() == Localized("GraphicCollectionBasicShapes"))
        return QStringLiteral("2140");
    return QStringLiteral("2903");
}

void gg_GraphicsGrabberController::onHelp()
{
    const QString anchor = helpAnchor();
    if (!anchor.isEmpty())
        pf::HelpManager::openHelpAnchor(anchor);
}

std::shared_ptr<col_Item> gg_GraphicsGrabberController::itemAtIndex(int index) const
{
    return mPane->itemAtIndex(index);
}

ns_IndexPathExt::IndexPath gg_GraphicsGrabberController::selectionIndexPath() const
{
    // With no folder chosen, {0} fills the gap: top 0 and graphic 3 give {0, 0, 3}, so the path
    // always has at least three parts.
    return mPane->selectionIndexPath(mTops->currentIndex(), ns_IndexPathExt::IndexPath{0});
}

void gg_GraphicsGrabberController::setSelectionIndexPath(const ns_IndexPathExt::IndexPath& path)
{
    if (path.size() < 2)
        return;
    // The top-level choice goes first, because it reloads the outline and would discard a folder
    // selected before it.
    if (path.first() < mTops->count())
        chooseTop(int(path.first()));
    mPane->selectFolderAndItem(path);
}

QString gg_GraphicsGrabberController::getVolatileDomainName() const
{
    if (!mRoot) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return QString::fromLatin1(kPreferenceVolatileDomainName).arg(mRoot->name());
}

void gg_GraphicsGrabberController::registerPreferences()
{
    // Centring comes before saveGeometry so that the default frame is a centred one.
    pf::centreOnScreen(*this);
    mDefaults.registerDefaults({{QString::fromLatin1(kPreferenceWindow), saveGeometry()},
                                {QString::fromLatin1(kPreferenceZoom), zoom()}});
}

void gg_GraphicsGrabberController::loadPreferences()
{
    // The stored frame is restored before centring over the parent; the other way round it would
    // move the dialog back to its old position.
    const QByteArray frame = mDefaults.value(QString::fromLatin1(kPreferenceWindow)).toByteArray();
    if (!frame.isEmpty())
        restoreGeometry(frame);
    // The size is remembered; the picker opens over the window that asked for it.
    if (parentWidget())
        pf::centreOver(*this, *parentWidget());
    setZoom(mDefaults.real(QString::fromLatin1(kPreferenceZoom)));
    // A path given by the caller wins over the remembered one. If neither exists, the first
    // collection and folder chosen in buildWindow stay.
    std::optional<ns_IndexPathExt::IndexPath> path = mInitialSelectionPath;
    const QString domain = getVolatileDomainName();
    if (!path && col_VolatileDefaults::hasDomain(domain))
        path = col_VolatileDefaults::unarchiveIndexPath(
            col_VolatileDefaults::domain(domain).value(QString::fromLatin1(kPreferenceSelectionPath)));
    if (path)
        setSelectionIndexPath(*path);
}

void gg_GraphicsGrabberController::savePreferences()
{
    mDefaults.setValue(QString::fromLatin1(kPreferenceWindow), saveGeometry());
    mDefaults.setValue(QString::fromLatin1(kPreferenceZoom), zoom());
    // The selection is stored by root name, so a later picker whose root has the same name opens
    // on it unless its caller gives a path.
    const QString domain = getVolatileDomainName();
    if (!domain.isEmpty())
        col_VolatileDefaults::setDomain(domain,
                                        {{QString::fromLatin1(kPreferenceSelectionPath),
                                          col_VolatileDefaults::archiveIndexPath(selectionIndexPath())}});
}
