#pragma once
// The base classes of the program's pages and small windows. wx deletes a window object together
// with its window, so these objects are created with new and never deleted by their owners.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/window.h>

// Where pages read their tool tips: the program's string table by id, in the current language.
// The program sets it at start-up; without it no control gets a tip.
void SetToolTipStrings(std::function<std::wstring(std::uint32_t)> strings);

// A page of a dialog (an option page and the like): every control shows the string whose id is
// the control's id as its tool tip, and Enter or the page's own OK never ends the page or the
// dialog around it. Text fields of a page are created with wxTE_PROCESS_ENTER, so their Enter
// reaches the page as command 1 (IDOK) and is swallowed here.
class CDlgBase : public wxPanel {
public:
    CDlgBase(int templateId, wxWindow* parent);

    int GetTemplateId() const { return templateId_; }

    // Gives the controls their tool tips, then the panel's own initialisation.
    virtual void OnInitDialog();
    // Command 1 (IDOK) is swallowed (true); Cancel (2) reaches OnCancel; every other command is
    // left to the normal route (false).
    virtual bool OnCommand(int id);
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // Saves the page's data (the dialog's data exchange); false keeps the user on the page.
    virtual bool UpdateData(bool save);

private:
    void HandleTextEnter(wxCommandEvent& event);
    void HandleButton(wxCommandEvent& event);
    int templateId_;
};

// A plain child window.
class CWndBase : public wxWindow {
public:
    using wxWindow::wxWindow;
};

// A window that paints through an off-screen bitmap of its client size, kept between paints and
// made again only when the size changes. Subclasses draw the whole client area in Draw.
class CCacheDrawWnd : public wxWindow {
public:
    CCacheDrawWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);
    ~CCacheDrawWnd() override;

    virtual void Draw(wxDC& dc);
    // The paint step on a given target: through the cache when `useCache`, else directly.
    void PaintTo(wxDC& target);

    bool useCache = true;

protected:
    wxMemoryDC memoryDC;
    wxBitmap cacheBitmap;

private:
    void OnPaint(wxPaintEvent& event);
};

// A child window holding dialog pages, one shown at a time; the pages belong to the dialog.
class CPageContainer : public wxWindow {
public:
    CPageContainer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    // Moves the page into the container and appends it.
    void AddPage(CDlgBase* page);
    // False, changing nothing, when the index is out of range or the shown page refuses to save its
    // data; otherwise shows page `index` alone and makes it current.
    bool SelectPage(int index);
    // Shows page `index` alone and makes it current without asking the shown page to save: for a
    // dialog that has checked its pages already. False, changing nothing, when out of range.
    bool ShowPage(int index);
    int GetCurrentPage() const { return current; }
    const std::vector<CDlgBase*>& GetPages() const { return pages; }

private:
    void OnSize(wxSizeEvent& event);
    int current = 0;
    std::vector<CDlgBase*> pages;
};
