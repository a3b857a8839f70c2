// The record editor: its application object, and the ports through which the libraries reach the
// user (the wx dialogs with Valdrin's texts, the model's messages, the pages' tool tips).
#include "desktop/ui_port.h"
#include "desktop/window_bases.h"
#include "platform/message_port.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/vrn_app.h"

namespace {

class ValdrinApp : public CVrnApp {
public:
    bool OnInit() override
    {
        SetUiPort(&dialogs_);
        SetMessagePort(&messages_);
        SetToolTipStrings(LoadAppString);
        return CVrnApp::OnInit();
    }
    int OnExit() override
    {
        const int code = CVrnApp::OnExit();
        SetToolTipStrings(nullptr);
        SetMessagePort(nullptr);
        SetUiPort(nullptr);
        return code;
    }

private:
    WxUiPort dialogs_{AppUiPortText};
    UiMessagePort messages_;
};

} // namespace

wxIMPLEMENT_APP(ValdrinApp);
