#pragma once
// The top-level window of the record editor: the frame the document template makes. It watches
// the engine like the views do.
#include "viewer/model/update_sink.h"
#include "viewer/ui/sdi_framework.h"

class CMainFrame : public CFrameWnd, public UpdateSink {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Full screen on or off; the option `fullScreen` follows.
    void SetFullScreen(bool on);
};
