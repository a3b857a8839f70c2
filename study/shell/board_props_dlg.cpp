/*
 * Builds two settings dialogs in code, using wx sizers, for a room. CBoardPropsDlg covers board
 * display: scale, frame, emphasis, a style list and a brightness slider. CSettingsDlg covers hint,
 * sound and training options. Every control takes its template id, and DialogLabel(dialog id,
 * control id) gives its text. DoDataExchange ties those ids to the public fields, so
 * UpdateData(false) loads the fields into the controls and UpdateData(true) reads the controls
 * back into the fields. OnInitDialog skins the dialog, fills any lists and then loads the fields.
 * In the board dialog, a style change re-reads the fields and shows or hides the brightness row.
 * Apply passes the read values to the apply callback while the dialog stays open.
 */
#include "study/shell/board_props_dlg.h"

#include <climits>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "study/shell/logic/setup_dialog_texts.h"
#include "study/shell/logic/small_dialog_rules.h"
#include "study/shell/setup_dialog_support.h"

namespace {

// The label comes from the given dialog's template. The same id lets data exchange find the box
// again through FindWindow.
wxCheckBox* Check(wxWindow* parent, int dialogId, int id)
{
    return new wxCheckBox(parent, id, DialogLabel(dialogId, id));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CBoardPropsDlg

CBoardPropsDlg::CBoardPropsDlg(wxWindow* parent) : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0))
{
    constexpr int T = kTemplateId;
    // Rows inside a group are spaced by half of this gap, and the dialog's outer edges by twice
    // it.
    const int gap = FromDIP(6);
    // Controls in the group are children of the static box window, not of the dialog itself.
    // FindWindow(id) on the dialog still reaches them, because it searches all descendants.
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, DialogLabel(T, 9001));
    wxWindow* box = group->GetStaticBox();
    group->Add(Check(box, T, kShowScaleId), 0, wxALL, gap / 2);
    group->Add(Check(box, T, kBoardFrameId), 0, wxALL, gap / 2);
    group->Add(Check(box, T, kEmphasizeId), 0, wxALL, gap / 2);
    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    styleRow->Add(new wxStaticText(box, wxID_STATIC, DialogLabel(T, kStyleId)), 0, wxALIGN_CENTER_VERTICAL);
    // Left empty here. OnInitDialog appends the rows in the UI language.
    auto* styleChoice = new wxChoice(box, kStyleId);
    styleRow->Add(styleChoice, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    group->Add(styleRow, 0, wxEXPAND | wxALL, gap / 2);
    group->Add(new wxStaticText(box, kBrightnessLabelId, DialogLabel(T, kBrightnessLabelId)), 0, wxALL, gap / 2);
    auto* brightnessRow = new wxBoxSizer(wxHORIZONTAL);
    // The range is 0 to kMaxBrightness. The start value is overwritten when DoDataExchange loads
    // brightness.
    auto* slider = new wxSlider(box, kBrightnessId, kDefaultBrightness, 0, kMaxBrightness, wxDefaultPosition,
                                wxSize(FromDIP(200), -1));
    brightnessRow->Add(slider, 1, wxALIGN_CENTER_VERTICAL);
    auto* reset = new wxButton(box, kResetBrightnessId, DialogLabel(T, kResetBrightnessId));
    brightnessRow->Add(reset, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    group->Add(brightnessRow, 0, wxEXPAND | wxALL, gap / 2);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(group, 0, wxEXPAND | wxALL, gap * 2);
    column->Add(Check(this, T, kSaveAsDefaultId), 0, wxLEFT | wxRIGHT, gap * 2);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    // The template offers it; it has never done anything.
    bottom->Add(new wxButton(this, kUseDefaultsId, DialogLabel(T, kUseDefaultsId)), 0, wxRIGHT, gap);
    auto* applyButton = new wxButton(this, kApplyId, DialogLabel(T, kApplyId));
    bottom->Add(applyButton, 0);
    bottom->AddStretchSpacer();
    bottom->Add(CreateOkCancel(*this, T), 0);
    column->Add(bottom, 0, wxEXPAND | wxALL, gap * 2);
    // The dialog is fitted once, with the brightness row counted. Hiding that row later only
    // re-lays out the controls; it does not refit the dialog.
    SetSizerAndFit(column);

    styleChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnStyleChanged(); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetBrightness(); });
    applyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); });
}

