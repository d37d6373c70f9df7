/*
 * Drives copy, cut, paste and delete through a window's action selectors and checks what they
 * leave in the panel, the selection, the undo history and the system clipboard. The fixture puts
 * five sites on one panel, drops the undo steps that took, and opens a window on the document. A
 * test then selects sites, performs an action by name and compares site lists by pointer. Refusals
 * are tested by placing hand-built bytes on the clipboard and reading the alert that a paste
 * raises. The clipboard is shared by the whole process, so setup empties it after the window
 * opens.
 */
#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "document/mw_SiteBodyText.h"
#include "foundation/ErrorLogCapture.h"
#include "support/FakeDocumentInteraction.h"
#include "workspace/ClipboardTestSupport.h"
#include "workspace/mw_PasteboardTypes.h"
#include "workspace/mw_WindowControllerClipboard.h"

namespace {

// Held as a QString because QMimeData looks up its formats by QString.
const QString kSiteList = QLatin1StringView(mw_PasteboardTypes::kSiteListPBoardType);

// A page of fills A and E around a group G of the fills C and D: A, G, C, D, E (bottom first).
class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mw_Panel& page = panel();
        a = wstest::addFill(page, {600, 600});
        // The list runs bottom first, so index 1 puts the still empty group just above A. The
        // fills added next land above it.
        group = wstest::insertGroup(page, 1);
        c = wstest::addFill(page, {1200, 900});
        d = wstest::addFill(page, {1800, 1200});
        e = wstest::addFill(page, {2400, 1500});
        // The count returned is the number of sites taken in. A failure here ends SetUp, and the
        // test body is then not run.
        ASSERT_EQ(group->addSubsites({c, d}), 1u);
        // The steps that built the page are dropped, so a test can expect an undo count of exactly
        // 0 or 1 after its own action.
        wstest::forgetUndo(*document);
        window = wstest::openWindow(*document);
        QGuiApplication::clipboard()->clear();
    }

    mw_Panel& panel() { return *document->panels()[0]; }
    pf::UndoManager& undo() { return *document->undoManager(); }
    void select(const mw_SiteList& sites) { window->selection().sites().setSelectedObjects(sites); }
    bool perform(const char* action) { return window->tryToPerform(QString::fromLatin1(action)); }
    QString lastStep()
    {
        // The open event group is closed first, so that the name read is that of the finished
        // step.
        undo().closeEventGroup();
        return undo().undoActionName();
    }

    // Declared before the window, so it is destroyed after the window opened on it.
    std::unique_ptr<mw_Document> document = wstest::emptyDocument(1);
    std::unique_ptr<mw_WindowController> window;
    // The fixture shares ownership of its sites. They stay alive after a cut or delete, and an
    // undo can be checked to bring back the same objects.
    std::shared_ptr<mw_Site> a, c, d, e;
    std::shared_ptr<mw_SiteGroup> group;
};

// Copy writes only the site list; pasting appends copies on top, each group with its own members,
// and leaves the top-level pasted sites selected, as one undo step.
TEST_F(ClipboardTest, CopyAndPasteKeepGroupsWhole)
{
    // Only the group and E are selected, yet the group's members travel with it, so four sites are
    // copied: G, C, D, E.
    select({group, e});
    ASSERT_TRUE(perform("copy:"));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList({kSiteList}));

    ASSERT_TRUE(perform("paste:"));
    const mw_SiteList& sites = panel().sites();
    // Five sites plus four copies. The copies keep their order on top: the group at 5, its members
    // at 6 and 7, the loose site at 8.
    ASSERT_EQ(sites.size(), 9u);
    EXPECT_EQ(sites[5]->siteType(), mw_Site::kGroup);
    const auto pastedGroup = std::dynamic_pointer_cast<mw_SiteGroup>(sites[5]);
    ASSERT_TRUE(pastedGroup);
    EXPECT_EQ(pastedGroup->subsites(), mw_SiteList({sites[6], sites[7]}))
        << "the group keeps its two members";
    EXPECT_FALSE(sites[8]->memberOfGroup()) << "the loose site stays outside the group";
    // The copy lies exactly on its original, with no offset.
    EXPECT_EQ(sites[8]->placement()->placement(), e->placement()->placement());
    EXPECT_EQ(window->selection().selectedSites(), mw_SiteList({sites[5], sites[8]}));
    EXPECT_EQ(lastStep(), QStringLiteral("Paste"));
    // The panel's sites and the model's own list are separate, and both have to grow by the four
    // copies.
    EXPECT_EQ(panel().panelRef()->GetSiteList().size(), 9u) << "the model list follows";

    undo().undo();
    EXPECT_EQ(panel().sites().size(), 5u);
    // Undo brings back the selection from before the paste, which is the originals and not the
    // copies.
    EXPECT_EQ(window->selection().selectedSites(), mw_SiteList({group, e}));
}

