#pragma once
// The link's way to the interface thread: no window, an event handler whose queued calls run each
// received packet there in order. Destroying it drops the calls not yet run.
#include <wx/event.h>

#include "viewer/tools/gmp_redir.h"

class CGmpSyncWnd : public wxEvtHandler, public IGmpSync {
public:
    // Any thread.
    void Post(std::function<void()> call) override { CallAfter(std::move(call)); }
};

// A GNU Go link whose packets reach the interface thread through a CGmpSyncWnd.
std::unique_ptr<CGmpRedir> MakeGmpLink();
