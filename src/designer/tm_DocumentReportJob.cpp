/*
 * Checks a set of document files one by one and writes the findings to a report file, with
 * progress and a summary going to the sink. The caller runs begin(), then processNext() while
 * hasNext() holds, then end(). Each file is first parsed as XML for the font and embedded graphic
 * checks, then opened as a full document for the missing graphic check. Between begin() and end()
 * an observer turns the error lines it receives into errors of the report, except while mQuiet is
 * set. The checks share mReport, which knows the current file.
 */
#include "designer/tm_DocumentReportJob.h"

#include <exception>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include "designer/tm_DocumentFiles.h"
#include "designer/tm_ErrorObserver.h"
#include "designer/tm_FontManager.h"
#include "designer/tm_ToolSink.h"
#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Base64Codec.h"
#include "model/SSite.h"
#include "model/dm_GraphicSource.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "platform/AttributedString.h"
#include "platform/DocumentTypes.h"
#include "platform/RtfReader.h"
#include "platform/TextArchive.h"

namespace {

// Marks a path whose graphic lies in the document and not in the library folder. It is searched
// for anywhere in the path, since more text may follow it.
constexpr char kEmbeddedGraphicSuffix[] = "?ResID=";

void Report(const QString& message)
{
    CReportError::ReportError(message, __FILE__, __LINE__);
}

// Gives only the first family of the format; fallback families after it are not checked. Empty
// when the format names none.
QString FamilyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

} // namespace

// On the command line the checks passed in are ignored and all three run. The report's path is
// fixed here, so its time is that of construction, not of begin().
tm_DocumentReportJob::tm_DocumentReportJob(const QString& source, const QString& reportFolder,
                                           tm_ToolSink& sink, Mode mode, Checks checks,
                                           const pf::Bundle& bundle)
    : mSource(source), mSink(sink), mMode(mode),
      mChecks(mode == Mode::CommandLine ? Checks{true, true, true} : checks), mBundle(bundle),
      mReport(ReportPath(reportFolder, QDateTime::currentDateTime()))
{}

tm_DocumentReportJob::~tm_DocumentReportJob() = default;

