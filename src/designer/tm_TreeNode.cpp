#include "designer/tm_TreeNode.h"

tm_TreeNode* tm_TreeNode::AppendChild(std::unique_ptr<tm_TreeNode> child)
{
    child->mParent = this;
    mChildren.push_back(std::move(child));
    return mChildren.back().get();
}

const tm_TreeNode* tm_TreeNode::Root() const
{
    const tm_TreeNode* node = this;
    while (node->mParent)
        node = node->mParent;
    return node;
}

tm_TreeNode* tm_TreeNode::GetChild(int index) const
{
    return index >= 0 && index < ChildCount() ? mChildren[std::size_t(index)].get() : nullptr;
}

tm_TreeNode* tm_TreeNode::FindChild(const QString& name) const
{
    for (const auto& child : mChildren)
        if (child->mName == name)
            return child.get();
    return nullptr;
}
