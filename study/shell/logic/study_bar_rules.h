#pragma once
// The study bar's fifteen buttons (template 141): each runs a room operation on the active room and
// is enabled by that room's query. Also the built-in texts of the information panel's panes.
#include <span>
#include <string>

class CRoomCore;

struct StudyBarButton {
    int id;
    const wchar_t* caption; // the template's Simplified Chinese caption
    bool (*run)(CRoomCore& room);
    bool (*enabled)(const CRoomCore& room);
};

inline constexpr int kStudyBarTemplate = 141;
inline constexpr int kStudyBarAutoReplay = 33014;
inline constexpr int kStudyBarStopReplay = 33015;

// The fifteen buttons in the template's order.
std::span<const StudyBarButton> StudyBarButtons();
// Null for an id that is not one of the bar's.
const StudyBarButton* FindStudyBarButton(int id);

// The text of a control of templates 104, 106 and 138 to 141: the language file's "[dialog N]"
// entry, else the built-in Simplified Chinese; empty for a control without text.
std::wstring PaneDialogText(int dialogId, int controlId);
