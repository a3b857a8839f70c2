/*
 * Holds the installed tool-dialog port in a file-local pointer; ToolsPort returns it, or, with
 * none installed, a static port whose every dialog reports cancel.
 */
#include "viewer/ui/tools_port.h"

namespace {

// Every dialog cancelled.
class NoToolsPort : public IToolsPort {
public:
    std::optional<std::wstring> AskText(const std::wstring&) override { return std::nullopt; }
    bool EditGameInfo(std::vector<std::wstring>&, bool) override { return false; }
    bool SetupPrint(PrintOptions&) override { return false; }
    bool AskSaveBmp(SaveBmpChoice&) override { return false; }
    IScoreDialog* CreateScoreDialog(wxWindow*) override { return nullptr; }
    void ShowBatch() override {}
    bool ShowOptions() override { return false; }
    bool CustomizeKeys(ShortcutTable&, wxMenuBar*) override { return false; }
};

IToolsPort* g_port = nullptr;

} // namespace

IToolsPort& ToolsPort()
{
    // Made on first use and kept for the run, so the returned reference stays valid while no port
    // is installed.
    static NoToolsPort none;
    return g_port ? *g_port : none;
}

void SetToolsPort(IToolsPort* port)
{
    g_port = port;
}
