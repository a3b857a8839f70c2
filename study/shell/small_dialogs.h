#pragma once
// The room's small questions: a training set, a move number, a board label's text, an SQL text,
// and the notice shown while a game file downloads.
#include <string>

#include <wx/dialog.h>

#include "desktop/data_exchange.h"
#include "study/data/base/training_list.h"

class CTrainingSetDlg : public CDialog {
public:
    static constexpr int kTemplateId = 173;
    static constexpr int kListId = 1023;

    // `listPath` is the program folder's TPBs.ini.
    CTrainingSetDlg(wxWindow* parent, std::string listPath);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

    CTrainingBlockList list;
    int selected = -1;

private:
    std::string listPath_;
};

class CGotoMoveDlg : public CDialog {
public:
    static constexpr int kTemplateId = 197;
    static constexpr int kMoveId = 1005;
    static constexpr int kFirstQuickId = 1029;
    static constexpr int kLastQuickId = 1035;

    explicit CGotoMoveDlg(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnQuickButton(int id);

    int moveNumber = 0;
};

class CMarkTextDlg : public CDialog {
public:
    static constexpr int kTemplateId = 150;
    static constexpr int kTextId = 1005;

    explicit CMarkTextDlg(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

    std::wstring text;
};

class CSqlTextDlg : public CDialog {
public:
    static constexpr int kTemplateId = 143;
    static constexpr int kSqlId = 1005;

    explicit CSqlTextDlg(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

    std::wstring sql;
};

// Modeless, without a caption: the owner shows it, paints it at once, runs the download, then
// destroys it.
class CDownloadWaitDlg : public wxDialog {
public:
    static constexpr int kTemplateId = 196;
    static constexpr int kTextId = 1021;

    explicit CDownloadWaitDlg(wxWindow* parent);
    // Centred over the parent, shown and painted before the caller goes on.
    void ShowNow();
};
