/*
 * A page of the options dialog for where the board and tree panes sit, whether the game result is
 * shown, and the comment and tree backgrounds. The constructor turns the boolean options into
 * radio indexes (0 for left or top, 1 otherwise) and builds the controls. DoDataExchange and Apply
 * copy values between controls, fields and the global options. No handlers are bound here; per the
 * tests, the radios wait for OK while a closed colour popup applies the page.
 */
#include "viewer/tools/dlg_option_view_other.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "viewer/model/options.h"
#include "viewer/tools/dialog_texts.h"

CDlgOptionViewOther::CDlgOptionViewOther(wxWindow* parent) : CDlgOptionBase(kTemplateId, parent)
{
    const Options& options = Options::Global();
    boardSide = options.boardLeft ? 0 : 1;
    treeSide = options.treeTop ? 0 : 1;
    showGameResult = options.showGameResult;
    commentBackground = options.commentBackground;
    treeBackground = options.treeBackground;

    const int gap = FromDIP(6);
    auto* layout = MakeGroup(kLayoutBox);
    wxWindow* box = layout->GetStaticBox();
    // Three columns: a caption, then the two radios of one pair.
    auto* radios = new wxFlexGridSizer(3, wxSize(gap * 2, gap));
    radios->Add(new wxStaticText(box, wxID_ANY, wxString(DialogText(kTemplateId, kBoardPaneText))), 0,
                wxALIGN_CENTER_VERTICAL);
    radios->Add(MakeRadio(box, kBoardLeftId, true), 0, wxALIGN_CENTER_VERTICAL);
    radios->Add(MakeRadio(box, kBoardRightId, false), 0, wxALIGN_CENTER_VERTICAL);
    radios->Add(new wxStaticText(box, wxID_ANY, wxString(DialogText(kTemplateId, kTreePaneText))), 0,
                wxALIGN_CENTER_VERTICAL);
    radios->Add(MakeRadio(box, kTreeTopId, true), 0, wxALIGN_CENTER_VERTICAL);
    radios->Add(MakeRadio(box, kTreeBottomId, false), 0, wxALIGN_CENTER_VERTICAL);
    layout->Add(radios, 0, wxALL, gap);

    auto* colours = new wxFlexGridSizer(2, wxSize(gap, gap));
    for (int id : {kCommentBackgroundId, kTreeBackgroundId}) {
        // The colour rows are parented to the page itself and sit below the layout box, not inside
        // it.
        colours->Add(MakeLabel(this, id), 0, wxALIGN_CENTER_VERTICAL);
        colours->Add(MakeColour(this, id), 0, wxALIGN_CENTER_VERTICAL);
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(layout, 0, wxEXPAND | wxALL, gap);
    sizer->Add(MakeCheck(this, kShowResultId), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(colours, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);
}

void CDlgOptionViewOther::DoDataExchange(DataExchange& dx)
{
    ExchangeColour(dx, kCommentBackgroundId, commentBackground);
    ExchangeColour(dx, kTreeBackgroundId, treeBackground);
    // The first id is index 0, so left maps to boardSide 0 and right to 1, matching Apply.
    ExchangeRadio(dx, kBoardLeftId, kBoardRightId, boardSide);
    ExchangeRadio(dx, kTreeTopId, kTreeBottomId, treeSide);
    dx.Check(kShowResultId, showGameResult);
}

void CDlgOptionViewOther::Apply()
{
    Options& options = Options::Global();
    options.boardLeft = boardSide == 0;
    options.treeTop = treeSide == 0;
    options.showGameResult = showGameResult;
    options.commentBackground = commentBackground;
    options.treeBackground = treeBackground;
}
