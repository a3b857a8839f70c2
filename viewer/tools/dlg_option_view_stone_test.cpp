/*
 * Drives the Stones page of the options dialog through the shared dialog fixture. It checks which
 * path, browse and count fields each stone type enables, when a stone picture must load before OK
 * is accepted, the 1 to 15 range of the generated-stone count, and that a type picked in its
 * choice reaches the view options before OK. StonePageTest puts the program's Stones page into
 * slot 1 of the fixture's table and opens the dialog on it. It writes one small PNG to the temp
 * folder and names a second file that is never written. Each case sets the view options, runs the
 * dialog and checks the result once Run returns.
 */
#include "viewer/tools/dlg_option_view_stone.h"

#include <gtest/gtest.h>
#include <wx/choice.h>

#include "viewer/tools/options_dialog_test_support.h"
// After wx: FreeImage defines what wx takes for Windows.
#include "desktop/picture_test_support.h"

namespace {

using options_test::OptionsDialogTest;
using Stone = CDlgOptionViewStone;

// The Stones page's slot both in the page table and in optionTabIndex; OptionPages puts it at 1 as
// well.
constexpr int kStonePage = 1;

struct StonePageTest : OptionsDialogTest {
    StonePageTest()
    {
        // Only this slot takes the program's page; the rest of the fixture's table is left as it
        // is.
        table[kStonePage] = OptionPages()[kStonePage];
        // OnInitDialog shows the page optionTabIndex names, so the dialog opens on Stones.
        Options::Global().optionTabIndex = kStonePage;
        // Both colours start at type 0, which enables neither path nor count. Both start with
        // count 4, inside 1 to 15, so a refused count can be seen to leave it unchanged.
        view().stoneTypeB = 0;
        view().stoneTypeW = 0;
        view().stoneRandomCountB = 4;
        view().stoneRandomCountW = 4;
        png = ui_test::Wide(temp / "white.png");
        // A 4x4, 24-bit PNG of one grey colour: the picture that loads.
        EXPECT_TRUE(picture_test::WritePicture(temp / "white.png", 4, 4, 24, FIF_PNG, [](int, int) {
            return picture_test::Rgba{200, 200, 200, 255};
        }));
        // Only a path: nothing is written there, so loading it fails.
        missing = ui_test::Wide(temp / "missing.png");
    }
    static ViewOptions& view() { return Options::Global().viewOptions; }
    // SetSelection alone raises no event, so the wxEVT_CHOICE event is built and processed here,
    // and the page's handler reacts as to a user's pick.
    static void Choose(CDlgOptions& dialog, int id, int type)
    {
        auto* choice = static_cast<wxChoice*>(dialog.GetPage(kStonePage)->FindWindow(id));
        choice->SetSelection(type);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // The id must name a window on the Stones page, since FindWindow's result is dereferenced.
    static bool Enabled(CDlgOptions& dialog, int id) { return dialog.GetPage(kStonePage)->FindWindow(id)->IsEnabled(); }

    std::wstring png;
    std::wstring missing;
};

// Steps white through all five types while black stays at 0. Path and browse are enabled from type
// 3 and the count only at 4; for example, type 3 gives path on and count off.
TEST_F(StonePageTest, PathsFollowTypesThreeAndFourAndCountsTypeFourOnly)
{
    Run([&](CDlgOptions& dialog) {
        auto* types = static_cast<wxChoice*>(dialog.GetPage(kStonePage)->FindWindow(Stone::kBlackTypeId));
        // Five entries, types 0 to 4; only the first and last texts are compared.
        ASSERT_EQ(types->GetCount(), 5u);
        EXPECT_EQ(types->GetString(0).ToStdWstring(), L"Valdrin native stones");
        EXPECT_EQ(types->GetString(4).ToStdWstring(), L"Generated stones with material bitmap");
        for (int type = 0; type < 5; ++type) {
            SCOPED_TRACE(type);
            Choose(dialog, Stone::kWhiteTypeId, type);
            EXPECT_EQ(Enabled(dialog, Stone::kWhitePathId), type >= 3);
            EXPECT_EQ(Enabled(dialog, Stone::kWhiteBrowseId), type >= 3);
            EXPECT_EQ(Enabled(dialog, Stone::kWhiteCountId), type == 4);
            // Enabling is per colour: changing white's type leaves black's fields as type 0 set
            // them.
            EXPECT_FALSE(Enabled(dialog, Stone::kBlackPathId)) << "black stays type 0";
            EXPECT_FALSE(Enabled(dialog, Stone::kBlackCountId));
        }
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

// Each case sets both types and paths and presses OK. It expects either acceptance with no
// message, or one error box naming the missing file with the dialog still modal and focus in the
// failing colour's path field.
TEST_F(StonePageTest, APictureInUseMustLoadAndOnlyThen)
{
    const struct {
        int black, white;
        bool blackMissing, whiteMissing;
        int refusedField; // 0: accepted
    } cases[] = {
        {2, 0, true, true, 0},                    // type 2: no picture test, however empty the path
        {3, 0, true, false, Stone::kBlackPathId}, // black's own path is named
        {0, 4, false, false, 0},                  // valid white picture, black native
        {0, 4, true, true, Stone::kWhitePathId},  // white's own path is named
        {4, 3, false, true, Stone::kWhitePathId}, // black passes, white fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.black << "/" << c.white);
        // Every Run adds to port.boxes, so they are cleared per case to count this case's messages
        // only.
        port.boxes.clear();
        view().stoneTypeB = c.black;
        view().stoneTypeW = c.white;
        // For type 2 black's path is empty, so a type below 3 is shown to skip the picture check.
        // White's path is set in every case, and for white type 0 a missing file passes.
        view().stoneBitmapB = c.black == 2 ? L"" : (c.blackMissing ? missing : png);
        view().stoneBitmapW = c.whiteMissing ? missing : png;
        const int result = Run([&](CDlgOptions& dialog) {
            ui_test::Click(dialog, wxID_OK);
            // OnOK returns without EndDialog when a page's UpdateData fails, so the dialog stays
            // modal exactly in the refused cases.
            EXPECT_EQ(dialog.IsModal(), c.refusedField != 0);
            if (dialog.IsModal()) {
                EXPECT_EQ(wxWindow::FindFocus(), PageEdit(dialog, kStonePage, c.refusedField));
                ui_test::Click(dialog, wxID_CANCEL);
            }
        });
        // Refused cases end through Cancel, so Run returns wxID_CANCEL. Exactly one box means only
        // one colour is reported; case 4/3 names white's path alone.
        if (c.refusedField) {
            EXPECT_EQ(result, wxID_CANCEL);
            ASSERT_EQ(port.boxes.size(), 1u);
            EXPECT_EQ(port.boxes[0].text, L"Failed to load file " + missing);
            // Masking with MB_ICONMASK keeps only the icon bits of the box type.
            EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
        } else {
            EXPECT_EQ(result, wxID_OK);
            EXPECT_TRUE(port.boxes.empty());
        }
    }
}

TEST_F(StonePageTest, CountsTakeOneToFifteenAndChangesApplyAtOnce)
{
    // Type 4 enables black's count field, and the loading PNG lets the picture check pass, so only
    // the count can refuse OK.
    view().stoneTypeB = 4;
    view().stoneBitmapB = png;
    const struct {
        const wchar_t* typed;
        bool refused;
    } cases[] = {{L"0", true}, {L"16", true}, {L"1", false}, {L"15", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.typed));
        port.boxes.clear();
        // An accepted case applies its value, so the count is reset to 4 before each case.
        view().stoneRandomCountB = 4;
        Run([&](CDlgOptions& dialog) {
            Type(dialog, kStonePage, Stone::kBlackCountId, c.typed);
            ui_test::Click(dialog, wxID_OK);
            EXPECT_EQ(dialog.IsModal(), c.refused);
            if (dialog.IsModal())
                ui_test::Click(dialog, wxID_CANCEL);
        });
        // When refused, the count is still 4, because OnOK applies no page once one fails. When
        // accepted, it is the typed number; "15" gives 15.
        EXPECT_EQ(view().stoneRandomCountB, c.refused ? 4 : std::stoi(wxString(c.typed).ToStdString()));
        if (c.refused) {
            ASSERT_EQ(port.boxes.size(), 1u);
            EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 1 and 15.");
        }
    }

    // A type chosen is applied before OK.
    Run([&](CDlgOptions& dialog) {
        // The choice's handler writes stoneTypeW at once, which is checked while the dialog is
        // still open.
        Choose(dialog, Stone::kWhiteTypeId, 1);
        EXPECT_EQ(view().stoneTypeW, 1);
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

} // namespace
