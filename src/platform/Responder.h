#pragma once

#include <functional>
#include <map>

#include <QString>
#include <QVariant>

namespace pf {

// Commands are named by strings ("copy:", "delete:", "zoomIn:") so menus, toolbars and tests share them.
using ActionId = QString;

// What validation says about a command's menu item or toolbar button.
struct ActionState
{
    bool enabled = false;
    bool checked = false;
    bool checkable = false;
    // Empty: keep the item's own title.
    QString title;
};

// A link of the chain that commands travel along: the focused view first, then its enclosing views, the
// window's controller, the document, the application. Each link registers the commands it handles.
class Responder
{
public:
    using Perform = std::function<void(const QVariant& argument)>;
    // Fills in the state; the state starts enabled, unchecked.
    using Validate = std::function<void(ActionState& state)>;

    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder() = default;

    [[nodiscard]] Responder* nextResponder() const { return mNext; }
    void setNextResponder(Responder* next) { mNext = next; }

    void addAction(const ActionId& id, Perform perform, Validate validate = {});
    void removeAction(const ActionId& id) { mActions.erase(id); }
    [[nodiscard]] bool respondsTo(const ActionId& id) const { return mActions.count(id) != 0; }

    // The first link from this one on that handles the command; null when none does.
    [[nodiscard]] Responder* targetFor(const ActionId& id);
    // Runs the command at its target after validating it there; false when no link handles it or the
    // target says it is disabled.
    bool tryToPerform(const ActionId& id, const QVariant& argument = {});
    // The state of the command at its target; disabled when no link handles it.
    [[nodiscard]] ActionState validate(const ActionId& id);

private:
    struct Entry
    {
        Perform perform;
        Validate validate;
    };

    Responder* mNext = nullptr;
    std::map<ActionId, Entry> mActions;
};

} // namespace pf
