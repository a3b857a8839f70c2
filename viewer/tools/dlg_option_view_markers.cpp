/*
 * A page of the options dialog for the focus marker, the board markers, the branching-move letters
 * and the move numbers. The constructor copies the global view options into the public fields and
 * builds three groups of controls; DoDataExchange moves the fields to and from those controls, and
 * Apply writes the fields back into the global view options. Most controls call ApplyNow as soon
 * as they change, so settings take effect before OK. Ticking the reset-in-branch box goes through
 * OnResetInBranch instead, which applies the page and then makes the open editor rebuild its
 * current position.
 */
#include "viewer/tools/dlg_option_view_markers.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/tools/dialog_texts.h"
#include "viewer/ui/shell_globals.h"

namespace {

// The focus-marker items: their texts and the shape each stores.
constexpr struct {
    // The message-text id shown for this item in the shape list.
    int textId;
    // The value stored in the view options when this item is chosen. An item's place in
    // kFocusItems is its index in the choice, so index 0 stands for shape 6, which is
    // kFocusTriangle.
    int shape;
} kFocusItems[] = {{60192, 6}, {60135, 0}, {60138, 1}, {60137, 2}, {60136, 3}};

} // namespace

CDlgOptionViewMarkers::CDlgOptionViewMarkers(wxWindow* parent) : CDlgOptionBase(kTemplateId, parent)
{
    const ViewOptions& view = Options::Global().viewOptions;
    hideMarkers = !view.showMarkers;
    showMoveCount = view.showMoveCount;
    showMoveNumber = view.showMoveNumber;
    autoSetMNinBranch = view.autoSetMNinBranch;
    focusColor = view.focusColor;
    focusColorW = view.focusColorW;
    focusShape = view.focusShape;
    // Only the low byte of the stored code is kept. For example, 'a' (97) becomes L"a", and 0x141
    // would become 0x41, 'A'.
    startChar = std::wstring(1, static_cast<wchar_t>(view.nextMoveStartingChar & 0xFF));
    showNextMoves = view.showNextMoves;
    nextMoveMarkerColor = view.nextMoveMarkerColor;

    const int gap = FromDIP(6);
    auto* focus = MakeGroup(kFocusBox);
    wxWindow* box = focus->GetStaticBox();
    // Two columns, one for the label and one for its control, so the shape row and both colour
    // rows line up.
    auto* focusGrid = new wxFlexGridSizer(2, wxSize(gap, gap));
    auto* shapes = new wxChoice(box, kFocusShapeId);
    for (const auto& item : kFocusItems)
        shapes->Append(wxString(Options::Global().messageTexts.Text(item.textId)));
    focusGrid->Add(MakeLabel(box, kFocusShapeId), 0, wxALIGN_CENTER_VERTICAL);
    focusGrid->Add(shapes, 0, wxALIGN_CENTER_VERTICAL);
    for (int id : {kFocusColorId, kFocusColorWId}) {
        focusGrid->Add(MakeLabel(box, id), 0, wxALIGN_CENTER_VERTICAL);
        focusGrid->Add(MakeColour(box, id), 0, wxALIGN_CENTER_VERTICAL);
    }
    focus->Add(focusGrid, 0, wxALL, gap);

    auto* markers = MakeGroup(kMarkersBox);
    box = markers->GetStaticBox();
    markers->Add(MakeCheck(box, kHideMarkersId), 0, wxALL, gap);
    markers->Add(MakeCheck(box, kShowNextMovesId), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* nextRow = new wxBoxSizer(wxHORIZONTAL);
    nextRow->Add(MakeLabel(box, kStartCharId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    nextRow->Add(MakeEdit(box, kStartCharId, 30), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap * 2);
    nextRow->Add(MakeLabel(box, kNextMoveColorId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    nextRow->Add(MakeColour(box, kNextMoveColorId), 0, wxALIGN_CENTER_VERTICAL);
    markers->Add(nextRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* numbers = MakeGroup(kNumbersBox);
    box = numbers->GetStaticBox();
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(MakeCheck(box, kShowMoveNumberId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap * 2);
    numberRow->Add(MakeLabel(box, kMoveCountId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    numberRow->Add(MakeEdit(box, kMoveCountId, 60), 0, wxALIGN_CENTER_VERTICAL);
    numbers->Add(numberRow, 0, wxALL, gap);
    numbers->Add(MakeCheck(box, kResetInBranchId), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(focus, 0, wxEXPAND | wxALL, gap);
    sizer->Add(markers, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(numbers, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);

    // The two number and letter checks also switch their dependent fields on or off. EnableFields
    // reads the boxes themselves, so it sees the click before ApplyNow saves it.
    const auto enableAndApply = [this](wxCommandEvent&) {
        EnableFields();
        ApplyNow();
    };
    Bind(wxEVT_CHECKBOX, enableAndApply, kShowMoveNumberId);
    Bind(wxEVT_CHECKBOX, enableAndApply, kShowNextMovesId);
    const auto apply = [this](wxCommandEvent&) { ApplyNow(); };
    Bind(wxEVT_CHOICE, apply, kFocusShapeId);
    Bind(wxEVT_CHECKBOX, apply, kHideMarkersId);
    // Every edit of the count applies at once. A value outside 1..10000 is refused, and per the
    // tests the last good count stays applied.
    Bind(wxEVT_TEXT, apply, kMoveCountId);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnResetInBranch(); }, kResetInBranchId);
}

void CDlgOptionViewMarkers::DoDataExchange(DataExchange& dx)
{
    ExchangeColour(dx, kNextMoveColorId, nextMoveMarkerColor);
    ExchangeColour(dx, kFocusColorWId, focusColorW);
    auto* shapes = static_cast<wxChoice*>(FindWindow(kFocusShapeId));
    if (!dx.IsSaving()) {
        int selected = 0;
        // The last item with a matching shape wins. If no item matches, the selection stays 0, so
        // an unknown stored shape such as 5 shows as the first item and is saved back as 6.
        for (int item = 0; item < static_cast<int>(std::size(kFocusItems)); ++item)
            if (kFocusItems[item].shape == focusShape)
                selected = item;
        shapes->SetSelection(selected);
    } else if (!dx.Failed()) {
        const int selected = shapes->GetSelection();
        // A selection of wxNOT_FOUND (-1), or any index outside the table, stores kFocusTriangle.
        focusShape = selected >= 0 && selected < static_cast<int>(std::size(kFocusItems)) ? kFocusItems[selected].shape
                                                                                          : kFocusTriangle;
    }
    ExchangeColour(dx, kFocusColorId, focusColor);
    dx.Check(kHideMarkersId, hideMarkers);
    // The count must lie in 1..10000. The tests show that 0 brings up a message box and leaves the
    // field unchanged.
    dx.Int(kMoveCountId, showMoveCount, 1, 10000);
    dx.Check(kShowMoveNumberId, showMoveNumber);
    dx.Check(kResetInBranchId, autoSetMNinBranch);
    dx.Text(kStartCharId, startChar, 1);
    dx.Check(kShowNextMovesId, showNextMoves);
    // After loading, the enabled state of the dependent fields follows the checks just set.
    if (!dx.IsSaving())
        EnableFields();
}

void CDlgOptionViewMarkers::Apply()
{
    ViewOptions& view = Options::Global().viewOptions;
    view.showMarkers = !hideMarkers;
    view.showMoveCount = showMoveCount;
    view.showMoveNumber = showMoveNumber;
    view.autoSetMNinBranch = autoSetMNinBranch;
    view.focusColor = focusColor;
    view.focusColorW = focusColorW;
    view.focusShape = focusShape;
    // An empty start field stores 'A' (65); otherwise the first character's code is stored.
    view.nextMoveStartingChar = startChar.empty() ? 'A' : static_cast<int>(startChar[0]);
    view.showNextMoves = showNextMoves;
    view.nextMoveMarkerColor = nextMoveMarkerColor;
}

void CDlgOptionViewMarkers::EnableFields()
{
    // The checkbox's own value is used rather than showNextMoves, so the result reflects clicks
    // that are not yet saved.
    const bool next = static_cast<wxCheckBox*>(FindWindow(kShowNextMovesId))->GetValue();
    FindWindow(kStartCharId)->Enable(next);
    FindWindow(kNextMoveColorId)->Enable(next);
    FindWindow(kMoveCountId)->Enable(static_cast<wxCheckBox*>(FindWindow(kShowMoveNumberId))->GetValue());
}

void CDlgOptionViewMarkers::OnResetInBranch()
{
    // The controls are saved into the fields first. If any field fails validation, nothing is
    // applied.
    if (!UpdateData(true))
        return;
    Apply();
    // With no editor open, only the options change. Per the tests, clearing the current node and
    // notifying changes the shown move number of a branch move between its game number and 1, and
    // tells each sink once.
    if (theEditor) {
        theEditor->SetCurrentNode(nullptr);
        theEditor->OnOptionsChanged();
    }
}
