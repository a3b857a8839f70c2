#pragma once
// The editing engine of the open record: owns the record (or borrows it), knows the current node
// and keeps the board position of that node, runs every edit as an undoable transaction, keeps a
// navigation history for Back and Forward, and announces every change to its attached sinks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewer/model/go_board.h"
#include "viewer/model/play_path.h"
#include "viewer/model/record_tree.h"
#include "viewer/model/undo_actions.h"
#include "viewer/model/update_sink.h"

enum EditorMode : int {
    MODE_EDIT = 0,
    MODE_FIND_MOVE = 1,
    MODE_PLAY_ENGINE = 2,
    MODE_COUNT_TERRITORY = 3,
    MODE_AUTO_REPLAY = 4,
    MODE_TUTOR = 5,
};

enum EditTool : int {
    TOOL_MOVE = 0,
    TOOL_ADD_BLACK = 1,
    TOOL_ADD_WHITE = 2,
    TOOL_ADD_EMPTY = 3,
    TOOL_CIRCLE = 4,
    TOOL_TRIANGLE = 5,
    TOOL_SQUARE = 6,
    TOOL_CROSS = 7,
    TOOL_LABEL = 8,
    TOOL_DELETE_MARKER = 9,
};

// How the engine asks the user for a text; the document answers with an input dialog.
class IGoEditorUIHelper {
public:
    virtual ~IGoEditorUIHelper() = default;
    // True with the typed text; false when the user cancels.
    virtual bool AskText(const std::wstring& prompt, std::wstring& text) = 0;
};

class GoEditor : public UpdateSink, public GoBoard {
public:
    // An empty board and lists, reset.
    GoEditor();
    // Resets (freeing an owned record), then frees the try-play copy and both lists. Attached
    // sinks are left without a source.
    ~GoEditor() override;

    // ---- record (go_editor.cpp) ----

    // Frees an owned record and puts every member back to its state for a new record.
    void Reset();
    // A new record: from the template file, or one node with the board size (and, against the
    // engine, the game information and handicap stones).
    bool NewGame(bool vsEngine);
    // Reads the record; on failure the engine is untouched.
    bool LoadFile(const std::wstring& filePath, const PlayPath* path = nullptr);
    // Reads the file again as one undoable replacement, keeping the position where it still exists.
    bool Reload(const std::wstring& filePath);
    // Takes the record: `freeOld` false forgets the old record without freeing it; `owned` false
    // borrows the new one (printing shows the open record this way), which the engine then never frees.
    bool AttachRecord(GameTree* record, const PlayPath* path, bool freeOld, bool owned = true);
    // The record becomes `tree`; the old one is freed only when asked and owned.
    void ReplaceRoot(GameTree* tree, bool freeOld);
    bool OwnsRecord() const { return ownsRoot_; }

    // ---- current node (go_editor.cpp) ----

    // Entry `currentIndex` of `currentTree`'s sequence, or none.
    Node* GetCurrentNode() const;
    // Replays the board for the node (none: for the current position); no transaction, no notification.
    bool SetCurrentNode(Node* node);
    bool SetPosition(const PlayPath* path);
    // One navigation step, kept in the history.
    bool GoToNode(Node* node);
    // Strict resolution from the root.
    bool ResolvePath(const PlayPath& path, NodePos& pos) const;

    // ---- navigation (go_editor_navigation.cpp); queries are false outside modes 0, 4 and 5 ----

    bool CanMoveForward() const;
    bool MoveForward(int steps);
    bool MoveBack(bool toFirst, int steps);
    bool GoToFirstNode();
    bool GoToLastMove();
    bool CanSwitchBranch(bool next) const;
    bool SwitchBranch(bool next);
    bool CanGoToBranchEdge(bool start) const;
    bool GoToBranchEdge(bool start);
    bool GoToParentBranch();
    bool CanGoToFirstChildBranch() const;
    bool GoToFirstChildBranch();
    bool GoToNodeWithProperty(int row, bool forward);
    bool JumpToMoveNumber(int number);
    bool GoToPath(const PlayPath& path);
    bool CanHistoryBack() const;
    bool HistoryBack();
    bool CanHistoryForward() const;
    bool HistoryForward();

