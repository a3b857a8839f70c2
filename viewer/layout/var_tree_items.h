#pragma once
// The branch tree's items: one per node of the record, placed by one of two layouts (branch mode or
// comment mode) and kept in step with the engine's notifications one change at a time. The rules
// work on a small tree backend: the view's tree control, or a fake in the tests. No wx.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "viewer/model/update_sink.h"

class GameTree;
class GoEditor;
class MessageTexts;
class Node;

// An item of the tree; 0 is none and, as a parent, the top level.
using TreeItem = std::uintptr_t;

// The pictures of the tree's image strip (8 and 9 are in the strip but unused).
enum TreeImage : int {
    TREE_IMAGE_BLACK = 0,
    TREE_IMAGE_BLACK_SELECTED = 1,
    TREE_IMAGE_WHITE = 2,
    TREE_IMAGE_WHITE_SELECTED = 3,
    TREE_IMAGE_LEVEL = 4,
    TREE_IMAGE_LEVEL_SELECTED = 5,
    TREE_IMAGE_NODE = 6,
    TREE_IMAGE_NODE_SELECTED = 7,
    TREE_IMAGE_BLACK_LEVEL = 10,
    TREE_IMAGE_BLACK_LEVEL_SELECTED = 11,
    TREE_IMAGE_WHITE_LEVEL = 12,
    TREE_IMAGE_WHITE_LEVEL_SELECTED = 13,
};
inline constexpr int kTreeImageCount = 14;

// What one item shows and holds.
struct TreeItemContent {
    std::wstring text;
    int image = TREE_IMAGE_NODE;
    int selectedImage = TREE_IMAGE_NODE_SELECTED;
    bool hasChildren = false;
    Node* node = nullptr; // the item's data
};

// The tree control as the rules see it.
class ITreeBackend {
public:
    virtual ~ITreeBackend() = default;
    // A new empty item under `parent` (0: the top level) right after its child `after`.
    virtual TreeItem InsertAfter(TreeItem parent, TreeItem after) = 0;
    // A new empty item as the first under `parent`.
    virtual TreeItem Prepend(TreeItem parent) = 0;
    // Deletes the item and every item nested under it.
    virtual void Delete(TreeItem item) = 0;
    virtual void DeleteAll() = 0;
    // 0 for a top-level item (and for 0).
    virtual TreeItem GetParent(TreeItem item) const = 0;
    // 0 after the last.
    virtual TreeItem GetNextSibling(TreeItem item) const = 0;
    // The item exists and holds `node`: a handle of an item deleted since answers false.
    virtual bool IsItemOf(TreeItem item, const Node* node) const = 0;
    virtual void SetItem(TreeItem item, const TreeItemContent& content) = 0;
    // Selects the item as the caret (parents expanded, scrolled into view); 0 clears the selection.
    virtual void Select(TreeItem item) = 0;
    // Around a structural change, so nothing is painted half done.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

// The item text of a node: its move and name, or its move and the words for what it holds.
std::wstring NodeItemText(const Node& node, const GoEditor& editor, const MessageTexts& texts);

// Where a new item goes: under `parent`, right after `after` (0: as the first).
struct TreeInsertPosition {
    TreeItem parent = 0;
    TreeItem after = 0;
};

class VarTreeItems : public UpdateSink {
public:
    VarTreeItems(const MessageTexts& texts, bool branchMode);

    void SetBackend(ITreeBackend* backend) { backend_ = backend; }
    ITreeBackend* Backend() const { return backend_; }
    bool UseBranchMode() const { return useBranchMode; }

    // Another layout rebuilds every item and selects the current node again; the same one does nothing.
    void SetBranchMode(bool mode);
    // The engine has a current node (the enabling test of node-name editing).
    bool HasCurrentNode() const;
    // A selection the user made: the engine goes to the item's node.
    void OnItemSelectedByUser(Node* node);

    // The node's item; 0 when it has none (never made, or deleted since).
    TreeItem ItemOf(const Node* node) const;
    // Node `index` starts a level of the tree: its item is the head of nested items.
    bool StartsLevel(const GameTree& tree, int index) const;
    // The item of node `index` has child items.
    bool HasChildItems(const GameTree& tree, int index) const;
    TreeItemContent NodeItemContent(const GameTree& tree, int index) const;

    TreeInsertPosition GetInsertPosition(GameTree* tree, int index) const;
    // Stores the item in the node and fills the item.
    void UpdateNodeItem(Node* node, int index, TreeItem item);
    // Items for the variation's nodes and, depth first, for its child variations.
    void AddTreeItems(GameTree* tree);
    // The items of the variation and of what hangs after it (none or the root: every item).
    void DeleteTreeItems(GameTree* tree);
    void DeleteItemAndFollowing(TreeItem item);
    void RebuildTreeItems(GameTree* tree);
    void UpdateLastNodeItem(GameTree* tree);
    void InsertNodeItem(GameTree* tree, int index);
    void DeleteNodeItem(GameTree* tree, int index);

    void OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node* oldNode) override;
    void OnBranchAdded(GameTree* branch) override;
    void OnBranchRemoving(GameTree* branch) override;
    void OnBranchRemoved(GameTree* parent, int index) override;
    void OnTreeChanged(GameTree* tree) override;
    void OnNodeAdded(Node* node) override;
    void OnNodeRemoving(Node* node) override;
    void OnNodeRemoved(GameTree* tree, int index) override;
    void OnNodeChanged(Node* node) override;

protected:
    GoEditor* Editor() const;

    bool useBranchMode;

private:
    // Inserts an empty item at the node's place and fills it.
    void InsertItem(GameTree* tree, int index);
    // In comment mode the first child of a variation is its line's continuation: a first child that
    // comes or goes moves the other children between nested and flat.
    bool ContinuationChanges(const GameTree* parent, int index) const;
    // Comment mode, node 0: the model's query, with the answers kept while items are built.
    bool StartsLevelCommentMode(const GameTree& tree) const;

    const MessageTexts& texts_;
    ITreeBackend* backend_ = nullptr;
    // While AddTreeItems runs (the record does not change meanwhile): whether node 0 of a variation
    // starts a level in comment mode. The query climbs through single-node first children, so a line
    // of many nested variations would otherwise be climbed again for every node.
    mutable std::unordered_map<const GameTree*, bool> levelStarts_;
    bool keepLevelStarts_ = false;
};
