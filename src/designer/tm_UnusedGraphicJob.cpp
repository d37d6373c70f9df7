#include "designer/tm_UnusedGraphicJob.h"

#include <QDir>
#include <QFileInfo>

#include "designer/tm_DocumentFiles.h"
#include "designer/tm_ToolSink.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"

namespace {

constexpr const char* kOtherExtensions[] = {"eps", "pdf", "png", "jpg", "PNG", "JPG"};

} // namespace

tm_UnusedGraphicJob::tm_UnusedGraphicJob(const QString& reportFolder, tm_ToolSink& sink,
                                         const pf::Bundle& bundle)
    : mSink(sink), mSharedSupport(QDir::cleanPath(QFileInfo(bundle.sharedSupportPath()).absoluteFilePath())),
      mLibrary(mSharedSupport + QLatin1Char('/') + QLatin1StringView(kLibraryFolder)),
      mReport(QDir(reportFolder).filePath(QString::fromLatin1(kReportFileName)))
{}

bool tm_UnusedGraphicJob::begin()
{
    mStopped = false;
    mListing = false;
    mSink.appendToConsole(QStringLiteral("Checking files under source location...\r\n"));
    mDocuments =
        tm_DocumentFiles::Collect(mSharedSupport + QLatin1Char('/') + QLatin1StringView(kLayoutFolder), true)
            .value_or(QStringList());
    mNextDocument = 0;
    mSink.setProgressRange(int(mDocuments.size()));
    mSink.setProgressValue(0);

    mTotalGraphicCount = 0;
    mUnusedGraphicCount = 0;
    mReport.create();
    mReport.log(QStringLiteral("** Log Begin **\n"));

    mSink.appendToConsole(QStringLiteral("Contructing the graphic library file system tree...\r\n"));
    mRootNode = std::make_unique<tm_TreeNode>(QString::fromLatin1(kLibraryFolder), 0);
    constructFileSystemTree(*mRootNode);
    mLeaves.clear();
    mNextLeaf = 0;
    return !mReport.failed();
}

bool tm_UnusedGraphicJob::hasNext() const
{
    return !mStopped && (!mListing || mNextLeaf < mLeaves.size());
}

void tm_UnusedGraphicJob::processNext()
{
    if (!hasNext())
        return;
    if (!mListing && mNextDocument < mDocuments.size()) {
        const QString& document = mDocuments[mNextDocument++];
        mSink.appendToConsole(QStringLiteral("Checking: %1\r\n").arg(document));
        checkUnusedGraphic(document);
        mSink.setProgressValue(int(mNextDocument));
        return;
    }
    if (!mListing) {
        mListing = true;
        collectLeaves(*mRootNode);
        mSink.setProgressRange(mTotalGraphicCount);
        mSink.setProgressValue(0);
        return;
    }
    // Up to and including the next unused file.
    while (mNextLeaf < mLeaves.size()) {
        const tm_TreeNode& leaf = *mLeaves[mNextLeaf++];
        mSink.setProgressValue(int(mNextLeaf));
        if (leaf.GetFlag() == 0) {
            ++mUnusedGraphicCount;
            const QString line = QStringLiteral("Unused:%1\r\n").arg(pathForTreeNode(leaf, false));
            mSink.appendToConsole(line);
            mReport.log(line);
            return;
        }
    }
}

void tm_UnusedGraphicJob::end()
{
    if (mStopped) {
        mSink.appendToConsole(QStringLiteral("User Cancel!"));
        return;
    }
    const QString summary = QStringLiteral("Summary: Total Count: %1 with Unused Count: %2\r\n")
                                .arg(mTotalGraphicCount)
                                .arg(mUnusedGraphicCount);
    mSink.appendToConsole(summary);
    const QString separator = QString::fromLatin1(tm_ToolReport::kSeparator);
    mReport.log(separator + QStringLiteral("\n") + summary + separator + QStringLiteral("** Log End **\n"));
    mStopped = true;
}

void tm_UnusedGraphicJob::constructFileSystemTree(tm_TreeNode& node)
{
    const QDir folder(pathForTreeNode(node, true));
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1StringView(".DS_Store"))
            continue;
        tm_TreeNode* child = node.AppendChild(std::make_unique<tm_TreeNode>(entry.fileName(), 0));
        if (entry.isDir() && !entry.isSymLink())
            constructFileSystemTree(*child);
        else
            ++mTotalGraphicCount;
    }
}

void tm_UnusedGraphicJob::checkUnusedGraphic(const QString& documentPath)
{
    const std::unique_ptr<xml_Document> document = xml_DOMImpl::CreateXMLDocument(documentPath);
    const xml_Node root = document ? document->getDocumentElement() : xml_Node();
    if (root.isEmpty()) {
        mReport.log(QStringLiteral("Can not open the file: %1\r\n%2\r\n")
                        .arg(documentPath, tm_DocumentFiles::ParserDescription(documentPath)));
        return;
    }
    const bool native = tm_DocumentFiles::KindOfFile(documentPath) == tm_DocumentFiles::Kind::Native;
    for (const xml_Node& element :
         root.selectNodes(native ? QStringLiteral(".//MiscGraphicFile") : QStringLiteral(".//pathlink"))) {
        const QString path = locateGraphicPathFromCorvaneLink(element.getText());
        if (!path.isEmpty())
            markGraphicFileIsUsed(path);
    }
}

QString tm_UnusedGraphicJob::locateGraphicPathFromCorvaneLink(const QString& reference) const
{
    QString relative = reference;
    while (relative.startsWith(u' '))
        relative.remove(0, 1);
    relative.replace(u'\\', u'/');
    if (relative.isEmpty() || relative.startsWith(u'/'))
        return {};
    const QString path = QDir::cleanPath(mLibrary + QLatin1Char('/') + relative);
    if (!path.startsWith(mLibrary + QLatin1Char('/')))
        return {};
    if (QFileInfo(path).isFile())
        return path;
    const QString suffix = QFileInfo(path).suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    for (const char* extension : kOtherExtensions) {
        const QString candidate = base + QLatin1Char('.') + QLatin1StringView(extension);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

void tm_UnusedGraphicJob::markGraphicFileIsUsed(const QString& absolutePath)
{
    if (!mRootNode || !absolutePath.startsWith(mLibrary + QLatin1Char('/')))
        return;
    tm_TreeNode* node = mRootNode.get();
    const QStringList components = absolutePath.mid(mLibrary.size() + 1).split(u'/', Qt::SkipEmptyParts);
    for (const QString& component : components)
        if (tm_TreeNode* child = node->FindChild(component))
            node = child;
    if (node != mRootNode.get() && node->IsLeafNode())
        node->SetFlag(1);
}

QString tm_UnusedGraphicJob::pathForTreeNode(const tm_TreeNode& node, bool absolute) const
{
    QStringList names;
    for (const tm_TreeNode* at = &node; at; at = at->Parent())
        names.prepend(at->GetName());
    const QString relative = names.join(u'/');
    return absolute ? mSharedSupport + QLatin1Char('/') + relative : relative;
}

void tm_UnusedGraphicJob::collectLeaves(const tm_TreeNode& node)
{
    for (int i = 0; i < node.ChildCount(); ++i) {
        const tm_TreeNode* child = node.GetChild(i);
        if (child->IsLeafNode())
            mLeaves.push_back(child);
        else
            collectLeaves(*child);
    }
}
