#pragma once
// The print mode dialog (template 172): what a printout holds (the current board, or the whole
// record in figures of a number of moves or cut at the set move numbers), what the figures show,
// and the title, sub title, header and footer templates. It edits the print group it is given.
#include <string>

#include "desktop/data_exchange.h"

struct PrintOptions;

class CDlgGamePrintSetup : public CDialog {
public:
    static constexpr int kTemplateId = 172;
    static constexpr int kCurrentBoardId = 1025;
    static constexpr int kByMoveCountId = 1026;
    static constexpr int kByMoveNumbersId = 1029;
    static constexpr int kMoveCountId = 1027;
    static constexpr int kShowMarkersId = 1032;
    static constexpr int kShowMoveNumberId = 1028;
    static constexpr int kShowCoordId = 1033;
    static constexpr int kFiguresPerPageId = 1034;
    static constexpr int kTitleId = 1030;
    static constexpr int kSubTitleId = 1035;
    static constexpr int kHeaderId = 1036;
    static constexpr int kFooterId = 1037;
    static constexpr int kDefaultTitleId = 1031;

    explicit CDlgGamePrintSetup(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    // Copies the print group into the fields, selects the page type's radio button.
    void OnInitDialog() override;
    // Checks every field first, then writes the print group.
    void OnOK() override;
    // The title, sub title and header of the message texts 60171, 60223, 60224; no footer.
    void OnDefaultTitle();

    PrintOptions* printOptions = nullptr; // set by the creator

    int pageType = 0;
    int fixedMoveCount = 0;
    int figurePerPage = 0;
    bool showMoveNumber = false;
    bool showMarkers = false;
    bool showCoord = false;
    std::wstring title;
    std::wstring subTitle;
    std::wstring header;
    std::wstring footer;

private:
    // The moves-per-figure field counts only for pages by number of moves.
    void EnableMoveCount();
};
