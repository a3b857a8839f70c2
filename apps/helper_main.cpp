// The study assistant: its application object, and the ports through which the libraries reach the
// user: the wx dialogs (the save question with Save, Discard and Cancel), the message box by string
// id over the main frame.
#include <wx/msgdlg.h>

#include "desktop/ui_port.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/shell/helper_app.h"

namespace {

std::wstring PortText(UiPortText which)
{
    return which == UiPortText::Caption ? HelperStrings().Get(kIdsAppTitle) : std::wstring();
}

class HelperUiPort : public WxUiPort {
public:
    HelperUiPort() : WxUiPort(PortText) {}
    MessageBoxResult MessageBox(const std::wstring& text, UINT type, UINT promptId) override
    {
        if ((type & MB_TYPEMASK) != MB_YESNOCANCEL)
            return WxUiPort::MessageBox(text, type, promptId);
        CHelperApp* app = GetHelperApp();
        wxMessageDialog box(app ? app->MainFrame() : nullptr, wxString(text), wxString(PortText(UiPortText::Caption)),
                            wxYES_NO | wxCANCEL | wxICON_QUESTION);
        const bool english = UiLanguage == kUiEnglish;
        const bool big5 = UiLanguage == kUiTraditionalChinese;
        box.SetYesNoCancelLabels(wxString(english ? L"&Save"
                                          : big5  ? L"儲存"
                                                  : L"保存"),
                                 wxString(english ? L"&Discard"
                                          : big5  ? L"不儲存"
                                                  : L"不保存"),
                                 wxString(english ? L"Cancel" : L"取消"));
        switch (box.ShowModal()) {
        case wxID_YES: return {IDYES, false};
        case wxID_NO: return {IDNO, false};
        default: return {IDCANCEL, false};
        }
    }
};

// The message box by string id, over the main frame.
class FrameMessagePort : public IStudyMessagePort {
public:
    void ShowMessageBox(const std::wstring& text, const std::wstring& caption) override
    {
        CHelperApp* app = GetHelperApp();
        wxMessageBox(wxString(text), wxString(caption), wxOK, app ? app->MainFrame() : nullptr);
    }
};

class HelperApp : public CHelperApp {
public:
    bool OnInit() override
    {
        SetUiPort(&dialogs_);
        SetStudyMessagePort(&messages_);
        return CHelperApp::OnInit();
    }
    int OnExit() override
    {
        const int code = CHelperApp::OnExit();
        SetStudyMessagePort(nullptr);
        SetUiPort(nullptr);
        return code;
    }

private:
    HelperUiPort dialogs_;
    FrameMessagePort messages_;
};

} // namespace

wxIMPLEMENT_APP(HelperApp);
