#pragma once
// The modeless Score Result dialog (template 181): the count of the engine it watches, under
// Chinese and Japanese rules, refreshed at every recount. One object lives for the run, hidden
// between uses. Closing it in any way asks the main window to leave counting mode.
#include <wx/dialog.h>

#include "viewer/model/update_sink.h"
#include "viewer/ui/tools_port.h"

class wxTextCtrl;

class CDlgScore : public wxDialog, public UpdateSink, public IScoreDialog {
public:
    static constexpr int kTemplateId = 181;
    static constexpr int kResultId = 1147;
    static constexpr int kNoteId = 9001;

    // Hidden, not attached, placing (moves are not stored).
    explicit CDlgScore(wxWindow* parent);
    // Clears the program's pointer to it.
    ~CDlgScore() override;

    // Shows the count of the source engine in edit 1147.
    void OnScoreChanged() override;

    // The button "&Close" and Enter; Escape; the close box: all the same.
    void OnOK() { PostCountTerritory(); }
    void OnCancel() { PostCountTerritory(); }

    void MoveTo(int x, int y) override;
    void TrackPosition() override { placing = false; }
    void AttachTo(GoEditor* editor) override;
    void ShowDialog(bool show) override { Show(show); }
    bool IsDialogShown() const override { return IsShown(); }
    void DestroyDialog() override;

    // Set until the creator has moved the dialog to its stored place.
    bool placing = true;

private:
    // Only while shown and its engine is counting: hides the dialog and posts Count Territory to
    // the main window, so a second close before that is handled posts nothing.
    void PostCountTerritory();

    wxTextCtrl* result_;
};
