/*
 * Drives the administrator editors inside real modal loops and checks what each hands back: the
 * five-page description sheet over a CGameInfo, the tag list dialog and the scene dialog. Each
 * test scripts controls by id through the setup test helpers, then checks the editor's copy after
 * OK or Cancel. The room port is driven too, through a modal hook that scripts whichever dialog
 * the port opens next. This shows that Cancel leaves the caller's record untouched and OK takes
 * the edited copy.
 */
#include "study/shell/admin_editors.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include "study/shell/room_dialog_port.h"
#include "study/shell/setup_dialogs_test_support.h"

namespace {

using namespace setup_test;
using ui_test::Click;
using ui_test::RunModal;

// Code page 936, one of the two the editors accept, given to every editor in these tests.
constexpr int kGb = 936;

// Runs the next dialog the port shows with `script` inside its loop.
class NextDialog : public wxModalDialogHook {
public:
    // Registers on construction and unregisters on destruction, so the hook only sees dialogs
    // opened inside the block that owns it.
    explicit NextDialog(std::function<void(wxDialog&)> script) : script_(std::move(script)) { Register(); }
    ~NextDialog() override { Unregister(); }

protected:
    // Called before a dialog's modal loop starts; queuing the script with CallAfter makes it run
    // from inside that loop, once the dialog is live.
    int Enter(wxDialog* dlg) override
    {
        if (!script_)
            return wxID_NONE;
        // The script is one-shot: it is moved out and nulled before queuing, so a dialog the
        // script itself opens, such as a message box, sees no script and runs as usual.
        auto script = std::move(script_);
        script_ = nullptr;
        dlg->CallAfter([script, dlg] {
            script(*dlg);
            // A script must end the dialog; one that forgets is reported and the dialog cancelled,
            // so the test fails instead of hanging in the loop.
            if (dlg->IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                dlg->EndModal(wxID_CANCEL);
            }
        });
        // wxID_NONE lets the dialog go on to show modally as usual.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog&)> script_;
};

struct AdminEditorsTest : DialogTest {
    // A shown top-level frame parents every dialog; the destructor's Destroy releases it once each
    // test is done.
    wxFrame* room = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(640, 480));
    AdminEditorsTest() { room->Show(); }
    ~AdminEditorsTest() override { room->Destroy(); }

