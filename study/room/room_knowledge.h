#pragma once
// The administrator's commands of a room: the knowledge base (GFP2/GFPKnow for whole boards,
// GPP/GPPKnow for shapes under the mask), the record's description, tags and scenes, and scenes
// from the database's statistics. No menu of the program carries them except the one the
// "--admin" switch adds; the room window routes their ids here.
#include <span>

#include "study/room/room_nav_commands.h"

class CRoomCore;

inline constexpr int ID_EDIT_GAME_DESCRIPTION = 32771;
inline constexpr int ID_EDIT_GAME_TAGS = 33003;
inline constexpr int ID_EDIT_CURRENT_SCENE = 32773;
inline constexpr int ID_SCENES_FROM_DATABASE = 33008;
inline constexpr int ID_ADD_SCENE_TO_KNOWLEDGE = 32825;
inline constexpr int ID_DELETE_SCENE_FROM_KNOWLEDGE = 32826;
inline constexpr int ID_ADD_EVERY_SCENE = 32836;
inline constexpr int ID_CONVERT_TO_SCENES = 32835;
inline constexpr int ID_DELETE_CURRENT_SCENE = 32837;
inline constexpr int ID_OPEN_KNOWLEDGE_BASE = 32838;
inline constexpr int ID_OPEN_KNOWLEDGE_BRANCHES = 32839;
inline constexpr int ID_LIBRARY_ADMIN = 33004;

// What the knowledge operations give besides 1 (stored or removed) and 0 (nothing found).
enum KnowledgeResult {
    KnowledgeNoScene = -1,           // no current node, or a board the stores cannot hold
    KnowledgeStoresUnavailable = -2, // a store could not be created or opened
    KnowledgeWriteFailed = -3,       // a write failed; what was stored before still reads
};

// The child frame's captions: the two success texts and our own failure texts.
inline constexpr unsigned kIdsKnowledgeAdded = 16;
inline constexpr unsigned kIdsKnowledgeDeleted = 17;
inline constexpr unsigned kIdsKnowledgeNoScene = 61470;
inline constexpr unsigned kIdsKnowledgeStoresUnavailable = 61471;
inline constexpr unsigned kIdsKnowledgeWriteFailed = 61472;
inline constexpr unsigned kIdsKnowledgeNothingDeleted = 61473;
// The SQL text of 33008 did not run: "%s" is the database's reason.
inline constexpr unsigned kIdsSqlNotRun = 61474;

// The query dialog 143 starts with.
inline constexpr wchar_t kDefaultStatisticsQuery[] =
    L"SELECT ID FROM GFPStatAnly WHERE PlayerType=2 AND TotalCount>=5 AND WinPer>=55 ORDER BY TotalCount DESC";

std::span<const int> KnowledgeCommandIds();
// Runs the command; false when the id is not one of these.
bool RunKnowledgeCommand(CRoomCore& room, int id);
// The command's state; false when the id is not one of these.
bool KnowledgeCommandUi(const CRoomCore& room, int id, RoomCommandUi& ui);