// The time is written with hyphens because a colon is not allowed in Windows file names.
// Zero-padded fields, largest first, make the names sort by time; two reports made for one folder
// within the same second get the same path.
QString tm_DocumentReportJob::ReportPath(const QString& folder, const QDateTime& when)
{
    return QDir(folder).filePath(
        QStringLiteral("BRDocumentReport_%1.txt").arg(when.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"))));
}

// Prepares a run and returns false when the source yields no file list or the report has failed.
// An empty list is not a failure: the run then simply has no next file.
bool tm_DocumentReportJob::begin()
{
    mStopped = false;
    if (mMode == Mode::CommandLine)
        mSink.appendToConsole(QStringLiteral("Processing...\r\n"));
    mReport.create();
    mReport.resetCounters();
    mReport.log(QStringLiteral("** Log Begin **\n"));
    if (mMode == Mode::Windowed)
        mSink.appendToConsole(QStringLiteral("Checking files under source location...\r\n"));
    QList<tm_DocumentFiles::Unreadable> unreadable;
    const std::optional<QStringList> files = tm_DocumentFiles::Collect(mSource, false, &unreadable);
    if (!files)
        Report(QStringLiteral("No documents at %1").arg(mSource));
    // Files that could not be read never enter mFiles, so each gets its own begin and end here to
    // appear in the report with its reason.
    for (const tm_DocumentFiles::Unreadable& item : unreadable) {
        mReport.beginProcessingFile(item.path);
        mReport.recordFileProcessingError(
            QStringLiteral("Cannot be read: %1 %2").arg(item.path, item.reason));
        mReport.endProcessingFile();
    }
    mFiles = files.value_or(QStringList());
    mNext = 0;
    mSink.setProgressRange(fileCount());
    mSink.setProgressValue(0);
    // Created only now, so the message about a missing source above does not pass through it. The
    // callback captures this and reads mQuiet at each call, which lets a check silence it for a
    // moment.
    mObserver = std::make_unique<tm_ErrorObserver>([this](const QString& line) {
        if (!mQuiet)
            mReport.recordFileProcessingError(line);
    });
    return files && !mReport.failed();
}

bool tm_DocumentReportJob::hasNext() const
{
    return !mStopped && mNext < mFiles.size();
}

void tm_DocumentReportJob::processNext()
{
    if (!hasNext())
        return;
    // The index moves on before any work is done, so a file that throws is not taken again.
    const QString& file = mFiles[mNext++];
    mReport.beginProcessingFile(file);
    if (mMode == Mode::Windowed)
        mSink.appendToConsole(QStringLiteral("Processing: %1\r\n").arg(file));
    try {
        const std::unique_ptr<xml_Document> document = xml_DOMImpl::CreateXMLDocument(file);
        const xml_Node root = document ? document->getDocumentElement() : xml_Node();
        // A missing document and one without a root element are treated alike: the parser's
        // description becomes the file's error and no check runs.
        if (root.isEmpty()) {
            mReport.recordFileProcessingError(tm_DocumentFiles::ParserDescription(file));
        } else {
            // These two checks need only the XML tree, so they run even for a file that then fails
            // to open as a document.
            if (mChecks.fonts)
                checkFontUsage(root);
            if (mChecks.embeddedGraphics)
                checkEmbeddedGraphics(root);
            // Well-formed XML is not yet a document: the file is opened as the program opens it.
            mw_Document document;
            if (openAsTheProgramDoes(file, document) && mChecks.missingGraphics)
                checkMissingGraphics(document);
        }
    } catch (const std::exception& exception) {
        // An exception ends the whole run, not just this file: hasNext() turns false and the
        // remaining files are left out. The code after the handler still closes the file's entry
        // and moves the progress.
        mReport.log(QStringLiteral("[Error] Unknown exception caught<%1,%2>\r\n")
                        .arg(QString::fromUtf8(exception.what()))
                        .arg(__LINE__));
        mStopped = true;
    }
    mReport.endProcessingFile();
    mSink.setProgressValue(int(mNext));
}

void tm_DocumentReportJob::end()
{
    // Released before the summary, so that nothing reported from here on is recorded against a
    // file.
    mObserver.reset();
    const int processed = mReport.processedCount();
    const int withErrors = mReport.filesWithErrors();
    if (mMode == Mode::Windowed)
        mSink.appendToConsole(QStringLiteral("Done! Summary:Files Processed: %1 with Errors:%2\r\n")
                                  .arg(processed)
                                  .arg(withErrors));
    else
        mSink.appendToConsole(QStringLiteral("*"));
    mSink.setProgressValue(0);
    const QString separator = QString::fromLatin1(tm_ToolReport::kSeparator);
    mReport.log(separator + QStringLiteral("\n") +
                QStringLiteral("Summary:\r\nFiles Processed: %1\r\nFiles with Errors:%2\n")
                    .arg(processed)
                    .arg(withErrors) +
                separator + QStringLiteral("** Log End **\n"));
    if (mMode == Mode::CommandLine)
        mSink.appendToConsole(QStringLiteral("\r\nDone! Files Processed: %1, Files with Errors: %2\r\n")
                                  .arg(processed)
                                  .arg(withErrors));
    // Makes hasNext() false even if files remain, until begin() is called again.
    mStopped = true;
}

// Compares the font of each run of text with the designer's list and records one error per run
// outside it. Without a list the check is skipped; text that cannot be read, or that names no
// font, ends the check for this file.
void tm_DocumentReportJob::checkFontUsage(const xml_Node& root)
{
    const std::optional<QStringList> allowed = tm_FontManager::availableFontFamiliesForToolMode(mBundle);
    if (!allowed || allowed->isEmpty()) {
        Report(QStringLiteral("No designer font list: fonts are not checked"));
        return;
    }
    // Text is stored as RTF by older writers and as our own archive ("KeyedData") by ours.
    for (const xml_Node& element : root.selectNodes(QStringLiteral(".//RTFData | .//KeyedData"))) {
        const bool keyed = element.isNamed(xml_Key::kKeyedDataTag);
        const QString base64 = element.getText().trimmed();
        // Only the archive form may be empty. Empty RTF data goes on as an empty AttributedString.
        if (keyed && base64.isEmpty())
            continue; // a text site without text
        const cf_AutoRef<QByteArray> data = cf_Base64Codec::Decode(base64);
        QString error;
        const pf::AttributedString text = !data || data->isEmpty() ? pf::AttributedString()
                                          : keyed                  ? pf::TextArchive::read(*data, &error)
                                                                   : pf::RtfReader::read(*data, &error);
        if (text.isNull() || !text.document()) {
            Report(QStringLiteral("Text that cannot be read in %1: %2").arg(mReport.currentFile(), error));
            return;
        }
        const QString whole = text.string();
        // A run is a stretch of one font, however many formats it spans.
        QString runFamily;
        bool inRun = false;
        // Records the finished run if its font is not in the list; the comparison is exact,
        // including case. The message quotes the whole text, not just the run. Without an open run
        // it does nothing, which covers the first fragment and empty text.
        auto closeRun = [&] {
            if (inRun && !allowed->contains(runFamily))
                mReport.recordFileProcessingError(
                    QStringLiteral("Font:<%1> adopted by text:<%2> is invalid").arg(runFamily, whole));
            inRun = false;
        };
        for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const QString family = FamilyOf(fragment.charFormat());
                if (family.isEmpty()) {
                    Report(QStringLiteral("Text without a font in %1").arg(mReport.currentFile()));
                    return;
                }
                // Fragments split at any change of format, so regular and bold text of one family
                // continue one run. Families A, A, B, A make three runs; if only A is invalid, it
                // is recorded twice.
                if (inRun && family == runFamily)
                    continue;
                closeRun();
                runFamily = family;
                inRun = true;
            }
        }
        // The last run has no following change of font to close it. Standing outside the block
        // loop, this also lets a run continue across paragraphs.
        closeRun();
    }
}

