// The document's commands: navigation, tools, modes, editing and the record.
#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/menu.h>

#include "desktop/ui_port.h"
#include "platform/child_process.h"
#include "platform/codepage.h"
#include "platform/text_toolkit.h"
#include "viewer/layout/main_commands.h"
#include "viewer/model/charsets.h"
#include "viewer/model/options.h"
#include "viewer/model/property_table.h"
#include "viewer/model/record_file.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/model/wide_string_utils.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/doc_command_rules.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/tools_port.h"
#include "viewer/ui/var_tree_view.h"
#include "viewer/ui/vrn_doc.h"

namespace {

// Message texts come from the options' current text table, looked up by number.
const std::wstring& Text(int id)
{
    return Options::Global().messageTexts.Text(id);
}

// The one-line input; none when cancelled.
std::optional<std::wstring> Ask(int promptId, const std::wstring& initial)
{
    // The prompt's text is looked up by id; the initial text is offered for editing.
    return UiPort().InputText(Text(promptId), initial);
}

// A failed read still leaves the one empty node the reader gives every tree: nothing was read.
bool HoldsNoNode(const GameTree& tree, bool read)
{
    // A tree with no nodes holds nothing. After a failed read, a single empty node with no
    // children is the reader's placeholder and also counts as nothing. After a successful read,
    // that same node counts as content.
    if (tree.nodes.empty())
        return true;
    return !read && tree.nodes.size() == 1 && tree.nodes.front()->empty() && tree.children.empty();
}

bool Editing(const GoEditor* editor)
{
    // Edit mode on a writable engine; a null engine counts as not editing.
    return editor && editor->mode == MODE_EDIT && editor->IsWritable();
}

} // namespace

TryPlayHandOff& TryPlayHandOff::Get()
{
    // By default the hand-off writes the temporary SGF file and starts a detached process; tests
    // may replace either function on this single static instance.
    static TryPlayHandOff handOff{WriteTempSgfFile, platform::StartDetached};
    return handOff;
}