void CBoardPropsDlg::DoDataExchange(DataExchange& dx)
{
    ExchangeFlag(dx, *this, kShowScaleId, showScale);
    ExchangeFlag(dx, *this, kBoardFrameId, boardFrame);
    ExchangeFlag(dx, *this, kEmphasizeId, emphasizeBoard);
    ExchangeChoice(dx, *this, kStyleId, style);
    ExchangeFlag(dx, *this, kSaveAsDefaultId, saveAsDefault);
    auto* slider = static_cast<wxSlider*>(FindWindow(kBrightnessId));
    // If an earlier exchange failed, the slider is neither read nor written, so a failed save
    // leaves brightness at its old value.
    if (dx.Failed())
        return;
    // Saving copies slider to field and loading copies field to slider. For example, brightness
    // 128 puts the slider at 128 of the 0 to 255 range.
    if (dx.IsSaving())
        brightness = slider->GetValue();
    else
        slider->SetValue(brightness);
}

void CBoardPropsDlg::OnInitDialog()
{
    // The rows must exist before UpdateData(false), or the loaded style index has nothing to
    // select. The brightness row is decided last, from the style just loaded.
    SkinDialog(*this);
    auto* styleChoice = static_cast<wxChoice*>(FindWindow(kStyleId));
    // Clearing keeps a repeated OnInitDialog from appending the rows twice.
    styleChoice->Clear();
    for (const std::wstring& row : BoardStyleRows(UiLanguage))
        styleChoice->Append(wxString(row));
    UpdateData(false);
    ShowBrightnessControls();
}

void CBoardPropsDlg::ShowBrightnessControls()
{
    // The label, the slider and the reset button are shown or hidden together, and the style index
    // alone decides which.
    const bool shown = BrightnessControlsShown(style);
    for (const int id : {kBrightnessLabelId, kBrightnessId, kResetBrightnessId})
        FindWindow(id)->Show(shown);
    Layout();
}

void CBoardPropsDlg::OnStyleChanged()
{
    // Reads every control, not only the style, so all fields match the screen before visibility is
    // decided.
    UpdateData(true);
    ShowBrightnessControls();
}

void CBoardPropsDlg::OnResetBrightness()
{
    // Field and slider are set together, so a later UpdateData(true) reads the same default back.
    brightness = kDefaultBrightness;
    static_cast<wxSlider*>(FindWindow(kBrightnessId))->SetValue(brightness);
}

void CBoardPropsDlg::OnApply()
{
    // Without a callback, or when reading the controls fails, nothing is applied. The callback
    // gets the dialog itself and reads its public fields.
    if (!apply || !UpdateData(true))
        return;
    apply(*this);
}

// ---------------------------------------------------------------------------------------------
// CSettingsDlg

