/*
 * Defines the shell's process-wide object pointers, all null until their owners set them, and a
 * table of update sinks indexed by ShellSink slot.
 */
#include "viewer/ui/shell_globals.h"

#include <array>
#include <cstddef>

CMainFrame* theMainFrame = nullptr;
CVrnDoc* theDoc = nullptr;
GoEditor* theEditor = nullptr;
CMainView* theMainView = nullptr;
CVrnView* theBoardView = nullptr;
CVarTreeView* theTreeView = nullptr;
CCommentView* theCommentView = nullptr;
CGameSlider* theSlider = nullptr;
CBranchTip* theBranchTip = nullptr;
IScoreDialog* theScoreDlg = nullptr;

namespace {
std::array<UpdateSink*, static_cast<std::size_t>(ShellSink::Count)> g_sinks{};
}

void RegisterShellSink(ShellSink slot, UpdateSink* sink)
{
    // Registering null empties a slot; the slot must lie below Count.
    g_sinks[static_cast<std::size_t>(slot)] = sink;
}

UpdateSink* GetShellSink(ShellSink slot)
{
    return g_sinks[static_cast<std::size_t>(slot)];
}