void CVrnDoc::BindCommands()
{
    // Every command runs on the engine of the moment; none runs without one.
    auto on = [this](int id, std::function<void(GoEditor&)> run) {
        Bind(
            wxEVT_MENU,
            [run](wxCommandEvent&) {
                // theEditor is read when the command fires, not when it is bound, so commands
                // follow engine replacement; with no engine nothing runs.
                if (theEditor)
                    run(*theEditor);
            },
            id);
    };
    auto plain = [this](int id, std::function<void()> run) {
        Bind(
            wxEVT_MENU, [run](wxCommandEvent&) { run(); }, id);
    };
    // Held by reference to the global options, so a changed fast step takes effect on the next
    // fast move.
    const Options& options = Options::Global();

    // navigation
    on(32988, [](GoEditor& e) { e.HistoryBack(); });
    on(32989, [](GoEditor& e) { e.HistoryForward(); });
    on(32774, [](GoEditor& e) { e.MoveBack(false, 1); });
    on(32773, [](GoEditor& e) { e.MoveForward(1); });
    // Fast moves step by the configured count; MoveBack gets true only for this fast step.
    on(32931, [&options](GoEditor& e) { e.MoveBack(true, options.fastTraverseStep); });
    on(32932, [&options](GoEditor& e) { e.MoveForward(options.fastTraverseStep); });
    on(32781, [](GoEditor& e) { e.GoToFirstNode(); });
    on(ID_LAST_MOVE, [](GoEditor& e) { e.GoToLastMove(); });
    on(32946, [](GoEditor& e) { e.GoToParentBranch(); });
    on(32948, [](GoEditor& e) { e.GoToFirstChildBranch(); });
    on(32886, [](GoEditor& e) { e.SwitchBranch(false); });
    on(32887, [](GoEditor& e) { e.SwitchBranch(true); });
    on(32944, [](GoEditor& e) { e.GoToBranchEdge(true); });
    on(32945, [](GoEditor& e) { e.GoToBranchEdge(false); });
    on(32871, [](GoEditor& e) { e.GoToNodeWithProperty(PROP_C, false); });
    on(32870, [](GoEditor& e) { e.GoToNodeWithProperty(PROP_C, true); });
    plain(32782, [this] { OnJumpToMove(); });
    on(32783, [](GoEditor& e) {
        // Only from editing: leaving counting or replay this way would leave them half on.
        if (e.mode == MODE_EDIT)
            e.mode = MODE_FIND_MOVE;
    });

    // tools and modes
    for (int id : ToolCommandTable)
        plain(id, [this, id] { SelectToolCommand(id); });
    on(32994, [&options](GoEditor& e) {
        if (!Editing(&e))
            return;
        // Toggles moves and markers: any tool from circle to label goes back to moves, any other
        // tool becomes the default marker.
        e.SetTool(e.tool >= TOOL_CIRCLE && e.tool <= TOOL_LABEL ? TOOL_MOVE : options.defaultMarker);
    });
    on(32858, [](GoEditor& e) {
        Options& o = Options::Global();
        // The option flips at any point, but the side to play follows it only while no move has
        // been made.
        o.whiteFirst = !o.whiteFirst;
        if (e.moveCount == 0)
            e.blackToPlay = !o.whiteFirst;
    });
    plain(ID_COUNT_TERRITORY, [this] { OnCountTerritory(); });
    plain(32786, [this] { OnAutomaticReplay(); });
    plain(32923, [this] { SetTutorMode(false); });
    plain(32937, [this] { SetTutorMode(true); });
    on(32893, [](GoEditor& e) {
        if (e.tryPlay)
            e.EndTryPlay();
        else
            e.BeginTryPlay();
    });
    on(32915, [](GoEditor& e) { e.KeepTryPlay(); });
    plain(32914, [this] { OnTryPlayInNewWindow(); });

    // editing
    on(32938, [](GoEditor& e) { e.Undo(); });
    on(32939, [](GoEditor& e) { e.Redo(); });
    on(32934, [](GoEditor& e) {
        e.readOnly = !e.readOnly;
        e.OnDocumentChanged();
    });
    plain(32779, [this] { OnGameInformation(); });
    // In a GNU Go game the user's pass goes through OnBoardClicked with a point off the board, and
    // is ignored while GNU Go is thinking; otherwise the engine passes directly.
    on(32780, [this](GoEditor& e) {
        if (e.mode != MODE_PLAY_ENGINE)
            e.Pass();
        else if (!e.engineThinking)
            OnBoardClicked(-1, -1);
    });
    on(32796, [](GoEditor& e) { e.AddBranch(nullptr, true); });
    on(32797, [](GoEditor& e) { e.DeleteCurrentNode(); });
    on(32881, [](GoEditor& e) { e.DeleteAllAfterCurrent(); });
    plain(32898, [] {
        // Name editing lives in the tree view, so nothing happens without one.
        if (theTreeView)
            theTreeView->EditCurrentNodeName();
    });
    plain(32890, [this] { OnSetMoveNumber(); });
    on(32953, [](GoEditor& e) { e.SetMoveNumber(e.GetCurrentNode(), false, 0); });
    plain(33008, [this] { OnAutoSetMoveNumber(); });
    on(33009, [](GoEditor& e) {
        // Only when editing a writable record; removes every MN property in the record.
        if (Editing(&e))
            e.RemovePropertiesEverywhere("MN", false);
    });
    on(32863, [](GoEditor& e) { e.MoveBranch(e.currentTree, true); });
    on(32864, [](GoEditor& e) { e.MoveBranch(e.currentTree, false); });
    on(32861, [](GoEditor& e) { e.MergeBranchToParent(); });
    on(32919, [](GoEditor& e) { e.MergeSimilarNodes(); });
    on(32918, [](GoEditor& e) { e.HideAllStones(); });
    on(32853, [](GoEditor& e) { e.RemovePropertiesEverywhere("C", false); });
    plain(32907, [this] { FilterTags(false); });
    plain(32942, [this] { FilterTags(true); });

    // the record
    on(32867, [this](GoEditor& e) {
        // Copies the whole record; WriteSgf is called here without the record's code page, unlike
        // a save.
        if (!e.root)
            return;
        std::string bytes;
        WriteSgf(*e.root, bytes);
        CopyToClipboard(bytes);
    });
    on(32912, [this](GoEditor& e) {
        // Copying the current branch works only in edit mode and with a current tree.
        if (e.mode != MODE_EDIT || !e.currentTree)
            return;
        std::string bytes;
        WriteSgf(*e.currentTree, bytes);
        CopyToClipboard(bytes);
    });
    on(32943, [this](GoEditor& e) {
        std::string bytes;
        // Copies whatever GetCurrentLineSgf produces, and nothing when it fails.
        if (e.root && e.GetCurrentLineSgf(bytes))
            CopyToClipboard(bytes);
    });
    on(32865, [this](GoEditor& e) {
        if (const std::optional<std::string> bytes = ClipboardBytes())
            e.PasteSgf(*bytes);
    });
    on(32911, [this](GoEditor& e) {
        const std::optional<std::string> bytes = ClipboardBytes();
        if (!bytes)
            return;
        auto tree = std::make_unique<GameTree>();
        // The text stops at the first NUL; find gives npos when there is none, so min keeps the
        // whole string.
        const std::string_view text(bytes->data(), std::min(bytes->size(), bytes->find('\0')));
        const bool read = tree->ParseText(RECORD_SGF, text, Options::Global().autoDetectBig5);
        // Only a tree that holds content is added as a new branch.
        if (!HoldsNoNode(*tree, read))
            e.AddBranch(std::move(tree), true);
    });
    on(32949, [](GoEditor& e) { e.TransformRecord(1, false, false); });
    on(32950, [](GoEditor& e) { e.TransformRecord(0, true, false); });
    on(32951, [](GoEditor& e) { e.TransformRecord(0, false, true); });
    // One binding covers the whole encoding id range; SelectEncoding turns the id into a table
    // index.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { SelectEncoding(event.GetId()); }, kEncodingFirstId,
        kEncodingLastId);
    plain(32910, [this] { OnImportFilesAsBranch(); });
    plain(32789, [this] { SetBoardSize(19, 19); });
    plain(32790, [this] { SetBoardSize(9, 9); });
    plain(32873, [this] { OnCustomBoardSize(); });
    plain(32883, [this] { SetLanguage(0); });
    plain(32884, [this] { SetLanguage(1); });
    plain(32913, [this] { SetLanguage(2); });

    BindViewCommands();
    // One update handler covers the command id range, and ids without a rule are passed on to
    // other handlers.
    Bind(wxEVT_UPDATE_UI, &CVrnDoc::OnUpdateCommand, this, 32772, 33199);
}