TEST_F(ClipboardTest, PasteIntoAnotherDocumentMakesIndependentCopies)
{
    select({a});
    ASSERT_TRUE(perform("copy:"));
    auto other = wstest::emptyDocument(1);
    auto otherWindow = wstest::openWindow(*other);
    ASSERT_TRUE(otherWindow->tryToPerform(QStringLiteral("paste:")));
    const mw_SiteList& pasted = other->panels()[0]->sites();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(pasted[0].get(), a.get());
    EXPECT_EQ(pasted[0]->placement()->placement(), a->placement()->placement());
    // Moving the copy shows that the two sites do not share one placement object, which equal
    // values alone could not show.
    pasted[0]->placement()->setPivot({10, 10});
    EXPECT_NE(a->placement()->pivot(), QPointF(10, 10));
    EXPECT_EQ(panel().sites().size(), 5u);
    EXPECT_EQ(undo().undoCount(), 0) << "the source document is untouched";
}

TEST_F(ClipboardTest, CutIsOneStepThatUndoesWithTheSelection)
{
    select({a, e});
    ASSERT_TRUE(perform("cut:"));
    // With A and E gone, the group and its members close up in their old order.
    EXPECT_EQ(panel().sites(), mw_SiteList({group, c, d}));
    EXPECT_EQ(lastStep(), QStringLiteral("Cut"));
    // Two sites leave the page, but they count as a single step.
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kSiteList));
    undo().undo();
    EXPECT_EQ(panel().sites(), mw_SiteList({a, group, c, d, e}));
    EXPECT_EQ(window->selection().selectedSites(), mw_SiteList({a, e}));
}

// The members go first; the selected sites are then found again wherever they moved.
TEST_F(ClipboardTest, DeleteWithGroupsRemovesTheSelectedSitesByIdentity)
{
    // The sites stand as A, G, C, D, E, so E is at index 4. Once C and D are gone it is at index
    // 2, and a remembered index 4 would lie past the end of the list.
    select({group, e});
    ASSERT_TRUE(perform("delete:"));
    EXPECT_EQ(panel().sites(), mw_SiteList({a}));
    EXPECT_EQ(lastStep(), QStringLiteral("Delete"));
    undo().undo();
    EXPECT_EQ(panel().sites(), mw_SiteList({a, group, c, d, e}));
    EXPECT_EQ(window->selection().selectedSites(), mw_SiteList({group, e}));

    // With an empty selection the three actions report false.
    window->selection().deselectAll();
    EXPECT_FALSE(perform("delete:")) << "nothing selected: Delete, Cut and Copy are disabled";
    EXPECT_FALSE(perform("copy:"));
    EXPECT_FALSE(perform("cut:"));
}

