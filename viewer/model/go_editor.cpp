/*
 * Keeps the open record for the editor and moves the board to a node: it makes, loads, reloads or
 * takes on a record tree, frees it only while `ownsRoot_` says it is owned, and tells the attached
 * sinks once a record is in place. Every way in runs Reset first, which clears both lists, the
 * history and the current position and puts the option defaults back; values read from the file,
 * such as the code page, are set after it. SetPosition resolves a path, replays the board to it
 * and builds its overlay, and GoToNode wraps such a move in a transaction that goes into the Back
 * and Forward history.
 */
#include "viewer/model/go_editor.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/file_system.h"
#include "platform/message_port.h"
#include "viewer/model/local_user.h"
#include "viewer/model/options.h"
#include "viewer/model/record_file.h"
#include "viewer/model/sgf_reader.h"
#include "viewer/model/sgf_writer.h"

namespace {

// Message text id passed to `messageTexts.Format` with the template path when the template file
// cannot be read.
constexpr int kTemplateFailedText = 60179;

// When the value Property makes for SZ is not a PointValue, the property is returned with that
// value unchanged.
std::unique_ptr<Property> MakeSizeProperty(int columns, int rows)
{
    auto size = std::make_unique<Property>(PROP_SZ);
    if (auto* point = dynamic_cast<PointValue*>(size->value.get())) {
        point->x = columns;
        point->y = rows;
    }
    return size;
}

} // namespace

GoEditor::GoEditor()
{
    Reset();
}

GoEditor::~GoEditor()
{
    Reset();
    tryPlayCopy.reset();
    historyList.Clear();
    undoList.Clear();
}

void GoEditor::FreeRecord()
{
    if (ownsRoot_)
        delete root;
    root = nullptr;
    // GoEditor's `root` hides GoBoard's, so both pointers are cleared to keep the board from
    // reaching a freed tree.
    GoBoard::root = nullptr;
    // The next record counts as owned unless AttachRecord says otherwise.
    ownsRoot_ = true;
}

void GoEditor::Reset()
{
    const Options& options = Options::Global();
    FreeRecord();
    modified = false;
    undoList.Clear();
    undoIndex = -1;
    undoTotal = 0;
    ClearHistory();
    currentTree = nullptr;
    currentIndex = -1;
    tutorOneSide = true;
    mode = MODE_EDIT;
    tool = TOOL_MOVE;
    tryPlay = false;
    soundOn = options.playSound;
    readOnly = false;
    // The code page falls back to the option default; LoadFile and NewGame set the record's own
    // page after this call.
    codePage = options.defaultCodePage;
}

bool GoEditor::NewGame(bool vsEngine)
{
    const Options& options = Options::Global();
    Reset();
    root = new GameTree();
    ownsRoot_ = true;

    Node* show = nullptr;
    bool fromTemplate = !vsEngine && options.useTemplate;
    if (fromTemplate) {
        std::optional<std::string> bytes =
            platform::ReadWholeFile(platform::NativePath(options.templatePath).string(), kMaxRecordFileBytes);
        if (bytes) {
            root->ParseText(RECORD_SGF, *bytes, options.autoDetectBig5);
            if (!root->nodes.empty())
                show = root->nodes.front().get();
            // A page of 0 means the template declares no charset, so the default from Reset stays.
            if (int declared = DeclaredCodePage(*root))
                codePage = declared; // the template's text was read in it, and is saved in it
        } else {
            ShowModelMessage(options.messageTexts.Format(kTemplateFailedText, {options.templatePath}),
                             MessageIcon::Error);
        }
    } else {
        auto node = std::make_unique<Node>(root);
        if (vsEngine) {
            node->AddProperty(MakeSizeProperty(options.gnuBoardSize, options.gnuBoardSize));
            node->AddTextProperty(PROP_HA, std::to_wstring(options.gnuHandicap));
            const std::wstring user = GetWindowsUserName();
            // The engine takes the side the user is not: with `gnuIsBlack` set the user is PB and
            // the engine PW.
            node->AddTextProperty(options.gnuIsBlack ? PROP_PW : PROP_PB, L"GNU Go");
            node->AddTextProperty(options.gnuIsBlack ? PROP_PB : PROP_PW, user);
            node->AddTextProperty(PROP_DT, FormatDateTime(LocalTimeNow()));
            node->AddTextProperty(PROP_US, L"Valdrin");
        } else {
            node->AddProperty(MakeSizeProperty(options.BoardSizeCX, options.BoardSizeCY));
        }
        show = node.get();
        // The handicap is placed only after the node has gone into the tree.
        root->InsertNode(std::move(node));
        if (vsEngine)
            root->PlaceHandicap(options.gnuHandicap, options.gnuBoardSize);
    }
    // Covers both a template that could not be read and one that parsed into no node, so a new
    // record always shows a node.
    if (!show) {
        // A missing template, or one without a node.
        root->InsertNode(std::make_unique<Node>(root));
        show = root->nodes.back().get();
    }

    show->SetApplicationStamp(true);
    SetTree(root);
    SetCurrentNode(show);
    if (vsEngine)
        blackToPlay = options.gnuHandicap == 0;

    AnnounceNewRecord(show);
    return true;
}