void CVrnDoc::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    // The marker button is refreshed whenever the marker toggle's state is queried.
    if (id == 32994 && theMainFrame)
        theMainFrame->UpdateMarkerButton();
    CommandContext context;
    context.editor = theEditor;
    context.options = &Options::Global();
    context.treeView = theTreeView != nullptr;
    // True only when a tree view exists, has a tree control, and that control has a valid
    // selection.
    context.treeHasCurrentNode = theTreeView && theTreeView->GetTree() && theTreeView->GetTree()->GetSelection().IsOk();
    context.clipboardText = clipboardText_;
    // No state means this id has no rule here; Skip lets another handler decide.
    const std::optional<CommandState> state = DocCommandState(id, context);
    if (!state) {
        event.Skip();
        return;
    }
    event.Enable(state->enabled);
    // Only commands whose rule gives a check state are checked or unchecked.
    if (state->checked)
        event.Check(*state->checked);
}

void CVrnDoc::RefreshClipboardText()
{
    // The cached answer stays false when the clipboard cannot be opened.
    clipboardText_ = false;
    if (wxTheClipboard->Open()) {
        clipboardText_ = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
        wxTheClipboard->Close();
    }
}

void CVrnDoc::SelectToolCommand(int id)
{
    GoEditor* editor = theEditor;
    // Ids that map to no tool, or a missing engine, do nothing.
    const int chosen = ToolOfCommand(id);
    if (!editor || chosen < 0)
        return;
    wxMenuBar* menus = theMainFrame ? theMainFrame->GetMenuBar() : nullptr;
    auto check = [menus](int item, bool on) {
        if (!menus)
            return;
        if (wxMenuItem* found = menus->FindItem(item); found && found->IsCheckable())
            menus->Check(item, on);
    };
    // The command of the current tool for tools 0 to 9; any other tool has none (-1).
    const int current =
        editor->tool >= 0 && editor->tool < 10 ? ToolCommandTable[static_cast<std::size_t>(editor->tool)] : -1;
    int tool = chosen;
    if (id == current) {
        // The active tool chosen again: back to moves; Alternate Move itself changes the side.
        check(id, false);
        check(ToolCommandTable[TOOL_MOVE], true);
        if (id == ToolCommandTable[TOOL_MOVE])
            editor->blackToPlay = !editor->blackToPlay;
        tool = TOOL_MOVE;
    } else {
        // Unchecks the old tool's item, if any, and checks the chosen one; `check` skips items
        // that are missing or not checkable.
        if (current >= 0)
            check(current, false);
        check(id, true);
    }
    editor->SetTool(tool);
    // The status panes are refreshed after the tool change.
    if (theMainFrame) {
        theMainFrame->UpdateNextPane();
        theMainFrame->UpdateDeadPane();
        theMainFrame->UpdateLastMovePane();
    }
}