    // Game information of the root: rows 22 to 41, entry row - 22.
    void GetGameInfo(std::vector<std::wstring>& texts) const;
    void GetCurrentComment(std::wstring& text) const;
    void GetCurrentNodeName(std::wstring& text) const;
    double GetKomi() const;
    // "D4" style, the letter I skipped and rows counted from the bottom; the Pass text otherwise.
    std::wstring PointToText(BoardPoint point) const;

    // ---- undo list and transactions (go_editor_undo.cpp) ----

    // Runs the transaction and keeps it for undo. A transaction that fails is deleted and leaves
    // the record, the current node, the modified flag and both lists as they were. A borrowed
    // record is never changed: every commit is refused.
    bool Commit(std::unique_ptr<Tran> tran);
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Drops the oldest transactions once the estimates sum to 10,000,000; three always stay.
    void TrimUndoList();
    // At 1000 entries the oldest 500 go.
    void TrimHistory();
    void ClearHistory();

    bool ReplaceNode(Node* node, std::unique_ptr<Node> content, bool goToNode);
    bool ReplaceBranch(GameTree* oldTree, std::unique_ptr<GameTree> newTree, Node* node, bool modifiedAfter);
    // As ReplaceBranch; when it is refused, the new tree goes back to the caller in `newTree`.
    bool ReplaceBranchOrKeep(GameTree* oldTree, std::unique_ptr<GameTree>& newTree, Node* node, bool modifiedAfter);
    bool AddNode(GameTree* tree, int index, std::unique_ptr<Node> node);
    bool DeleteNode(Node* node);
    // With the option mergeIfOnlyOneChild, a remaining only sibling is merged into the parent too.
    bool DeleteBranch(GameTree* tree);
    bool MergeBranch(GameTree* tree);
    // Appends the adding of a new variation after the current node; the caller commits.
    void AddBranchAction(Tran& tran, std::unique_ptr<GameTree> branch);

    // ---- sound (go_editor_sound.cpp) ----

    // The move or capture sound of the current node's move, at most one per 200 ms.
    void PlayMoveSound();

    // ==== board input and edit commands (go_editor_clicks.cpp, go_editor_edit.cpp) ====

    // The record may be edited: not read-only, or try play is on.
    bool IsWritable() const { return !readOnly || tryPlay; }

    // ---- board input (go_editor_clicks.cpp) ----

    // A left click on a board point, by mode and, in edit mode, by tool. An unknown tool is ignored.
    void OnBoardClick(int x, int y);
    // A double click in the margin goes to the parent variation (modes 0, 4 and 5).
    void OnBoardDoubleClick(int x, int y);
    // Black when `row` is B (1), else White; both coordinates negative is a pass. Refuses an occupied
    // point, a suicide and, against the engine, an immediate ko retake.
    bool PlayMove(int x, int y, int row);
    // A pass of the side to play.
    bool Pass();
    // Markers and the label also become the option defaultMarker.
    void SetTool(int newTool);
    // The next undo would take back the move now shown.
    bool CanRightClickUndo() const;
    // A transaction (not committed) placing the property: in a new variation, or by AddPropertyOrNode.
    std::unique_ptr<Tran> MakeMoveTran(std::unique_ptr<Property> property, bool newBranch);
    // Into the node at `index` when it may take the property, else into a new node after it.
    void AddPropertyOrNode(Tran& tran, GameTree* tree, int index, std::unique_ptr<Property> property);
    bool AddMarkerAt(int x, int y, int row);
    bool AddTextMarkerAt(int x, int y, const std::wstring& text, int row);
    // An automatic label, or one the user types (message 60151).
    bool AddLabelAt(int x, int y);
    // Every setup stone, marker and label of the current node at the point, in one step.
    bool RemoveMarkersAt(int x, int y);
    // The next automatic label of the current node: the character after the highest first character.
    std::wstring NextAutoLabel() const;
    // Goes to the node that put a stone on the point: back along the path, then forward.
    bool FindClickedMove(int x, int y);
    // A right guess of the next move goes there (and, one-sided, on to the reply).
    bool TutorClick(int x, int y);

