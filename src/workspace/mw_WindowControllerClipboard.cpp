/*
 * Archives the selected sites to the clipboard and makes new sites from what the clipboard holds.
 * Copying writes a site list plus other formats that the sites supply. Pasting goes through the
 * pasteboard manager, which picks a paste command from the table at the end; the site list, RTF
 * and string commands then come back to this class. Data is read and checked in full before a
 * bracket opens, so a refused paste adds no undo step. Whether Paste is enabled rests on a flag
 * that is renewed when the clipboard changes and read by the command's validator.
 */
#include "workspace/mw_WindowControllerClipboard.h"

#include <vector>

#include <QCborArray>
#include <QCborValue>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>

#include "document/mw_Document.h"
#include "document/mw_SiteBodyText.h"
#include "model/SSiteBodyText.h"
#include "foundation/CReportError.h"
#include "platform/DocumentInteraction.h"
#include "platform/RtfReader.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_PasteboardManager.h"
#include "workspace/mw_PasteboardTypes.h"
#include "workspace/mw_WindowController.h"

namespace {

using namespace mw_PasteboardTypes;

QString uiText(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

// An argument of another type yields a default-made mw_PasteboardArgument instead of an error, so
// the paste methods check the pointer themselves.
const QMimeData* pasteboardOf(const QVariant& argument)
{
    return argument.value<mw_PasteboardArgument>().pasteboard;
}

enum class GroupCheck
{
    Whole,
    Broken,
    TooDeep,
};

// Groups in the list hold exactly the flagged sites after them (nested groups inside their outer
// run), and no flagged site stands outside a group.
GroupCheck checkGroups(const mw_SiteList& sites)
{
    // A stack of the groups open at the current site, innermost last, each as the index just past
    // its last member. For a group of 3, a site, a group of 1 and a site, both groups end at 4. A
    // group's count therefore includes its nested groups and their members.
    std::vector<std::size_t> runEnds;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        // Nested groups may end at the same index, so several runs can close before one site.
        while (!runEnds.empty() && runEnds.back() == i)
            runEnds.pop_back();
        const mw_Site& site = *sites[i];
        // Both directions are checked: a flagged site needs an open run, and a site within a run
        // must be flagged.
        if (site.memberOfGroup() != !runEnds.empty())
            return GroupCheck::Broken;
        if (site.siteType() != mw_Site::kGroup)
            continue;
        const int count = site.countOfGroupedSites();
        // Compares with the number of sites left, before any end is computed, so a negative or
        // huge count cannot give an end beyond the list. At index 2 of 4 sites the count may be at
        // most 1.
        if (count < 0 || std::size_t(count) > sites.size() - i - 1)
            return GroupCheck::Broken;
        const std::size_t end = i + 1 + std::size_t(count);
        // A nested group may end with its outer group but not after it.
        if (!runEnds.empty() && end > runEnds.back())
            return GroupCheck::Broken;
        // The stack holds the groups around this one, so 16 levels pass and a group inside 16
        // others is refused, even an empty one.
        if (runEnds.size() >= std::size_t(mw_WindowControllerClipboard::kMaximumGroupNesting))
            return GroupCheck::TooDeep;
        if (count > 0)
            runEnds.push_back(end);
    }
    // Runs still open here end exactly at the end of the list, since no count was let past it.
    return GroupCheck::Whole;
}

} // namespace

// The window is the QObject parent and so owns this helper; the reference to it needs no
// ownership.
mw_WindowControllerClipboard::mw_WindowControllerClipboard(mw_WindowController& controller)
    : QObject(&controller), mController(controller)
{
    // Asking the clipboard what it holds may wait on another program: ask once per change only.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // The flag is renewed before validation is scheduled, because the validator of paste:
        // reads canPaste(). With this as the context object, the connection ends with the helper.
        connect(clipboard, &QClipboard::dataChanged, this, [this, &controller] {
            updateCanPaste();
            controller.validator().scheduleValidation();
        });
    }
    // The signal tells only of later changes, so the contents at start are asked for here.
    updateCanPaste();
}