bool CVrnDoc::EnableTreeView(bool enable)
{
    for (CView* view : GetViews())
        if (auto* tree = dynamic_cast<CVarTreeView*>(view))
            tree->Enable(enable);
    // Always returns true.
    return true;
}

void CVrnDoc::OnCountTerritory()
{
    GoEditor* editor = theEditor;
    if (!editor)
        return;
    // A second call ends counting: the dialog is hidden, tree views are enabled again, and the
    // engine returns to editing.
    if (editor->mode == MODE_COUNT_TERRITORY) {
        if (theScoreDlg)
            theScoreDlg->ShowDialog(false);
        EnableTreeView(true);
        editor->mode = MODE_EDIT;
        editor->OnBoardChanged();
        return;
    }
    // Counting starts only from edit mode.
    if (editor->mode != MODE_EDIT)
        return;
    const Options& options = Options::Global();
    // The score dialog is made once, placed at the saved position, and its position tracked; if
    // the tools port makes none, counting goes on without it.
    if (!theScoreDlg) {
        theScoreDlg = ToolsPort().CreateScoreDialog(theMainFrame);
        if (theScoreDlg) {
            theScoreDlg->MoveTo(options.scoreDlgPosX, options.scoreDlgPosY);
            theScoreDlg->TrackPosition();
        }
    }
    if (theScoreDlg) {
        theScoreDlg->AttachTo(editor);
        if (!theScoreDlg->IsDialogShown())
            theScoreDlg->ShowDialog(true);
    }
    // Dead groups are cleared so each count starts from no marked groups, then scored with the
    // record's komi.
    editor->deadGroups.clear();
    editor->CountScore(editor->GetKomi(), &editor->scoreResult);
    editor->OnScoreChanged();
    // Tree views stay disabled until counting ends.
    EnableTreeView(false);
    editor->mode = MODE_COUNT_TERRITORY;
    editor->OnBoardChanged();
}

void CVrnDoc::LeaveModesOf(GoEditor* old)
{
    if (old && old->mode == MODE_PLAY_ENGINE) {
        // GNU Go's moves must not land in the record that comes next.
        CloseGnuGoLink();
        EnableTreeView(true);
        return;
    }
    // Apart from a game, only counting needs undoing; any other mode needs nothing here.
    if (!old || old->mode != MODE_COUNT_TERRITORY)
        return;
    if (theScoreDlg)
        theScoreDlg->ShowDialog(false);
    EnableTreeView(true);
}

void CVrnDoc::OnAutomaticReplay()
{
    GoEditor* editor = theEditor;
    if (!editor)
        return;
    // Replay toggles only between edit mode and replay; in any other mode nothing changes.
    if (editor->mode == MODE_EDIT) {
        if (theBoardView)
            theBoardView->StartReplayTimer(Options::Global().AutoPlayInterval);
        editor->mode = MODE_AUTO_REPLAY;
    } else if (editor->mode == MODE_AUTO_REPLAY) {
        if (theBoardView)
            theBoardView->StopReplayTimer();
        editor->mode = MODE_EDIT;
    }
}

void CVrnDoc::SetTutorMode(bool oneSide)
{
    GoEditor* editor = theEditor;
    if (!editor)
        return;
    if (editor->mode == MODE_EDIT) {
        editor->mode = MODE_TUTOR;
        editor->tutorOneSide = oneSide;
    } else if (editor->mode == MODE_TUTOR) {
        // Choosing the active variant again leaves tutor mode; choosing the other one switches to
        // it without leaving.
        if (editor->tutorOneSide == oneSide)
            editor->mode = MODE_EDIT;
        else
            editor->tutorOneSide = oneSide;
    }
    // The board is refreshed even when no mode changed.
    editor->OnBoardChanged();
}

void CVrnDoc::OnTryPlayInNewWindow()
{
    GoEditor* editor = theEditor;
    std::string bytes;
    // Nothing happens when there is no line to hand over.
    if (!editor || !editor->GetCurrentLineSgf(bytes))
        return;
    TryPlayHandOff& handOff = TryPlayHandOff::Get();
    // On a failed write the error shows the temporary path, which may be empty.
    if (!handOff.write(bytes)) {
        const std::wstring path = TempSgfPath();
        AppMessageBox(Options::Global().messageTexts.Format(60169, {path}), MB_ICONERROR, 60169);
        return;
    }
    // The new instance starts from the settings and placement of this one.
    if (theMainFrame)
        theMainFrame->SavePlacement();
    Options::Global().Save();
    const std::string self = platform::OwnExecutablePath();
    // Without its own executable path the second instance is not started.
    if (!self.empty())
        handOff.start({self, "-testplay"});
}

