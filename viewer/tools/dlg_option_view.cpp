/*
 * Backs the View options page: a picture or plain-colour board, picture brightness, coordinates
 * and three background colours. The constructor copies the view options into members and builds
 * the controls. It binds the board radios, brightness, the coordinate checkbox and browse to
 * ApplyNow. When saving with the picture board chosen, DoDataExchange test-loads the picture and
 * refuses the path on failure. Apply copies the members into the view options.
 */
#include "viewer/tools/dlg_option_view.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/picture.h"
#include "desktop/ui_port.h"
#include "viewer/model/options.h"

namespace {

// Passed to ChooseFileFor for the board picture prompt.
constexpr int kBoardFilterText = 60176;
// Text of the error box for a picture that fails to load, formatted with its path.
constexpr int kFailedToLoadText = 60170;

} // namespace

CDlgOptionView::CDlgOptionView(wxWindow* parent) : CDlgOptionBase(kTemplateId, parent)
{
    const ViewOptions& view = Options::Global().viewOptions;
    // 0 pairs with kBitmapBoardId and 1 with kMonotoneId, the order given to ExchangeRadio.
    boardKind = view.boardBitmap ? 0 : 1;
    boardBitmapPath = view.boardBitmapPath;
    boardBrightness = view.boardBrightness;
    boardColor = view.boardColor;
    showCoord = view.showCoord;
    coordColor = view.coordColor;
    backgroundColor = view.backgroundColor;
    tryPlayBackground = view.tryPlayBackground;
    tutorBackground = view.tutorBackground;

    const int gap = FromDIP(6);
    auto* board = MakeGroup(kBoardBox);
    wxWindow* box = board->GetStaticBox();
    board->Add(MakeRadio(box, kBitmapBoardId, true), 0, wxALL, gap);
    auto* bitmap = new wxFlexGridSizer(2, wxSize(gap, gap));
    // The second column grows, so the path row widens with the dialog.
    bitmap->AddGrowableCol(1);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(MakeEdit(box, kBitmapPathId, 200), 1, wxALIGN_CENTER_VERTICAL);
    pathRow->Add(MakeBrowseButton(box, kBrowseId), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap / 2);
    bitmap->Add(MakeLabel(box, kBitmapPathId), 0, wxALIGN_CENTER_VERTICAL);
    bitmap->Add(pathRow, 1, wxEXPAND);
    bitmap->Add(MakeLabel(box, kBrightnessId), 0, wxALIGN_CENTER_VERTICAL);
    bitmap->Add(MakeEdit(box, kBrightnessId, 50), 0, wxALIGN_CENTER_VERTICAL);
    board->Add(bitmap, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* monotone = new wxBoxSizer(wxHORIZONTAL);
    monotone->Add(MakeRadio(box, kMonotoneId, false), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap * 2);
    monotone->Add(MakeLabel(box, kBoardColorId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    monotone->Add(MakeColour(box, kBoardColorId), 0, wxALIGN_CENTER_VERTICAL);
    board->Add(monotone, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* coord = MakeGroup(kCoordBox);
    box = coord->GetStaticBox();
    auto* coordRow = new wxBoxSizer(wxHORIZONTAL);
    coordRow->Add(MakeCheck(box, kShowCoordId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap * 2);
    coordRow->Add(MakeLabel(box, kCoordColorId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    coordRow->Add(MakeColour(box, kCoordColorId), 0, wxALIGN_CENTER_VERTICAL);
    coord->Add(coordRow, 0, wxALL, gap);

    auto* background = MakeGroup(kBackgroundBox);
    box = background->GetStaticBox();
    auto* colours = new wxFlexGridSizer(2, wxSize(gap, gap));
    for (int id : {kBackgroundId, kTryPlayBackgroundId, kTutorBackgroundId}) {
        colours->Add(MakeLabel(box, id), 0, wxALIGN_CENTER_VERTICAL);
        colours->Add(MakeColour(box, id), 0, wxALIGN_CENTER_VERTICAL);
    }
    background->Add(colours, 0, wxALL, gap);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(board, 0, wxEXPAND | wxALL, gap);
    sizer->Add(coord, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(background, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);

    // The enabled fields are updated before ApplyNow runs.
    const auto enableAndApply = [this](wxCommandEvent&) {
        EnableFields();
        ApplyNow();
    };
    Bind(wxEVT_RADIOBUTTON, enableAndApply, kBitmapBoardId);
    Bind(wxEVT_RADIOBUTTON, enableAndApply, kMonotoneId);
    const auto apply = [this](wxCommandEvent&) { ApplyNow(); };
    // Each edit of the brightness text calls ApplyNow, not just OK.
    Bind(wxEVT_TEXT, apply, kBrightnessId);
    Bind(wxEVT_CHECKBOX, apply, kShowCoordId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // ApplyNow runs after the field is filled, and it also runs when the prompt is
            // cancelled.
            ChooseFileFor(kBitmapPathId, kBoardFilterText);
            ApplyNow();
        },
        kBrowseId);
}

void CDlgOptionView::DoDataExchange(DataExchange& dx)
{
    ExchangeColour(dx, kTutorBackgroundId, tutorBackground);
    ExchangeColour(dx, kTryPlayBackgroundId, tryPlayBackground);
    ExchangeColour(dx, kCoordColorId, coordColor);
    ExchangeColour(dx, kBoardColorId, boardColor);
    ExchangeColour(dx, kBackgroundId, backgroundColor);
    dx.Text(kBitmapPathId, boardBitmapPath);
    ExchangeRadio(dx, kBitmapBoardId, kMonotoneId, boardKind);
    dx.Check(kShowCoordId, showCoord);
    // Brightness must be a whole number from 0 to 100.
    dx.Int(kBrightnessId, boardBrightness, 0, 100);
    if (!dx.IsSaving()) {
        EnableFields();
        return;
    }
    // No picture is tried after an earlier field failed or when the monotone board is chosen.
    if (dx.Failed() || boardKind != 0)
        return;
    CPicture picture;
    // The picture is loaded only as a test and freed at once. Only the outcome is kept.
    const bool loaded = picture.Load(boardBitmapPath);
    picture.Free();
    if (loaded)
        return;
    UiPort().MessageBox(Options::Global().messageTexts.Format(kFailedToLoadText, {boardBitmapPath}),
                        MB_OK | MB_ICONERROR, 0);
    dx.FailField(kBitmapPathId);
}

void CDlgOptionView::Apply()
{
    ViewOptions& view = Options::Global().viewOptions;
    view.boardColor = boardColor;
    view.coordColor = coordColor;
    view.boardBitmap = boardKind == 0;
    view.boardBitmapPath = boardBitmapPath;
    view.boardBrightness = boardBrightness;
    view.backgroundColor = backgroundColor;
    view.tryPlayBackground = tryPlayBackground;
    view.tutorBackground = tutorBackground;
    view.showCoord = showCoord;
}

void CDlgOptionView::EnableFields()
{
    // Reads the radio rather than boardKind, so a click takes effect before any exchange. Path,
    // browse and brightness follow the picture board, and the colour follows the monotone one.
    const bool bitmap = static_cast<wxRadioButton*>(FindWindow(kBitmapBoardId))->GetValue();
    FindWindow(kBitmapPathId)->Enable(bitmap);
    FindWindow(kBrowseId)->Enable(bitmap);
    FindWindow(kBrightnessId)->Enable(bitmap);
    FindWindow(kBoardColorId)->Enable(!bitmap);
}
