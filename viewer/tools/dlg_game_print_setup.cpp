/*
 * Builds the print setup dialog: three page-type radio buttons, a moves-per-figure field usable
 * only when paging by move count, three display check boxes, a figures-per-page count, four text
 * templates and a Default button. OnInitDialog copies the PrintOptions group into the members
 * before the base initialization. DoDataExchange maps the members to the controls, with range
 * bounds on the two counts. OnOK writes the group back only after validation and the exchange both
 * succeed, so a refused field leaves the group unchanged. pageType is an index into
 * kPageTypeRadios.
 */
#include "viewer/tools/dlg_game_print_setup.h"

#include <array>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/model/options.h"
#include "viewer/tools/dialog_texts.h"

namespace {

// The array position is the pageType value: 0 is the current board, 1 is by move count, 2 is by
// move numbers.
constexpr std::array<int, 3> kPageTypeRadios = {CDlgGamePrintSetup::kCurrentBoardId, CDlgGamePrintSetup::kByMoveCountId,
                                                CDlgGamePrintSetup::kByMoveNumbersId};
// These are the message texts that the Default button puts into the title, sub title and header.
constexpr int kDefaultTitleText = 60171;
constexpr int kDefaultSubTitleText = 60223;
constexpr int kDefaultHeaderText = 60224;

// A control's caption is the template's text under that control's id.
wxString Text(int controlId)
{
    return wxString(DialogText(CDlgGamePrintSetup::kTemplateId, controlId));
}

// The static_cast relies on `id` belonging to one of the page-type radio buttons.
wxRadioButton* Radio(wxWindow* dialog, int id)
{
    return static_cast<wxRadioButton*>(dialog->FindWindow(id));
}

} // namespace

CDlgGamePrintSetup::CDlgGamePrintSetup(wxWindow* parent)
    : CDialog(parent, kTemplateId, wxString(DialogText(kTemplateId, 0)))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int gap = FromDIP(6);

    // wxRB_GROUP marks the start of the page-type radio group.
    sizer->Add(
        new wxRadioButton(this, kCurrentBoardId, Text(kCurrentBoardId), wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
        0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(new wxRadioButton(this, kByMoveCountId, Text(kByMoveCountId)), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* moveCountRow = new wxBoxSizer(wxHORIZONTAL);
    moveCountRow->Add(new wxStaticText(this, wxID_ANY, Text(kMoveCountId)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    moveCountRow->Add(new wxTextCtrl(this, kMoveCountId, "", wxDefaultPosition, FromDIP(wxSize(70, -1))), 0);
    // A 22 DIP spacer indents the count row under its radio button's caption.
    moveCountRow->Prepend(FromDIP(22), 0);
    sizer->Add(moveCountRow, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(new wxRadioButton(this, kByMoveNumbersId, Text(kByMoveNumbersId)), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 10);

    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {kShowMarkersId, kShowMoveNumberId, kShowCoordId})
        checks->Add(new wxCheckBox(this, id, Text(id)), 0, wxRIGHT, FromDIP(16));
    sizer->Add(checks, 0, wxLEFT | wxRIGHT, 10);

    // Two columns, labels and fields; only the field column widens.
    auto* grid = new wxFlexGridSizer(2, wxSize(gap, gap));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, Text(kFiguresPerPageId)), 0, wxALIGN_CENTER_VERTICAL);
    // The count is narrow (70 DIP), while each template below is 470 DIP wide and stretches with
    // the column.
    grid->Add(new wxTextCtrl(this, kFiguresPerPageId, "", wxDefaultPosition, FromDIP(wxSize(70, -1))), 0);
    for (int id : {kTitleId, kSubTitleId, kHeaderId, kFooterId}) {
        grid->Add(new wxStaticText(this, wxID_ANY, Text(id)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(this, id, "", wxDefaultPosition, FromDIP(wxSize(470, -1))), 1, wxEXPAND);
    }
    sizer->Add(grid, 0, wxALL | wxEXPAND, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kDefaultTitleId, Text(kDefaultTitleId)), 0, wxALIGN_CENTER_VERTICAL);
    // The stretch spacer keeps Default at the left and pushes OK and Cancel to the right.
    buttons->AddStretchSpacer();
    buttons->Add(CreateOkCancelButtons(this, kTemplateId), 0);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);

    // A click on any page-type radio re-evaluates whether the count field is enabled.
    for (int id : kPageTypeRadios)
        Bind(
            wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableMoveCount(); }, id);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaultTitle(); }, kDefaultTitleId);
}

