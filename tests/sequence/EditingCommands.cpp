/*
 * Generates and runs the random steps of an editing session. Each step type draws its choices when
 * it is constructed and only applies them when it runs, so the same step works on whatever page it
 * meets: indices are reduced modulo what is there, and a step that finds nothing to act on does
 * nothing. Run methods pass their work to one helper, which times it and then has the session
 * check the project. The generator at the end mixes the step types, some listed more than once to
 * come up more often.
 */
#include "sequence/EditingCommands.h"

#include <array>
#include <iostream>
#include <sstream>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QGraphicsTextItem>
#include <QImageReader>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "editors/mw_BodyTextEditorView.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_WindowControllerDragDropSupport.h"
#include "workspace/mw_ZoomScrollView.h"
#include "workspace/uit_PlacementTracker.h"

namespace sequence {

namespace {

// Texts of every length and script a person types: short, long, several lines, accents, scripts that
// run right to left, characters outside the basic plane.
const std::array<const char*, 10> kTexts = {
    "Hello",
    "Happy 7th Birthday, Zo\u00EB",
    "A Little Something",
    "Stra\u00DFe \u00DCber \u00C9t\u00E9 na\u00EFve",
    "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8",
    "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
    "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u03BA\u03B5\u03AF\u03BC\u03B5\u03BD\u03BF",
    "One\nTwo\nThree\nFour\nFive\nSix\nSeven\nEight",
    "\U0001F382 Party time \U0001F389",
    "The quick brown fox jumps over the lazy dog while the band plays on and the guests arrive one "
    "by one to wish the birthday child many happy returns of the day, with cake, candles and a card "
    "signed by everyone in the family.",
};

// Any unsigned value is a valid index, because it wraps round the ten texts: 23 gives text 3. The
// arrays of these tests hold UTF-8, so the conversion has to be fromUtf8 and not fromLatin1.
QString textOf(unsigned index)
{
    return QString::fromUtf8(kTexts[index % kTexts.size()]);
}

// The text as a step shows it: on one line, long texts cut.
std::string shown(const QString& text)
{
    QString line = text;
    // Escaped before the length is measured, so each line break counts as two characters towards
    // the limit of 40.
    line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    // A text of 41 characters becomes 37 and three dots, which is 40 again; one of exactly 40
    // stays whole.
    if (line.size() > 40)
        line = line.left(37) + QStringLiteral("...");
    return line.toStdString();
}

// Runs a step and checks what must hold after it. With SEQUENCE_TRACE set each step is written out as
// it starts, so that a sequence a crash ended can be read back.
template <class Step> void step(EditingSession& session, const Command& command, Step&& work)
{
    // The description is built before the work runs and reads only the command's own choices, so
    // it is the same whether or not the step succeeds.
    std::ostringstream name;
    command.show(name);
    static const bool trace = qEnvironmentVariableIsSet("SEQUENCE_TRACE");
    if (trace)
        std::cerr << "  step: " << name.str() << std::endl;
    // Only the work is timed. The checks that follow save and read the project several times and
    // must not count against the step's time limit. Milliseconds become seconds here, the unit
    // checkStep expects.
    QElapsedTimer clock;
    clock.start();
    work();
    session.checkStep(name.str(), double(clock.elapsed()) / 1000);
}

// The top-level sites of the current page.
mw_SiteList topLevelSites(EditingSession& s)
{
    // The page lists the sites of a group in the same flat list as the group itself, marked by
    // memberOfGroup. Leaving those out means that a step selects or edits a group as a whole and
    // does not reach inside it.
    mw_SiteList sites;
    for (const auto& site : s.page().sites())
        if (!site->memberOfGroup())
            sites.push_back(site);
    return sites;
}

// Returns null when the page has no visible top-level site of the kind, which callers must expect.
// Otherwise the seed wraps round the candidates: seed 7 with three of them picks number 1.
std::shared_ptr<mw_Site> siteOfKind(EditingSession& s, unsigned seed, int kind)
{
    mw_SiteList candidates;
    for (const auto& site : topLevelSites(s))
        if (site->siteType() == kind && !site->hidden())
            candidates.push_back(site);
    return candidates.empty() ? nullptr : candidates[seed % candidates.size()];
}

// Selects up to three sites. The seed is kept instead of the sites, since the page the step will
// meet is not known when it is generated, and shrinking may remove the steps that put sites there.
struct Select : Command
{
    unsigned seed = *rc::gen::arbitrary<unsigned>();
    // The upper end is exclusive, so the count is 0 to 3. With 0 the step clears the selection.
    int count = *rc::gen::inRange(0, 4);
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            s.leaveEditor();
            const mw_SiteList sites = topLevelSites(s);
            mw_SiteList chosen;
            for (int i = 0; i < count && !sites.empty(); ++i) {
                // The stride spreads the picks over the page. With seed 5 and four sites the
                // indices are 5 % 4 = 1, 7924 % 4 = 0 and 15843 % 4 = 3. On a small page picks can
                // coincide, with two sites the first and third do, and the search below drops the
                // repeat, so fewer sites than count may be chosen.
                const auto& site = sites[(seed + unsigned(i) * 7919u) % sites.size()];
                if (std::find(chosen.begin(), chosen.end(), site) == chosen.end())
                    chosen.push_back(site);
            }
            s.window().selection().sites().setSelectedObjects(chosen);
        });
    }
    void show(std::ostream& os) const override { os << "Select " << count << " sites (" << seed << ")"; }
};