namespace {

// A record read from a file, its stamp cleared; none when it cannot be read. Its text is read in
// `codePage`, or with 0 in the charset the record declares (else RecordCodePage); `usedPage` gets
// the page it was read in, which is the record's page from then on.
std::unique_ptr<GameTree> LoadRecordFile(const std::wstring& filePath, int codePage, int& usedPage)
{
    auto tree = std::make_unique<GameTree>();
    if (!tree->LoadFile(filePath, Options::Global().autoDetectBig5, codePage))
        return nullptr;
    // A caller's page wins over what the file declares; with 0 the declared CA page is used, and
    // if that is 0 too, RecordCodePage, so `usedPage` is never left at 0.
    usedPage = codePage ? codePage : DeclaredCodePage(*tree);
    if (usedPage == 0)
        usedPage = RecordCodePage;
    // Only the first node's stamp is cleared; a record without nodes is still returned.
    if (!tree->nodes.empty())
        tree->nodes.front()->SetApplicationStamp(false);
    return tree;
}

} // namespace

bool GoEditor::LoadFile(const std::wstring& filePath, const PlayPath* path)
{
    int page = 0;
    auto tree = LoadRecordFile(filePath, 0, page);
    if (!tree)
        return false;
    // Ownership passes to AttachRecord, which frees the old record and owns the new one.
    const bool attached = AttachRecord(tree.release(), path, true);
    // Set after AttachRecord, whose Reset would otherwise put the default page back.
    codePage = page;
    return attached;
}

bool GoEditor::Reload(const std::wstring& filePath)
{
    // In the record's page, whatever the file declares: after the Encoding menu that is the
    // user's choice, which wins over CA.
    int page = 0;
    auto tree = LoadRecordFile(filePath, codePage, page);
    if (!tree)
        return false;
    // Found before `tree` is moved into ReplaceBranch; it is null when there is no current node or
    // its path is not in the new file.
    Node* keep = NodeAtCurrentPath(*tree);
    // The whole record is swapped in one transaction with modifiedAfter false, so a reload leaves
    // the record unmodified.
    return ReplaceBranch(root, std::move(tree), keep, false);
}

Node* GoEditor::NodeAtCurrentPath(GameTree& tree) const
{
    if (!currentTree)
        return nullptr;
    PlayPath current;
    currentTree->GetPath(currentIndex, current);
    NodePos pos;
    return tree.ResolvePath(current, pos) ? pos.GetNode() : nullptr;
}

bool GoEditor::AttachRecord(GameTree* record, const PlayPath* path, bool freeOld, bool owned)
{
    // Clearing the pointers first keeps Reset's FreeRecord from deleting a tree the caller still
    // uses.
    if (!freeOld) {
        root = nullptr; // forgotten, not freed
        GoBoard::root = nullptr;
    }
    Reset();
    root = record;
    // Set after Reset, because FreeRecord sets `ownsRoot_` back to true.
    ownsRoot_ = owned;
    SetTree(root);

    Node* show = root && !root->nodes.empty() ? root->nodes.front().get() : nullptr;
    NodePos pos;
    // A path that does not resolve leaves the first node shown; a null record shows no node.
    if (root && path && root->ResolvePath(*path, pos))
        show = pos.GetNode();
    SetCurrentNode(show);
    AnnounceNewRecord(show);
    return true;
}

