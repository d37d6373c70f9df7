#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "designer/tm_ToolReport.h"
#include "designer/tm_TreeNode.h"
#include "platform/Bundle.h"

class tm_ToolSink;

// Lists the files of the graphic library ("Graphics" in the bundle's shared support) that no template
// of the layout folder ("Layouts") references, into "TMUnusedGraphicReport.txt" (appended to by every
// run). Steps: one template each, then the listing in steps that end at each unused file; stop()
// ends the run at the next step and leaves the report without its summary.
class tm_UnusedGraphicJob
{
public:
    static constexpr char kReportFileName[] = "TMUnusedGraphicReport.txt";
    static constexpr char kLibraryFolder[] = "Graphics";
    static constexpr char kLayoutFolder[] = "Layouts";

    tm_UnusedGraphicJob(const QString& reportFolder, tm_ToolSink& sink,
                        const pf::Bundle& bundle = pf::Bundle::main());

    bool begin();
    [[nodiscard]] bool hasNext() const;
    void processNext();
    void end();
    void stop() { mStopped = true; }
    [[nodiscard]] bool stopped() const { return mStopped; }

    [[nodiscard]] const tm_ToolReport& report() const { return mReport; }
    [[nodiscard]] int totalGraphicCount() const { return mTotalGraphicCount; }
    [[nodiscard]] int unusedGraphicCount() const { return mUnusedGraphicCount; }
    [[nodiscard]] const tm_TreeNode* rootNode() const { return mRootNode.get(); }

    // The library file a reference names (leading spaces dropped, backslashes read as "/", the other
    // picture extensions tried in turn), or null; a reference that leads out of the library names none.
    [[nodiscard]] QString locateGraphicPathFromCorvaneLink(const QString& reference) const;
    void markGraphicFileIsUsed(const QString& absolutePath);
    // The names from the root to the node joined with "/", under the shared-support folder when absolute.
    [[nodiscard]] QString pathForTreeNode(const tm_TreeNode& node, bool absolute) const;

private:
    void constructFileSystemTree(tm_TreeNode& node);
    void checkUnusedGraphic(const QString& documentPath);
    void collectLeaves(const tm_TreeNode& node);

    tm_ToolSink& mSink;
    QString mSharedSupport;
    QString mLibrary;
    tm_ToolReport mReport;
    std::unique_ptr<tm_TreeNode> mRootNode;
    QStringList mDocuments;
    qsizetype mNextDocument = 0;
    std::vector<const tm_TreeNode*> mLeaves;
    std::size_t mNextLeaf = 0;
    bool mListing = false;
    bool mStopped = false;
    int mTotalGraphicCount = 0;
    int mUnusedGraphicCount = 0;
};
