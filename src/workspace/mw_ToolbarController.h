#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <QVariantMap>

#include "platform/Services.h"

class QAction;
class QMainWindow;

namespace pf {
class ActionValidator;
class UserDefaults;
} // namespace pf

// The editing window's toolbar: which items it shows by default and which the person may add come from
// the interface configuration ("docWindowToolbar"); each item is built from its identifier and sends its
// command along the window's responder chain, which also enables it. The person chooses the items from
// the toolbar's context menu; the choice is kept under "mw_DocumentToolbar".
class mw_ToolbarController : public QObject
{
    Q_OBJECT

public:
    static constexpr char kToolbarIdentifier[] = "mw_DocumentToolbar";
    static constexpr char kToolbarDefaultsKey[] = "docWindowToolbar";
    static constexpr char kToolbarDefaultItemIdentifiersKey[] = "toolbarDefaultItemIdentifiers";
    static constexpr char kToolbarAllowedItemIdentifiersKey[] = "toolbarAllowedItemIdentifiers";
    // The platform's fixed space between items.
    static constexpr char kToolbarSpaceItemIdentifier[] = "NSToolbarSpaceItemIdentifier";
    static constexpr char kTIMRBLogo[] = "toolbaritem_mrblogo";
    // Named but never defined: such identifiers give an empty item.
    static constexpr char kTICrop[] = "toolbaritem_crop";
    static constexpr char kTISpace[] = "toolbaritem_space";
    static constexpr char kToolbarImagesFolder[] = "Toolbar Images";

    struct ItemDefinition
    {
        const char* identifier;
        const char* label; // also the palette label
        const char* toolTip;
        const char* action;
    };
    // The defined items; null for any other identifier.
    [[nodiscard]] static const ItemDefinition* definitionForIdentifier(const QString& identifier);

    // The application installs where the configuration comes from; none gives an empty dictionary.
    PF_FUNCTION_SERVICE(mw_ToolbarController, DefinitionsProvider, QVariantMap());
    [[nodiscard]] static QVariantMap defaultDefinitionsDictionary();

    // Installs the toolbar on the window. The person's choice is read from and kept in `defaults`
    // (none: not kept).
    mw_ToolbarController(QMainWindow& window, pf::ActionValidator& validator, QVariantMap definitions,
                         pf::UserDefaults* defaults, QObject* parent = nullptr);
    ~mw_ToolbarController() override;

    [[nodiscard]] QToolBar* toolbar() const { return mToolbar; }
    [[nodiscard]] QStringList toolbarDefaultItemIdentifiers() const;
    [[nodiscard]] QStringList toolbarAllowedItemIdentifiers() const;
    // The items shown, in order.
    [[nodiscard]] const QStringList& itemIdentifiers() const { return mShown; }
    // Shows these items (identifiers neither default nor allowed are left out) and keeps the choice.
    void setItemIdentifiers(const QStringList& identifiers);
    void useDefaultItems();
    // The shown item's action; null when the item is not shown.
    [[nodiscard]] QAction* itemForIdentifier(const QString& identifier) const;
    // Reads the items' pictures ahead of the first window, which then finds them read.
    static void prepareItemImages();
    // A new item for the identifier (no command for an undefined identifier), owned by `parent`.
    [[nodiscard]] static QAction* makeItem(const QString& identifier, QObject* parent);

private:
    void rebuild();
    void showCustomizationMenu(const QPoint& position);
    [[nodiscard]] bool isPermitted(const QString& identifier) const;

    QPointer<QToolBar> mToolbar;
    pf::ActionValidator& mValidator;
    QVariantMap mDefinitions;
    pf::UserDefaults* mDefaults;
    QStringList mShown;
    std::vector<QPointer<QAction>> mItems;
};
