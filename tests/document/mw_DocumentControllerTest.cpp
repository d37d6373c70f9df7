/*
 * Exercises the controller that creates, opens and tracks project documents, including the
 * template chooser in front of it. Blank projects, native files, converted foreign files and
 * chosen templates differ in what becomes the document's own file and what is merely its template,
 * and the tests pin that down. Work done ahead of need, such as preparing a window or reading the
 * selected template, happens later on the event loop, so those tests wait for it. Projects and
 * user defaults live in a temporary folder of the test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include "DocumentTestSupport.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentController.h"
#include "document/mw_LogoRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

// Stands in for the chooser window: it keeps what the controller asked of it, while the test sets
// the selection directly.
class FakeChooser : public mw_ProjectChooser
{
public:
    void setRootCollection(Collection c) override { collection = c; }
    void setShowItemTitles(bool show) override { titles = show; }
    void showWindow() override { shown = true; }
    QUrl selectedItemUrl() const override { return selected; }
    void hideChooseProject() override { shown = false; }

    // The starting values differ from what the blank chooser must set, so a call that is left out
    // fails the test.
    Collection collection = Collection::Predesigned;
    bool titles = false;
    bool shown = false;
    // An empty URL means that nothing is selected.
    QUrl selected;
};

class Controller : public ::testing::Test
{
protected:
    // A project saved as a native file in the folder.
    QUrl saveProject(const QString& name, int panels, int sites, OSType type)
    {
        const QUrl url = QUrl::fromLocalFile(folder.filePath(name));
        auto model = pwtest::makeSampleProject(panels, sites, type);
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(ds_FileRegistry::Instance().FormatModel(url, *model, 0));
        return url;
    }

    // The order matters: the defaults file lies in the folder and the controller holds a pointer
    // to the defaults, so destruction has to run the other way round.
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.conf"))};
    mw_DocumentController controller{pf::DocumentTypes::main(), &defaults};
};

TEST_F(Controller, BlankProjectsOfEveryTypeHaveTheirTypesPanels)
{
    const std::vector<OSType> types = mw_DocumentController::blankProjectTypes();
    // A lower bound, so new types can be added without touching this test, while an empty list
    // can't make the loop pass unnoticed.
    ASSERT_GE(types.size(), 15u);
    for (OSType type : types) {
        mw_Document* document = controller.newBlankDocument(type);
        ASSERT_TRUE(document) << cf_String::CreateCFStringFromOSType(type).toStdString();
        const dm_MWModel::ModelSpec spec = dm_MWModelRegistry::ConstructModelSpecForType(type);
        EXPECT_EQ(document->mwModel()->GetModelType(), type);
        // The expected count comes from the type's own specification, not from a number repeated
        // here.
        EXPECT_EQ(document->panels().size(), size_t(spec.panelCount))
            << cf_String::CreateCFStringFromOSType(type).toStdString();
        EXPECT_TRUE(document->fileUrl().isEmpty()) << "untitled";
    }
    EXPECT_EQ(controller.documents().size(), types.size());
    // An unknown type gives null and no document.
    EXPECT_FALSE(controller.newBlankDocument(dm_MWModelRegistry::FourCharCode("XXXX")));
}

TEST_F(Controller, NativeFilesOpenAsThemselvesForeignOnesUntitled)
{
    const QUrl native = saveProject(QStringLiteral("card.plwx"), 2, 1, doctest::kSign);
    pf::Document::Error error;
    pf::Document* own = controller.openDocument(native, &error);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->fileUrl(), native);
    // The same pointer comes back: opening a file twice must not make two documents for it.
    EXPECT_EQ(controller.openDocument(native, &error), own) << "an open file comes forward";

    const QString sibling = folder.filePath(QStringLiteral("party.cvx"));
    // Works on a copy in the temporary folder, so the fixture itself is not at risk.
    ASSERT_TRUE(QFile::copy(pwtest::fixturePath(QStringLiteral("persistence/corvane/party-invitation.cvx")),
                            sibling));
    // The bytes are taken before the open, to be compared once the conversion is done.
    const QByteArray before = [&] {
        QFile file(sibling);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    auto* converted =
        dynamic_cast<mw_Document*>(controller.openDocument(QUrl::fromLocalFile(sibling), &error));
    ASSERT_TRUE(converted) << error.reason.toStdString();
    EXPECT_TRUE(converted->fileUrl().isEmpty()) << "saving asks for a name";
    EXPECT_NE(converted->templateUrl().toLocalFile(), sibling) << "read from the converted temporary file";
    EXPECT_TRUE(converted->templateUrl().toLocalFile().endsWith(QStringLiteral(".plwx")));
    EXPECT_FALSE(converted->panels().empty());
    QFile after(sibling);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "the foreign file is never written";
    // The recent list names the file that was picked, not the temporary one it was converted to.
    EXPECT_TRUE(controller.recentDocumentUrls().contains(QUrl::fromLocalFile(sibling)));

    // It has the extension of a convertible file, so the failure must come from its contents.
    const QString junk = folder.filePath(QStringLiteral("junk.cvx"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<not a document");
    // Closing flushes the text to disk before the controller reads it.
    file.close();
    EXPECT_FALSE(controller.openDocument(QUrl::fromLocalFile(junk), &error));
    EXPECT_FALSE(error.message.isEmpty()) << "the failure is told";
}

TEST_F(Controller, ChosenTemplateOpensUntitledWithItsLogoItems)
{
    QDir(folder.path()).mkpath(QStringLiteral("logos"));
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picture.save(folder.filePath(QStringLiteral("logos/name.png")));
    // Saved without sites, so the two counted after the open are the logo items and nothing else.
    const QUrl templateFile = saveProject(QStringLiteral("template.plwx"), 1, 0, doctest::kSign);
    // The graphic's path is relative to the folder passed as the second argument.
    mw_LogoRegistry::sharedInstance().setConfiguration(
        QVariantMap{{QStringLiteral("kGeneralPanelResId"),
                     QVariantMap{{QStringLiteral("bottomMargin"), 0.25},
                                 {QStringLiteral("productNameGraphic"), QStringLiteral("logos/name.png")},
                                 {QStringLiteral("copyrightTextFormat"), QStringLiteral("(c) %@")}}}},
        folder.path());

    FakeChooser chooser;
    controller.setProjectChooser(&chooser);
    controller.runChooseBlankTemplate();
    EXPECT_TRUE(chooser.shown);
    EXPECT_EQ(chooser.collection, mw_ProjectChooser::Collection::Blanks);
    EXPECT_TRUE(chooser.titles);

    EXPECT_FALSE(controller.openChooseProjectSelectedItem(&chooser)) << "nothing selected";
    EXPECT_TRUE(chooser.shown) << "the chooser stays";

    chooser.selected = templateFile;
    mw_Document* shownDocument = nullptr;
    // Connected before the open, because the signal has been sent by the time that call returns.
    QObject::connect(&controller, &mw_DocumentController::windowDidFinishShowForNewUntitledDocument,
                     [&](mw_Document* document) { shownDocument = document; });
    mw_Document* document = controller.openChooseProjectSelectedItem(&chooser);
    ASSERT_TRUE(document);
    EXPECT_EQ(shownDocument, document);
    EXPECT_FALSE(chooser.shown);
    EXPECT_TRUE(document->fileUrl().isEmpty());
    EXPECT_EQ(document->templateUrl(), templateFile) << "revert to template returns to it";
    EXPECT_EQ(document->panels()[0]->sites().size(), 2u) << "copyright and product name";
    // The logo items are added during the open and must not leave the new document marked as
    // changed.
    EXPECT_FALSE(document->isDocumentEdited());
    // The registry is shared by the whole process; emptying it keeps these items out of the
    // documents of later tests.
    mw_LogoRegistry::sharedInstance().setConfiguration({}, {});
}

// The chooser leads to a project's window: it is built while the person looks at the templates, once.
TEST_F(Controller, ShowingTheChooserPreparesAWindowAMomentLater)
{
    int prepared = 0;
    // Replaces the building of a window with a counter, which has to be in place before the
    // chooser is shown.
    const pf::ServiceOverride<mw_Document::WindowPreparation> windows([&prepared] { ++prepared; });
    FakeChooser chooser;
    controller.setProjectChooser(&chooser);
    controller.runChoosePredesignedTemplate();
    ASSERT_TRUE(chooser.shown);
    // No event has been processed since the chooser was shown, so a preparation put off to the
    // event loop can't have run yet.
    EXPECT_EQ(prepared, 0) << "not before the chooser has drawn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return prepared > 0; }, 2000));
    // Turns the loop a little longer, so that a second preparation would be counted too.
    QTest::qWait(50);
    EXPECT_EQ(prepared, 1);
}

// The chooser's selected template is read while the person looks; the double click's open takes it.
TEST_F(Controller, TheSelectedTemplateIsReadAheadOfItsOpen)
{
    const QUrl templateFile = saveProject(QStringLiteral("template.plwx"), 2, 3, doctest::kSign);
    FakeChooser chooser;
    controller.setProjectChooser(&chooser);
    controller.runChoosePredesignedTemplate();
    // The selection is set before the controller is told of the change, since the notice carries
    // the chooser and not the URL.
    chooser.selected = templateFile;
    controller.chooseProjectSelectionChanged(&chooser);
    // The read finishes at a time of its own, so the test polls with a generous limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isReadAhead(templateFile); }, 10000));

    mw_Document* document = controller.openChooseProjectSelectedItem(&chooser);
    ASSERT_TRUE(document);
    // What was read ahead serves one open; a further document needs a fresh read.
    EXPECT_FALSE(controller.isReadAhead(templateFile)) << "taken";
    // Two panels of three sites, as saved: a template read ahead must arrive complete.
    EXPECT_EQ(document->panels().size(), 2u);
    EXPECT_EQ(document->panels()[0]->sites().size(), 3u);
    EXPECT_EQ(document->templateUrl(), templateFile);
    EXPECT_TRUE(document->fileUrl().isEmpty());

    // Selected again, it is read again; no selection drops what was read.
    controller.chooseProjectSelectionChanged(&chooser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isReadAhead(templateFile); }, 10000));
    chooser.selected = QUrl();
    controller.chooseProjectSelectionChanged(&chooser);
    EXPECT_FALSE(controller.isReadAhead(templateFile));
}

TEST_F(Controller, NewShowsTheWelcomeWindow)
{
    int shown = 0;
    controller.setWelcomePresenter([&] { ++shown; });
    controller.runNewDocument();
    EXPECT_EQ(shown, 1);
    // New leaves the choice to the welcome window and creates no document itself.
    EXPECT_TRUE(controller.documents().empty());
}

} // namespace
