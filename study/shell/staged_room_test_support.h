#pragma once
// The running Helper on a copy of the staged tree with its game files and training blocks, one
// real room active, and real input through the X server.
#include <chrono>

#include <wx/uiaction.h>
#include <wx/utils.h>

#include "study/room/room_core.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/room_factory.h"

namespace helper_test {

struct StagedRoomTest : HelperAppTest {
    void SetUp() override
    {
        // The data root's game files and training blocks beside the program folder.
        for (const char* folder : {"GoFile", "block"})
            fs::copy(StagedBin() / ".." / folder, root / folder, fs::copy_options::recursive);
        ASSERT_TRUE(Start());
        Flush();
        ASSERT_NE(Room(), nullptr);
    }

    CShellRoomWnd* Room() const { return dynamic_cast<CShellRoomWnd*>(Frame().GetActiveRoom()); }
    CRoomCore& Core() const { return Room()->Core(); }

    static void Settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
    }
    // Waits up to `seconds` for the condition, running events meanwhile.
    template <typename Condition>
    static bool WaitFor(Condition done, int seconds = 10)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds))
            Settle(1);
        return done();
    }
    void ClickAt(wxPoint screen)
    {
        sim.MouseMove(screen);
        Settle();
        sim.MouseClick();
        Settle();
    }

    wxUIActionSimulator sim;
};

} // namespace helper_test
