/*
 * Turns a list of identifiers into the actions of a window's toolbar. The configuration names the
 * default and the allowed items, a table here gives the defined ones their texts and commands, and
 * pictures are found by identifier. The shown list starts from the saved choice or else the
 * defaults. The context menu and the setters replace it, and each replacement ends in a full
 * rebuild that deletes the old actions and makes new ones. Enabling is left to the validator,
 * which gets each defined action together with its command.
 */
#include "workspace/mw_ToolbarController.h"

#include <array>

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

#include "platform/ActionValidator.h"
#include "platform/Bundle.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "widgets/mw_BundlePicture.h"

namespace {

using Definition = mw_ToolbarController::ItemDefinition;

// The identifier is also the name of the item's picture file, so the two must be spelled alike.
// The array size must match the rows: a larger number would compile and leave entries with null
// identifiers at the end.
constexpr std::array<Definition, 23> kItems{{
    {"toolbaritem_copy", "Copy", nullptr, "copy:"},
    {"toolbaritem_cut", "Cut", nullptr, "cut:"},
    {"toolbaritem_paste", "Paste", nullptr, "paste:"},
    {"toolbaritem_fill", "Fill", nullptr, "insertFill:"},
    {"toolbaritem_frame", "Frame", nullptr, "insertPhotoFrame:"},
    {"toolbaritem_insertgraphic", "Graphics", nullptr, "insertGraphic:"},
    {"toolbaritem_insertshapes", "Shapes", nullptr, "insertBasicShapes:"},
    {"toolbaritem_inserttext", "Text", nullptr, "insertBodyText:"},
    {"toolbaritem_insertrectangle", "Rectangle", nullptr, "insertRectangle:"},
    {"toolbaritem_inserttriangle", "Triangle", nullptr, "insertTriangle:"},
    {"toolbaritem_insertelipse", "Ellipse", nullptr, "insertEllipse:"},
    {"toolbaritem_magnify", "Magnify", nullptr, "zoomTool:"},
    {"toolbaritem_pointer", "Pointer", nullptr, "selectionTool:"},
    {"toolbaritem_new", "New", nullptr, "newDocument:"},
    {"toolbaritem_open", "Open", nullptr, "openDocument:"},
    {"toolbaritem_save", "Save", nullptr, "saveDocument:"},
    {"toolbaritem_print", "Print", nullptr, "printDocument:"},
    {"toolbaritem_preview", "Preview", nullptr, "printPreview:"},
    {"toolbaritem_undo", "Undo", nullptr, "undo:"},
    {"toolbaritem_redo", "Redo", nullptr, "redo:"},
    {"toolbaritem_toggletextclockwise", "Arc Up", "Toggle text arc up.", "toggleTextClockwise:"},
    {"toolbaritem_toggletextcounterclockwise", "Arc Down", "Toggle text arc down.",
     "toggleTextCounterClockwise:"},
    {mw_ToolbarController::kTIMRBLogo, nullptr, "Marrowby", "onMRBLogo:"},
}};

constexpr QSize kBrandButtonSize(92, 32);
constexpr int kSpaceWidth = 32;

QString localized(const char* text)
{
    const QString key = QString::fromUtf8(text);
    return pf::StringTable::string(pf::StringTable::kDefault, key, key);
}

// Read as the shell's pictures are (Qt's image reader would list every image-format plugin on the way
// to a window's first paint), and once: every window shows the same.
QIcon pngIcon(const QString& path)
{
    // The pixmap cache is shared by the whole process; the prefix keeps these entries apart from
    // other users' keys for the same path.
    const QString key = QStringLiteral("mw_ToolbarController:") + path;
    QPixmap picture;
    // The cache has a size limit and may drop entries, so a miss after prepareItemImages() is
    // normal and just reads the file again.
    if (!QPixmapCache::find(key, &picture)) {
        picture = mw_BundlePicture::readFile(path);
        // A failed read is not cached: the next request for the path tries the file again.
        if (picture.isNull())
            return {};
        QPixmapCache::insert(key, picture);
    }
    return QIcon(picture);
}

QString spaceImagePath()
{
    return pf::Bundle::main().pathForResource(QStringLiteral("toolbaritem_space.png"), {});
}

// Identifiers come from the configuration and the saved choice: only plain names reach the file system.
QIcon itemImage(const QString& identifier)
{
    // An identifier such as "../x" holds characters outside the class and gets an empty icon; the
    // item itself is still made, with its text.
    static const QRegularExpression kPlainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!kPlainName.match(identifier).hasMatch())
        return {};
    const QString path = QDir(pf::Bundle::main().resourcesPath())
                             .filePath(QString::fromLatin1(mw_ToolbarController::kToolbarImagesFolder) +
                                       QLatin1Char('/') + identifier + QStringLiteral(".png"));
    return pngIcon(path);
}

