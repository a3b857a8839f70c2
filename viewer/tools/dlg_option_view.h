#pragma once
// The Board page of the options dialog (template 174): the board's picture or plain colour, its
// brightness, the coordinates and the background colours. Changes apply at once.
#include <string>

#include "platform/win32_types.h"
#include "viewer/tools/dlg_option_base.h"

class CDlgOptionView : public CDlgOptionBase {
public:
    static constexpr int kTemplateId = 174;
    static constexpr int kBitmapBoardId = 1041;
    static constexpr int kMonotoneId = 1042;
    static constexpr int kBitmapPathId = 1045;
    static constexpr int kBrowseId = 1037;
    static constexpr int kBrightnessId = 1058;
    static constexpr int kBoardColorId = 1040;
    static constexpr int kShowCoordId = 1055;
    static constexpr int kCoordColorId = 1043;
    static constexpr int kBackgroundId = 1039;
    static constexpr int kTryPlayBackgroundId = 1046;
    static constexpr int kTutorBackgroundId = 1047;
    static constexpr int kBoardBox = 9001;
    static constexpr int kCoordBox = 9002;
    static constexpr int kBackgroundBox = 9003;

    // The values come from the options.
    explicit CDlgOptionView(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void Apply() override;

    int boardKind = 0; // 0 bitmap, 1 monotone
    std::wstring boardBitmapPath;
    int boardBrightness = 0;
    COLORREF boardColor = 0;
    bool showCoord = false;
    COLORREF coordColor = 0;
    COLORREF backgroundColor = 0;
    COLORREF tryPlayBackground = 0;
    COLORREF tutorBackground = 0;

private:
    // The picture's path, its button and the brightness for a bitmap board; the colour for monotone.
    void EnableFields();
};
