#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "platform/Bundle.h"
#include "workspace/CommandTestSupport.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool save(pf::Document& document, const QString& path)
{
    pf::Document::Error error;
    return document.saveToUrl(QUrl::fromLocalFile(path), document.documentTypes().defaultType(),
                              pf::Document::SaveOperation::SaveTo, &error);
}

// What a save of the project wrote, and what the same project saves when read again with no window.
std::pair<QByteArray, QByteArray> savedAndResaved(pf::Document& document, const QTemporaryDir& folder)
{
    const QString saved = folder.filePath(QStringLiteral("saved.plwx"));
    const QString resaved = folder.filePath(QStringLiteral("resaved.plwx"));
    QFile::remove(saved);
    QFile::remove(resaved);
    if (!save(document, saved))
        return {};
    mw_Document reread;
    pf::Document::Error error;
    if (!reread.readFromUrl(QUrl::fromLocalFile(saved), reread.documentTypes().defaultType(), &error) ||
        !save(reread, resaved))
        return {};
    return {readAll(saved), readAll(resaved)};
}

bool waitUntilKept(const mw_WindowController& window)
{
    const QDeadlineTimer deadline(30000);
    while (!window.thumbnailAhead().isKept() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return window.thumbnailAhead().isKept();
}

// A save of a window's project takes the thumbnail drawn ahead while the window was idle, the same
// pixels a save draws itself, and only while the page is as it was drawn.
TEST(ThumbnailAhead, ASaveTakesItOnlyWhileThePageIsAsDrawn)
{
    wstest::FakeServices services;
    QTemporaryDir folder;
    mw_Document document;
    pf::Document::Error error;
    const QString design = pf::Bundle::main().root() +
                           QStringLiteral("/SharedSupport/Templates/Predesigned/Business Cards/Baker.plwx");
    ASSERT_TRUE(
        document.readFromUrl(QUrl::fromLocalFile(design), document.documentTypes().defaultType(), &error));
    const auto window = wstest::showWindow(document);

    ASSERT_TRUE(waitUntilKept(*window));
    const auto [first, firstAgain] = savedAndResaved(document, folder);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first == firstAgain);
    EXPECT_TRUE(window->thumbnailAhead().isKept());

    // Changed and saved at once, before any event: the save draws the page as it now is.
    const std::shared_ptr<mw_Site> title = document.panels()[0]->sites().back();
    window->selection().sites().setSelectedObjects({title});
    ASSERT_TRUE(window->tryToPerform(QStringLiteral("moveSelectedSitesRight:"), {}));
    EXPECT_FALSE(window->thumbnailAhead().isKept());
    const auto [moved, movedAgain] = savedAndResaved(document, folder);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_TRUE(moved == movedAgain);
    EXPECT_TRUE(moved != first);

    // Undone and drawn ahead again: what the first save wrote.
    document.undoManager()->closeEventGroup();
    document.undoManager()->undo();
    ASSERT_TRUE(waitUntilKept(*window));
    EXPECT_TRUE(savedAndResaved(document, folder).first == first);

    // An open editor may yet change the page: nothing drawn ahead is taken while it is open.
    window->selection().sites().setSelectedObjects({title});
    ASSERT_TRUE(window->tryToPerform(QStringLiteral("editSelection:"), {}));
    ASSERT_FALSE(document.registeredEditors().empty());
    EXPECT_FALSE(window->thumbnailAhead().isKept());
}

} // namespace
