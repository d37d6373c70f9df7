/*
 * Chooses which paste command suits the data on a pasteboard and sends it to a responder. A table
 * maps each pasteboard type to an action, and a separate preference list ranks the types. Pasting
 * offers the ranked types that have an action to the pasteboard, then looks up the action of the
 * type found. A type therefore needs both a table entry and a rank to be chosen.
 */
#include "workspace/mw_PasteboardManager.h"

#include <QMimeData>
#include <QVariant>

#include "foundation/CReportError.h"
#include "platform/Responder.h"
#include "workspace/mw_PasteboardTypes.h"

mw_PasteboardManager::mw_PasteboardManager() = default;

mw_PasteboardManager::~mw_PasteboardManager() = default;

mw_PasteboardManager& mw_PasteboardManager::sharedInstance()
{
    static mw_PasteboardManager manager;
    return manager;
}

// A separate object from sharedInstance(), which starts without these registrations.
mw_PasteboardManager& mw_PasteboardManager::applicationManager()
{
    static mw_PasteboardManager manager;
    // The comma expression lets a static's one-time initialization run the set-up exactly once,
    // after the manager is constructed.
    static const bool initialized = (initializePasteboardManager(manager), true);
    Q_UNUSED(initialized);
    return manager;
}

void mw_PasteboardManager::initializePasteboardManager(mw_PasteboardManager& manager)
{
    using namespace mw_PasteboardTypes;
    manager.registerAction(QStringLiteral("pasteRTFPboardType:"), QLatin1StringView(kRTFPboardType));
    manager.registerAction(QStringLiteral("pasteRTFDPboardType:"), QLatin1StringView(kRTFDPboardType));
    manager.registerAction(QStringLiteral("pasteStringPboardType:"), QLatin1StringView(kStringPboardType));
    manager.registerAction(QStringLiteral("pasteTIFFPboardType:"), QLatin1StringView(kTIFFPboardType));
    manager.registerAction(QStringLiteral("pasteSiteListPboardType:"),
                           QLatin1StringView(kSiteListPBoardType));
    // The site list comes first, so copied sites are preferred to their text or picture forms.
    // RTFD has an action but no rank: a lookup by type finds it, while paste() does not choose it.
    manager.setPasteboardTypePreferredOrder(
        {QLatin1StringView(kSiteListPBoardType), QLatin1StringView(kRTFPboardType),
         QLatin1StringView(kStringPboardType), QLatin1StringView(kTIFFPboardType)});
}

void mw_PasteboardManager::registerAction(const QString& action, const QString& type)
{
    if (action.isEmpty() || type.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Registering a type again replaces its action; one action may serve several types.
    mDispatchTable[type] = action;
}

void mw_PasteboardManager::unregisterActionPasteboardType(const QString& type)
{
    if (type.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Erasing a type that was never registered does nothing.
    mDispatchTable.erase(type);
}

QStringList mw_PasteboardManager::registeredPasteboardTypes() const
{
    QStringList types;
    for (const auto& entry : mDispatchTable)
        types << entry.first;
    return types;
}

QString mw_PasteboardManager::actionForPasteboardType(const QString& type) const
{
    if (type.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const auto found = mDispatchTable.find(type);
    return found == mDispatchTable.end() ? QString() : found->second;
}

// Follows the preference list, not the table. With the application's set-up, unregistering RTF
// leaves site list, string, TIFF.
QStringList mw_PasteboardManager::derivedPreferredTypeOrder() const
{
    QStringList order;
    for (const QString& type : mPasteboardTypePreferenceOrder) {
        if (mDispatchTable.count(type))
            order << type;
    }
    return order;
}

QString mw_PasteboardManager::actionForAvailablePasteboardType(const QMimeData* pasteboard) const
{
    if (!pasteboard) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const QString type = mw_PasteboardTypes::availableTypeFromArray(*pasteboard, derivedPreferredTypeOrder());
    return type.isEmpty() ? QString() : actionForPasteboardType(type);
}

bool mw_PasteboardManager::paste(pf::Responder& firstResponder, const QMimeData* pasteboard) const
{
    const QString action = actionForAvailablePasteboardType(pasteboard);
    // Nothing suitable and a null pasteboard both end here, and the responder is not asked.
    if (action.isEmpty())
        return false;
    // The argument carries the pointer, not a copy of the data, so the pasteboard must outlive the
    // command.
    return firstResponder.tryToPerform(action, QVariant::fromValue(mw_PasteboardArgument{pasteboard}));
}