// Without a clipboard, without data, or when the manager names no action for the data, the flag
// becomes false.
void mw_WindowControllerClipboard::updateCanPaste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    mCanPaste =
        data && !mw_PasteboardManager::applicationManager().actionForAvailablePasteboardType(data).isEmpty();
}

mw_WindowControllerClipboard::~mw_WindowControllerClipboard() = default;

// Hands over the clipboard's data as it is now, not the cached flag, so the manager decides on the
// current contents.
bool mw_WindowControllerClipboard::paste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && mw_PasteboardManager::applicationManager().paste(mController, clipboard->mimeData());
}

// Copy, cut and delete

void mw_WindowControllerClipboard::copy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    auto data = std::make_unique<QMimeData>();
    // The clipboard takes ownership of the data only after a successful copy. Otherwise the
    // unique_ptr frees it and the clipboard keeps what it held.
    if (copySelectedSitesToPboard(data.get()))
        clipboard->setMimeData(data.release());
}

bool mw_WindowControllerClipboard::copySelectedSitesToPboard(QMimeData* pasteboard) const
{
    if (!pasteboard) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // From here on a failure leaves the pasteboard empty. copy() passes a fresh object, so there
    // the clipboard itself is untouched.
    pasteboard->clear();
    const mw_SiteList selected = mController.selection().selectedSites();
    const QByteArray list = pasteboardDataForSites(selected);
    // Empty bytes mean that a site could not be archived. An empty selection still encodes as an
    // empty CBOR array, which is one byte long.
    if (list.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    pasteboard->setData(QLatin1StringView(kSiteListPBoardType), list);
    // Other types come from the first selected site that supplies them.
    for (const char* type : {kRTFPboardType, kStringPboardType, kTIFFPboardType, kPostScriptPboardType}) {
        const QString format = QLatin1StringView(type);
        for (const auto& site : selected) {
            if (!site->isSupportedPasteboardType(format))
                continue;
            const QByteArray bytes = site->dataForPasteboardType(format);
            if (bytes.isEmpty())
                CReportError::ReportError(__FILE__, __LINE__);
            else
                pasteboard->setData(format, bytes);
            // The first site that claims the type ends the search for it, even when its bytes came
            // out empty and were reported.
            break;
        }
    }
    return true;
}

// deleteSelection() opens its own "Delete" bracket inside this one; the outer bracket makes the
// two a single step named "Cut".
void mw_WindowControllerClipboard::cut()
{
    mController.selection().performBracketed("Cut", [this] {
        copy();
        deleteSelection();
    });
}

void mw_WindowControllerClipboard::deleteSelection()
{
    mw_SiteSelection& selection = mController.selection();
    // A list of its own, so the loop below does not walk the page's list while sites are being
    // removed from it.
    const mw_SiteList selected = selection.selectedSites();
    if (selected.empty())
        return;
    selection.performBracketed("Delete", [&] {
        for (const auto& site : selected) {
            // Members stand in the page's list as sites of their own, after their group. They go
            // in the same bracket as the group, since flagged sites left without one would break
            // the rule that checkGroups() enforces.
            if (const mw_SiteList members = site->subsites(); !members.empty())
                selection.sites().removeObjects(members);
        }
        // The selection followed its sites through the removals above.
        selection.sites().removeObjectsAtArrangedObjectIndexes(selection.selectionIndexes());
    });
}

// Paste

bool mw_WindowControllerClipboard::pasteSiteListPboardType(const QMimeData* pasteboard)
{
    const QString format = QLatin1StringView(kSiteListPBoardType);
    if (!pasteboard || !pasteboard->hasFormat(format)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    mw_SiteSelection& selection = mController.selection();
    // The sites need a page to go on; this is settled before the costly decoding.
    if (!selection.panel()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    QString reason;
    // Decoding comes before the bracket: a list that is refused must not leave an empty "Paste"
    // step.
    const mw_SiteList sites = sitesFromPasteboardData(pasteboard->data(format), &reason);
    if (sites.empty()) {
        refuse(uiText("The items on the clipboard cannot be pasted."), reason);
        return false;
    }
    selection.performBracketed("Paste", [&] {
        selection.sites().addObjects(sites);
        mw_SiteList topLevel;
        for (const auto& site : sites) {
            if (!site->memberOfGroup())
                topLevel.push_back(site);
        }
        // Only sites outside groups are selected. Were members selected too, the next Copy would
        // archive them twice, once by themselves and once after their group.
        selection.sites().setSelectedObjects(topLevel);
    });
    return true;
}

bool mw_WindowControllerClipboard::pasteRTFPboardType(const QMimeData* pasteboard)
{
    if (!pasteboard) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    QByteArray rtf = pasteboard->data(QLatin1StringView(kRTFPboardType));
    // The same text may be offered under the MIME name, so that is tried when the first type gives
    // nothing.
    if (rtf.isEmpty())
        rtf = pasteboard->data(QStringLiteral("application/rtf"));
    if (rtf.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // Read before anything is made: a paste that cannot be read changes nothing.
    QString error;
    const pf::AttributedString text = pf::RtfReader::read(rtf, &error);
    if (text.isNull()) {
        refuse(uiText("The text on the clipboard cannot be pasted."), error);
        return false;
    }
    return pasteText(text);
}

// Plain text carries no formatting, so it gets the default attributes of body text and then takes
// the same path as RTF.
bool mw_WindowControllerClipboard::pasteStringPboardType(const QMimeData* pasteboard)
{
    if (!pasteboard || !pasteboard->hasText()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return pasteText(pf::AttributedString(pasteboard->text(), SSiteBodyText::DefaultAttributes()));
}

bool mw_WindowControllerClipboard::pasteText(const pf::AttributedString& text)
{
    // The insert command makes the text site with the text (its own bracket and usage event); the text
    // is the site's from the start, no editor opens over it.
    if (!mController.tryToPerform(QStringLiteral("insertBodyText:"), QVariant::fromValue(text))) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // Set after the insert command has run, so that this name replaces the one the command gave
    // its step.
    if (mw_Document* document = mController.document())
        document->undoManager()->setActionName(pf::StringTable::commandName("Paste"));
    return true;
}

// The report carries message and reason in one line. The alert needs an installed interaction;
// without one the report is all that remains.
void mw_WindowControllerClipboard::refuse(const QString& message, const QString& reason) const
{
    CReportError::ReportError(message + QLatin1Char(' ') + reason, __FILE__, __LINE__);
    if (pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed())
        interaction->showAlert(mController.document(), pf::DocumentInteraction::AlertStyle::Warning, message,
                               reason);
}

// The site-list data

QByteArray mw_WindowControllerClipboard::pasteboardDataForSites(const mw_SiteList& sites)
{
    // All or nothing: one site that cannot be archived empties the result, as a list cut short
    // could break a group's count.
    QCborArray list;
    const auto append = [&list](const mw_Site& site) {
        const QCborMap archive = site.encode();
        if (archive.isEmpty())
            return false;
        list.append(archive);
        return true;
    };
    for (const auto& site : sites) {
        if (!site || !append(*site)) {
            CReportError::ReportError(__FILE__, __LINE__);
            return {};
        }
        // Members must follow their group directly, because reading back matches its count against
        // the sites after it. A selected group of two and a lone site give group, member, member,
        // lone site.
        for (const auto& member : site->subsites()) {
            if (!append(*member)) {
                CReportError::ReportError(__FILE__, __LINE__);
                return {};
            }
        }
    }
    return QCborValue(list).toCbor();
}

// Checks run from cheap to costly: byte size, CBOR form, number of sites, each site's decoding,
// then the groups. The first failure ends the work, and sites decoded so far are dropped.
mw_SiteList mw_WindowControllerClipboard::sitesFromPasteboardData(const QByteArray& data, QString* reason)
{
    // The caller passes its own line number, since __LINE__ in the lambda would name the same line
    // for every refusal.
    const auto refused = [reason](const QString& why, int line) {
        CReportError::ReportError(why, __FILE__, line);
        if (reason)
            *reason = why;
        return mw_SiteList();
    };
    if (data.isEmpty())
        return refused(uiText("The clipboard holds no items."), __LINE__);
    if (data.size() > kMaximumSiteListSize)
        return refused(uiText("The items on the clipboard take more than %1 MB, more than can be pasted "
                              "at once.")
                           .arg(kMaximumSiteListSize / (1024 * 1024)),
                       __LINE__);
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !value.isArray())
        return refused(uiText("The items on the clipboard are damaged."), __LINE__);
    if (value.toArray().isEmpty())
        return refused(uiText("The clipboard holds no items."), __LINE__);
    if (value.toArray().size() > kMaximumPastedSites)
        return refused(uiText("The clipboard holds %1 items, more than a page can hold (%2).")
                           .arg(value.toArray().size())
                           .arg(kMaximumPastedSites),
                       __LINE__);
    // Decoding thousands of sites takes a moment.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard gives the pointer back on each return below, refusals included; override cursors
    // stack, so one set must be matched by one restore.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    mw_SiteList sites;
    for (const QCborValue& archive : value.toArray()) {
        std::shared_ptr<mw_Site> site = mw_Site::decode(archive);
        // Counted from 1 for the person: when two sites have been decoded and the next fails, the
        // message names item 3.
        if (!site)
            return refused(uiText("Item %1 on the clipboard is damaged or of a kind that cannot be read.")
                               .arg(sites.size() + 1),
                           __LINE__);
        sites.push_back(std::move(site));
    }
    // Groups can be checked only now, since the flags and counts come from the decoded sites.
    switch (checkGroups(sites)) {
    case GroupCheck::Whole:
        break;
    case GroupCheck::Broken:
        return refused(uiText("A group on the clipboard does not hold exactly its own items."), __LINE__);
    case GroupCheck::TooDeep:
        return refused(
            uiText("The groups on the clipboard are nested more than %1 deep.").arg(kMaximumGroupNesting),
            __LINE__);
    }
    return sites;
}

// The commands

std::span<const WindowCommand> clipboardCommands()
{
    using pf::Need;
    using Window = mw_WindowController;
    // Static because the returned span only points at the rows, which must outlive the call.
    static const WindowCommand rows[] = {
        {"copy:", Need::Selection, [](Window& w, const QVariant&) { w.clipboard().copy(); }},
        {"cut:", Need::Selection, [](Window& w, const QVariant&) { w.clipboard().cut(); }},
        {"delete:", Need::Selection, [](Window& w, const QVariant&) { w.clipboard().deleteSelection(); }},
        {"paste:",
         {},
         [](Window& w, const QVariant&) { w.clipboard().paste(); },
         [](Window& w, pf::ActionState& state) { state.enabled = w.clipboard().canPaste(); }},
        // Paste picks one of these by what the clipboard holds.
        {"pasteSiteListPboardType:",
         {},
         [](Window& w, const QVariant& argument) {
             w.clipboard().pasteSiteListPboardType(pasteboardOf(argument));
         }},
        {"pasteRTFPboardType:",
         {},
         [](Window& w, const QVariant& argument) {
             w.clipboard().pasteRTFPboardType(pasteboardOf(argument));
         }},
        {"pasteStringPboardType:",
         {},
         [](Window& w, const QVariant& argument) {
             w.clipboard().pasteStringPboardType(pasteboardOf(argument));
         }},
        // Pictures are placed by dropping them; pasting one does nothing.
        {"pasteTIFFPboardType:", {}, [](Window&, const QVariant&) {}},
    };
    return rows;
}
