#include "viewer/ui/main_frame.h"

#include "viewer/model/options.h"
#include "viewer/ui/shell_globals.h"

CMainFrame::CMainFrame()
{
    theMainFrame = this;
    RegisterShellSink(ShellSink::MainFrame, this);
}

CMainFrame::~CMainFrame()
{
    if (theMainFrame == this) {
        theMainFrame = nullptr;
        RegisterShellSink(ShellSink::MainFrame, nullptr);
    }
}

void CMainFrame::SetFullScreen(bool on)
{
    ShowFullScreen(on);
    Options::Global().fullScreen = on;
}
