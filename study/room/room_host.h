#pragma once
// What a room asks of the frame that holds it. The Helper's shell implements it (one per room: the
// host knows its room); tests use a recorder. Texts reach the host decoded, as wide text.
#include <cstdint>
#include <string>

#include "study/room/room_tree_sink.h"

class CGameInfo;
class CMoveCandidateList;

// The answers to the question asked before unsaved edits would be lost.
enum class RoomSaveAnswer { Save, Discard, Cancel };

class IRoomHost {
public:
    virtual ~IRoomHost() = default;

    // Whether this room is the main frame's active room; the panes show the active room only.
    virtual bool IsActiveRoom() const = 0;

    // The tree pane: a free slot for this room (null with all slots in use), released again;
    // shown or hidden; and the switch that lets a selection in the tree move the room (off while
    // the room rebuilds or selects).
    virtual IRoomTreeSink* AttachRoomTree() = 0;
    virtual void DetachRoomTree() = 0;
    virtual void ShowRoomTree(bool shown) = 0;
    virtual void SetTreeSelectionNotify(bool on) = 0;

    // The information panes. The game information is in the record's code page (936 or 950).
    virtual void SetCommentText(const std::wstring& text) = 0;
    virtual void SetAnalysisText(const std::wstring& text) = 0;
    virtual void SetCapturesText(const std::wstring& text) = 0;
    virtual void SetGameInfo(const CGameInfo& info, int codePage) = 0;

    // The child frame's caption, set directly (a failed download, a knowledge-base notice), and the
    // title notice (message 3000) after which the frame reads the room's GetTitleText.
    virtual void SetFrameCaption(const std::wstring& caption) = 0;
    virtual void PostTitleChanged() = 0;

    // A message box with a string-table text and the application title as its caption.
    virtual void ShowMessageById(std::uint32_t id) = 0;
    // The same box with a text the room has worded (a message naming a file). By default through
    // the program's message port, as ShowMessageById.
    virtual void ShowMessageText(const std::wstring& text);
    // Save / Discard / Cancel, with the question the room words.
    virtual RoomSaveAnswer AskSaveChanges(const std::wstring& question) = 0;

    // A sound of the board module by resource id; synchronous ones play to their end first.
    virtual void PlaySoundResource(int id, bool synchronous) = 0;
    // The application's cursor of that index (0 to 19); false when there is none.
    virtual bool SetRoomCursor(int index) = 0;

    // The main frame's modeless dialogs, loaded from this room and shown: pattern statistics
    // (command 33012) and the marker details (the analysis pane's details button).
    virtual void ShowPatternStatDialog() = 0;
    virtual void ShowMarkerInfoDialog() = 0;
    // The pattern-statistics dialog's result list, copied under the dialog's lock (message 3004);
    // false when the frame has no such dialog.
    virtual bool GetPatternStatResult(CMoveCandidateList& result)
    {
        (void)result;
        return false;
    }
};