// A command of the window with no choices of its own.
struct Perform : Command
{
    static constexpr std::array<const char*, 31> kCommands = {
        "selectAll:",
        "deselectAll:",
        "copy:",
        "cut:",
        "paste:",
        "delete:",
        "arrangeGroup:",
        "arrangeUngroup:",
        "arrangeBringToFront:",
        "arrangeSendToBack:",
        "arrangeBringForward:",
        "arrangeSendBackward:",
        "alignLeft:",
        "alignCenterHorizontally:",
        "alignRight:",
        "alignTop:",
        "alignCenterVertically:",
        "alignStretchHorizontally:",
        "alignJustifyWords:",
        "arrangeMoveToHorizontalCenter:",
        "arrangeMoveToVerticalCenter:",
        "toggleTextClockwise:",
        "toggleTextCounterClockwise:",
        "addBlankPanel:",
        "removeBlankPanel:",
        "nextPanel:",
        "prevPanel:",
        "selectNextSite:",
        "insertFill:",
        "insertFrame:",
        "insertFillBackground:",
    };
    // The range follows the size of the list, so a command added there is picked up once the
    // array's size is raised with it.
    unsigned index = *rc::gen::inRange<unsigned>(0, kCommands.size());
    void run(const Model&, EditingSession& s) const override
    {
        // The result is ignored on purpose: a command the window has disabled at this moment is a
        // step that changes nothing, and the project is still checked after it.
        step(s, *this, [&] { s.perform(QString::fromLatin1(kCommands[index])); });
    }
    void show(std::ostream& os) const override { os << kCommands[index]; }
};

// Commands that put a graphic on the page. Those that ask for a file are answered by the session
// from the pick carried here, so the same step inserts the same file when it is repeated.
struct Insert : Command
{
    static constexpr std::array<const char*, 8> kCommands = {
        "insertBasicShapes:", "insertEllipse:", "insertRectangle:",         "insertTriangle:",
        "insertPhotoFrame:",  "insertBorder:",  "insertGraphicBackground:", "insertFill:",
    };
    unsigned index = *rc::gen::inRange<unsigned>(0, kCommands.size());
    unsigned pick = *rc::gen::arbitrary<unsigned>();
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            s.setNextPick(pick);
            s.perform(QString::fromLatin1(kCommands[index]));
        });
    }
    void show(std::ostream& os) const override { os << kCommands[index] << " (" << pick << ")"; }
};

// Adds a text box and types into it. With leaveOpen the editor stays open for the next step, so
// that commands also meet a page on which someone is still typing.
struct InsertText : Command
{
    unsigned text = *rc::gen::arbitrary<unsigned>();
    bool leaveOpen = *rc::gen::arbitrary<bool>();
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            // When the command is refused there is no new box, and typing would go into whichever
            // editor an earlier step left open.
            if (!s.perform(QStringLiteral("insertBodyText:")))
                return;
            s.typeIntoEditor(textOf(text));
            if (!leaveOpen)
                s.leaveEditor();
        });
    }
    void show(std::ostream& os) const override
    {
        os << "Insert text \"" << shown(textOf(text)) << "\"" << (leaveOpen ? ", editor left open" : "");
    }
};

