#pragma once
// The Markers and Numbers page of the options dialog (template 184): the focus marker and its
// colours, the markers, the branching-move letters and the move numbers. Changes apply at once.
#include <string>

#include "platform/win32_types.h"
#include "viewer/tools/dlg_option_base.h"

class CDlgOptionViewMarkers : public CDlgOptionBase {
public:
    static constexpr int kTemplateId = 184;
    static constexpr int kFocusShapeId = 1073;
    static constexpr int kFocusColorId = 1044;
    static constexpr int kFocusColorWId = 1050;
    static constexpr int kHideMarkersId = 1056;
    static constexpr int kShowNextMovesId = 1053;
    static constexpr int kStartCharId = 1150;
    static constexpr int kNextMoveColorId = 1051;
    static constexpr int kShowMoveNumberId = 1059;
    static constexpr int kMoveCountId = 1060;
    static constexpr int kResetInBranchId = 1061;
    static constexpr int kFocusBox = 9001;
    static constexpr int kMarkersBox = 9002;
    static constexpr int kNumbersBox = 9003;
    // The shape a focus marker takes when no item is chosen.
    static constexpr int kFocusTriangle = 6;

    // The values come from the options.
    explicit CDlgOptionViewMarkers(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void Apply() override;

    bool hideMarkers = false;
    int showMoveCount = 0;
    bool showMoveNumber = false;
    bool autoSetMNinBranch = false;
    COLORREF focusColor = 0;
    COLORREF focusColorW = 0;
    int focusShape = kFocusTriangle;
    std::wstring startChar;
    bool showNextMoves = false;
    COLORREF nextMoveMarkerColor = 0;

private:
    // The start character and its colour follow "Show branching moves", the count "Show move number".
    void EnableFields();
    // The branch numbering changed: the board of the current position is rebuilt.
    void OnResetInBranch();
};
