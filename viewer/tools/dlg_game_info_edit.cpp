/*
 * Builds the game-information dialog as twenty labelled text edits in three boxed grids (common,
 * when and where, other), with the focus starting in the Game Name edit. The GameInfoIndex order
 * matches the header's id tables, so index i names value i, edit kEditIds[i], label kLabelIds[i]
 * and property row kFirstGameInfoRow + i. On loading, DoDataExchange fills the labels and edits
 * from `values` and records each shown text in shown_. On saving it copies back only the fields
 * whose text differs from what was shown. The three multi-line fields drop CR when shown and get
 * CR LF back only when their typed text is saved.
 */
#include "viewer/tools/dlg_game_info_edit.h"

#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/model/property_table.h"
#include "viewer/tools/dialog_texts.h"

namespace {

// The order is the value order: GN is 0 and AN is 19. This matches the positions in kEditIds and
// kLabelIds and the test's GC = 1 and KM = 12.
enum GameInfoIndex { GN, GC, EV, RO, DT, PC, PB, BR, BT, PW, WR, WT, KM, HA, TM, RE, US, SO, CP, AN };

// These are text ids for the box titles, looked up by DialogText under the dialog's template; no
// window is given these ids.
constexpr int kCommonBox = 9001;
constexpr int kWhenWhereBox = 9002;
constexpr int kOtherBox = 9003;

// Only the game comment, CP and the annotation get a tall multi-line edit and the line-end
// conversion.
bool IsMultiLine(int index)
{
    return index == GC || index == CP || index == AN;
}

// Multi-line edits show "\n" line ends; what the user types there is kept with CR LF.
std::wstring WithoutCr(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text)
        if (c != L'\r')
            out += c;
    return out;
}

// Puts a CR before every LF, so "one\ntwo" becomes "one\r\ntwo", as the OK test expects.
std::wstring WithCrLf(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

// Keeps the dialog so every control is created with DIP sizes; each sizer it makes is handed to
// the sizer it is added to.
class Builder {
public:
    explicit Builder(wxWindow* dialog) : dialog_(dialog) {}

    wxStaticBoxSizer* Box(int textId)
    {
        return new wxStaticBoxSizer(wxVERTICAL, dialog_, wxString(DialogText(CDlgGameInfoEdit::kTemplateId, textId)));
    }
    wxGridBagSizer* Grid()
    {
        // Leaves a 6 DIP gap between rows and between columns.
        auto* grid = new wxGridBagSizer(dialog_->FromDIP(6), dialog_->FromDIP(6));
        return grid;
    }
    // A label and its edit at (row, column pair), the edit spanning `span` columns.
    void Field(wxStaticBoxSizer* box, wxGridBagSizer* grid, int index, int row, int pair, int span = 1)
    {
        // Labels and edits are children of the box's static box rather than of the dialog.
        wxWindow* parent = box->GetStaticBox();
        // The names are filled again by the exchange; here they size the layout.
        auto* label = new wxStaticText(parent, CDlgGameInfoEdit::kLabelIds[static_cast<std::size_t>(index)],
                                       wxString(GetPropertyDisplayName(kFirstGameInfoRow + index)));
        const bool multiLine = IsMultiLine(index);
        auto* edit =
            new wxTextCtrl(parent, CDlgGameInfoEdit::kEditIds[static_cast<std::size_t>(index)], "", wxDefaultPosition,
                           dialog_->FromDIP(wxSize(150, multiLine ? 60 : -1)), multiLine ? wxTE_MULTILINE : 0);
        // A multi-line label sits at the top of its tall edit, while a single-line label is
        // centred; the casts are needed because the two flags are of different enum types.
        const int labelFlags = multiLine ? static_cast<int>(wxTOP) : static_cast<int>(wxALIGN_CENTER_VERTICAL);
        // Each pair takes two columns, the label at pair * 2 and the edit next to it. Pair 1 uses
        // columns 2 and 3, and a span of 3 at pair 0 covers columns 1 to 3.
        grid->Add(label, wxGBPosition(row, pair * 2), wxDefaultSpan, labelFlags, dialog_->FromDIP(3));
        grid->Add(edit, wxGBPosition(row, pair * 2 + 1), wxGBSpan(1, span), wxEXPAND);
    }

private:
    wxWindow* dialog_;
};

} // namespace

