#pragma once
// The information panel (template 104) in the lower right dock: four panes on tabs at its bottom,
// the commentary (106), analysis (138), game information (139) and captures (140) of the active
// room, which the room writes through its host.
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "study/shell/list_ctrls.h"

class IShellRoom;

inline constexpr int kInfoPanelTemplate = 104;
inline constexpr int kInfoTabsId = 1003;
inline constexpr int kPaneEditId = 1005;
inline constexpr int kDetailsButtonId = 1031;
inline constexpr int kMoveNumbersButtonId = 1030;
inline constexpr int kGameInfoListId = 1023;

// A pane holding one read-only multi-line text (the commentary and captures panes).
class CTextPane : public wxPanel {
public:
    CTextPane(wxWindow* parent, int templateId);
    // The room's text, its "\r\n" line ends as the control wants them.
    void SetText(const std::wstring& text);
    wxTextCtrl* Edit() const { return edit_; }

protected:
    CTextPane(wxWindow* parent, int templateId, long editStyle);
    wxTextCtrl* edit_;
};

class CCommentPane : public CTextPane {
public:
    explicit CCommentPane(wxWindow* parent) : CTextPane(parent, 106) {}
};

class CCapturesPane : public CTextPane {
public:
    explicit CCapturesPane(wxWindow* parent) : CTextPane(parent, 140) {}
};

// The analysis text below the details button; the move-number button stays hidden and disabled.
class CAnalysisPane : public CTextPane {
public:
    CAnalysisPane(wxWindow* parent, std::function<IShellRoom*()> activeRoom);
    wxButton* DetailsButton() const { return details_; }

private:
    void OnSize(wxSizeEvent& event);
    std::function<IShellRoom*()> activeRoom_;
    wxButton* details_;
    wxButton* moveNumbers_;
};

class CGameInfoPane : public wxPanel {
public:
    explicit CGameInfoPane(wxWindow* parent);
    CGameInfoList& List() const { return *list_; }

private:
    CGameInfoList* list_;
};

class CInfoPanel : public wxPanel {
public:
    enum Pane { kCommentPane = 0, kAnalysisPane = 1, kGameInfoPane = 2, kCapturesPane = 3 };

    // `activeRoom` gives the main frame's active room, or null.
    CInfoPanel(wxWindow* parent, std::function<IShellRoom*()> activeRoom);

    // Shows pane 0 to 3 alone; any other index shows none.
    void ShowPane(int index);
    int ShownPane() const { return shown_; }
    wxNotebook& Tabs() const { return *tabs_; }

    CCommentPane& Comment() const { return *comment_; }
    CAnalysisPane& Analysis() const { return *analysis_; }
    CGameInfoPane& GameInfo() const { return *gameInfo_; }
    CCapturesPane& Captures() const { return *captures_; }

private:
    CCommentPane* comment_;
    CAnalysisPane* analysis_;
    CGameInfoPane* gameInfo_;
    CCapturesPane* captures_;
    wxNotebook* tabs_;
    int shown_ = kCommentPane;
    bool changing_ = false;
};
