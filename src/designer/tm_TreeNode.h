#pragma once

#include <memory>
#include <vector>

#include <QString>

// One file or folder of the graphic library tree: its name, a flag (1 = used by some template) and
// its children in the order they were appended.
class tm_TreeNode
{
public:
    explicit tm_TreeNode(const QString& name, int flag = 0) : mName(name), mFlag(flag) {}
    virtual ~tm_TreeNode() = default;
    tm_TreeNode(const tm_TreeNode&) = delete;
    tm_TreeNode& operator=(const tm_TreeNode&) = delete;

    [[nodiscard]] const QString& GetName() const { return mName; }
    void SetName(const QString& name) { mName = name; }
    [[nodiscard]] int GetFlag() const { return mFlag; }
    void SetFlag(int flag) { mFlag = flag; }

    [[nodiscard]] int ChildCount() const { return int(mChildren.size()); }
    [[nodiscard]] bool IsLeafNode() const { return mChildren.empty(); }
    tm_TreeNode* AppendChild(std::unique_ptr<tm_TreeNode> child);
    [[nodiscard]] tm_TreeNode* Parent() const { return mParent; }
    [[nodiscard]] const tm_TreeNode* Root() const;
    // Null when out of range.
    [[nodiscard]] tm_TreeNode* GetChild(int index) const;
    // The first child with exactly this name (letter case counts); null when none.
    [[nodiscard]] tm_TreeNode* FindChild(const QString& name) const;

private:
    QString mName;
    int mFlag;
    tm_TreeNode* mParent = nullptr;
    std::vector<std::unique_ptr<tm_TreeNode>> mChildren;
};