void CDlgGamePrintSetup::DoDataExchange(DataExchange& dx)
{
    if (dx.IsSaving()) {
        // The first checked radio in array order gives the type; if none is checked the type stays
        // 0.
        pageType = 0;
        for (std::size_t type = 0; type < kPageTypeRadios.size(); ++type) {
            if (Radio(this, kPageTypeRadios[type])->GetValue()) {
                pageType = static_cast<int>(type);
                break;
            }
        }
    } else if (pageType >= 0 && pageType < static_cast<int>(kPageTypeRadios.size())) {
        Radio(this, kPageTypeRadios[static_cast<std::size_t>(pageType)])->SetValue(true);
    }
    // The move count is bounded to 1 to 100000 and the figures per page to 1 to 6; the tests
    // expect values outside these to be refused with a message.
    dx.Int(kMoveCountId, fixedMoveCount, 1, 100000);
    dx.Text(kTitleId, title);
    dx.Check(kShowMoveNumberId, showMoveNumber);
    dx.Check(kShowCoordId, showCoord);
    dx.Check(kShowMarkersId, showMarkers);
    dx.Int(kFiguresPerPageId, figurePerPage, 1, 6);
    dx.Text(kSubTitleId, subTitle);
    dx.Text(kHeaderId, header);
    dx.Text(kFooterId, footer);
}

void CDlgGamePrintSetup::OnInitDialog()
{
    // With no group set, the members keep their defaults.
    if (printOptions) {
        pageType = printOptions->pageType;
        fixedMoveCount = printOptions->fixedMoveCount;
        figurePerPage = printOptions->figurePerPage;
        showMoveNumber = printOptions->showMoveNumber;
        showMarkers = printOptions->showMarkers;
        showCoord = printOptions->showCoord;
        title = printOptions->title;
        subTitle = printOptions->subTitle;
        header = printOptions->header;
        footer = printOptions->footer;
    }
    // The members are copied first so that any filling done by the base initialization shows the
    // group's values.
    CDialog::OnInitDialog();
    // Runs after the radios are set, so the count field starts enabled only for type 1.
    EnableMoveCount();
}

void CDlgGamePrintSetup::OnOK()
{
    // If either check fails, the dialog stays open and the group is not touched; nothing is
    // written until every field is accepted.
    if (!Validate() || !UpdateData(true))
        return;
    // With no group, OK still closes the dialog with wxID_OK.
    if (printOptions) {
        printOptions->fixedMoveCount = fixedMoveCount;
        printOptions->title = title;
        printOptions->pageType = pageType;
        printOptions->showMoveNumber = showMoveNumber;
        printOptions->showCoord = showCoord;
        printOptions->showMarkers = showMarkers;
        printOptions->figurePerPage = figurePerPage;
        printOptions->subTitle = subTitle;
        printOptions->header = header;
        printOptions->footer = footer;
    }
    EndDialog(wxID_OK);
}

void CDlgGamePrintSetup::OnDefaultTitle()
{
    const MessageTexts& texts = Options::Global().messageTexts;
    // Only the fields change; the members and the group take these texts on OK. The footer is
    // emptied rather than filled.
    const std::pair<int, std::wstring> defaults[] = {{kTitleId, texts.Text(kDefaultTitleText)},
                                                     {kSubTitleId, texts.Text(kDefaultSubTitleText)},
                                                     {kHeaderId, texts.Text(kDefaultHeaderText)},
                                                     {kFooterId, std::wstring()}};
    for (const auto& [id, text] : defaults)
        static_cast<wxTextCtrl*>(FindWindow(id))->SetValue(wxString(text));
}

void CDlgGamePrintSetup::EnableMoveCount()
{
    // The field is enabled exactly while the by-move-count radio button is checked.
    FindWindow(kMoveCountId)->Enable(Radio(this, kByMoveCountId)->GetValue());
}
