#pragma once

#include <map>

#include <QString>
#include <QStringList>

class QMimeData;

namespace pf {
class Responder;
}

// Maps pasteboard types to the paste actions (action ids) that read them and holds the preferred
// order of types, from which Paste picks the best type a pasteboard offers. Main thread only.
class mw_PasteboardManager
{
public:
    // An empty table and no preferred order.
    mw_PasteboardManager();
    ~mw_PasteboardManager();
    mw_PasteboardManager(const mw_PasteboardManager&) = delete;
    mw_PasteboardManager& operator=(const mw_PasteboardManager&) = delete;

    // A process-wide instance made on first use.
    [[nodiscard]] static mw_PasteboardManager& sharedInstance();
    // The instance the Paste command uses, set up on first use with initializePasteboardManager().
    [[nodiscard]] static mw_PasteboardManager& applicationManager();
    // The launch registrations: the site list, RTF, RTFD, string and TIFF actions, and the
    // preferred order site list, RTF, string, TIFF (RTFD is never chosen).
    static void initializePasteboardManager(mw_PasteboardManager& manager);

    // Stores or replaces the type's action; an empty action or type is reported and stores nothing.
    void registerAction(const QString& action, const QString& type);
    void unregisterActionPasteboardType(const QString& type);
    [[nodiscard]] QStringList registeredPasteboardTypes() const;
    // Empty when the type is not registered; an empty type is reported.
    [[nodiscard]] QString actionForPasteboardType(const QString& type) const;

    [[nodiscard]] const QStringList& pasteboardTypePreferredOrder() const
    {
        return mPasteboardTypePreferenceOrder;
    }
    void setPasteboardTypePreferredOrder(const QStringList& order) { mPasteboardTypePreferenceOrder = order; }
    // The preferred order restricted to registered types, order kept.
    [[nodiscard]] QStringList derivedPreferredTypeOrder() const;
    // The action of the first derived preferred type the pasteboard offers; empty when it offers none
    // (a missing pasteboard is reported).
    [[nodiscard]] QString actionForAvailablePasteboardType(const QMimeData* pasteboard) const;

    // Paste: sends the action for the pasteboard, with the pasteboard, along the responder chain from
    // `firstResponder`. False when no type fits or no link answers the action.
    bool paste(pf::Responder& firstResponder, const QMimeData* pasteboard) const;

private:
    std::map<QString, QString> mDispatchTable;
    QStringList mPasteboardTypePreferenceOrder;
};