// Keeps the strings of a list and drops other entries, which toString() alone would convert: a
// number 5 would become "5". A missing key gives an invalid variant and so an empty list.
QStringList stringList(const QVariant& value)
{
    QStringList list;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() == QMetaType::QString)
            list << item.toString();
    }
    return list;
}

} // namespace

// The pointer leads into the constant table and stays valid for the whole run. The comparison is
// case-sensitive.
const mw_ToolbarController::ItemDefinition*
mw_ToolbarController::definitionForIdentifier(const QString& identifier)
{
    for (const Definition& item : kItems) {
        if (identifier == QLatin1String(item.identifier))
            return &item;
    }
    return nullptr;
}

QVariantMap mw_ToolbarController::defaultDefinitionsDictionary()
{
    const auto& provider = pf::service<DefinitionsProvider>();
    return provider ? provider() : QVariantMap();
}

mw_ToolbarController::mw_ToolbarController(QMainWindow& window, pf::ActionValidator& validator,
                                           QVariantMap definitions, pf::UserDefaults* defaults,
                                           QObject* parent)
    : QObject(parent), mToolbar(new QToolBar(&window)), mValidator(validator),
      mDefinitions(std::move(definitions)), mDefaults(defaults)
{
    mToolbar->setObjectName(QString::fromLatin1(kToolbarIdentifier));
    mToolbar->setWindowTitle(localized("Toolbar"));
    mToolbar->setMovable(false);
    mToolbar->setFloatable(false);
    mToolbar->setIconSize(QSize(32, 32));
    mToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mToolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mToolbar, &QWidget::customContextMenuRequested, this,
            &mw_ToolbarController::showCustomizationMenu);
    window.addToolBar(Qt::TopToolBarArea, mToolbar);

    QStringList shown = toolbarDefaultItemIdentifiers();
    const QString key = QString::fromLatin1(kToolbarIdentifier);
    // Asks whether a choice was saved, not whether it is empty: a toolbar the person has emptied
    // stays empty instead of falling back to the defaults.
    if (mDefaults && mDefaults->hasSavedValue(key)) {
        shown.clear();
        // The saved choice may name items the configuration no longer permits. They are left out
        // of what is shown, but the saved value is not rewritten here.
        for (const QString& identifier : stringList(mDefaults->value(key))) {
            if (isPermitted(identifier))
                shown << identifier;
        }
    }
    mShown = shown;
    rebuild();
}

mw_ToolbarController::~mw_ToolbarController() = default;

QStringList mw_ToolbarController::toolbarDefaultItemIdentifiers() const
{
    return stringList(mDefinitions.value(QString::fromLatin1(kToolbarDefaultItemIdentifiersKey)));
}

QStringList mw_ToolbarController::toolbarAllowedItemIdentifiers() const
{
    return stringList(mDefinitions.value(QString::fromLatin1(kToolbarAllowedItemIdentifiersKey)));
}

// Default items count as permitted even when the allowed list does not name them. Both lists are
// read from the configuration again at each call.
bool mw_ToolbarController::isPermitted(const QString& identifier) const
{
    return toolbarAllowedItemIdentifiers().contains(identifier) ||
           toolbarDefaultItemIdentifiers().contains(identifier);
}

void mw_ToolbarController::setItemIdentifiers(const QStringList& identifiers)
{
    QStringList shown;
    for (const QString& identifier : identifiers) {
        if (isPermitted(identifier))
            shown << identifier;
    }
    mShown = shown;
    // The filtered list is saved, not the one passed in, and before the rebuild. Order and
    // duplicates are kept, so several spaces survive.
    if (mDefaults)
        mDefaults->setValue(QString::fromLatin1(kToolbarIdentifier), mShown);
    rebuild();
}

void mw_ToolbarController::useDefaultItems()
{
    mShown = toolbarDefaultItemIdentifiers();
    // The saved value is removed rather than overwritten with the defaults, so a later window
    // follows the defaults its configuration then gives.
    if (mDefaults)
        mDefaults->remove(QString::fromLatin1(kToolbarIdentifier));
    rebuild();
}

// With several items of one identifier, such as spaces, the first is returned. A space's action is
// found too, although the toolbar shows a plain widget in its place.
QAction* mw_ToolbarController::itemForIdentifier(const QString& identifier) const
{
    for (const QPointer<QAction>& item : mItems) {
        if (item && item->objectName() == identifier)
            return item;
    }
    return nullptr;
}

