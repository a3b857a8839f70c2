#pragma once
// The Save As Picture dialog (template 171): file name with a browse button, format, picture size
// and two switches, started from the options. OK stores the chosen format in the option
// saveBmpFormat; the caller takes the other values from the object.
#include <string>

#include "desktop/data_exchange.h"

class wxChoice;

class CDlgSaveBmp : public CDialog {
public:
    static constexpr int kTemplateId = 171;
    static constexpr int kFileNameId = 1019;
    static constexpr int kBrowseId = 1020;
    static constexpr int kFormatId = 1142;
    static constexpr int kSizeId = 1021;
    static constexpr int kSpinId = 1024;
    static constexpr int kShowDeadStonesId = 1034;
    static constexpr int kBestFitId = 1035;
    static constexpr int kSizeMin = 1;
    static constexpr int kSizeMax = 100000;
    static constexpr int kSpinMax = 10000;

    // The values come from the options.
    explicit CDlgSaveBmp(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    // Selects the format item that starts with the stored format, ignoring case; none when no item does.
    void OnInitDialog() override;
    // Checks the fields, then stores the format.
    void OnOK() override;
    // Checks the fields, then asks for the file name with the save prompt of the UI port.
    void OnBrowse();

    std::wstring fileName;
    std::wstring format; // the format item chosen, empty when none is
    int size = 0;
    bool showDeadStones = false;
    bool bestFit = false;

private:
    wxChoice* formatChoice_;
};
