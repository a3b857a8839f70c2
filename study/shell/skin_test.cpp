/*
 * Tests the skin against a skin file written into a temporary folder that stands as the program
 * folder. After SkinInit and SkinLoad, a dialog and its button take the file's colours. Another
 * skin name, calls after SkinExit, a load before SkinInit, a missing file and a null window all
 * leave the colours unchanged.
 */
#include "study/shell/skin.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>

#include "platform/file_system.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

struct SkinTest : testing::Test {
    test_support::TempFolder folder;
    SkinTest() { platform::OverrideProgramFolder(folder.Path().string()); }
    // Ends the skin and restores the program folder, so the next test starts with no look and the
    // real folder.
    ~SkinTest() override
    {
        SkinExit();
        platform::OverrideProgramFolder("");
    }
    void PutSkin() const
    {
        // The hex values written here reappear as the colour byte triples the first test compares.
        test_support::WriteFileBytes(folder / "skin.smf", "[Dialog]\r\nBackground=F0E8D8\r\nText=202020\r\n");
    }
};

// A dialog with a button, destroyed at the end of the test.
struct Dialog {
    wxDialog* dialog = new wxDialog(nullptr, wxID_ANY, "skin");
    wxButton* button = new wxButton(dialog, wxID_OK, "OK");
    ~Dialog() { dialog->Destroy(); }
};

} // namespace

TEST_F(SkinTest, DialogsTakeTheLookOfTheSkinFileFromTheProgramFolder)
{
    PutSkin();
    SkinInit("Demo");
    SkinLoad("skin.smf");
    ASSERT_TRUE(SkinActive());
    Dialog d;
    SkinWindow(d.dialog, "Dialog");
    EXPECT_EQ(d.dialog->GetBackgroundColour(), wxColour(0xF0, 0xE8, 0xD8));
    EXPECT_EQ(d.button->GetForegroundColour(), wxColour(0x20, 0x20, 0x20));

    // Other skin names have no look; after the end of the skin nothing changes any more.
    Dialog other;
    const wxColour before = other.dialog->GetBackgroundColour();
    SkinWindow(other.dialog, "Frame");
    EXPECT_EQ(other.dialog->GetBackgroundColour(), before);
    SkinExit();
    SkinWindow(other.dialog, "Dialog");
    SkinControl(other.button);
    EXPECT_EQ(other.dialog->GetBackgroundColour(), before);
}

TEST_F(SkinTest, WithoutSkinFileOrStartWindowsKeepTheirLook)
{
    // Runs both cases in one test; the SkinExit at the end of each pass resets the state for the
    // next.
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started);
        if (started)
            SkinInit("Demo");
        // The file exists in both passes, so only the missing SkinInit or the wrong file name
        // keeps the look away.
        PutSkin();
        if (!started)
            SkinLoad("skin.smf"); // before SkinInit: ignored
        else
            SkinLoad("missing.smf");
        EXPECT_FALSE(SkinActive());
        Dialog d;
        const wxColour before = d.dialog->GetBackgroundColour();
        SkinWindow(d.dialog, "Dialog");
        SkinWindow(nullptr, "Dialog");
        EXPECT_EQ(d.dialog->GetBackgroundColour(), before);
        SkinExit();
    }
}
