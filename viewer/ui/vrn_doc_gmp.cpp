// The document's game against GNU Go: the Play with GNU Go command, GNU Go's packets and the user's
// moves. Everything here runs on the interface thread; the link hands packets over one at a time.
#include "desktop/ui_port.h"
#include "platform/utf_convert.h"
#include "viewer/layout/gmp_rules.h"
#include "viewer/model/options.h"
#include "viewer/model/property_table.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/tools_port.h"
#include "viewer/ui/vrn_doc.h"

namespace {

constexpr int kPlayWithGnuGo = 32927;
constexpr int kAskStop = 60015;
constexpr int kStartFailed = 60016;
constexpr int kWriteFailed = 60017;
constexpr int kGnuGoPassed = 60019;
constexpr int kGnuGoStopped = 61020;
constexpr int kGameOver = 61021;

void Show(int id, UINT icon)
{
    AppMessageBox(LoadAppString(static_cast<std::uint32_t>(id)), icon, static_cast<UINT>(id));
}

} // namespace

void CVrnDoc::BindGnuGoCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnPlayWithGnuGo(); }, kPlayWithGnuGo);
}

bool CVrnDoc::InGnuGoGame(const GoEditor* editor) const
{
    return editor && editor == gnuEditor_ && editor->mode == MODE_PLAY_ENGINE;
}

void CVrnDoc::CloseGnuGoLink()
{
    if (gmpLink)
        gmpLink->Close();
    gnuEditor_ = nullptr;
}

void CVrnDoc::EndGnuGoGame(int textId)
{
    GoEditor* editor = gnuEditor_;
    CloseGnuGoLink();
    if (editor && editor == theEditor) {
        editor->mode = MODE_EDIT;
        editor->engineThinking = false;
        EnableTreeView(true);
        editor->OnBoardChanged();
    }
    if (textId)
        Show(textId, textId == kGnuGoStopped ? MB_ICONWARNING : MB_ICONINFORMATION);
}

void CVrnDoc::OnPlayWithGnuGo()
{
    GoEditor* editor = theEditor;
    if (editor && editor->mode == MODE_PLAY_ENGINE) {
        if (AppMessageBox(LoadAppString(kAskStop), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, kAskStop) == IDYES) {
            if (InGnuGoGame(editor)) {
                EndGnuGoGame(0);
            } else {
                // A game this document no longer runs: leave the mode all the same.
                CloseGnuGoLink();
                editor->mode = MODE_EDIT;
                editor->engineThinking = false;
                EnableTreeView(true);
            }
        }
        return;
    }
    if (!editor || editor->mode != MODE_EDIT)
        return;
    PlayGnuChoice choice;
    if (!ToolsPort().AskPlayGnu(choice))
        return;
    // The choice is kept even when a later step stops.
    Options& options = Options::Global();
    options.gnuExePath = choice.exePath;
    options.gnuHandicap = choice.handicap;
    options.gnuBoardSize = choice.boardSize;
    options.gnuIsBlack = choice.userIsBlack;
    options.gnuLevel = choice.level;
    if (!SaveModified())
        return;
    vsGnuGo = true;
    const bool made = OnNewDocument();
    vsGnuGo = false;
    if (!made || !theEditor)
        return;
    SetTitle(L"");
    if (theMainFrame)
        theMainFrame->OnUpdateFrameTitle(true);

    if (!gmpLink)
        gmpLink = ToolsPort().CreateGmpLink();
    if (gmpLink)
        gmpLink->Start(this, options.gnuBoardSize, options.gnuIsBlack);
    const std::vector<std::string> argv = {platform::utf::WideToUtf8(options.gnuExePath),
                                           "--level",
                                           std::to_string(options.gnuLevel),
                                           "--quiet",
                                           "--mode",
                                           "gmp"};
    if (!gmpLink || !gmpLink->Open(argv)) {
        Show(kStartFailed, MB_ICONERROR);
        return;
    }
    GoEditor* game = theEditor;
    gnuEditor_ = game;
    gnuUserIsBlack_ = options.gnuIsBlack;
    gnuBoardSize_ = options.gnuBoardSize;
    gnuPasses_ = 0;
    gnuOpened_ = false;
    game->mode = MODE_PLAY_ENGINE;
    game->engineThinking = GnuGoMovesFirst(options.gnuIsBlack, options.gnuHandicap);
    EnableTreeView(false);
}

void CVrnDoc::OnGmpCommand(int command, int value)
{
    GoEditor* editor = theEditor;
    if (!gmpLink || !InGnuGoGame(editor))
        return;
    switch (command) {
    case GMP_OK:
        if (value == kGmpOkValue) {
            gmpLink->ClearWaiting();
            gnuOpened_ = true;
        }
        return;
    case GMP_DENY:
        if (value == 0)
            gmpLink->ClearWaiting();
        return;
    case GMP_NEW_GAME:
        if (value == 0)
            gmpLink->SendCommand(GMP_OK, kGmpOkValue);
        return;
    case GMP_QUERY: gmpLink->SendCommand(GMP_ANSWER, GmpQueryAnswer(value, *editor, gnuUserIsBlack_)); return;
    case GMP_MOVE: gnuOpened_ = true; break;
    default: return;
    }

    // GNU Go's move: on the board, in its own colour, and one the record takes; else the boards
    // would differ in silence, so the game ends.
    const GmpMove move = DecodeGmpMove(value, gnuBoardSize_);
    const bool gnuGoIsWhite = gnuUserIsBlack_;
    if (!move.valid || move.white != gnuGoIsWhite ||
        !editor->PlayMove(move.x, move.y, gnuGoIsWhite ? PROP_W : PROP_B)) {
        EndGnuGoGame(kGnuGoStopped);
        return;
    }
    editor->engineThinking = false;
    if (!move.pass) {
        gnuPasses_ = 0;
        return;
    }
    if (++gnuPasses_ >= 2) {
        // Two passes end the game; nothing more is read from GNU Go.
        EndGnuGoGame(0);
        Show(kGnuGoPassed, MB_ICONWARNING);
        Show(kGameOver, MB_ICONINFORMATION);
        return;
    }
    Show(kGnuGoPassed, MB_ICONWARNING);
}

void CVrnDoc::OnGmpLinkEnded()
{
    if (InGnuGoGame(theEditor))
        EndGnuGoGame(kGnuGoStopped);
}

void CVrnDoc::OnBoardClicked(int x, int y)
{
    GoEditor* editor = theEditor;
    if (!gmpLink || !InGnuGoGame(editor))
        return;
    // A move sent while GNU Go still opens the game (new game, its queries) would cross its
    // exchange and stall both sides.
    if (!gnuOpened_ || gmpLink->IsWaiting() || editor->engineThinking)
        return;
    if (!editor->PlayMove(x, y, gnuUserIsBlack_ ? PROP_B : PROP_W))
        return;
    const bool sent = gmpLink->SendMove(x, y);
    editor->engineThinking = true;
    const bool pass = !editor->InBounds(x, y);
    gnuPasses_ = pass ? gnuPasses_ + 1 : 0;
    if (gnuPasses_ >= 2) {
        EndGnuGoGame(kGameOver);
        return;
    }
    if (!sent)
        Show(kWriteFailed, MB_ICONERROR);
}
