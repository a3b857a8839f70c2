#pragma once
// The room's variation tree: every node's item text and images, and the whole tree built into a
// tree sink. A line of play is a run of sibling items; where a node has several children, each
// child starts a branch item after the node's own item and its line hangs under that branch.
// Walks are iterative: a long line or deep variations never exhaust the stack.
#include <string>

#include "study/data/base/board_model.h"
#include "study/data/record/node_table.h"
#include "study/room/room_tree_sink.h"

struct NodeItemTexts {
    std::wstring text; // without the "( id ... )" part
    int image = kTreeImageOther;
    int selectedImage = kTreeImageOther + 1;
};

// Record texts are bytes in `codePage`.
NodeItemTexts NodeItemText(const CBoardSize& size, const CGameNode& node, int codePage);
// The item text with the node's id, judgement and assessment.
std::wstring NodeItemLabel(const CBoardSize& size, const CGameNode& node, int codePage);

// Inserts the items of the node, its line and its branches last under `parent`.
void InsertNodeItems(const CBoardSize& size, const CNodeTable& nodes, const CGameNode& node, IRoomTreeSink& tree,
                     RoomTreeItem parent, int codePage);
// The items of every root, in table order, at the top level.
void FillTree(const CBoardSize& size, const CNodeTable& nodes, IRoomTreeSink& tree, int codePage);
// The first item in depth-first order (an item, its children, then its next siblings) whose node
// id is `nodeId`; kNoTreeItem when none.
RoomTreeItem FindTreeItem(const IRoomTreeSink& tree, int nodeId);