// Site lists on the clipboard may come from anywhere: anything but whole, well-formed groups is
// refused with nothing pasted and nothing registered.
TEST_F(ClipboardTest, MalformedSiteListsAreRefused)
{
    const auto archive = [](const std::shared_ptr<mw_Site>& site) { return QCborValue(site->encode()); };
    // Gives the finished bytes of a CBOR array, so a case can be spelled as the list of its items.
    const auto list = [](std::initializer_list<QCborValue> items) {
        return QCborValue(QCborArray(items)).toCbor();
    };
    struct Case
    {
        const char* name;
        QByteArray data;
        const char* reason; // what the person is told
    };
    // A proper site map in which one entry is replaced by a truncated document. The list and the
    // item still parse as CBOR, so the failure comes only when the site itself is decoded.
    QCborMap brokenSite = e->encode();
    brokenSite.insert(QStringLiteral("siteRef"),
                      QCborMap{{QStringLiteral("nativeSites"), QByteArray("<MWDocument")}});
    // Refused before any of its sites is decoded.
    QCborArray many;
    // The bound is inclusive, which makes one item more than the limit: 8001 for a limit of 8000.
    for (qsizetype i = 0; i <= mw_WindowControllerClipboard::kMaximumPastedSites; ++i)
        many.append(archive(e));
    const QByteArray crowded = QCborValue(many).toCbor();
    // Groups one inside the other, one level deeper than a paste takes.
    const auto nested = [&](int depth) {
        // Built in a document of its own, so the fixture's panel keeps its five sites.
        auto other = wstest::emptyDocument(1);
        mw_Panel& page = *other->panels()[0];
        std::shared_ptr<mw_Site> inner = wstest::addFill(page, {600, 600});
        // Each round puts a new group at the bottom and moves the previous result into it, so the
        // outermost group comes first in the list. A depth of 2 gives outer group, inner group,
        // fill: depth + 1 items.
        for (int level = 0; level < depth; ++level) {
            auto outer = wstest::insertGroup(page, 0);
            outer->addSubsites({inner});
            inner = outer;
        }
        QCborArray sites;
        for (const auto& site : page.sites())
            sites.append(archive(site));
        return QCborValue(sites).toCbor();
    };
    // The group cases rest on the encoded group expecting its two members, C and D, right behind
    // it. With G, C, E a loose site stands where D belongs. With G, C the list ends one member
    // short. With A, D a site encoded as a member has no group before it. The reason need only
    // occur somewhere in the alert's informative text.
    const Case cases[] = {
        {"not CBOR", QByteArray("\xff\x00garbage", 9), "damaged"},
        {"a map", QCborValue(QCborMap()).toCbor(), "damaged"},
        {"an empty list", list({}), "no items"},
        {"a list of numbers", list({1, 2}), "Item 1 on the clipboard is damaged"},
        {"a site that does not decode", list({archive(a), brokenSite}), "Item 2 on the clipboard is damaged"},
        {"a group that takes in a loose site", list({archive(group), archive(c), archive(e)}), "group"},
        {"a group counting past the end", list({archive(group), archive(c)}), "group"},
        {"a member outside any group", list({archive(a), archive(d)}), "group"},
        {"more sites than a page holds", crowded, "8001 items, more than a page can hold (8000)"},
        {"groups 17 deep", nested(mw_WindowControllerClipboard::kMaximumGroupNesting + 1),
         "nested more than 16 deep"},
    };
    // Lives across the whole loop, so its alerts add up and can be counted against the cases
    // afterwards.
    pwtest::FakeDocumentInteraction interaction;
    for (const Case& test : cases) {
        // The clipboard takes ownership of the data given to setMimeData, so nothing here deletes
        // it.
        auto* data = new QMimeData;
        data->setData(kSiteList, test.data);
        QGuiApplication::clipboard()->setMimeData(data);
        // A fresh capture for each case, so an error logged for an earlier one cannot satisfy the
        // check below.
        ErrorLogCapture log;
        perform("paste:");
        EXPECT_EQ(panel().sites().size(), 5u) << test.name;
        EXPECT_EQ(undo().undoCount(), 0) << test.name;
        EXPECT_FALSE(undo().canUndo()) << test.name;
        EXPECT_GE(log.count(), 1u) << test.name;
        // Must stop the test when it fails, because back() on an empty list is undefined.
        ASSERT_FALSE(interaction.alerts.empty()) << test.name;
        EXPECT_TRUE(interaction.alerts.back().informative.contains(QLatin1String(test.reason)))
            << test.name << ": " << interaction.alerts.back().informative.toStdString();
    }
    EXPECT_EQ(interaction.alerts.size(), std::size(cases)) << "each refusal is told";
    // The well-formed version of the same sites does paste.
    auto* whole = new QMimeData;
    // Four items on top of the five sites make nine. This shows that the refusals above come from
    // the damage and not from the sites used.
    whole->setData(kSiteList, list({archive(group), archive(c), archive(d), archive(e)}));
    QGuiApplication::clipboard()->setMimeData(whole);
    EXPECT_TRUE(perform("paste:"));
    EXPECT_EQ(panel().sites().size(), 9u);
    // As deep as a paste takes: pasted whole.
    auto* deep = new QMimeData;
    deep->setData(kSiteList, nested(mw_WindowControllerClipboard::kMaximumGroupNesting));
    QGuiApplication::clipboard()->setMimeData(deep);
    EXPECT_TRUE(perform("paste:"));
    // Sixteen nested groups and the fill inside them add seventeen sites to the nine.
    EXPECT_EQ(panel().sites().size(), 9u + mw_WindowControllerClipboard::kMaximumGroupNesting + 1);
}