void CVrnDoc::OnJumpToMove()
{
    const std::optional<std::wstring> typed = Ask(60152, L"1");
    // The engine is checked after the prompt returns, not before it.
    if (!typed || !theEditor)
        return;
    // Only a positive number jumps.
    if (const int number = platform::ReadInt(*typed); number > 0)
        theEditor->JumpToMoveNumber(number);
}

void CVrnDoc::OnGameInformation()
{
    GoEditor* editor = theEditor;
    if (!editor)
        return;
    std::vector<std::wstring> values;
    editor->GetGameInfo(values);
    const bool readOnly = editor->readOnly;
    // Changes are stored only when the dialog returns true and the record was not read-only when
    // it opened.
    if (ToolsPort().EditGameInfo(values, readOnly) && !readOnly)
        editor->SetGameInfo(values);
}

void CVrnDoc::OnSetMoveNumber()
{
    GoEditor* editor = theEditor;
    if (!editor)
        return;
    Node* node = editor->GetCurrentNode();
    // Without a current node an error is shown instead of the prompt.
    if (editor->currentIndex < 0 || !node) {
        AppMessageBox(Text(60168), MB_ICONERROR, 60168);
        return;
    }
    // On a move node this proposes the current move count, else the next number: at move 12 it
    // proposes 12 on a move and 13 on a non-move node.
    const int proposed = node->FindMove() ? editor->moveCount : editor->moveCount + 1;
    const std::optional<std::wstring> typed = Ask(60167, std::to_wstring(proposed));
    // The value is applied only if the same engine is still current after the prompt.
    if (typed && theEditor == editor)
        editor->SetMoveNumber(node, true, platform::ReadInt(*typed));
}

void CVrnDoc::OnAutoSetMoveNumber()
{
    if (!Editing(theEditor))
        return;
    Options& options = Options::Global();
    const std::optional<std::wstring> typed = Ask(60225, std::to_wstring(options.autosetMNMoves));
    if (!typed || !theEditor)
        return;
    // A positive count becomes the next default and is then applied.
    if (const int n = platform::ReadInt(*typed); n > 0) {
        options.autosetMNMoves = n;
        theEditor->AutoSetMoveNumbers(n, true);
    }
}

void CVrnDoc::FilterTags(bool keep)
{
    Options& options = Options::Global();
    // Keep and trim each remember their own last input as the next default, and it is stored only
    // after the filter runs.
    std::wstring& last = keep ? options.lastKeepTags : options.lastTrimTags;
    const std::optional<std::wstring> typed = Ask(keep ? 60205 : 60196, last);
    if (!typed || !theEditor)
        return;
    // The typed names are converted to bytes in the ANSI code page.
    theEditor->RemovePropertiesEverywhere(platform::WideToBytes(*typed, platform::AnsiCodePage()), keep);
    last = *typed;
}

void CVrnDoc::CopyToClipboard(const std::string& bytes)
{
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    // The bytes are decoded in the record code page and put on the clipboard as text.
    const std::wstring text = platform::BytesToWide(bytes, RecordCodePage);
    wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
    wxTheClipboard->Flush(); // the text stays for other programs after we end
    wxTheClipboard->Close();
    // The cached flag is set without asking the clipboard again.
    clipboardText_ = true;
}

std::optional<std::string> CVrnDoc::ClipboardBytes()
{
    if (!wxTheClipboard->Open())
        return std::nullopt;
    // Stays none when the clipboard holds no text or cannot be read; any text is encoded back into
    // the record code page.
    std::optional<std::string> bytes;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            bytes = platform::WideToBytes(data.GetText().ToStdWstring(), RecordCodePage);
    }
    wxTheClipboard->Close();
    return bytes;
}