void GoEditor::AnnounceNewRecord(Node* show)
{
    OnStatusChanged();
    OnDocumentChanged();
    OnBoardChanged();
    OnBranchAdded(root);
    // The current node is announced last, after the sinks have been told of the new tree.
    OnCurrentNodeChanged(nullptr, show, nullptr);
}

void GoEditor::ReplaceRoot(GameTree* tree, bool freeOld)
{
    // The `root != tree` test keeps a tree that is set again from being freed; `ownsRoot_` is
    // kept, so the new tree inherits the old ownership.
    if (freeOld && ownsRoot_ && root != tree)
        delete root;
    root = tree;
    SetTree(tree);
}

Node* GoEditor::GetCurrentNode() const
{
    return NodePos{currentTree, currentIndex}.GetNode();
}

bool GoEditor::ResolvePath(const PlayPath& path, NodePos& pos) const
{
    // Cleared first, so `pos` is empty whenever false is returned, including when there is no
    // record.
    pos = NodePos{};
    return root && root->ResolvePath(path, pos);
}

bool GoEditor::SetCurrentNode(Node* node)
{
    // A node outside any tree replays the current position instead of clearing it.
    if (!node || !node->tree)
        return SetPosition(nullptr);
    PlayPath path;
    node->GetPath(path);
    return SetPosition(&path);
}

bool GoEditor::SetPosition(const PlayPath* path)
{
    PlayPath replay;
    if (path) {
        NodePos pos;
        // The result is not checked: on failure `pos` stays empty, and the board is still replayed
        // along the requested path.
        ResolvePath(*path, pos);
        currentTree = pos.tree;
        currentIndex = pos.index;
        replay = *path;
    } else if (currentTree) {
        currentTree->GetPath(currentIndex, replay);
    } else {
        // With neither a path nor a current tree, the replay is told there is no node to reach.
        replay.nodeIndex = -1; // nothing to replay
    }
    ReplayTo(replay);
    BuildOverlay(currentTree, currentIndex, GetCurrentNode());
    return true;
}

bool GoEditor::GoToNode(Node* node)
{
    auto step = std::make_unique<Tran>();
    step->editor = this;
    step->modifiedBefore = modified;
    step->modifiedAfter = modified;
    step->nodeBefore = GetCurrentNode();
    step->nodeAfter = node;
    // Saved before Do moves the current node, so the sound test below compares against the node
    // left.
    Node* previous = step->nodeBefore;
    step->Do();

    // Entries after the current one are the Forward steps, and a new step drops them: at index 2
    // of 6, entries 3 to 5 go.
    std::size_t keep = static_cast<std::size_t>(historyIndex + 1);
    if (historyList.size() > keep)
        historyList.Erase(historyList.begin() + static_cast<std::ptrdiff_t>(keep), historyList.end());
    TrimHistory();
    historyList.push_back(std::move(step));
    // TrimHistory sets the index to the last kept entry, so after the push it points at the new
    // step.
    ++historyIndex;

    // Only a step forward along the line sounds.
    if (soundOn && node && node->tree && previous && node->tree->IsNodeBefore(node->IndexInTree(), previous))
        PlayMoveSound();
    return true;
}

void GoEditor::TrimHistory()
{
    constexpr std::size_t kLimit = 1000;
    constexpr std::size_t kDropped = 500;
    if (historyList.size() < kLimit)
        return;
    // Dropping from the front keeps the newest steps: 1000 entries become 500, the index 499, and
    // 500 after the next push.
    historyList.Erase(historyList.begin(), historyList.begin() + kDropped);
    historyIndex = static_cast<int>(historyList.size()) - 1;
}

void GoEditor::ClearHistory()
{
    historyList.Clear();
    // -1 means there is no step to go back to.
    historyIndex = -1;
}
