#pragma once
// The Other page of the options dialog (template 182): where the board and the tree pane sit (taken
// at the next start), the game result in the title, and the comment and tree backgrounds. A closed
// colour popup applies at once.
#include "platform/win32_types.h"
#include "viewer/tools/dlg_option_base.h"

class CDlgOptionViewOther : public CDlgOptionBase {
public:
    static constexpr int kTemplateId = 182;
    static constexpr int kBoardLeftId = 1046;
    static constexpr int kBoardRightId = 1047;
    static constexpr int kTreeTopId = 1048;
    static constexpr int kTreeBottomId = 1049;
    static constexpr int kShowResultId = 1061;
    static constexpr int kCommentBackgroundId = 1051;
    static constexpr int kTreeBackgroundId = 1052;
    static constexpr int kLayoutBox = 9001;
    static constexpr int kBoardPaneText = 9002;
    static constexpr int kTreePaneText = 9003;

    // The values come from the options.
    explicit CDlgOptionViewOther(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void Apply() override;

    int boardSide = 0; // 0 left
    int treeSide = 0;  // 0 top
    bool showGameResult = false;
    COLORREF commentBackground = 0;
    COLORREF treeBackground = 0;
};
