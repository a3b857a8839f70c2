#pragma once
// The room without its window: the record and the node it shows, the modes, the texts of the panes
// and the title, the move numbers and sounds, the variation tree and the unsaved-edit question.
// The window (study/room/ui/room_wnd.h) owns one and gives it the board's state, the host, the
// dialog port and a view for redraws and timers; tests give it fakes.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "study/data/app/settings_files.h"
#include "study/data/base/board_model.h"
#include "study/data/base/lock.h"
#include "study/data/library/game_library.h"
#include "study/data/record/game_record.h"
#include "study/data/record/gofile_row.h"
#include "study/room/board_ctrl_state.h"
#include "study/room/gnugo_player.h"
#include "study/room/play_controller.h"
#include "study/room/room_analysis.h"
#include "study/room/room_dialogs.h"
#include "study/room/room_host.h"
#include "study/room/room_play.h"
#include "study/room/room_types.h"

// What the room asks of its own window.
class IRoomView {
public:
    virtual ~IRoomView() = default;
    // Erase, invalidate and update the board control now.
    virtual void RedrawBoard() = 0;
    virtual void StartRoomTimer(int id, int periodMs) = 0;
    virtual void StopRoomTimer(int id) = 0;
    // Shows "游戏结束" once the current event has been handled (message 3011), with why the game
    // ended when an engine failed (empty otherwise).
    virtual void PostGameOver(const std::wstring& reason) = 0;
    // Waits for work on another thread (a download) until `finished` says so. The window keeps
    // repainting meanwhile and takes no input; by default the caller's thread just sleeps.
    virtual void WaitUntil(const std::function<bool()>& finished);
};

class CRoomCore {
public:
    // The room starts as the Part's constructor leaves it; Create gives it its first record.
    CRoomCore(CBoardCtrlState& board, IRoomHost& host, IRoomDialogs& dialogs, IRoomView& view);
    virtual ~CRoomCore();
    CRoomCore(const CRoomCore&) = delete;
    CRoomCore& operator=(const CRoomCore&) = delete;

    // What the window's create and destroy handlers do besides their windows.
    void Create();
    void Destroy();
    // The room became the active one (its window or its child frame was activated): the tree pane
    // shows its tree, and the panes its texts and game information.
    void OnChildActivate();

    // Shows a node; every command shows nodes through it.
    void GotoNode(int nodeId);
    CGameNode* GetCurrentNode() const;
    int GetSideToMove() const;
    // Empties the record and its path, ends try mode and drops a pending timed step.
    void ClearGame();
    // Command 32815: a fresh 19 x 19 record with an empty root, in free study.
    void NewStudyGame();
    // Stops the played game's players, drops queued events and the drain timer.
    void StopGame();

    // Play (room_play.cpp). Command 32816: the setup dialog, then a new game under the controller.
    void StartPlay();
    // A board click in room mode 0: played through the controller when a human is to move; false
    // when the click was not played.
    bool OnPlayClick(int point);
    // Timer 2: the queued events, mirrored into the record in queue order.
    void DrainEvents();
    void StartPlayRecord(const RuleSettings& rules);
    int AddSetupNode(const CBoard& position, int side);
    // Command 32819: the rules dialog; with its "save as default" box, custom/rule.ini is written.
    void EditRules();
    // Called from any thread; each holds the event lock only while appending.
    void QueueNewGame(const RuleSettings& rules);
    void QueueStop();
    void QueueMove(const CMove& move);
    void QueueSetPosition(const CBoard& position, int side);
    void QueueMoveRequest(int colour);

    // The room's part of its frame's title.
    std::wstring GetTitleText() const;
    void ShowMoveNumbers();
    void PlayMoveSound();
    // The cursor index for the pointer over `hitPoint` (the board's HitTest, -1 off the board);
    // -1 for the default cursor.
    int CursorIndex(int hitPoint) const;
    // Sets the application's cursor of that index (0 to 19); false when there is none.
    bool SetRoomCursor(int index);