// Works from the stored data count alone, without decoding the graphic. Each count other than 0
// adds a note; an empty count is reported and ends the check for this file.
void tm_DocumentReportJob::checkEmbeddedGraphics(const xml_Node& root)
{
    for (const xml_Node& element : root.selectNodes(QStringLiteral(".//GraphicData/DataCount"))) {
        const QString value = element.getText().trimmed();
        if (value.isEmpty()) {
            Report(QStringLiteral("A graphic without a data count in %1").arg(mReport.currentFile()));
            return;
        }
        // Embedding is allowed: worth knowing, no fault of the document.
        if (value.toLongLong() != 0)
            mReport.recordFileNote(QStringLiteral("Embedded Graphic is used in this document"));
    }
}

// Fills the caller's document and returns true only when it was read completely. A partial read
// counts as failure, because a search for missing graphics would cover only the part that was
// read.
bool tm_DocumentReportJob::openAsTheProgramDoes(const QString& file, mw_Document& document)
{
    pf::Document::Error error;
    if (!document.readAsDocumentFile(QUrl::fromLocalFile(file), pf::DocumentTypes::main().defaultType(),
                                     &error)) {
        // Trimmed because either the message or the reason may be empty, which would leave a stray
        // space.
        mReport.recordFileProcessingError(
            QStringLiteral("Cannot be opened: %1")
                .arg(QString(error.message + QLatin1Char(' ') + error.reason).trimmed()));
        return false;
    }
    if (document.wasReadPartially()) {
        mReport.recordFileProcessingError(
            QStringLiteral("Read only in part: the document is damaged after what could be read."));
        return false;
    }
    return true;
}

void tm_DocumentReportJob::checkMissingGraphics(const mw_Document& document)
{
    // The canonical path is empty when the folder does not exist; every library reference then
    // counts as missing.
    const QString library =
        QFileInfo(QDir(mBundle.sharedSupportPath()).filePath(QStringLiteral("Graphics"))).canonicalFilePath();
    const dm_GraphicSource* graphics = dm_GraphicSource::Installed();
    for (const std::shared_ptr<mw_Panel>& panel : document.panels()) {
        for (const std::shared_ptr<mw_Site>& site : panel->sites()) {
            // Sites without a model, of another kind or without a graphic record refer to no
            // graphic and are passed over.
            const HORef<const SSite> model = site->siteRef();
            if (!model || !model->IsGraphicKind() || !model->GraphicRecord())
                continue;
            // The path as the program reads the reference: a folder and a name, a legacy path of colons.
            const QString path = model->MiscGraphicPOSIXPath();
            if (path.isEmpty())
                continue;
            if (path.contains(QLatin1StringView(kEmbeddedGraphicSuffix))) {
                // Embedded in the document itself: looked for where the program looks, quietly.
                mQuiet = true;
                const bool found =
                    graphics && !graphics->ImageForPath(path, model->GetResourcePath()).IsEmpty();
                mQuiet = false;
                if (!found)
                    mReport.recordFileProcessingError(QStringLiteral("Missing Graphic: %1").arg(path));
                continue;
            }
            // cleanPath() resolves ".." before the comparison, and the added slash keeps out
            // sibling folders. With the library at /S/Graphics, "../GraphicsOld/a.png" becomes
            // /S/GraphicsOld/a.png, which does not start with /S/Graphics/ and is recorded as
            // missing even if the file exists.
            const QString full = QDir::cleanPath(library + QLatin1Char('/') + path);
            // A reference that leads out of the library names no library file.
            const bool inside = !library.isEmpty() && full.startsWith(library + QLatin1Char('/'));
            if (!inside || !QFileInfo(full).isFile())
                mReport.recordFileProcessingError(QStringLiteral("Missing Graphic: %1").arg(full));
        }
    }
}
