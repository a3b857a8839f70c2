#pragma once
// The Play with GNU Go dialog (template 180): GNU Go's path with a browse button, the user's colour,
// handicap, board size and GNU Go's strength, started from the options. The caller copies the
// values back into the options after OK.
#include <string>

#include "desktop/data_exchange.h"

class wxChoice;

class CDlgPlayGnu : public CDialog {
public:
    static constexpr int kTemplateId = 180;
    static constexpr int kBrowseId = 1020;
    static constexpr int kHandicapId = 1022;
    static constexpr int kHandicapSpinId = 1025;
    static constexpr int kPathId = 1143;
    static constexpr int kColorId = 1144;
    static constexpr int kBoardSizeId = 1145;
    static constexpr int kBoardSizeSpinId = 1146;
    static constexpr int kLevelId = 1147;
    static constexpr int kLevelSpinId = 1148;
    static constexpr int kOddBoardText = 60018;

    explicit CDlgPlayGnu(wxWindow* parent);

    // Board size, colour, path, strength and handicap, then the handicap rule: refused on OK, and
    // shown (60018) also when the stored options break it as the dialog opens.
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    // Checks the fields, then asks for GNU Go's program file.
    void OnBrowse();

    std::wstring exePath;
    int colorIndex = 0; // 0: the user plays Black
    int handicap = 0;
    int boardSize = 19;
    int level = 1;

private:
    wxChoice* colorChoice_;
};