    // The variation tree.
    void RefreshTree();
    bool IsTreeShown() const;
    IRoomTreeSink* GetTreeSink() const { return treeSink; }

    // The panes: texts are kept, and handed to the host while the room is active.
    void SetCommentText(const std::wstring& text);
    void SetAnalysisText(const std::wstring& text);
    void SetCapturesText(const std::wstring& text);
    const std::wstring& GetCommentText() const { return commentText; }
    const std::wstring& GetAnalysisText() const { return analysisText; }
    const std::wstring& GetCapturesText() const { return capturesText; }
    void RefreshGameInfoPane();
    void ClearInfoPanes();
    void RefreshAnalysis();

    // Analysis of the shown position (room_analysis.cpp): the knowledge base, the global and local
    // statistics, the branch letters and the cue; all of it display items.
    int ShowKnowledge();
    void ShowGlobalStatistics();
    void ShowLocalStatistics();
    void ShowBranchLetters();
    void ShowCueMark();
    int GetFirstChildMove(int& colour, int& point) const;
    int GetChildMoves(std::vector<CMove>& moves) const;
    // Message 3004: the pattern-statistics dialog's candidates drawn on the board.
    void OnStatsReady();
    // Command 33012 and the analysis pane's details button.
    void SearchPattern();
    void ShowStatisticsDetails();

    // The knowledge base and the administrator's commands (room_knowledge.cpp). The add and
    // delete operations give 1 when an entry was stored or removed, 0 when nothing was found (the
    // deletes) and a negative KnowledgeResult on failure; the two commands put the caption that
    // says which on the child frame.
    int AddCurrentSceneToKnowledge();
    int AddGlobalKnowledge();
    int AddPartialKnowledge();
    int DeleteCurrentSceneFromKnowledge();
    int DeleteGlobalKnowledge();
    int DeletePartialKnowledge();
    // Commands 32838 (0) and 32839 (1): the knowledge base as one line of scenes. False when the
    // user kept unsaved edits or the stores are not open.
    bool OpenKnowledgeBase(int branchesOnly);
    // Command 32835; false when the record has no node with a continuation.
    bool ConvertToKnowledgeScenes();
    // Commands 32771, 33003, 32773: the editors on copies, taken back on OK.
    bool EditGameDescription();
    bool EditGameTags();
    bool EditCurrentScene();
    // Command 33008: the scenes of the statistics rows an SQL text selects, on the read-only
    // connection to go.mdb; the number of scenes added.
    int AddScenesFromDatabase();
    // Command 32836: every node of the record shown and added in table order; the nodes added.
    int AddEverySceneToKnowledge();
    // Command 32837: the current node removed, its children moved to its parent.
    bool DeleteCurrentScene();

    // Display options (room_display.cpp).
    void ToggleInfoFlag(int flag);
    void SetMoveNumberMode(int mode);
    // Command 32781: 4 is followed by 0.
    void NextMoveNumberMode();
    // The orientation commands leave the record alone; the board maps points through its flags.
    void ToggleFlipX();
    void ToggleFlipY();
    void ToggleTranspose();
    void RotateClockwise();
    void RotateCounterclockwise();
    void RestoreOrientation();
    bool IsTurned() const;
    // Command 33002: the system-settings dialog on the room's copy.
    void EditSystemSettings();

    // The record's texts: 950 when its language is BIG5, else GB (kGbCodePage).
    int RecordCodePage() const;
    bool IsTrainingRecord() const;
    // Whether the node is the first trial node or on the line below it.
    bool InTrialBranch(int nodeId) const;
    // Goes to a node behind the current one; while trying, never past the trial's first node.
    void GotoBackwards(int nodeId);
    // Auto replay's period: max(10, StoneDelay) ms.
    int AutoReplayPeriod() const;

