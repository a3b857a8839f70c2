// The record editor: its application object, and the ports through which the libraries reach the
// user (the wx dialogs with Valdrin's texts, the model's messages, the pages' tool tips, the
// fields' messages) and the document reaches the tool dialogs.
#include "desktop/data_exchange.h"
#include "desktop/ui_port.h"
#include "desktop/window_bases.h"
#include "platform/message_port.h"
#include "viewer/tools/wx_tools_port.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/tools_port.h"
#include "viewer/ui/vrn_app.h"

namespace {

class ValdrinApp : public CVrnApp {
public:
    bool OnInit() override
    {
        SetUiPort(&dialogs_);
        SetMessagePort(&messages_);
        SetToolTipStrings(LoadAppString);
        SetDataExchangeTexts(AppUiPortText);
        SetToolsPort(&tools_);
        return CVrnApp::OnInit();
    }
    int OnExit() override
    {
        const int code = CVrnApp::OnExit();
        SetToolsPort(nullptr);
        SetDataExchangeTexts(nullptr);
        SetToolTipStrings(nullptr);
        SetMessagePort(nullptr);
        SetUiPort(nullptr);
        return code;
    }

private:
    ValdrinUiPort dialogs_{AppUiPortText};
    UiMessagePort messages_;
    WxToolsPort tools_;
};

} // namespace

wxIMPLEMENT_APP(ValdrinApp);
