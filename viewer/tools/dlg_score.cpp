/*
 * Runs the modeless score window, which listens as an UpdateSink to a GoEditor and rewrites its
 * read-only text at each score change. The close button, Enter, Escape and the close box all reach
 * PostCountTerritory. It hides the window and posts Count Territory to the main window, so the
 * object outlives each use. Moves are saved to the options once the creator has placed the window,
 * and theScoreDlg is cleared when this object goes.
 */
#include "viewer/tools/dlg_score.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/layout/tool_texts.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/tools/dialog_texts.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/shell_globals.h"

CDlgScore::CDlgScore(wxWindow* parent) : wxDialog(parent, wxID_ANY, wxString(DialogText(kTemplateId, 0)))
{
    auto* note = new wxStaticText(this, kNoteId, wxString(DialogText(kTemplateId, kNoteId)));
    note->Wrap(FromDIP(420));
    result_ = new wxTextCtrl(this, kResultId, wxString(), wxDefaultPosition, FromDIP(wxSize(420, 170)),
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    // It carries wxID_OK but is bound below to OnOK, which only hides the window.
    auto* close = new wxButton(this, wxID_OK, wxString(DialogText(kTemplateId, 1)));
    close->SetDefault();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(note, 0, wxALL, 10);
    sizer->Add(result_, 1, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(close, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // Escape and both Enter keys are handled here; other keys are skipped on to the controls.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        switch (event.GetKeyCode()) {
        case WXK_ESCAPE: OnCancel(); break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: OnOK(); break;
        default: event.Skip(); break;
        }
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that can't be vetoed gets default handling; any other is vetoed and treated as
        // Cancel, so the window is hidden, not destroyed.
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        event.Veto();
        OnCancel();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        // While placing, moves come from the creator's MoveTo, not the user, so they aren't
        // stored.
        if (placing)
            return;
        // The same quantity MoveTo puts back: the window's own top-left corner.
        const wxPoint at = GetPosition();
        Options::Global().scoreDlgPosX = at.x;
        Options::Global().scoreDlgPosY = at.y;
    });
}

CDlgScore::~CDlgScore()
{
    if (theScoreDlg == this)
        theScoreDlg = nullptr;
}

void CDlgScore::OnScoreChanged()
{
    // Only a GoEditor source has a score; any other source, or none, leaves the text unchanged.
    auto* engine = dynamic_cast<GoEditor*>(source);
    if (!engine)
        return;
    // ChangeValue sets the text without sending a text-change event.
    result_->ChangeValue(wxString(ScoreText(engine->scoreResult, AppStrings(), Options::Global().messageTexts)));
}

void CDlgScore::MoveTo(int x, int y)
{
    // Keeps the current size; wxSIZE_ALLOW_MINUS_ONE lets a stored -1 be used as a coordinate
    // instead of meaning unchanged.
    Move(x, y, wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
}

void CDlgScore::AttachTo(GoEditor* editor)
{
    SetSource(editor);
}

void CDlgScore::DestroyDialog()
{
    // Detaches from the engine first, so no update reaches a window being destroyed.
    SetSource(nullptr);
    if (theScoreDlg == this)
        theScoreDlg = nullptr;
    Destroy();
}

void CDlgScore::PostCountTerritory()
{
    const auto* engine = dynamic_cast<GoEditor*>(source);
    // A window already hidden posts nothing, so a second close before the event is handled is
    // ignored.
    if (!IsShown() || !engine || engine->mode != MODE_COUNT_TERRITORY)
        return;
    Hide();
    // Without a parent, the application's top window receives the command.
    wxWindow* mainWindow = GetParent() ? GetParent() : wxTheApp->GetTopWindow();
    if (mainWindow)
        wxQueueEvent(mainWindow->GetEventHandler(), new wxCommandEvent(wxEVT_MENU, ID_COUNT_TERRITORY));
}