// Opens an existing text and either replaces it or adds to it.
struct EditText : Command
{
    unsigned seed = *rc::gen::arbitrary<unsigned>();
    unsigned text = *rc::gen::arbitrary<unsigned>();
    bool replaceAll = *rc::gen::arbitrary<bool>();
    bool leaveOpen = *rc::gen::arbitrary<bool>();
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            // An open editor is ended first, so that its text is on the page before a site is
            // looked up and the selection changes.
            s.leaveEditor();
            const std::shared_ptr<mw_Site> site = siteOfKind(s, seed, mw_Site::kBodyText);
            // The texts that make up a calendar are left alone, as is a page without a visible
            // text.
            if (!site || site->isCalendarElement())
                return;
            s.window().selection().sites().setSelectedObjects({site});
            if (!s.perform(QStringLiteral("editSelectedSite:")))
                return;
            // With everything selected, the first character typed replaces the whole text, as it
            // does for a person. Without this the typing starts wherever the editor put its
            // cursor.
            if (auto* view = qobject_cast<mw_BodyTextEditorView*>(s.openTextEditor()); view && replaceAll) {
                QTextCursor all(view->document());
                all.select(QTextCursor::Document);
                view->textItem()->setTextCursor(all);
            }
            s.typeIntoEditor(textOf(text));
            if (!leaveOpen)
                s.leaveEditor();
        });
    }
    void show(std::ostream& os) const override
    {
        os << "Edit text " << seed << (replaceAll ? ": replace with \"" : ": add \"") << shown(textOf(text))
           << "\"" << (leaveOpen ? ", editor left open" : "");
    }
};

// Text copied in another program, plain or rich, pasted onto the page.
struct PasteFromElsewhere : Command
{
    unsigned text = *rc::gen::arbitrary<unsigned>();
    bool rich = *rc::gen::arbitrary<bool>();
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            // The clipboard takes ownership of this object in setMimeData, so it is allocated here
            // and not deleted.
            auto* data = new QMimeData;
            if (rich) {
                QString escaped;
                for (const QChar c : textOf(text))
                    escaped += c == u'\n'          ? QStringLiteral("\\par ")
                               : c.unicode() < 128 ? QString(c)
                                                   : QStringLiteral("\\u%1?").arg(int(int16_t(c.unicode())));
                // Nothing is lost in toLatin1, since the loop has left only ASCII characters.
                data->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\b " + escaped.toLatin1() + "}}");
            } else {
                data->setText(textOf(text));
            }
            QGuiApplication::clipboard()->setMimeData(data);
            // An editor left open by an earlier step is not closed first, so the paste can arrive
            // while a text is being edited.
            s.perform(QStringLiteral("paste:"));
        });
    }
    void show(std::ostream& os) const override
    {
        os << "Paste " << (rich ? "rich" : "plain") << " text \"" << shown(textOf(text))
           << "\" from another program";
    }
};

// Ends an editor that an earlier step left open; with none open the step changes nothing.
struct LeaveEditor : Command
{
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] { s.leaveEditor(); });
    }
    void show(std::ostream& os) const override { os << "Click beside the text"; }
};

// A picture or clip art dropped on the page, or onto a photo frame.
struct Drop : Command
{
    unsigned pick = *rc::gen::arbitrary<unsigned>();
    bool photo = *rc::gen::arbitrary<bool>();
    bool ontoFrame = *rc::gen::arbitrary<bool>();
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            s.leaveEditor();
            // The pick decides everything about the drop: the file, the folder of the clip art,
            // the point and the frame. Both file lookups below read it from the session, so it is
            // set first.
            s.setNextPick(pick);
            static const std::array<const char*, 5> kFolders = {"Animals", "Celebrations", "Flowers", "Food",
                                                                "Symbols"};
            const QString file =
                photo ? s.pickedPhoto() : s.pickedFile(QString::fromLatin1(kFolders[pick % 5]));
            // The drop information only points to this object, so it has to outlive the perform
            // call below.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            mw_DropInfo info;
            info.panelView = s.window().scrollView()->viewport();
            info.pasteboard = &data;
            // Spreads the drop over -300 to 299 across and -200 to 199 down. Pick 1234 leaves 34
            // in both divisions and so lands at (-266, -166).
            info.dropOnPoint = QPointF(double(int(pick % 600)) - 300, double(int(pick % 400)) - 200);
            // A page without a visible photo frame gives a null site here, and the drop goes ahead
            // all the same.
            if (ontoFrame)
                info.dropOnSite = siteOfKind(s, pick, mw_Site::kPhotoFrame);
            s.perform(QStringLiteral("concludePanelViewDragOperation:"), QVariant::fromValue(info));
        });
    }
    void show(std::ostream& os) const override
    {
        os << "Drop " << (photo ? "a photo " : "clip art ") << pick << (ontoFrame ? " onto a frame" : "");
    }
};

