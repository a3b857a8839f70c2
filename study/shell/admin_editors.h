#pragma once
// The administrator's editors of a room's record: the game description sheet (five pages over one
// CGameInfo), the tag list (135) and the current scene (136). Each edits its own copy; the caller
// takes it back after OK. Record texts are in `codePage` (936 or 950).
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/propdlg.h>

#include "desktop/data_exchange.h"
#include "study/data/record/game_info.h"
#include "study/data/record/game_node.h"

class CpsSDS;

// A page of the sheet: the fields of one template, shown when the sheet opens, written on OK only
// when the user has shown the page.
class CSdsPage : public wxPanel {
public:
    CSdsPage(wxWindow* parent, int templateId, CGameInfo* info, int codePage);

    int TemplateId() const { return templateId_; }
    bool WasShown() const { return shown_; }
    void MarkShown() { shown_ = true; }

    // Fills the controls from the information.
    void OnInitDialog();
    // Checks the number edits (the page stays when one holds no number of its field).
    bool CheckNumbers();
    // Writes the page's fields; shows 61237 for a bad board size (nothing of the page written).
    void OnOK();

private:
    int templateId_;
    CGameInfo* info_;
    int codePage_;
    bool shown_ = false;
};

class CpgSMS_Basic : public CSdsPage {
public:
    CpgSMS_Basic(wxWindow* parent, CGameInfo* info, int codePage) : CSdsPage(parent, 130, info, codePage) {}
};
class CpgSDS_Game : public CSdsPage {
public:
    CpgSDS_Game(wxWindow* parent, CGameInfo* info, int codePage) : CSdsPage(parent, 131, info, codePage) {}
};
class CpgSDS_Rule : public CSdsPage {
public:
    CpgSDS_Rule(wxWindow* parent, CGameInfo* info, int codePage) : CSdsPage(parent, 133, info, codePage) {}
};
class CpgSDS_Players : public CSdsPage {
public:
    CpgSDS_Players(wxWindow* parent, CGameInfo* info, int codePage) : CSdsPage(parent, 132, info, codePage) {}
};
class CpgSDS_Misc : public CSdsPage {
public:
    CpgSDS_Misc(wxWindow* parent, CGameInfo* info, int codePage) : CSdsPage(parent, 134, info, codePage) {}
};

class CpsSDS : public wxPropertySheetDialog {
public:
    // The caption is string 8; `info` is copied into the sheet's own.
    CpsSDS(wxWindow* parent, const CGameInfo& info, int codePage);

    const CGameInfo& Info() const { return info_; }
    // The page of a template (130, 131, 133, 132, 134), or null.
    CSdsPage* Page(int templateId) const;
    // Selects a page as the user's tab click does.
    void ShowPage(int templateId);

private:
    void OnOK();

    CGameInfo info_;
    std::vector<CSdsPage*> pages_;
};

class CTagDlg : public CDialog {
public:
    static constexpr int kTemplateId = 135;

    CTagDlg(wxWindow* parent, int codePage);

    void OnInitDialog() override;
    void OnSelectionChanged();
    void OnAdd();
    void OnDelete();
    void OnUpdate();

    CGameTagList tags;
    std::vector<std::wstring> kindNames; // 100 texts, the first 17 the judgement kinds

private:
    void ShowRow(int row);
    int SelectedRow() const;
    // The message, the kind row and the node id as typed; false when the node id is no number.
    bool TakeControls(std::string& message, int& kind, int& nodeId);

    int codePage_;
};

class CSceneInfoDlg : public CDialog {
public:
    static constexpr int kTemplateId = 136;

    // `node` is the caller's copy; OK writes it.
    CSceneInfoDlg(wxWindow* parent, CGameNode* node, int codePage);

    void OnInitDialog() override;
    void OnOK() override;
    void OnSelectionChanged();
    void OnAdd();
    void OnDelete();
    void OnUpdate();

private:
    void ShowComment(int row);
    CCommentEntry TakeComment() const;

    CGameNode* node_;
    int codePage_;
    bool assessmentChosen_ = false;
};