CDlgGameInfoEdit::CDlgGameInfoEdit(wxWindow* parent)
    : CDialog(parent, kTemplateId, wxString(DialogText(kTemplateId, 0)), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    Builder build(this);
    // Created in the order the focus walks: Game Name first.
    auto* common = build.Box(kCommonBox);
    auto* commonGrid = build.Grid();
    // The Game Name edit spans three columns, so it reaches the right edge of the two-pair rows
    // below.
    build.Field(common, commonGrid, GN, 0, 0, 3);
    // Row r + 1 has pairs[r][0] on the left and pairs[r][1] on the right; for example, row 1 has
    // PB at columns 0-1 and PW at columns 2-3.
    const int pairs[][2] = {{PB, PW}, {BR, WR}, {BT, WT}, {KM, HA}};
    for (int row = 0; row < 4; ++row) {
        build.Field(common, commonGrid, pairs[row][0], row + 1, 0);
        build.Field(common, commonGrid, pairs[row][1], row + 1, 1);
    }
    build.Field(common, commonGrid, RE, 5, 0);
    // The game comment also spans the full width, on the last row of the grid.
    build.Field(common, commonGrid, GC, 6, 0, 3);
    // Only the edit columns 1 and 3 take extra width, and only the game comment's row 6 takes
    // extra height when the dialog is resized.
    commonGrid->AddGrowableCol(1);
    commonGrid->AddGrowableCol(3);
    commonGrid->AddGrowableRow(6);
    common->Add(commonGrid, 1, wxALL | wxEXPAND, 5);

    auto* whenWhere = build.Box(kWhenWhereBox);
    auto* whenGrid = build.Grid();
    // The same counter is reset and reused for the third box.
    int row = 0;
    for (int index : {EV, RO, DT, PC, TM})
        build.Field(whenWhere, whenGrid, index, row++, 0);
    whenGrid->AddGrowableCol(1);
    whenWhere->Add(whenGrid, 1, wxALL | wxEXPAND, 5);

    auto* other = build.Box(kOtherBox);
    auto* otherGrid = build.Grid();
    row = 0;
    for (int index : {US, SO, CP, AN})
        build.Field(other, otherGrid, index, row++, 0);
    otherGrid->AddGrowableCol(1);
    other->Add(otherGrid, 1, wxALL | wxEXPAND, 5);

    // Proportion 1 on both boxes splits the lower row's width evenly, with a 5 px border on each
    // facing side.
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    lower->Add(whenWhere, 1, wxEXPAND | wxRIGHT, 5);
    lower->Add(other, 1, wxEXPAND | wxLEFT, 5);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Only the common box grows vertically; the lower row and the buttons keep their fitted
    // height.
    sizer->Add(common, 1, wxALL | wxEXPAND, 10);
    sizer->Add(lower, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(CreateOkCancelButtons(this, kTemplateId), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);
}

void CDlgGameInfoEdit::DoDataExchange(DataExchange& dx)
{
    // The resize makes `values` exactly twenty long: a shorter vector gains empty texts and a
    // longer one is cut.
    values.resize(kEditIds.size());
    for (std::size_t i = 0; i < kEditIds.size(); ++i) {
        // The cast relies on every id in kEditIds being a wxTextCtrl made by Builder::Field.
        auto* edit = static_cast<wxTextCtrl*>(FindWindow(kEditIds[i]));
        if (!dx.IsSaving()) {
            FindWindow(kLabelIds[i])
                ->SetLabel(wxString(GetPropertyDisplayName(kFirstGameInfoRow + static_cast<int>(i))));
            // shown_ keeps the exact text put into the edit. For example, a game comment of "first
            // line\r\nsecond line" is shown and recorded as "first line\nsecond line".
            shown_[i] = IsMultiLine(static_cast<int>(i)) ? WithoutCr(values[i]) : values[i];
            edit->ChangeValue(wxString(shown_[i]));
            // readOnly is applied to every edit on every load.
            edit->SetEditable(!readOnly);
            continue;
        }
        const std::wstring typed = edit->GetValue().ToStdWstring();
        // An untouched field leaves its value as it was, CR LF included. A field typed back to its
        // shown text also counts as untouched.
        if (typed != shown_[i])
            values[i] = IsMultiLine(static_cast<int>(i)) ? WithCrLf(typed) : typed;
    }
}

void CDlgGameInfoEdit::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The focus is set after the base initialization.
    FindWindow(kEditIds[GN])->SetFocus();
}
