#pragma once
// The one-line input dialog (template 145): a prompt, an entry, OK and Cancel. With the
// numbers-only flag the entry takes digits alone and aligns them right.
#include <string>

#include "desktop/data_exchange.h"

class wxStaticText;
class wxTextCtrl;

class CDlgSimpleInput : public CDialog {
public:
    static constexpr int kTemplateId = 145;
    static constexpr int kPromptId = 1016;
    static constexpr int kAnswerId = 1017;

    explicit CDlgSimpleInput(wxWindow* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

    std::wstring prompt;
    std::wstring answer;
    bool numbersOnly = false;

private:
    void KeepDigits();

    wxStaticText* promptText_;
    wxTextCtrl* entry_;
};