void CVrnDoc::OnImportFilesAsBranch()
{
    Options& options = Options::Global();
    FilePrompt prompt;
    prompt.title = Text(60201);
    prompt.filter = Text(60200);
    prompt.multiple = true;
    std::vector<std::wstring> paths = UiPort().PromptOpen(prompt);
    // Files are imported in sorted path order.
    std::sort(paths.begin(), paths.end());
    bool skipped = false;
    for (const std::wstring& path : paths) {
        // The import stops if no engine is current.
        if (!theEditor)
            return;
        auto tree = std::make_unique<GameTree>();
        // A file that cannot be read or holds no node has nothing to import.
        if (HoldsNoNode(*tree, tree->LoadFile(path, options.autoDetectBig5))) {
            skipped = true;
            continue;
        }
        Node& first = *tree->nodes.front();
        // A branch without a name is named from the root's game name when its first node has one,
        // else from the file name.
        if (!first.FindProperty(PROP_N)) {
            std::wstring name = tree->GetRootPropertyText(PROP_GN);
            if (!first.FindProperty(PROP_GN))
                name = PathFileName(path);
            first.AddTextProperty(PROP_N, name);
        }
        theEditor->AddBranch(std::move(tree), false);
    }
    // A single parse warning covers every skipped file.
    if (skipped)
        AppMessageBox(LoadAppString(IDS_PARSE_ERROR), MB_ICONWARNING, IDS_PARSE_ERROR);
}

void CVrnDoc::SelectEncoding(int id)
{
    const auto entries = CharsetCodePageMap::Get().Entries();
    const auto index = static_cast<std::size_t>(id - kEncodingFirstId);
    GoEditor* editor = theEditor;
    // Ids outside the encoding table, on either side, do nothing.
    if (!editor || id < kEncodingFirstId || index >= entries.size())
        return;
    const int codePage = entries[index].codePage;
    Options& options = Options::Global();
    // An unnamed record only takes the new page; there is nothing to reload.
    if (GetPathName().empty()) {
        editor->codePage = codePage;
        RecordCodePage = codePage;
        options.defaultCodePage = codePage;
        return;
    }
    // For a record with a file, a modified record asks first; any answer but Yes leaves the page
    // as it was.
    if (editor->modified && AppMessageBox(Text(60021), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, 60021) != IDYES)
        return;
    editor->codePage = codePage;
    RecordCodePage = codePage;
    // The page is set before the reload so the file is read again in the new page.
    OnReload();
    options.defaultCodePage = codePage;
}

void CVrnDoc::SetBoardSize(int columns, int rows)
{
    // Nothing happens when the engine already has this size. Otherwise, after confirmation, the
    // size becomes the default and a new record is made through the frame's New command.
    if (!theEditor || (theEditor->cx == columns && theEditor->cy == rows))
        return;
    if (AppMessageBox(Text(60005), MB_YESNO | MB_ICONQUESTION, 60005) != IDYES)
        return;
    Options& options = Options::Global();
    options.BoardSizeCX = columns;
    options.BoardSizeCY = rows;
    if (theMainFrame) {
        wxCommandEvent event(wxEVT_MENU, ID_FILE_NEW);
        theMainFrame->GetEventHandler()->ProcessEvent(event);
    }
}

void CVrnDoc::OnCustomBoardSize()
{
    const Options& options = Options::Global();
    // Shows "19" for a square default board and "19 * 13" otherwise.
    const std::wstring initial =
        options.BoardSizeCX == options.BoardSizeCY
            ? std::to_wstring(options.BoardSizeCX)
            : std::to_wstring(options.BoardSizeCX) + L" * " + std::to_wstring(options.BoardSizeCY);
    const std::optional<std::wstring> typed = Ask(60154, initial);
    if (!typed)
        return;
    // Numbers are split on spaces, stars, x, commas or tabs: "13" gives 13 by 13, "9x13" gives 9
    // columns and 13 rows, and no number gives 0, which fails the range check.
    const std::vector<int> numbers = SplitIntegers(*typed, L" *xX,\t");
    int columns = 0, rows = 0;
    if (numbers.size() == 1)
        columns = rows = numbers[0];
    else if (numbers.size() >= 2)
        columns = numbers[0], rows = numbers[1];
    // Compared with the default size; SetBoardSize then compares with the engine's size.
    if (columns == options.BoardSizeCX && rows == options.BoardSizeCY)
        return;
    // Each side must be from 2 to 25.
    if (columns < 2 || columns > 25 || rows < 2 || rows > 25) {
        AppMessageBox(Text(60006), MB_ICONERROR, 60006);
        return;
    }
    SetBoardSize(columns, rows);
}

void CVrnDoc::SetLanguage(int language)
{
    Options& options = Options::Global();
    // Only a real change stores the language and shows the notice.
    if (language == options.language)
        return;
    options.language = language;
    AppMessageBox(Text(60001), MB_ICONINFORMATION, 60001);
}
