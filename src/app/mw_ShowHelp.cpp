/*
 * Looks an anchor up by searching the text of the help pages, then shows the page found in the
 * shared help window. The fragment of the URL carries the outcome: it is present only when a page
 * holds the anchor.
 */
#include "app/mw_ShowHelp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "app/mw_HelpWindow.h"
#include "foundation/cf_Failure.h"
#include "platform/Bundle.h"

QUrl mw_ShowHelp::urlForAnchor(const QString& helpFolder, const QString& anchor)
{
    const QDir folder(helpFolder);
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    if (pages.isEmpty())
        return {};
    // Escaping makes an anchor such as "a.b" match literally, and the quotes keep "12" from
    // matching id="120".
    const QRegularExpression target(
        QStringLiteral(R"((?:id|name)\s*=\s*["']%1["'])").arg(QRegularExpression::escape(anchor)));
    // Pages are read in name order, and the first match wins. One that can't be opened is skipped.
    for (const QString& page : pages) {
        QFile file(folder.filePath(page));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (target.match(QString::fromUtf8(file.readAll())).hasMatch()) {
            QUrl url = QUrl::fromLocalFile(file.fileName());
            url.setFragment(anchor);
            return url;
        }
    }
    // Without an index.html the first page by name stands in.
    const QString index =
        pages.contains(QStringLiteral("index.html")) ? QStringLiteral("index.html") : pages.first();
    return QUrl::fromLocalFile(folder.filePath(index));
}

void mw_ShowHelp::showHelpForAnchor(const QString& anchor)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(anchor.isEmpty());
        const pf::Bundle& bundle = pf::Bundle::main();
        const QString book = bundle.infoValue(QStringLiteral("CFBundleHelpBookName")).toString();
        CF_FAIL_IF(book.isEmpty());
        const QUrl url = urlForAnchor(QDir(bundle.resourcesPath()).filePath(book), anchor);
        CF_FAIL_IF(url.isEmpty());
        mw_HelpWindow::shared().showUrl(url);
        // Comes after showUrl so that the fallback page is already open when the unknown anchor is
        // reported.
        CF_FAIL_IF(!url.hasFragment());
    });
}