// Grouping stops where a copy of the group could no longer be pasted.
TEST_F(ClipboardTest, GroupsNestNoDeeperThanAPasteTakes)
{
    // The fixture's group is already one level deep. Each round wraps the top group and a loose
    // fill in a new group, so with a limit of 16 the loop runs 15 times and ends exactly at the
    // limit.
    std::shared_ptr<mw_Site> top = group;
    for (int depth = 1; depth < mw_WindowControllerClipboard::kMaximumGroupNesting; ++depth) {
        select({top, a});
        ASSERT_TRUE(perform("arrangeGroup:")) << depth;
        // Grouping leaves the new group selected, which is how the next round gets hold of it.
        top = window->selection().selectedSites().at(0);
        // The previous loose fill is now a member, so the next round needs a new one to group
        // with.
        a = wstest::addFill(panel(), {300, 300});
    }
    ASSERT_EQ(std::static_pointer_cast<mw_SiteGroup>(top)->nestingDepth(),
              mw_WindowControllerClipboard::kMaximumGroupNesting);
    // One more level would make 17, so the action has to be disabled and also refuse when
    // performed directly.
    select({top, a});
    EXPECT_FALSE(window->validate(QStringLiteral("arrangeGroup:")).enabled);
    EXPECT_FALSE(perform("arrangeGroup:"));
    select({top});
    ASSERT_TRUE(perform("copy:"));
    ASSERT_TRUE(perform("paste:"));
    EXPECT_EQ(window->selection().selectedSites().size(), 1u);
    EXPECT_NE(window->selection().selectedSites().at(0), top) << "the copy is pasted";
}

TEST_F(ClipboardTest, PastedTextBecomesATextSite)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Happy birthday"));
    ASSERT_TRUE(perform("paste:"));
    ASSERT_EQ(panel().sites().size(), 6u);
    const auto* text = qobject_cast<mw_SiteBodyText*>(panel().sites().back().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("Happy birthday"));
    EXPECT_TRUE(document->registeredEditors().empty()) << "no editor opens over pasted text";
    // No editor is open, so ending the edit has nothing to write back and must not empty the text.
    EXPECT_TRUE(document->commitEditing());
    EXPECT_EQ(text->text(), QStringLiteral("Happy birthday")) << "ending an edit keeps what was pasted";
    EXPECT_EQ(lastStep(), QStringLiteral("Paste"));
    EXPECT_EQ(undo().undoCount(), 1);
    undo().undo();
    EXPECT_EQ(panel().sites().size(), 5u);

    // A picture alone on the clipboard pastes nothing.
    auto* picture = new QMimeData;
    picture->setImageData(QImage(8, 8, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    perform("paste:");
    EXPECT_EQ(panel().sites().size(), 5u);
}

TEST_F(ClipboardTest, PastedRtfKeepsItsText)
{
    auto* rtf = new QMimeData;
    // The space after the bold control word only ends that word, while the one after the closing
    // brace is text. The result is "Bold words" with a single space.
    rtf->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi {\\b Bold} words}"));
    QGuiApplication::clipboard()->setMimeData(rtf);
    ASSERT_TRUE(perform("paste:"));
    const auto* text = qobject_cast<mw_SiteBodyText*>(panel().sites().back().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("Bold words"));
    EXPECT_TRUE(document->commitEditing());
    EXPECT_EQ(text->text(), QStringLiteral("Bold words"));
}

// Rich text the reader refuses pastes nothing, not an empty box, and the person is told why.
TEST_F(ClipboardTest, RefusedRtfChangesNothingAndSaysWhy)
{
    pwtest::FakeDocumentInteraction interaction;
    // Saves a copy into a temporary folder and returns its bytes, read before the folder is
    // removed. Comparing them before and after finds changes that a count of sites would miss.
    const auto saved = [this] {
        QTemporaryDir folder;
        const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("page.plwx")));
        pf::Document::Error error;
        EXPECT_TRUE(document->saveToUrl(url, document->documentTypes().defaultType(),
                                        pf::Document::SaveOperation::SaveTo, &error));
        QFile file(url.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = saved();
    // Three ways to fail: groups nested 2000 deep, a binary run with the negative length -5, and
    // data without an RTF header.
    for (const QByteArray& rtf :
         {QByteArray(QByteArray("{\\rtf1\\ansi") + QByteArray(2000, '{') + "deep" + QByteArray(2000, '}') +
                     "}"),
          QByteArray("{\\rtf1\\ansi \\bin-5 x}"), QByteArray("not rich text at all")}) {
        auto* data = new QMimeData;
        // Only rich text is offered, so there is no plain text to fall back on.
        data->setData(QStringLiteral("text/rtf"), rtf);
        QGuiApplication::clipboard()->setMimeData(data);
        ErrorLogCapture log;
        perform("paste:");
        EXPECT_EQ(panel().sites().size(), 5u) << rtf.left(40).toStdString();
        EXPECT_FALSE(undo().canUndo());
        ASSERT_FALSE(interaction.alerts.empty()) << rtf.left(40).toStdString();
        EXPECT_EQ(interaction.alerts.back().message,
                  QStringLiteral("The text on the clipboard cannot be pasted."));
        EXPECT_FALSE(interaction.alerts.back().informative.isEmpty());
    }
    EXPECT_EQ(saved(), before);
}

} // namespace