struct Nudge : Command
{
    int key = *rc::gen::element(int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Up), int(Qt::Key_Down));
    // One to five presses, as the upper end is exclusive. Each is a command of its own and settles
    // before the next.
    int times = *rc::gen::inRange(1, 6);
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            if (s.openTextEditor())
                return; // arrows move the insertion point there
            for (int i = 0; i < times; ++i) {
                const QString command = nudgeCommandForKey(key);
                s.perform(command);
            }
        });
    }
    void show(std::ostream& os) const override { os << "Nudge " << times << " times (key " << key << ")"; }
};

// A drag of one of the selection's handles (size, move, turn, skew) with the mouse.
struct Track : Command
{
    unsigned grab = *rc::gen::arbitrary<unsigned>();
    int dx = *rc::gen::inRange(-200, 200);
    int dy = *rc::gen::inRange(-200, 200);
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            s.leaveEditor();
            uit_PlacementTracker* tracker = s.window().placementTracker();
            // With nothing selected there is no placement to drag, and the step ends without a
            // change.
            if (!tracker || !tracker->primaryPlacement())
                return;
            const std::vector<uit_PlacementTracker::TrackingArea>& areas = tracker->trackingAreas();
            if (areas.empty())
                return;
            // The point is copied out of the list, so the drag no longer depends on the areas,
            // which may move with the selection.
            const QPointF at = areas[grab % areas.size()].rect.center();
            tracker->hoverAt(at);
            // A press that starts no drag must not be followed by moves or a release.
            if (!tracker->beginTracking(at))
                return;
            // Two moves, so that the tracker also sees a position between start and end. Dividing
            // by 2.0 keeps the half: a dx of -7 goes through -3.5.
            tracker->dragTo(at + QPointF(dx / 2.0, dy / 2.0), {});
            tracker->dragTo(at + QPointF(dx, dy), {});
            tracker->complete();
            // The drag talks to the tracker directly and not through perform, which would have
            // settled the window afterwards.
            EditingSession::settle();
        });
    }
    void show(std::ostream& os) const override { os << "Drag handle " << grab << " by " << dx << ", " << dy; }
};

// One to three undos or redos. Asking for more than the history holds is harmless to the sequence,
// since perform turns down a command the window reports as disabled.
struct Undo : Command
{
    int times = *rc::gen::inRange(1, 4);
    bool redo = *rc::gen::arbitrary<bool>();
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            for (int i = 0; i < times; ++i)
                s.perform(QString::fromLatin1(redo ? "redo:" : "undo:"));
        });
    }
    void show(std::ostream& os) const override { os << (redo ? "Redo " : "Undo ") << times; }
};

struct SaveAndReopen : Command
{
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            // Reopening starts a new history and a new starting state, so the history so far has
            // to be checked now; afterwards it is gone.
            s.checkUndoRedo();
            s.saveAndReopen();
        });
    }
    void show(std::ostream& os) const override { os << "Save, close and open again"; }
};

struct Print : Command
{
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            const QString pdf = s.print();
            // An empty path means that printing left no file behind, and the sequence fails here,
            // before the text is looked for.
            RC_ASSERT(!pdf.isEmpty());
            s.checkPrinted(pdf);
        });
    }
    void show(std::ostream& os) const override { os << "Print to PDF"; }
};

struct SaveAsJpeg : Command
{
    void run(const Model&, EditingSession& s) const override
    {
        step(s, *this, [&] {
            const QStringList pictures = s.saveAsJpeg();
            RC_ASSERT(!pictures.isEmpty());
            // Each picture is decoded in full, because a file that merely exists could still be
            // cut short or empty.
            for (const QString& picture : pictures)
                RC_ASSERT(!QImageReader(picture).read().isNull());
        });
    }
    void show(std::ostream& os) const override { os << "Save as JPEG"; }
};

} // namespace

// A type is picked as often as it is listed: Perform fills 3 of the 20 places, Print one. The
// commands set no preconditions and leave the model unchanged, so every order is allowed, and
// shrinking may drop steps anywhere without making the rest invalid.
rc::Gen<rc::state::Commands<Command>> commands()
{
    return rc::state::gen::commands(
        Model{},
        rc::state::gen::execOneOfWithArgs<Select, Select, Perform, Perform, Perform, Insert, InsertText,
                                          EditText, EditText, LeaveEditor, PasteFromElsewhere, Drop, Nudge,
                                          Track, Track, Undo, Undo, SaveAndReopen, Print, SaveAsJpeg>());
}

} // namespace sequence