    // Runs the sheet: `edit` acts on it, then OK.
    CGameInfo RunSheet(const CGameInfo& info, const std::function<void(CpsSDS&)>& edit)
    {
        // Each run builds a new sheet from the same start record, so no case sees another's edits.
        CpsSDS sheet(room, info, kGb);
        const int result = RunModal(sheet, [&] {
            edit(sheet);
            Click(sheet, wxID_OK);
        });
        // Every case expects OK to close the sheet, even when a board size is refused: the refusal
        // only skips writing that page.
        EXPECT_EQ(result, wxID_OK);
        return sheet.Info();
    }
};

TEST_F(AdminEditorsTest, DescriptionSheetShowsAndWritesAsOneTable)
{
    CGameInfo start;
    // Result and rule -1 and language 5 probe values outside the choices' ordinary rows; width 19,
    // ID 41 and event "Cup" are what refused and unseen pages must keep.
    start.ResultType = -1;
    start.RuleType = -1;
    start.LangType = 5;
    start.BoardWidth = 19;
    start.ID = 41;
    start.Event = "Cup";

    struct Case {
        const char* name;
        std::function<void(CpsSDS&)> edit;
        std::function<void(const CGameInfo&)> check;
        // How many times message 61237, the bad board size, must appear during the run.
        int boardMessages;
    };
    const Case cases[] = {
        {"result unknown shows row 0 and writes -1",
         [](CpsSDS& s) {
             // Result -1 shows as the first row, yet OK writes -1 back rather than row 0.
             s.ShowPage(134);
             EXPECT_EQ(Selection(*s.Page(134), 1018), 0);
             EXPECT_EQ(static_cast<wxChoice*>(s.Page(134)->FindWindow(1018))->GetStringSelection(), L"结果不详");
         },
         [](const CGameInfo& i) { EXPECT_EQ(i.ResultType, -1); }, 0},
        {"no rule row: no selection, -1 kept",
         [](CpsSDS& s) {
             s.ShowPage(133);
             // Rule -1 leaves the choice unselected, and OK must not turn that into a row.
             EXPECT_EQ(Selection(*s.Page(133), 1013), wxNOT_FOUND);
             Type(*s.Page(133), 1012, "text");
         },
         [](const CGameInfo& i) {
             EXPECT_EQ(i.RuleType, -1);
             EXPECT_EQ(i.RuleText, "text");
         },
         0},
        {"language 5 kept", [](CpsSDS& s) { EXPECT_EQ(Selection(*s.Page(130), 1007), wxNOT_FOUND); },
         [](const CGameInfo& i) { EXPECT_EQ(i.LangType, 5); }, 0},
        {"width -1 refused",
         [](CpsSDS& s) {
             // Page 130 is open when the sheet starts, so its edits count without ShowPage; the
             // bad width makes OK skip the whole page, so the typed ID 77 is lost with it and ID
             // stays 41.
             Type(*s.Page(130), 1006, "77");
             Type(*s.Page(130), 1010, "-1");
         },
         [](const CGameInfo& i) {
             EXPECT_EQ(i.ID, 41);
             EXPECT_EQ(i.BoardWidth, 19);
         },
         1},
        {"width 40000 refused, other pages still written",
         [](CpsSDS& s) {
             // Width 40000 is refused like -1, yet the event typed on the shown page 131 is still
             // written: one page's refusal does not stop the others.
             Type(*s.Page(130), 1010, "40000");
             s.ShowPage(131);
             Type(*s.Page(131), 1008, "Open");
         },
         [](const CGameInfo& i) {
             EXPECT_EQ(i.BoardWidth, 19);
             EXPECT_EQ(i.Event, "Open");
         },
         1},
        {"width 0 passes",
         [](CpsSDS& s) {
             // Width 0 is accepted, and app type row 3 is written with it.
             Type(*s.Page(130), 1010, "0");
             Choose(*s.Page(130), 1009, 3);
         },
         [](const CGameInfo& i) {
             EXPECT_EQ(i.BoardWidth, 0);
             EXPECT_EQ(i.AppType, 3);
         },
         0},
        {"a page never shown keeps its values", [](CpsSDS& s) { Type(*s.Page(131), 1008, "Unseen"); },
         [](const CGameInfo& i) { EXPECT_EQ(i.Event, "Cup"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared per case so each count of 61237 belongs to that case alone.
        messages.texts.clear();
        c.check(RunSheet(start, c.edit));
        EXPECT_EQ(messages.Count(61237), c.boardMessages);
    }
}

TEST_F(AdminEditorsTest, SheetKeepsABadNumberOpenAndPortCancelChangesNothing)
{
    CGameInfo start;
    // Only Komi is set, so the later equality checks cover every field at its default.
    start.Komi = 6.5;
    CpsSDS sheet(room, start, kGb);
    RunModal(sheet, [&] {
        sheet.ShowPage(133);
        // A non-number in the komi edit of page 133; moving to page 130 before OK shows the check
        // covers each shown page, not just the current one.
        Type(*sheet.Page(133), 1015, "six");
        sheet.ShowPage(130);
        Click(sheet, wxID_OK);
        EXPECT_TRUE(sheet.IsModal());
        // The refused OK returns to the page holding the bad number, while the sheet stays modal.
        EXPECT_EQ(sheet.GetBookCtrl()->GetSelection(), 2); // the rule page, where the bad number is
        // Exactly one message box reaches the port for the bad number.
        EXPECT_EQ(port.boxes.size(), 1u);
        Click(sheet, wxID_CANCEL);
    });
    // Cancel after a refused OK leaves the sheet's copy as it started.
    EXPECT_EQ(sheet.Info().Komi, 6.5);

    // The port opens its own sheet, so NextDialog scripts it: false and no change on Cancel, true
    // and the edited copy on OK.
    CRoomDialogPort dialogs(room);
    CGameInfo info = start;
    {
        NextDialog cancel([](wxDialog& d) {
            Type(*static_cast<CpsSDS&>(d).Page(130), 1006, "5");
            Click(d, wxID_CANCEL);
        });
        EXPECT_FALSE(dialogs.EditGameDescription(info, kGb));
    }
    // Cancel must leave every field equal, not only ID.
    EXPECT_EQ(info, start);
    {
        NextDialog ok([](wxDialog& d) {
            Type(*static_cast<CpsSDS&>(d).Page(130), 1006, "5");
            Click(d, wxID_OK);
        });
        EXPECT_TRUE(dialogs.EditGameDescription(info, kGb));
    }
    // OK copied the sheet back: the ID typed as 5 on page 130.
    EXPECT_EQ(info.ID, 5);
}

TEST_F(AdminEditorsTest, TagDialogAddsDeletesAndUpdates)
{
    // The tag dialog starts from an empty list; each Add takes the message, node id and kind row
    // from the edits.
    CTagDlg dlg(room, kGb);
    RunModal(dlg, [&] {
        Type(dlg, 1025, L"妙");
        Type(dlg, 1007, "12");
        Choose(dlg, 1024, 2);
        Click(dlg, 1026);
        // After the first Add the ID edit shows the new tag's ID, 0; the three adds give IDs 0, 1
        // and 2.
        EXPECT_EQ(TextOf(dlg, 1006), "0");
        Click(dlg, 1026);
        Click(dlg, 1026);
        auto* list = static_cast<wxListBox*>(dlg.FindWindow(1023));
        ASSERT_EQ(list->GetCount(), 3u);
        // Rows read ID, kind text, node id and message; the kind text follows the kind row chosen,
        // here row 2.
        EXPECT_EQ(list->GetString(2), L"ID:2, Type:妙手, Scene:12, Msg: 妙");

        // The largest ID deleted: the last row moves up and the next add reuses the ID.
        Choose(dlg, 1023, 2);
        // Deleting the last row selects the row above and shows its tag.
        Click(dlg, 1027);
        EXPECT_EQ(Selection(dlg, 1023), 1);
        EXPECT_EQ(TextOf(dlg, 1006), "1");
        Click(dlg, 1026);
        // With tags 0 and 1 left, the next add shows ID 2.
        EXPECT_EQ(TextOf(dlg, 1006), "2");

        // Update keeps the ID whatever the ID edit says.
        Choose(dlg, 1023, 0);
        Type(dlg, 1006, "55");
        Type(dlg, 1025, "new");
        // Update rewrites the selected tag in place from the edits, which still hold kind row 2
        // and node 12; the 55 typed as ID is ignored and row 0 stays selected.
        Click(dlg, 1028);
        EXPECT_EQ(list->GetString(0), L"ID:0, Type:妙手, Scene:12, Msg: new");
        EXPECT_EQ(Selection(dlg, 1023), 0);

        // No valid row shows the empty tag.
        Choose(dlg, 1023, -1);
        // The empty tag shows ID and node id -1, no message and kind row 0.
        EXPECT_EQ(TextOf(dlg, 1006), "-1");
        EXPECT_EQ(TextOf(dlg, 1007), "-1");
        EXPECT_EQ(TextOf(dlg, 1025), "");
        EXPECT_EQ(Selection(dlg, 1024), 0);
        Click(dlg, wxID_OK);
    });
    // Three tags: the first updated to "new", the last added again with ID 2.
    ASSERT_EQ(dlg.tags.Count(), 3);
    EXPECT_EQ(dlg.tags.tags[0]->ID, 0);
    EXPECT_EQ(dlg.tags.tags[0]->Message, "new");
    EXPECT_EQ(dlg.tags.tags[2]->ID, 2);

    // Through the port: Cancel leaves the record's list, OK takes the copy.
    CRoomDialogPort dialogs(room);
    CGameTagList tags;
    // The port edits a copy of this list; `before` keeps it for comparing after Cancel.
    tags.Assign(dlg.tags);
    const CGameTagList before = tags;
    {
        NextDialog cancel([](wxDialog& d) {
            Click(d, 1026);
            Click(d, wxID_CANCEL);
        });
        EXPECT_FALSE(dialogs.EditTags(tags, kGb));
    }
    EXPECT_EQ(tags, before);
    {
        NextDialog ok([](wxDialog& d) {
            Click(d, 1026);
            Click(d, wxID_OK);
        });
        EXPECT_TRUE(dialogs.EditTags(tags, kGb));
    }
    // OK took the copy with one tag added, so 3 became 4.
    EXPECT_EQ(tags.Count(), 4);
}

TEST_F(AdminEditorsTest, SceneDialogWritesWhatWasChosen)
{
    // Each case sets an assessment, optionally picks a row of the assessment choice, and checks
    // the value OK writes.
    struct Case {
        double assessment;
        int choose; // -1: untouched
        const wchar_t* shown;
        double written;
    };
    // 0.5 and 0.55 show the same row; left untouched, OK keeps the stored value exactly (0.55
    // stays 0.55), while picking row 7 writes 0.7.
    const Case cases[] = {{0.5, -1, L"形势两分", 0.5}, {0.55, -1, L"形势两分", 0.55}, {0.55, 7, L"形势两分", 0.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.assessment << " row " << c.choose);
        CGameNode node;
        node.Id = 8;
        node.Assessment = c.assessment;
        // Two comments, so the dialog opens on the first and shows commentator "A".
        node.Comments = {{"A", "a"}, {"B", "b"}};
        CSceneInfoDlg dlg(room, &node, kGb);
        RunModal(dlg, [&] {
            EXPECT_EQ(static_cast<wxChoice*>(dlg.FindWindow(1030))->GetStringSelection(), c.shown);
            EXPECT_EQ(TextOf(dlg, 1029), "A");
            if (c.choose >= 0)
                Choose(dlg, 1030, c.choose);
            // The 99 typed in edit 1006 must not reach node.Id, which stays 8.
            Type(dlg, 1006, "99");
            Click(dlg, wxID_OK);
        });
        EXPECT_DOUBLE_EQ(node.Assessment, c.written);
        EXPECT_EQ(node.Id, 8);
    }

    CGameNode node;
    node.Comments = {{"A", "a"}, {"B", "b"}};
    CSceneInfoDlg dlg(room, &node, kGb);
    RunModal(dlg, [&] {
        Choose(dlg, 1023, 1);
        Click(dlg, 1027);
        // Deleting row 1 of two selects row 0 and shows its commentator.
        EXPECT_EQ(Selection(dlg, 1023), 0);
        EXPECT_EQ(TextOf(dlg, 1029), "A");
        Click(dlg, 1027);
        EXPECT_EQ(TextOf(dlg, 1029), "A"); // the only one gone: the edits stay
        Type(dlg, 1029, L"李");
        Type(dlg, 1025, "x");
        Click(dlg, 1026);
        // Rows read commentator, a comma and the comment text.
        EXPECT_EQ(static_cast<wxListBox*>(dlg.FindWindow(1023))->GetString(0), L"李, x");
        Click(dlg, wxID_OK);
    });
    ASSERT_EQ(node.Comments.size(), 1u);
    // Compared as the narrow bytes the dialog stores, since record texts are kept in the code page
    // given to it, not as the wide text typed.
    EXPECT_EQ(node.Comments[0].Commentator, "\xC0\xEE");

    // Cancel through the port leaves the record's node.
    CRoomDialogPort dialogs(room);
    CGameNode record = node;
    // The node name typed in edit 1007 must be dropped on Cancel, so the record still matches
    // node.
    NextDialog cancel([](wxDialog& d) {
        Type(d, 1007, "renamed");
        Click(d, wxID_CANCEL);
    });
    EXPECT_FALSE(dialogs.EditScene(record, kGb));
    EXPECT_EQ(record.NodeName, node.NodeName);
}

} // namespace