    // Files and the game list (room_files.cpp). OpenGameFile and OpenGameById replace the record
    // only when the new one was read; callers ask SaveModified first.
    int OpenGameFile(const std::string& filePath, int nodeId, int encoding);
    int OpenGameById(int id, int nodeId);
    int OpenListGame(int id);
    int IndexOfGame(int id) const;
    // Writes the record by the name's extension (".sgg" or ".sgf", in any case); on failure says
    // why and keeps path and modified flag.
    bool SaveRecordAs(const std::string& filePath);
    // Commands 57601, 32802, 32803..32808 (the list commands by id) and 32940..32942 (value 0..2).
    void OpenFileCommand();
    void OpenFromLibraryCommand();
    void GameListCommand(int commandId);
    bool IsGameListCommandEnabled(int commandId) const;
    void MarkGameCommand(int value);
    bool IsMarkCommandEnabled() const;
    bool IsMarkCommandChecked(int value) const;
    // Messages 3001/3003 and 3010; 3010 gives 0 when the user kept unsaved edits.
    void OnOpenFileMessage(const std::string& filePath, int nodeId);
    int OnOpenIdMessage(int id, int nodeId);
    // The random game and orientation; tests seed it.
    std::mt19937 random{std::random_device{}()};

    // Unsaved edits. Every change to the record marks it (try-mode moves do not); a load, a new
    // game and a save that wrote clear it.
    bool IsModified() const { return modified; }
    void SetModified(bool on = true) { modified = on; }
    // Before the record is replaced or the room closes: asks Save / Discard / Cancel when there are
    // unsaved edits. True when the caller may go on (saved, discarded or nothing to save).
    bool SaveModified();
    // The save command: asks for a path; the record is written when its extension is ".sgg". True
    // when the record was written.
    virtual bool SaveGame();

    // One delayed GotoNode on timer 3, replacing any pending one; the window calls OnTimedStep.
    void ScheduleGotoNode(int nodeId, int delayMs);
    void OnTimedStep();
    bool HasTimedStep() const { return timedStepNode >= 0; }

    // Navigation, undo, try mode, auto replay and training (room_navigation.cpp). Each command
    // returns whether it acted; it does nothing while its query says no.
    bool CanGoFirstMove() const { return true; }
    bool CanGoNextMove() const;
    bool CanGoForwardFive() const { return CanGoNextMove(); }
    bool CanGoPrevMove() const;
    bool CanGoBackFive() const { return CanGoPrevMove(); }
    bool HasPrevComment() const;
    bool HasNextComment() const;
    bool CanGoToMove() const;
    bool CanUndoMove() const;
    bool CanUndoToCurrent() const;
    bool CanStartTry() const;
    bool CanRestartTry() const;
    bool IsTrying() const { return trying != 0; }
    bool IsAutoReplaying() const { return autoReplay != 0; }
    bool CanAutoReplay() const { return roomMode != RoomModePlaying; }
    bool GoFirstMove();
    bool GoLastMove();
    bool GoNextMove();
    bool GoForwardFive();
    bool GoNextComment();
    bool GoPrevMove();
    bool GoBackFive();
    bool GoPrevComment();
    // Command 32926: asks for N through dialog 197.
    bool GoToMoveAsked();
    bool GoToMove(int moveNumber);
    int FindMoveNodeByCount(int moveNumber) const;
    bool UndoMove();
    bool UndoToCurrent();
    // `synchronousSound`: the try begins because a move was played on a node with continuations.
    bool StartTry(bool synchronousSound = false);
    bool EndTry();
    bool RestartTry();
    bool ToggleAutoReplay();
    bool StopAutoReplay();
    void OnAutoReplayTimer();
    // Command 32936; false when cancelled or refused.
    bool ChooseTrainingSet();
    void OnTrainingClick(int point);
    bool TrainingBack();
    bool TrainingAnswer();
    bool TrainingRestart();
    // Drops the training answer or answer walk still to come.
    void CancelTimedSteps();

