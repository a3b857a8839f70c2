/*
 * Declares the board-properties and study-settings dialogs. Their control ids match the dialog
 * template's ids, and DialogLabel and data exchange both look controls up by those ids. The caller
 * sets the public fields before showing a dialog and reads them after OK. Both dialogs carry a
 * saveAsDefault flag, and CBoardPropsDlg also has a live apply hook. The board dialog's flags
 * start on, with style 0 and the middle brightness.
 */
#pragma once
// Board properties and the study settings of a room.
#include <functional>

#include "desktop/data_exchange.h"
#include "study/data/app/settings_files.h"

class CBoardPropsDlg : public CDialog {
public:
    // Passed to DialogLabel with control id 0 to get the dialog's title.
    static constexpr int kTemplateId = 160;
    static constexpr int kBoardFrameId = 1023;
    static constexpr int kEmphasizeId = 1024;
    static constexpr int kShowScaleId = 1025;
    static constexpr int kStyleId = 1026;
    static constexpr int kApplyId = 1027;
    static constexpr int kSaveAsDefaultId = 1028;
    static constexpr int kUseDefaultsId = 1034;
    static constexpr int kBrightnessId = 1035;
    static constexpr int kResetBrightnessId = 1036;
    static constexpr int kBrightnessLabelId = 1037;

    explicit CBoardPropsDlg(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnStyleChanged();
    void OnResetBrightness();
    void OnApply();

    int showScale = 1;
    int boardFrame = 1;
    int emphasizeBoard = 1;
    int style = 0;
    int saveAsDefault = 0;
    int brightness = 128; // 0..255; the board keeps it - 128

    // Shows the dialog's values on the room's board at once; none: Apply does nothing.
    std::function<void(const CBoardPropsDlg&)> apply;

private:
    void ShowBrightnessControls();
};

class CSettingsDlg : public CDialog {
public:
    // These ids belong only to this template, so they may equal ids in the board dialog.
    static constexpr int kTemplateId = 194;
    static constexpr int kShowGFPStateId = 1003;
    static constexpr int kShowGLPStateId = 1004;
    static constexpr int kShowMatrixMatchId = 1005;
    static constexpr int kPromptSoundId = 1006;
    static constexpr int kStoneSoundId = 1007;
    static constexpr int kShowCueId = 1008;
    static constexpr int kShowBranchId = 1009;
    static constexpr int kShowGFPKnowId = 1010;
    static constexpr int kRandCoorId = 1011;
    static constexpr int kSaveAsDefaultId = 1026;
    static constexpr int kStoneDelayId = 1030;
    static constexpr int kGFPPerId = 1038;
    static constexpr int kGLPPerId = 1039;

    explicit CSettingsDlg(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

    // Every field 0 but the replay delay (500) and both ratios (1.0).
    StudySettings settings{0, 0, 500, 0, 0, 0, 0, 1.0, 1.0, 0, 0, 0};
    int saveAsDefault = 0;
};