void mw_ToolbarController::prepareItemImages()
{
    // The icons are thrown away; what counts is that pngIcon() leaves their pixmaps in the cache.
    // Pixmaps need the application object to exist first.
    for (const Definition& item : kItems)
        itemImage(QString::fromLatin1(item.identifier));
    if (const QString space = spaceImagePath(); !space.isEmpty())
        pngIcon(space);
}

QAction* mw_ToolbarController::makeItem(const QString& identifier, QObject* parent)
{
    auto* item = new QAction(parent);
    item->setObjectName(identifier);
    if (identifier == QLatin1String(kToolbarSpaceItemIdentifier)) {
        item->setText(localized("Space"));
        const QString path = spaceImagePath();
        if (!path.isEmpty())
            item->setIcon(pngIcon(path));
        return item;
    }
    const Definition* definition = definitionForIdentifier(identifier);
    if (!definition)
        return item;
    if (definition->label)
        item->setText(localized(definition->label));
    // The label stands in for a missing tool tip. The logo's row is the reverse case: it has a
    // tool tip and no label, so its text stays empty.
    item->setToolTip(localized(definition->toolTip ? definition->toolTip : definition->label));
    item->setIcon(itemImage(identifier));
    return item;
}

void mw_ToolbarController::rebuild()
{
    // clear() takes the actions off the toolbar without deleting them. They are children of the
    // toolbar, so without the loop below they would pile up with each rebuild.
    mToolbar->clear();
    for (const QPointer<QAction>& item : mItems)
        delete item.data();
    mItems.clear();
    for (const QString& identifier : mShown) {
        QAction* item = makeItem(identifier, mToolbar);
        mItems.emplace_back(item);
        if (identifier == QLatin1String(kToolbarSpaceItemIdentifier)) {
            auto* space = new QWidget(mToolbar);
            space->setFixedWidth(kSpaceWidth);
            mToolbar->addWidget(space);
            continue;
        }
        const Definition* definition = definitionForIdentifier(identifier);
        // The validator decides when a defined item is enabled; an undefined one has no command to
        // send and is disabled for good.
        if (definition)
            mValidator.addToolbarAction(item, QString::fromLatin1(definition->action));
        else
            item->setEnabled(false);
        if (identifier == QLatin1String(kTIMRBLogo)) {
            // A button straight on the toolbar would take the toolbar's icon size; the brand keeps its
            // picture's, so it sits in a holder of its own.
            auto* holder = new QWidget(mToolbar);
            auto* layout = new QHBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* button = new QToolButton(holder);
            button->setObjectName(identifier);
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setFixedSize(kBrandButtonSize);
            button->setIconSize(kBrandButtonSize);
            // The button takes its picture, tool tip and enabled state from the action and
            // triggers it, so the validator needs to know only the action.
            button->setDefaultAction(item);
            layout->addWidget(button);
            mToolbar->addWidget(holder);
        } else {
            mToolbar->addAction(item);
        }
    }
    // The actions are new and carry no state from those they replace, so they are validated at
    // once.
    mValidator.validateNow();
}

void mw_ToolbarController::showCustomizationMenu(const QPoint& position)
{
    QMenu menu(mToolbar);
    for (const QString& identifier : toolbarAllowedItemIdentifiers()) {
        // The samples belong to the menu and go with it. A choice rebuilds the toolbar while this
        // method is still running, and that deletes the toolbar's own actions but not these.
        QAction* sample = makeItem(identifier, &menu);
        if (sample->text().isEmpty())
            sample->setText(sample->toolTip().isEmpty() ? identifier : sample->toolTip());
        sample->setCheckable(true);
        // The tick is set before the signal is connected; the other way round, opening the menu
        // would already count as a choice and be saved.
        sample->setChecked(mShown.contains(identifier));
        menu.addAction(sample);
        connect(sample, &QAction::toggled, this, [this, identifier](bool on) {
            // A ticked item goes to the end of the toolbar. Unticking removes each occurrence:
            // copy, space, cut, space without the space becomes copy, cut.
            QStringList shown = mShown;
            if (on)
                shown << identifier;
            else
                shown.removeAll(identifier);
            setItemIdentifiers(shown);
        });
    }
    menu.addSeparator();
    connect(menu.addAction(localized("Use Default Set")), &QAction::triggered, this,
            &mw_ToolbarController::useDefaultItems);
    menu.exec(mToolbar->mapToGlobal(position));
}
