// The document's view, file and tool commands: the option toggles, Set Up, Customize Keys, the
// comment font, Save Board as Picture, Print and Print Preview.
#include <wx/print.h>
#include <wx/utils.h>

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "platform/utf_convert.h"
#include "viewer/layout/view_commands.h"
#include "viewer/model/options.h"
#include "viewer/model/record_file.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/branch_tip.h"
#include "viewer/ui/comment_view.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_view.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/tools_port.h"
#include "viewer/ui/var_tree_view.h"
#include "viewer/ui/vrn_doc.h"

namespace {

// Command ids bound as option toggles. Each runs RunViewToggle, and ApplyViewCommand decides what
// it changes; an id it does not recognise yields no effect, and nothing else happens.
constexpr int kViewToggles[] = {32878, 32838, 32842, 32839, 32840, 32841, 32792, 32794, 32877, 32917,
                                32930, 32905, 32920, 32921, 32922, 33011, 33010, 32906, 32908, 32885};

// The message table held in the global options, used to build box texts from numeric ids.
const MessageTexts& Texts()
{
    return Options::Global().messageTexts;
}

// Splits a COLORREF into its three channels for wxWidgets.
wxColour ToColour(COLORREF colour)
{
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Applies a toggle to the global options, then runs each follow-up the returned effect flags;
// several may be set together. The editor notification comes last, after the tree, panes, tip and
// sound have taken the new values.
void RunViewToggle(int id)
{
    Options& options = Options::Global();
    const std::optional<ViewCommandEffect> effect = ApplyViewCommand(id, options);
    if (!effect)
        return;
    GoEditor* editor = theEditor;
    if (effect->branchMode) {
        if (theTreeView)
            theTreeView->SetBranchMode(options.branchMode);
        if (editor) {
            // Move numbers restart differently in the two modes: the board is rebuilt.
            editor->SetCurrentNode(nullptr);
            editor->OnBoardChanged();
        }
    }
    if (effect->relayoutPanes && theMainView)
        theMainView->RelayoutPanes();
    if (effect->branchTip)
        UpdateBranchTipOption();
    // The editor keeps its own sound flag, so the option must be copied into it.
    if (effect->sound && editor)
        editor->soundOn = options.playSound;
    if (effect->notify && editor)
        editor->OnOptionsChanged();
}

} // namespace

// Binds every command on the document. Toggles capture their id, and plain binds an id to a
// callable. One print command runs the setup dialog and prints only if it is confirmed; the other
// print id prints directly, and the setup id only shows the dialog.
void CVrnDoc::BindViewCommands()
{
    for (int id : kViewToggles)
        Bind(
            wxEVT_MENU, [id](wxCommandEvent&) { RunViewToggle(id); }, id);
    auto plain = [this](int id, std::function<void()> run) {
        Bind(
            wxEVT_MENU, [run](wxCommandEvent&) { run(); }, id);
    };
    plain(32900, [this] { OnSetUp(); });
    plain(32909, [this] { OnCustomizeKeys(); });
    plain(32872, [this] { OnSetCommentFont(); });
    plain(32888, [this] { OnSaveBoardAsPicture(); });
    plain(32896, [this] {
        if (ShowPrintSetup())
            PrintBoardView();
    });
    plain(57609, [this] { OnFilePrintPreview(); });
    plain(57607, [this] { PrintBoardView(); });
    plain(32895, [this] { ShowPrintSetup(); });
}

// Writes the count into the view options and notifies the editor so the board redraws.
void CVrnDoc::ShowLastMoves(int count)
{
    ::ShowLastMoves(Options::Global().viewOptions, count);
    if (theEditor)
        theEditor->OnOptionsChanged();
}

// Only viewOptions is snapshotted and put back on Cancel. For example, with the branch numbering
// rule on, move 4 in a second variation shows as 2. A page turns the rule off and replays, so it
// shows 4. Cancel restores the rule, and SetCurrentNode(nullptr) replays again so it shows 2.
void CVrnDoc::OnSetUp()
{
    Options& options = Options::Global();
    // The pages may preview view options while the dialog is open; Cancel takes them back.
    const ViewOptions saved = options.viewOptions;
    if (!ToolsPort().ShowOptions()) {
        const bool renumber = options.viewOptions.autoSetMNinBranch != saved.autoSetMNinBranch;
        options.viewOptions = saved;
        if (GoEditor* editor = theEditor) {
            // The board was replayed under the cancelled numbering rule: replay it again.
            if (renumber)
                editor->SetCurrentNode(nullptr);
            editor->OnOptionsChanged();
        }
        return;
    }
    // On OK each consumer is pushed its new value: the editor, the comment and tree colours, the
    // replay interval, sound and the frame title.
    GoEditor* editor = theEditor;
    if (editor)
        editor->OnOptionsChanged();
    if (theCommentView)
        theCommentView->SetBackgroundColor(options.commentBackground);
    // Single expanding is the tree view's own emulation, which reads the option as it expands.
    if (theTreeView && theTreeView->GetTree()) {
        theTreeView->GetTree()->SetBackgroundColour(ToColour(options.treeBackground));
        theTreeView->GetTree()->Refresh();
    }
    // The replay timer is restarted with the new interval only while auto replay is running.
    if (editor && editor->mode == MODE_AUTO_REPLAY && theBoardView)
        theBoardView->StartReplayTimer(options.AutoPlayInterval);
    if (editor)
        editor->soundOn = options.playSound;
    if (theMainFrame)
        theMainFrame->OnUpdateFrameTitle(true);
}

// Keys are edited on a copy, so Cancel leaves both the table and the options file as they were. OK
// installs the copy, rebuilds the frame's accelerators and saves the options.
void CVrnDoc::OnCustomizeKeys()
{
    Options& options = Options::Global();
    ShortcutTable working = options.shortcutTable;
    if (!ToolsPort().CustomizeKeys(working, theMainFrame ? theMainFrame->GetMenuBar() : nullptr))
        return;
    options.shortcutTable = working;
    if (theMainFrame)
        theMainFrame->LoadAccelerators();
    options.Save();
}

void CVrnDoc::OnSetCommentFont()
{
    Options& options = Options::Global();
    FontChoice initial;
    initial.colour = options.commentColor;
    // The stored font is offered only if one was loaded or chosen; the colour is always offered.
    if (options.commentFontLoaded || options.commentFontChosen) {
        initial.font = options.commentFont;
        initial.hasFont = true;
    }
    const std::optional<FontChoice> chosen = UiPort().ChooseFont(initial);
    if (!chosen)
        return;
    options.commentFontChosen = true; // only a chosen font is stored at exit
    options.commentFont = chosen->font;
    options.commentColor = chosen->colour;
    if (theCommentView)
        theCommentView->ApplyCommentFont();
}

// The dialog repeats until it is cancelled or a name is accepted. The options take the typed
// values on every pass, even when that name is then rejected.
void CVrnDoc::OnSaveBoardAsPicture()
{
    Options& options = Options::Global();
    std::wstring name;
    for (;;) {
        SaveBmpChoice choice;
        if (!ToolsPort().AskSaveBmp(choice))
            return;
        options.SaveBmpFileName = choice.fileName;
        options.SaveBmpSize = choice.size;
        options.SaveBmpShowDeadStones = choice.showDeadStones;
        options.saveBmpBestFit = choice.bestFit;
        // The option keeps the name as typed; the file gets the format's extension.
        name = choice.fileName;
        // The extension check ignores case. With format png, "board" becomes "board.png",
        // "shot.PNG" stays as typed, and "pic.bmp" becomes "pic.bmp.png".
        if (!platform::EqualsNoCase(PathExtension(name), options.saveBmpFormat))
            name += L"." + options.saveBmpFormat;
        // An existing file asks box 60165; Yes accepts the name at once without the format check,
        // and No shows the dialog again.
        if (!name.empty() && platform::CanReadFile(platform::utf::WideToUtf8(name))) {
            if (AppMessageBox(Texts().Format(60165, {name}), MB_YESNO | MB_ICONQUESTION, 60165) == IDYES)
                break;
            continue;
        }
        // A name whose format the drawer cannot write gets box 60010 and the dialog again.
        if (!CBoardDrawer::IsPictureFormat(name)) {
            AppMessageBox(Texts().Text(60010), MB_ICONERROR, 60010);
            continue;
        }
        break;
    }
    // Without a board view the chosen settings are kept but nothing is drawn.
    CVrnView* view = theBoardView;
    if (!view)
        return;
    wxBusyCursor wait;
    // A failed write, for example into a folder that does not exist, reports box 60166 with the
    // full name.
    if (!view->SaveBoardAsPicture(name, options.SaveBmpSize, options.SaveBmpShowDeadStones, options.saveBmpBestFit))
        AppMessageBox(Texts().Format(60166, {name}), MB_ICONERROR, 60166);
}

// Edits the global print options through the tools port and returns whether the dialog was
// confirmed.
bool CVrnDoc::ShowPrintSetup()
{
    return ToolsPort().SetupPrint(Options::Global().printOptions);
}

// Picks the attached CVrnView whose parent sits directly in the main frame; board views hosted in
// any other window are skipped.
CVrnView* CVrnDoc::FindBoardView()
{
    for (CView* view : GetViews()) {
        auto* board = dynamic_cast<CVrnView*>(view);
        wxWindow* container = board ? board->GetParent() : nullptr;
        if (container && theMainFrame && container->GetParent() == theMainFrame)
            return board;
    }
    return nullptr;
}

// Returns false without a board view. With no printout given, one is made from the board view and
// owned for this call only; the job runner gets the given parent or the main frame.
bool CVrnDoc::PrintBoardView(wxPrintout* printout, wxWindow* parent)
{
    CVrnView* view = FindBoardView();
    if (!view)
        return false;
    std::unique_ptr<wxPrintout> own;
    if (!printout) {
        own = view->CreatePrintout();
        printout = own.get();
    }
    return PrintJobRunner()(parent ? parent : theMainFrame, *printout);
}

void CVrnDoc::OnFilePrintPreview()
{
    // Preview opens only after the setup dialog is confirmed.
    CVrnView* view = FindBoardView();
    if (view && ShowPrintSetup())
        view->FilePrintPreview();
}
