#pragma once
// The mapping between an SGF tree and a game record, in both directions. Only the game
// information of the root, moves, set-up stones, marks, labels and the first comment are mapped;
// every other property is ignored on reading and never written.
//
// Points are two letters, column then row: "a".."z" for 0..25 and "A".."Z" for 26..51.
#include <memory>
#include <string>

#include "study/data/record/game_record.h"
#include "study/data/record/sgf_text_tree.h"

// Reads the first game tree of an SGF file into the record (cleared first). False, with an empty
// record, when the file cannot be read, or when its board is larger than kMaxBoardDimension or its
// positions would not fit the memory budget.
bool LoadSgfGameRecord(const std::string& path, CGameRecord& record);
// The same for a tree already read; the same refusals.
bool GameRecordFromSgfTree(const CSgfNode& root, CGameRecord& record);
// A new tree for the record, null for a record without nodes. Each node hangs only under the node
// its ParentId names, once; nodes the first node does not reach are left out.
std::unique_ptr<CSgfNode> SgfTreeFromGameRecord(const CGameRecord& record);

void GameInfoFromSgfRoot(const CSgfNode& root, CGameInfo& info);
void GameInfoToSgfRoot(const CGameInfo& info, CSgfNode& root);
void GameNodeFromSgfNode(const CSgfNode& sgfNode, const CBoardSize& size, CGameNode& node);
void GameNodeToSgfNode(const CGameNode& node, const CBoardSize& size, CSgfNode& sgfNode);
// 0 draw, 1 Black won, 2 White won, -1 unknown or no RE.
int SgfResultType(const CSgfNode& root);
// The result type of a trimmed RE text.
int SgfResultTypeOfText(std::string_view text);

// Refused when a record's positions would need more bytes than this (nodes * points).
inline constexpr std::size_t kMaxSgfPositionBytes = CGameRecord::kMaxPositionBytes;
