#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>

#include "document/mw_Site.h"
#include "platform/AttributedString.h"

class QMimeData;
class mw_WindowController;

// The clipboard work of a document window behind copy:, cut:, delete: and the paste actions that
// Paste picks through the pasteboard manager (pasteSiteListPboardType:, pasteRTFPboardType:,
// pasteStringPboardType:, pasteTIFFPboardType:), the rows of clipboardCommands().
//
// The site list on the clipboard is a CBOR array of archived sites: the selected sites in selection
// order, each selected group followed by its members. What the clipboard holds may come from any
// program, so the whole list is decoded and checked before anything is pasted.
class mw_WindowControllerClipboard : public QObject
{
    Q_OBJECT

public:
    // Larger site lists are refused.
    static constexpr qsizetype kMaximumSiteListSize = 256 * 1024 * 1024;
    // Site lists of more sites than a page holds are refused before any site is decoded (each costs a
    // document's parse), and lists of groups nested deeper than any drawing needs once decoded.
    static constexpr qsizetype kMaximumPastedSites = 8000;
    static constexpr int kMaximumGroupNesting = 16;

    explicit mw_WindowControllerClipboard(mw_WindowController& controller);
    ~mw_WindowControllerClipboard() override;

    // Whether the clipboard holds something Paste takes (asked once per change of the clipboard).
    [[nodiscard]] bool canPaste() const { return mCanPaste; }
    // Runs the paste action that answers what the clipboard holds; false when none does.
    bool paste();
    void copy();
    // One undo step "Cut".
    void cut();
    // One undo step "Delete": the members of selected groups, then the selected sites.
    void deleteSelection();
    // Writes the selection to the pasteboard in place of what it held; false (reported) when there
    // is no pasteboard or the selection cannot be archived.
    bool copySelectedSitesToPboard(QMimeData* pasteboard) const;
    // Appends the pasteboard's sites on top as one undo step "Paste"; false, with nothing changed,
    // when the pasteboard's site list does not decode.
    bool pasteSiteListPboardType(const QMimeData* pasteboard);
    // A new text site holding the RTF or the string; undo step "Paste".
    bool pasteRTFPboardType(const QMimeData* pasteboard);
    bool pasteStringPboardType(const QMimeData* pasteboard);

    // The site-list data of the sites (each group followed by its members); empty (reported) when a
    // site cannot be archived.
    [[nodiscard]] static QByteArray pasteboardDataForSites(const mw_SiteList& sites);
    // New sites from site-list data: empty (reported, and why in words for the person when reason is
    // given) unless the data is a whole, well-formed list within the limits above whose groups hold
    // exactly their flagged members.
    [[nodiscard]] static mw_SiteList sitesFromPasteboardData(const QByteArray& data,
                                                             QString* reason = nullptr);

private:
    void updateCanPaste();
    bool pasteText(const pf::AttributedString& text);
    void refuse(const QString& message, const QString& reason) const;

    mw_WindowController& mController;
    bool mCanPaste = false;
};
