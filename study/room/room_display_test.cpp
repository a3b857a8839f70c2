/*
 * Checks, through fake dialogs and a view that counts redraws, that the system settings dialog
 * updates the room, the program-wide settings and helper.ini as its choices say, and that info
 * flags, move number modes and orientation change only what is shown. The fixture points the
 * program folder into a test folder so a save as default lands in its custom/ subfolder, and it
 * puts the globals back afterwards.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "study/data/app/settings_files.h"
#include "study/data/base/test_folder.h"
#include "study/room/room_core.h"
#include "study/room/room_test_fakes.h"

namespace {

using room_test::TestRoom;

// The program in `folder`/bin/, so its data root is the folder; the program-wide settings and the
// program folder come back at the end.
struct ProgramInFolder : testing::Test {
    ProgramInFolder()
    {
        // custom/ is where the test later reads helper.ini from.
        std::filesystem::create_directories(folder / "bin");
        std::filesystem::create_directories(folder / "custom");
        platform::OverrideProgramFolder(folder / "bin/");
    }
    ~ProgramInFolder() override
    {
        // An empty path undoes the override for the tests that follow.
        platform::OverrideProgramFolder(std::string());
        theStudySettings = study;
    }

    TestFolder folder;
    // Member initialisers run before the constructor body, so this snapshot is taken before the
    // test changes anything.
    StudySettings study = theStudySettings;
};

TEST_F(ProgramInFolder, SystemSettingsSavedAsDefaultReachTheFileAndOnlyThisRoom)
{
    // Set before the rooms are made, so both rooms' copies start with GFPPer 0.5.
    theStudySettings.StoneSound = 1;
    theStudySettings.PromptSound = 1;
    theStudySettings.GFPPer = 0.5;
    TestRoom room;
    TestRoom other;
    room.core.Create();
    other.core.Create();
    // The frame's sound command changed the program-wide flag since the room was made.
    theStudySettings.StoneSound = 0;
    StudySettings shown;
    room.dialogs.onSettings = [&](SettingsValues& values) {
        shown = values.settings;
        values.settings.GFPPer = 0.9;
        values.settings.ShowCue = 1;
        values.settings.PromptSound = 0;
        values.saveAsDefault = 1;
        return true;
    };
    // Redraws counted from here show that the node is shown again after the dialog.
    const int redraws = room.view.redraws;
    room.core.EditSystemSettings();
    EXPECT_EQ(shown.StoneSound, 0) << "the dialog starts from the program-wide sound flags";
    EXPECT_EQ(room.core.settings.GFPPer, 0.9);
    EXPECT_EQ(room.core.settings.ShowCue, 1);
    EXPECT_EQ(theStudySettings.GFPPer, 0.9);
    EXPECT_EQ(theStudySettings.PromptSound, 0);
    EXPECT_EQ(other.core.settings.GFPPer, 0.5) << "another room keeps its own copy";
    EXPECT_EQ(other.core.settings.ShowCue, 0);
    EXPECT_GT(room.view.redraws, redraws) << "the node is shown again";
    const std::string ini = folder.Get("custom/helper.ini");
    // The file stores GFPPer with two decimals, so 0.9 appears as 0.90.
    EXPECT_NE(ini.find("GFPPer=0.90"), std::string::npos) << ini;

    // Without the box only the sound flags leave the room.
    room.dialogs.onSettings = [](SettingsValues& values) {
        values.settings.GLPPer = 0.7;
        values.settings.StoneSound = 1;
        values.saveAsDefault = 0;
        return true;
    };
    room.core.EditSystemSettings();
    EXPECT_EQ(room.core.settings.GLPPer, 0.7);
    // Without the save box the room's GLPPer stays local, while StoneSound, one of the two sound
    // flags, still reaches the program-wide settings and the file is left as it was.
    EXPECT_NE(theStudySettings.GLPPer, 0.7);
    EXPECT_EQ(theStudySettings.StoneSound, 1);
    EXPECT_EQ(folder.Get("custom/helper.ini"), ini);

    // Cancel changes nothing.
    room.dialogs.onSettings = [](SettingsValues& values) {
        values.settings.GLPPer = 0.1;
        // Returning false must leave the room copy alone even though the fake changed the values.
        return false;
    };
    room.core.EditSystemSettings();
    EXPECT_EQ(room.core.settings.GLPPer, 0.7);
}

TEST(RoomDisplay, InfoFlagsAndMoveNumbersShowTheNodeAgain)
{
    TestRoom room;
    room.core.Create();
    const int flags = room.core.infoFlags;
    int redraws = room.view.redraws;
    room.core.ToggleInfoFlag(InfoLocalStatistics);
    EXPECT_EQ(room.core.infoFlags, flags ^ InfoLocalStatistics);
    EXPECT_GT(room.view.redraws, redraws);
    std::vector<int> modes;
    room.core.SetMoveNumberMode(MoveNumbersLast);
    for (int i = 0; i < 5; ++i) {
        room.core.NextMoveNumberMode();
        modes.push_back(room.core.moveNumbers);
    }
    // Starting at MoveNumbersLast, five steps give 2, 3, 4 and then wrap to 0 and 1, so
    // MoveNumbersAll is 4 here.
    EXPECT_EQ(modes, (std::vector<int>{2, 3, 4, 0, 1}));

    // Orientation leaves the record and its modified flag alone.
    const CBoard before = room.core.record.Nodes.Find(0)->Position;
    EXPECT_FALSE(room.core.IsTurned());
    room.core.RotateClockwise();
    EXPECT_TRUE(room.core.IsTurned());
    room.core.ToggleFlipX();
    room.core.ToggleTranspose();
    room.core.ToggleFlipY();
    room.core.RotateCounterclockwise();
    room.core.RestoreOrientation();
    EXPECT_FALSE(room.core.IsTurned());
    EXPECT_TRUE(room.core.record.Nodes.Find(0)->Position.Equals(before));
    EXPECT_FALSE(room.core.IsModified());
}

} // namespace