    // Editing (room_editing.cpp).
    void SetEditMode(int mode);
    void ToggleSelectionMode();
    void OnBoardClick(int point);
    bool PlayAt(int point);
    bool AddMove(const CMove& move);
    bool ToggleStone(int colour, int point);
    void SetSideToMove(int colour);
    bool ImportBoardPicture();
    void OnSelectRect();
    void StoreMaskInNode();
    void StoreMarksInNode();
    void ClearAllMarks();
    void SetWholeMask(int value);
    void InvertMask();

    CBoardCtrlState& board;
    IRoomHost& host;
    IRoomDialogs& dialogs;
    IRoomView& view;

    // The Part's members, in their order (the board is the window's).
    std::string path; // the open file; the game id in decimal for a packaged game; empty for a new game
    CGameRecord record;
    int previousNode = -1;
    int currentNode = 0;
    int moveNumbers = MoveNumbersLast;
    int infoFlags = InfoCommentary;
    int roomMode = RoomModeFreeStudy;
    GameQuery libraryQuery;
    int currentGameId = 0;
    CGoFileRowList gameList;
    int gameListIndex = -1;
    int autoReplay = 0;
    int patternSet = 0;
    CBoard pattern;
    int patternUsesMask = 0;
    CBoard patternMask;
    CPlayController controller;
    CGnuGoPlayer blackEngine;
    CGnuGoPlayer whiteEngine;
    std::vector<std::unique_ptr<CRoomEvent>> eventQueue;
    CLock eventLock;
    int singleStudy = 0;
    int answerReplay = 0;
    StudySettings settings;
    int trying = 0;
    int tryStart = -1;
    int firstTrialNode = -1;
    int editMode = EditAlternateMoves;
    CRoomObserver observer{this};
    CHumanPlayer blackHuman{this};
    CHumanPlayer whiteHuman{this};
    // The engines' opening books, alive while their engine plays; null for an engine without one.
    std::unique_ptr<IOpeningBook> blackBook;
    std::unique_ptr<IOpeningBook> whiteBook;
    CMoveCandidateArray moveCandidates;

private:
    void Queue(std::unique_ptr<CRoomEvent> event);
    void HandleEvent(const CRoomEvent& event);
    bool AddPlayedMove(const CMove& move);
    // Why the engines of the game failed, one line each; empty when none did.
    std::wstring EngineFailures() const;
    // Sets the modified flag unless the change went to a trial node.
    void MarkRecordChanged();
    // Adds a node as the current node's child (or as a root without one); the table's node.
    CGameNode* AddChildNode(std::unique_ptr<CGameNode> node);

    void SelectTreeNode(int nodeId);
    void OrientToPattern();
    void ShowTrialMoveNumbers(const CGameNode& current);
    void ShowRecordMoveNumbers(const CGameNode& current);
    // A node of the record, taken through its parents up to the root; bounded by the table size.
    std::vector<const CGameNode*> PathToRoot(const CGameNode& node) const;
    // A GB name for the interface: in BIG5 (and decoded so) when the interface is BIG5.
    std::wstring InterfaceText(const std::string& text, bool isGb) const;
    void PushPanes();
    // Fetches and unpacks a missing library game file; false, with the caption saying so, on failure.
    bool DownloadGameFile(int id, const std::string& gamePath);
    // Puts each statistics move on the board (through `mark`), in the analysis text and in the
    // candidates, labelled from `label` on; `shownShare` bounds the marked share of the games.
    using StatisticsMarker = std::function<void(int point, int games, int wins, int losses, const std::string& label)>;
    void AddStatisticsCandidates(const CPositionStat& stat, int transform, int side, int kind, std::string label,
                                 double shownShare, std::wstring& text, const StatisticsMarker& mark);

    IRoomTreeSink* treeSink = nullptr;
    std::wstring commentText;
    std::wstring analysisText;
    std::wstring capturesText;
    bool modified = false;
    int timedStepNode = -1;
};
