#pragma once
// The main frame's rules that need no window: room numbers and captions, the side panels' size,
// the feedback mail link and the hand-over of a game to Valdrin.
#include <string>
#include <string_view>
#include <vector>

class CGameRecord;

// The number of a new room: one above the largest open number, at least 100.
int NextRoomNumber(const std::vector<int>& openNumbers);
// "%d%s": the tab text and the first caption of a room ("100棋室").
std::wstring RoomTabText(int number, std::wstring_view roomWord);
// "%d%s( %s )": the caption once the room names its game.
std::wstring RoomCaption(int number, std::wstring_view roomWord, std::wstring_view roomText);
// The frame's caption: the title, then " - [" child caption "]" while a room is active.
std::wstring FrameCaption(std::wstring_view title, std::wstring_view childCaption);

// Both side panels: 0.3 of the client width (whole pixels) by half the client height less 40.
struct PanelSize {
    int width;
    int height;
};
PanelSize SidePanelSize(int clientWidth, int clientHeight);

// "mailto:" the address with the subject of the interface language, percent-encoded UTF-8.
// Empty when there is no address.
std::string FeedbackMailLink(std::string_view address, int uiLanguage);
// Bytes outside the unreserved set as %XX.
std::string PercentEncode(std::string_view utf8);

// Whether a record holds a game to hand over: more than a new room's single empty root node
// (no move, setup stones, marks, labels or comment).
bool RecordHasGame(const CGameRecord& record);

// The hand-over to Valdrin: the program R + "Valdrin/valdrin" started in R + "Valdrin", with the
// game written to R + "temp/temp.sgf" as its one argument. No game (no room, a record without a
// game): no argument and no file. A game that cannot be written: nothing to start.
struct ViewerLaunch {
    bool ok = false;
    std::vector<std::string> argv;
    std::string folder;
    std::string file; // the written game, empty without one; on failure the file that failed
};
ViewerLaunch PrepareViewerHandOver(const std::string& dataRoot, const CGameRecord* record);
