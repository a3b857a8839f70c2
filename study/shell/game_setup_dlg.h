#pragma once
// Play against GNU Go: the game setup dialog with one player panel per side, and the rules
// dialog of an open game.
#include <functional>
#include <string>

#include <wx/menu.h>
#include <wx/panel.h>

#include "desktop/data_exchange.h"

// Who plays one side: a human, or GNU Go with the program's opening book.
class CPlayerPanel : public wxPanel {
public:
    static constexpr int kTemplateId = 181;
    static constexpr int kTypeId = 1014;
    static constexpr int kEngineLabelId = 1015;
    static constexpr int kUseBookId = 1016;
    static constexpr int kBrowseId = 1020;
    static constexpr int kPathId = 1143;
    static constexpr int kNameId = 1144;
    static constexpr int kLevelId = 1147;
    static constexpr int kLevelSpinId = 1148;
    static constexpr int kLevelLabelId = 1149;
    static constexpr int kNameLabelId = 1150;

    CPlayerPanel(wxWindow* parent, wxWindowID id);

    void DoDataExchange(DataExchange& dx);
    bool UpdateData(bool save);
    void OnInitDialog();
    // The engine's controls are shown for an engine player and hidden for a human; their values
    // stay either way.
    void ShowEngineControls();

    std::wstring path;
    std::wstring name;
    int level = 0;
    int typeIndex = -1;
    int useBook = 0;

private:
    void OnTypeChanged();
};

class CGameSetupDlg : public CDialog {
public:
    static constexpr int kTemplateId = 195;
    static constexpr int kRuleId = 1009;
    static constexpr int kKomiLabelId = 1010;
    static constexpr int kKomiId = 1011;
    static constexpr int kBlackPanelId = 1012;
    static constexpr int kWhitePanelId = 1013;
    static constexpr int kSwapId = 1017;
    static constexpr int kBlindId = 1019;
    static constexpr int kBoardSizeMenuId = 1020;
    static constexpr int kHandicapId = 1022;
    static constexpr int kBoardSizeId = 1023;
    static constexpr int kHandicapSpinId = 1025;
    static constexpr int kBoardSizeSpinId = 1026;

    explicit CGameSetupDlg(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
    void OnRuleChanged();
    void OnSwapPlayers();
    void OnBoardSizeMenu();

    int ruleIndex = 0;
    double komi = 3.75;
    int handicap = 0;
    int blind = 0;
    int boardSize = 19;
    CPlayerPanel* black = nullptr;
    CPlayerPanel* white = nullptr;

    // Pops the board-size menu up at a point of the dialog and gives the chosen command, or
    // wxID_NONE; tests answer in its place.
    std::function<int(wxMenu& menu, const wxPoint& at)> popupMenu;
};

class CRulesDlg : public CDialog {
public:
    static constexpr int kTemplateId = 182;
    static constexpr int kRuleId = 1009;
    static constexpr int kKomiLabelId = 1010;
    static constexpr int kKomiId = 1011;
    static constexpr int kSaveAsDefaultId = 1026;

    explicit CRulesDlg(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    // A rule the user chooses brings its komi.
    void OnRuleChanged();

    int ruleIndex = 0;
    double komi = 3.75;
    int saveAsDefault = 0;

private:
    void ShowKomiLabel();
};
