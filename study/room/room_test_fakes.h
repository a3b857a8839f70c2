#pragma once
// For tests: a host, a dialog port and a view that record what the room asks of them and answer
// as told. Each room gets its own host; `activeRoom` is shared by the hosts of one test so that
// exactly one room is active.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "study/data/record/game_info.h"
#include "study/room/memory_tree_sink.h"
#include "study/room/room_core.h"

namespace room_test {

// The main frame's information panes, which every room's host writes to.
struct Panes {
    std::wstring comment;
    std::wstring analysis;
    std::wstring captures;
    CGameInfo gameInfo;
    int gameInfoCodePage = 0;
};

struct FakeHost : IRoomHost {
    bool IsActiveRoom() const override { return active == nullptr || *active == this; }
    IRoomTreeSink* AttachRoomTree() override
    {
        ++attached;
        return withTree ? &tree : nullptr;
    }
    void DetachRoomTree() override { ++detached; }
    void ShowRoomTree(bool shown) override { treeShown.push_back(shown); }
    void SetTreeSelectionNotify(bool on) override { selectionNotify = on; }
    void SetCommentText(const std::wstring& text) override { panes->comment = text; }
    void SetAnalysisText(const std::wstring& text) override { panes->analysis = text; }
    void SetCapturesText(const std::wstring& text) override { panes->captures = text; }
    void SetGameInfo(const CGameInfo& info, int codePage) override
    {
        panes->gameInfo = info;
        panes->gameInfoCodePage = codePage;
    }
    void SetFrameCaption(const std::wstring& text) override { caption = text; }
    void PostTitleChanged() override { ++titleNotices; }
    void ShowMessageById(std::uint32_t id) override { messages.push_back(id); }
    void ShowMessageText(const std::wstring& text) override { messageTexts.push_back(text); }
    RoomSaveAnswer AskSaveChanges(const std::wstring& text) override
    {
        questions.push_back(text);
        return saveAnswer;
    }
    void PlaySoundResource(int id, bool synchronous) override { sounds.emplace_back(id, synchronous); }
    bool SetRoomCursor(int index) override
    {
        cursors.push_back(index);
        return true;
    }
    void ShowPatternStatDialog() override { ++patternDialogs; }
    void ShowMarkerInfoDialog() override { ++markerDialogs; }
    bool GetPatternStatResult(CMoveCandidateList& result) override
    {
        if (!patternResult)
            return false;
        result.CopyFrom(*patternResult);
        return true;
    }

    // Null: this host's room is always active.
    FakeHost* const* active = nullptr;
    bool withTree = true;
    CMemoryTreeSink tree;
    int attached = 0;
    int detached = 0;
    std::vector<bool> treeShown;
    bool selectionNotify = true;
    Panes ownPanes;
    Panes* panes = &ownPanes;
    std::wstring caption;
    int titleNotices = 0;
    std::vector<std::uint32_t> messages;
    std::vector<std::wstring> messageTexts;
    RoomSaveAnswer saveAnswer = RoomSaveAnswer::Cancel;
    std::vector<std::wstring> questions;
    std::vector<std::pair<int, bool>> sounds;
    std::vector<int> cursors;
    int patternDialogs = 0;
    int markerDialogs = 0;
    const CMoveCandidateList* patternResult = nullptr; // null: the frame has no such dialog
};

// Every dialog is cancelled unless a test says otherwise.
struct FakeDialogs : IRoomDialogs {
    bool OpenRecordFile(OpenFileValues& values) override
    {
        if (openFile.path.empty())
            return false;
        values = openFile;
        return true;
    }
    bool SaveRecordFile(std::string& path) override
    {
        ++saveDialogs;
        if (savePath.empty())
            return false;
        path = savePath;
        return true;
    }
    bool SearchLibrary(LibrarySearchValues& values) override
    {
        searchedWith.chosenId = values.chosenId;
        CopyGoFileRowList(searchedWith.rows, values.rows);
        if (!search)
            return false;
        return search(values);
    }
    void BeginDownloadNotice() override { ++downloadNotices; }
    void EndDownloadNotice() override { --downloadNotices; }
    bool GotoMove(int&) override { return false; }
    bool ChooseTrainingSet(CTrainingBlock&) override { return false; }
    bool MarkText(std::wstring&) override { return false; }
    bool SqlText(std::wstring& sql) override
    {
        sqlAsked.push_back(sql);
        return onSqlText ? onSqlText(sql) : false;
    }
    bool ImportBoardPicture(CBoard&, int&) override { return false; }
    bool GameSetup(GameSetupValues&) override { return false; }
    bool Rules(RulesValues&) override { return false; }
    bool BoardProperties(BoardPropsValues& values, const BoardPropsApply& apply) override
    {
        return onBoardProperties ? onBoardProperties(values, apply) : false;
    }
    bool Settings(SettingsValues& values) override { return onSettings ? onSettings(values) : false; }
    bool EditGameDescription(CGameInfo& info, int codePage) override
    {
        return onGameDescription ? onGameDescription(info, codePage) : false;
    }
    bool EditTags(CGameTagList& tags, int codePage) override { return onTags ? onTags(tags, codePage) : false; }
    bool EditScene(CGameNode& node, int codePage) override { return onScene ? onScene(node, codePage) : false; }

    std::string savePath; // empty: the save dialog is cancelled
    int saveDialogs = 0;
    OpenFileValues openFile; // empty path: the open dialog is cancelled
    // Answers the library search; none: cancelled. `searchedWith` keeps what the room passed in.
    std::function<bool(LibrarySearchValues&)> search;
    LibrarySearchValues searchedWith;
    int downloadNotices = 0; // begun and not yet ended
    // Unset: cancelled.
    std::function<bool(BoardPropsValues&, const BoardPropsApply&)> onBoardProperties;
    std::function<bool(SettingsValues&)> onSettings;
    // The administrator's dialogs; unset: cancelled. `sqlAsked` keeps the texts dialog 143 got.
    std::function<bool(std::wstring&)> onSqlText;
    std::vector<std::wstring> sqlAsked;
    std::function<bool(CGameInfo&, int)> onGameDescription;
    std::function<bool(CGameTagList&, int)> onTags;
    std::function<bool(CGameNode&, int)> onScene;
};

struct FakeView : IRoomView {
    void RedrawBoard() override { ++redraws; }
    void StartRoomTimer(int id, int periodMs) override { timers.emplace_back(id, periodMs); }
    void StopRoomTimer(int id) override { stopped.push_back(id); }
    void PostGameOver(const std::wstring& reason) override
    {
        ++gameOvers;
        gameOverReasons.push_back(reason);
    }
    void WaitUntil(const std::function<bool()>& finished) override
    {
        // Counts the turns the interface thread gets while it waits.
        while (!finished()) {
            ++waitTurns;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    int redraws = 0;
    std::vector<std::pair<int, int>> timers;
    std::vector<int> stopped;
    int gameOvers = 0;
    std::vector<std::wstring> gameOverReasons;
    int waitTurns = 0;
};

// A room with its own board state and fakes.
struct TestRoom {
    TestRoom() : core(board, host, dialogs, view) {}

    CBoardCtrlState board;
    FakeHost host;
    FakeDialogs dialogs;
    FakeView view;
    CRoomCore core;
};

} // namespace room_test
