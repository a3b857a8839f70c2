/*
 * Makes a GNU Go link whose queued calls run through a new CGmpSyncWnd.
 */
#include "viewer/tools/gmp_sync_wnd.h"

std::unique_ptr<CGmpRedir> MakeGmpLink()
{
    return std::make_unique<CGmpRedir>([] { return std::make_unique<CGmpSyncWnd>(); });
}