CSettingsDlg::CSettingsDlg(wxWindow* parent) : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0))
{
    constexpr int T = kTemplateId;
    const int gap = FromDIP(6);
    // Builds one row: a check box that takes the spare width, then a label and a narrow edit for
    // its ratio.
    auto withRatio = [&](wxWindow* parentWindow, int checkId, int ratioId) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Check(parentWindow, T, checkId), 1, wxALIGN_CENTER_VERTICAL);
        row->Add(new wxStaticText(parentWindow, wxID_STATIC, DialogLabel(T, ratioId)), 0,
                 wxLEFT | wxALIGN_CENTER_VERTICAL, gap * 2);
        row->Add(new wxTextCtrl(parentWindow, ratioId, wxString(), wxDefaultPosition, wxSize(FromDIP(60), -1)), 0,
                 wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
        return row;
    };

    auto* hints = new wxStaticBoxSizer(wxVERTICAL, this, DialogLabel(T, 9001));
    wxWindow* hintBox = hints->GetStaticBox();
    hints->Add(Check(hintBox, T, kShowGFPKnowId), 0, wxALL, gap / 2);
    hints->Add(withRatio(hintBox, kShowGFPStateId, kGFPPerId), 0, wxEXPAND | wxALL, gap / 2);
    hints->Add(withRatio(hintBox, kShowGLPStateId, kGLPPerId), 0, wxEXPAND | wxALL, gap / 2);
    // In the template, but not offered.
    auto* matrix = Check(hintBox, T, kShowMatrixMatchId);
    // The box is still created so that DoDataExchange can exchange settings.ShowMatrixMatch
    // through its id. It is hidden and disabled so the user cannot change it.
    matrix->Hide();
    matrix->Disable();
    hints->Add(matrix, 0, wxALL, gap / 2);

    auto* sound = new wxStaticBoxSizer(wxVERTICAL, this, DialogLabel(T, 9002));
    wxWindow* soundBox = sound->GetStaticBox();
    sound->Add(Check(soundBox, T, kPromptSoundId), 0, wxALL, gap / 2);
    sound->Add(Check(soundBox, T, kStoneSoundId), 0, wxALL, gap / 2);
    auto* delayRow = new wxBoxSizer(wxHORIZONTAL);
    delayRow->Add(new wxStaticText(soundBox, wxID_STATIC, DialogLabel(T, kStoneDelayId)), 0, wxALIGN_CENTER_VERTICAL);
    delayRow->Add(new wxTextCtrl(soundBox, kStoneDelayId, wxString(), wxDefaultPosition, wxSize(FromDIP(70), -1)), 0,
                  wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    sound->Add(delayRow, 0, wxALL, gap / 2);

    auto* training = new wxStaticBoxSizer(wxVERTICAL, this, DialogLabel(T, 9003));
    wxWindow* trainingBox = training->GetStaticBox();
    for (const int id : {kShowCueId, kShowBranchId, kRandCoorId})
        training->Add(Check(trainingBox, T, id), 0, wxALL, gap / 2);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(hints, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap * 2);
    column->Add(sound, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap * 2);
    column->Add(training, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap * 2);
    column->Add(Check(this, T, kSaveAsDefaultId), 0, wxLEFT | wxRIGHT | wxTOP, gap * 2);
    column->Add(CreateOkCancel(*this, T), 0, wxEXPAND | wxALL, gap * 2);
    SetSizerAndFit(column);
}

void CSettingsDlg::DoDataExchange(DataExchange& dx)
{
    ExchangeFlag(dx, *this, kShowGFPKnowId, settings.ShowGFPKnow);
    ExchangeFlag(dx, *this, kShowGFPStateId, settings.ShowGFPState);
    ExchangeFlag(dx, *this, kShowGLPStateId, settings.ShowGLPState);
    ExchangeFlag(dx, *this, kShowMatrixMatchId, settings.ShowMatrixMatch);
    ExchangeFlag(dx, *this, kPromptSoundId, settings.PromptSound);
    ExchangeFlag(dx, *this, kStoneSoundId, settings.StoneSound);
    // The bounds span the whole int range, so any integer typed here is accepted as the delay.
    dx.Int(kStoneDelayId, settings.StoneDelay, INT_MIN, INT_MAX);
    ExchangeFlag(dx, *this, kShowCueId, settings.ShowCue);
    ExchangeFlag(dx, *this, kShowBranchId, settings.ShowBranch);
    ExchangeFlag(dx, *this, kRandCoorId, settings.RandCoor);
    // Both ratios are exchanged as reals with no range limit.
    dx.Real(kGFPPerId, settings.GFPPer);
    dx.Real(kGLPPerId, settings.GLPPer);
    ExchangeFlag(dx, *this, kSaveAsDefaultId, saveAsDefault);
}

void CSettingsDlg::OnInitDialog()
{
    SkinDialog(*this);
    // There are no lists to fill; the settings only need to be loaded into the controls.
    UpdateData(false);
}