    // ---- edit commands (go_editor_edit.cpp) ----

    bool DeleteCurrentNode();
    bool DeleteAllAfterCurrent();
    // Without a tree, a variation of one empty node; a given tree must hold a node.
    bool AddBranch(std::unique_ptr<GameTree> tree, bool goTo);
    bool MergeBranchToParent();
    bool MergeSimilarNodes();
    // Exchanges the variation (none: the current one) with its neighbour.
    bool MoveBranch(GameTree* tree, bool up);
    // Identifiers separated by blanks, commas or tabs.
    bool RemovePropertiesEverywhere(std::string_view list, bool keepOnly);
    bool TransformRecord(int quarterTurns, bool flipHorizontally, bool flipVertically);
    bool AutoSetMoveNumbers(int interval, bool allVariations);
    // SGF bytes from the clipboard replace the record; false, nothing changed, when they do not parse.
    bool PasteSgf(std::string_view text);
    // Twenty texts for rows 22 to 41; only texts that differ from GetGameInfo's are applied.
    bool SetGameInfo(const std::vector<std::wstring>& texts);
    bool SetNodeName(Node* node, const std::wstring& text);
    // None means the current node. False, nothing committed, when the record is not writable.
    bool SetComment(Node* node, const std::wstring& text);
    bool SetMoveNumber(Node* node, bool set, int number);
    bool HasMoveNumberHere() const;
    // A new node after the current one that empties every occupied point.
    bool HideAllStones();
    bool BeginTryPlay();
    // One undoable step back to the record and modified flag of the start. When that step is
    // refused, try play goes on with its copy.
    bool EndTryPlay();
    // The tried moves stay as ordinary edits.
    bool KeepTryPlay();
    // The path from the root to the current node as one SGF game tree in record bytes.
    bool GetCurrentLineSgf(std::string& out);
    // The try-play copy of the record and the path of the current node.
    void KeepRecordCopy();

    // ==== end of board input and edit commands ====

    // ---- members ----

    bool tutorOneSide = true;
    bool soundOn = false;
    bool readOnly = false;
    bool engineThinking = false;
    ScoreResult scoreResult;
    IGoEditorUIHelper* uiPort = nullptr;
    int mode = MODE_EDIT;
    int tool = TOOL_MOVE;
    GameTree* root = nullptr; // owned unless borrowed (OwnsRecord)
    bool modified = false;
    autoreleaselist<Tran> undoList;
    int undoIndex = -1;
    autoreleaselist<Tran> historyList;
    int historyIndex = -1;
    GameTree* currentTree = nullptr;
    int currentIndex = -1;
    std::int64_t undoTotal = 0;
    bool tryPlay = false;
    std::unique_ptr<GameTree> tryPlayCopy;
    PlayPath tryPlayPath;
    bool tryPlayModified = false;
    // The code page of the record's text: the default one, the charset a record file declares, or
    // the user's choice from the Encoding menu. The record is saved in it.
    int codePage = 0;
    std::uint32_t lastSoundTime = 0;

private:
    // Commit, but a refused transaction stays with the caller.
    bool CommitOrKeep(std::unique_ptr<Tran>& tran);
    // Frees the record when owned; the board forgets it either way.
    void FreeRecord();
    // Announces a record just taken on, shown at `show`.
    void AnnounceNewRecord(Node* show);
    // The node of `tree` at the current node's path (a changed copy of the record); none when
    // the path is not there.
    Node* NodeAtCurrentPath(GameTree& tree) const;
    bool ownsRoot_ = true;
};

// Compares `count` characters of two texts: 0 when all are equal, else -1 or 1 by the first that
// differs, taken as unsigned (go_editor_edit.cpp).
int CompareText16(const wchar_t* a, const wchar_t* b, std::size_t count);
