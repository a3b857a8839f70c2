#pragma once
// The menu and toolbar commands of navigation, try mode, auto replay, training and the edit modes:
// what each does and when it is enabled or ticked. The room window routes their ids here.
#include <span>

class CRoomCore;

struct RoomCommandUi {
    bool enabled = false;
    bool checked = false;
};

// Every command id handled here.
std::span<const int> NavEditCommandIds();
// Runs the command; false when the id is not one of these.
bool RunNavEditCommand(CRoomCore& room, int id);
// The command's state; false when the id is not one of these.
bool NavEditCommandUi(const CRoomCore& room, int id, RoomCommandUi& ui);
