/*
 * Drives the library search dialog against a real go.mdb built in each test's temporary folder,
 * either from the go_mdb.sql schema plus inserted rows or as a copy of the staged library. Each
 * test opens CLibSearchDlg modally and runs a script inside the modal loop that switches tabs,
 * presses kind buttons, fills page controls and closes the dialog. The checks read the record, the
 * query count, the ids shown in result order and what the dialog port recorded for save prompts
 * and message boxes. The fixture points the log into the temporary folder and puts the language
 * state back afterwards.
 */
#include "study/shell/lib_search_dlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/app_test_support.h"
#include "platform/text_format.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/data/base/log_file.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/odbc_database.h"
#include "study/shell/lib_search_test_support.h"

namespace fs = std::filesystem;
using namespace lib_search_test;

namespace {

// Found from this source file's own path, not the working directory, so the staged tree must sit
// at build/stage two levels above; lexically_normal folds the "..".
fs::path StagedTree()
{
    return (fs::path(__FILE__).parent_path() / "../../build/stage").lexically_normal();
}

// The local calendar year: tm_year counts years since 1900, so 1900 is added back. The first test
// dates a game January 1 of this year so that the fresh record's query for the newest games finds
// it.
int ThisYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// P is "install" of the temporary folder, R the folder itself; go.mdb lies in P.
class LibSearchTest : public ui_test::AppEnvironment {
protected:
    LibSearchTest() { theLogFile.SetPath(temp / "log.txt"); }
    // UiLanguage, the Big5 flag and the helper strings are globals that the English test changes;
    // restoring them here keeps later tests in simplified Chinese.
    ~LibSearchTest() override
    {
        UiLanguage = kUiSimplifiedChinese;
        theOemIsBig5 = 0;
        HelperStrings().ClearLanguage();
        theLogFile.SetPath(std::string());
    }

    std::string GoMdb() const { return installDir + "/go.mdb"; }
    // The trailing slash matters because the library's data root is joined to "block/..." paths;
    // the block folder of the category tests lies directly in it.
    std::string Root() const { return temp.Path().string() + "/"; }

    // Schema first, then the optional inserts; an empty string skips the SQL run and leaves empty
    // tables.
    void MakeLibrary(const std::string& rows)
    {
        ASSERT_TRUE(CreateDatabaseFromSchema(GoMdb(), "go_mdb.sql"));
        if (!rows.empty())
            ASSERT_TRUE(RunSqlite(GoMdb(), rows));
        Open();
    }
    // A copy of the staged go.mdb and block folder.
    void UseStagedLibrary()
    {
        // Needs the stage script to have run; the block folder is optional, copied whole so the
        // category checks can use it.
        ASSERT_TRUE(fs::exists(StagedTree() / "bin/go.mdb")) << "run scripts/stage first";
        fs::copy_file(StagedTree() / "bin/go.mdb", GoMdb());
        if (fs::exists(StagedTree() / "block"))
            fs::copy(StagedTree() / "block", temp / "block", fs::copy_options::recursive);
        Open();
    }
    // Two connections to the same file, one read-write and one read-only, both handed to the
    // library with the data root; MdbOpen reports success as 1.
    void Open()
    {
        ASSERT_EQ(MdbOpen(GoMdb(), db), 1) << db.GetLastError();
        ASSERT_EQ(MdbOpenReadOnly(GoMdb(), readOnly), 1) << readOnly.GetLastError();
        library.SetDatabase(&db);
        library.SetReadOnlyDatabase(&readOnly);
        library.SetDataRoot(Root());
    }
    // Counted straight from the file rather than through the library, so any row the dialog
    // deleted would show here.
    int GameCount() const { return std::stoi(SqliteValue(GoMdb(), "SELECT count(*) FROM GoFile")); }

    CDatabase db;
    CDatabase readOnly;
    CGameLibrary library;
};

// Three games in event order 11, 12, 13 by date, so newest first gives 13, 12, 11; Cho Chikun
// plays Black in 11 and 13 and White in 12.
const char kThreeGames[] = "INSERT INTO GoFile(ID, AppType, Event, Name, GameDate, Black, White, ResultType) VALUES"
                           "(11,1,'Kisei','','1985-01-10','Cho Chikun','Kobayashi Koichi',1),"
                           "(12,1,'Honinbo','','1985-12-31','Takemiya Masaki','Cho Chikun',2),"
                           "(13,1,'Meijin','','1986-01-01','Cho Chikun','Otake Hideo',0);";

} // namespace

// Rows the caller set before ShowModal are shown as given with no query; without rows the fresh
// date record runs once and finds only game 20, since the other three are from 1985 and 1986.
TEST_F(LibSearchTest, OpensWithTheCallersRowsOrRunsTheRecordsQuery)
{
    const std::string today = platform::FormatText<char>("%04d-01-01", {ThisYear()});
    MakeLibrary(std::string(kThreeGames) + "INSERT INTO GoFile(ID, AppType, Event, GameDate) VALUES(20,1,'New','" +
                today + "');");

    {
        CLibSearchDlg dialog(nullptr, &library);
        for (int id : {13, 11}) {
            auto row = std::make_unique<CGoFileRow>();
            row->ID = id;
            dialog.rows.Add(std::move(row));
        }
        ui_test::RunModal(dialog, [&] {
            EXPECT_EQ(ShownIds(dialog), (std::vector<int>{13, 11}));
            EXPECT_EQ(dialog.ResultList().GetItemCount(), 2);
            ui_test::Click(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.QueryCount(), 0);
    }
    {
        CLibSearchDlg dialog(nullptr, &library);
        ui_test::RunModal(dialog, [&] {
            EXPECT_EQ(dialog.QueryCount(), 1);
            EXPECT_EQ(ShownIds(dialog), (std::vector<int>{20}));
            EXPECT_EQ(dialog.Panel().Kind(), 1);
            // Kind 1 is the date page, so exactly its button 1007 is down.
            EXPECT_TRUE(Find<wxToggleButton>(dialog.Panel(), 1007)->GetValue());
            EXPECT_FALSE(Find<wxToggleButton>(dialog.Panel(), 1008)->GetValue());
            ui_test::Click(dialog, wxID_CANCEL);
        });
    }
}

// A tab round trip re-queries only when the panel's values changed the record.
TEST_F(LibSearchTest, TabChangesQueryOnlyWhenTheRecordChanged)
{
    MakeLibrary(kThreeGames);
    CLibSearchDlg dialog(nullptr, &library);
    ui_test::RunModal(dialog, [&] {
        ASSERT_EQ(dialog.QueryCount(), 1);
        ShowTab(dialog, 1);
        ShowTab(dialog, 0);
        EXPECT_EQ(dialog.QueryCount(), 1);

        // Only the date mode: one query, for the games without a date (none here).
        ShowTab(dialog, 1);
        CSearchPage& page = dialog.Panel().Page(1);
        // Date mode 2 (games without a date) disables the from-date box and is stored in the
        // record's first int.
        Choose(page, 1013, 2);
        EXPECT_FALSE(Find<wxTextCtrl>(page, 1015)->IsEnabled());
        ShowTab(dialog, 0);
        EXPECT_EQ(dialog.QueryCount(), 2);
        EXPECT_EQ(dialog.query.IntAt(0), 2);

        // A range with its to-date left empty, then 0: open to the end.
        for (const wchar_t* to : {L"", L"0"}) {
            ShowTab(dialog, 1);
            Choose(page, 1013, 1);
            EXPECT_TRUE(Find<wxTextCtrl>(page, 1016)->IsEnabled());
            Find<wxTextCtrl>(page, 1015)->ChangeValue("19850101");
            Find<wxTextCtrl>(page, 1016)->ChangeValue(to);
            ShowTab(dialog, 0);
            EXPECT_EQ(dialog.query.IntAt(8), 29991231);
            EXPECT_EQ(ShownIds(dialog), (std::vector<int>{13, 12, 11}));
        }
        EXPECT_EQ(dialog.QueryCount(), 3); // the second range was the first one again
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

// Each kind's page must show its record and give it back unchanged, so the round trip keeps the
// count at 1.
TEST_F(LibSearchTest, EveryPageShowsItsRecordAndTakesItBackUnchanged)
{
    MakeLibrary(std::string(kThreeGames) + "INSERT INTO Player(ID, Name, Sex, Nation) VALUES"
                                           "(1,'Cho Chikun','Man','Korea'),(2,'Otake Hideo','Man','Japan');");
    const GameQuery records[] = {
        GameQuery::ByDate(1, 19850101, 19851231),
        GameQuery::ByDate(2, 0, 0),
        GameQuery::ByPlayer(2, 3, "Cho Chikun"),
        GameQuery::ByEvent("Honinbo"),
        GameQuery::BySql("SELECT * FROM GoFile WHERE ID=12"),
    };
    for (const GameQuery& record : records) {
        CLibSearchDlg dialog(nullptr, &library);
        dialog.query = record;
        ui_test::RunModal(dialog, [&] {
            EXPECT_EQ(dialog.Panel().Kind(), record.Kind);
            CSearchPage& page = dialog.Panel().Page(record.Kind);
            switch (record.Kind) {
            case 1:
                EXPECT_EQ(Find<wxChoice>(page, 1013)->GetSelection(), record.IntAt(0));
                if (record.IntAt(0) == 1)
                    EXPECT_EQ(Find<wxTextCtrl>(page, 1015)->GetValue(), "19850101");
                break;
            case 2: {
                // ByPlayer(2, 3, ...) appears as selection 2 and 3 in choices 1015 and 1016, and
                // the player list selects Cho Chikun's row, ID 1.
                EXPECT_EQ(Find<wxChoice>(page, 1015)->GetSelection(), 2);
                EXPECT_EQ(Find<wxChoice>(page, 1016)->GetSelection(), 3);
                CPlayerList& players = static_cast<CPlayerSearchPage&>(page).Players();
                EXPECT_EQ(players.Rows().Row(players.RowAt(GetFirstSelectedItem(players))).ID, 1);
                break;
            }
            case 3: EXPECT_EQ(Find<wxListBox>(page, 1000)->GetStringSelection(), "Honinbo"); break;
            // Only kind 5 reaches here; no category record is in the list.
            default: EXPECT_EQ(Find<wxTextCtrl>(page, 1005)->GetValue(), "SELECT * FROM GoFile WHERE ID=12");
            }
            ShowTab(dialog, 1);
            ShowTab(dialog, 0);
            EXPECT_EQ(dialog.QueryCount(), 1) << record.Kind;
            ui_test::Click(dialog, wxID_CANCEL);
        });
    }
}

// With no row selected, OK chooses the first row in shown order: after the ascending date sort
// that is 11, replacing the caller's 77.
TEST_F(LibSearchTest, OkReturnsTheRowsAsShownAndTheChosenGame)
{
    MakeLibrary(kThreeGames);
    LibrarySearchValues values;
    values.query = GameQuery::ByDate(1, 19800101, 19991231);
    values.chosenId = 77;
    {
        CLibSearchDlg dialog(nullptr, &library);
        dialog.query = values.query;
        dialog.chosenId = values.chosenId;
        EXPECT_EQ(ui_test::RunModal(dialog,
                                    [&] {
                                        // Ascending by date; no row selected.
                                        ClickColumn(dialog.ResultList(), 3);
                                        EXPECT_EQ(ShownIds(dialog), (std::vector<int>{11, 12, 13}));
                                        ui_test::Click(dialog, wxID_OK);
                                    }),
                  wxID_OK);
        // TakeResult copies the rows in the order shown, 11 to 13, not the query's newest-first
        // order.
        dialog.TakeResult(values);
    }
    EXPECT_EQ(values.chosenId, 11);
    ASSERT_EQ(values.rows.GetSize(), 3);
    EXPECT_EQ(values.rows.GetAt(0)->ID, 11);
    EXPECT_EQ(values.rows.GetAt(2)->ID, 13);

    // A double-click on a row: that row.
    CLibSearchDlg dialog(nullptr, &library);
    dialog.query = values.query;
    EXPECT_EQ(ui_test::RunModal(dialog,
                                [&] {
                                    CGameList& list = dialog.ResultList();
                                    list.SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                                    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, 1000);
                                    activated.m_itemIndex = 1;
                                    activated.SetEventObject(&list);
                                    list.GetEventHandler()->ProcessEvent(activated);
                                }),
              wxID_OK);
    EXPECT_EQ(dialog.chosenId, 12); // the query's order: newest first

    // Nothing found: OK keeps the caller's game.
    CLibSearchDlg empty(nullptr, &library);
    empty.query = GameQuery::ByEvent("none");
    empty.chosenId = 5;
    ui_test::RunModal(empty, [&] { ui_test::Click(empty, wxID_OK); });
    EXPECT_EQ(empty.chosenId, 5);
}

// Three save answers give three outcomes: "ids" gains .txt, a folder named blocks.txt cannot be
// written, and an empty list writes nothing.
TEST_F(LibSearchTest, ExportWritesTheShownIdsOrSaysWhyNot)
{
    MakeLibrary(kThreeGames);
    CLibSearchDlg dialog(nullptr, &library);
    dialog.query = GameQuery::ByDate(1, 19800101, 19991231);
    fs::create_directory(temp / "blocks.txt");
    test_support::WriteFileBytes(temp / "empty.txt", "old");
    port.saveAnswers = {ui_test::Wide(temp / "ids"), ui_test::Wide(temp / "blocks.txt"),
                        ui_test::Wide(temp / "empty.txt")};
    ui_test::RunModal(dialog, [&] {
        // Column 6 sorts by White, giving 12, 11, 13, the order the file must hold.
        ClickColumn(dialog.ResultList(), 6);
        wxWindow& page = *dialog.ResultList().GetParent();
        ui_test::Click(page, IDC_EXPORT_BLOCK); // "ids" gets ".txt"
        ui_test::Click(page, IDC_EXPORT_BLOCK); // a folder
        dialog.ResultList().Rows().SetRows(CGoFileRowList());
        ui_test::Click(page, IDC_EXPORT_BLOCK); // an empty list
        ui_test::Click(page, IDC_IMPORT_BLOCK); // nothing happens
        ui_test::Click(page, IDC_DELETE_ROW);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    // Only the three exports prompted; import and delete added no prompt, and the one box below is
    // the folder failure.
    ASSERT_EQ(port.savePrompts.size(), 3u);
    EXPECT_TRUE(port.savePrompts[0].overwritePrompt);
    EXPECT_EQ(port.savePrompts[0].filter, L"text Files (*.txt)|*.txt||");
    // White: Kobayashi Koichi (11), Cho Chikun (12), Otake Hideo (13).
    EXPECT_EQ(ui_test::ReadBytes(temp / "ids.txt"), "12\n11\n13\n");
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(port.boxes[0].text.find(ui_test::Wide(temp / "blocks.txt")), std::wstring::npos);
    // The failed export left the folder as it was, while the empty export truncated the old three
    // bytes to zero.
    EXPECT_TRUE(fs::is_directory(temp / "blocks.txt"));
    EXPECT_EQ(fs::file_size(temp / "empty.txt"), 0u);
}

// translate.ini maps folder and file keys to GB display names; a key without an entry, such as
// old.SQL, is shown as its own name.
TEST_F(LibSearchTest, CategoriesShowTheirNamesAndQueryByFolderAndFile)
{
    MakeLibrary(kThreeGames);
    fs::create_directories(temp / "block/grp");
    fs::create_directories(temp / "block/other");
    test_support::WriteFileBytes(temp / "block/translate.ini",
                                 "[item0]\r\nkey=grp\r\nGB=\xD7\xE9\xD2\xBB\r\nEnglish=Group one\r\n"
                                 "[item1]\r\nkey=ids.txt\r\nGB=\xC3\xFB\xB5\xA5\r\nEnglish=List\r\n"
                                 // a display name that is another entry's folder name
                                 "[item2]\r\nkey=other\r\nGB=grp\r\nEnglish=Other\r\n");
    test_support::WriteFileBytes(temp / "block/grp/ids.txt", "13\n11\n");
    test_support::WriteFileBytes(temp / "block/grp/old.SQL", "SELECT * FROM GoFile WHERE ID<13 ORDER BY ID DESC");
    test_support::WriteFileBytes(temp / "block/other/x.txt", "12\n");

    CLibSearchDlg dialog(nullptr, &library);
    ui_test::RunModal(dialog, [&] {
        PickKind(dialog, 4);
        CSearchPage& page = dialog.Panel().Page(4);
        auto* groups = Find<wxListBox>(page, 1000);
        auto* blocks = Find<wxListBox>(page, 1001);
        ASSERT_EQ(groups->GetCount(), 2u);
        EXPECT_EQ(groups->GetString(0), wxString(L"组一"));
        EXPECT_EQ(groups->GetString(1), "grp");
        EXPECT_EQ(blocks->GetString(0), wxString(L"名单"));
        EXPECT_EQ(blocks->GetString(1), "old.SQL");

        ShowTab(dialog, 0);
        EXPECT_EQ(dialog.query.Kind, 4);
        // The record keeps the folder and the file as two 255-byte texts.
        EXPECT_EQ(dialog.query.TextAt(0, 255), "grp");
        EXPECT_EQ(dialog.query.TextAt(255, 255), "ids.txt");
        // A .txt block lists ids in file order, so 13 comes before 11.
        EXPECT_EQ(ShownIds(dialog), (std::vector<int>{13, 11}));

        ShowTab(dialog, 1);
        SelectRow(*blocks, "old.SQL");
        ShowTab(dialog, 0);
        // A .SQL block runs its statement: ID<13 in descending order gives 12, 11.
        EXPECT_EQ(ShownIds(dialog), (std::vector<int>{12, 11}));

        // "grp" shown stands for the folder "other".
        ShowTab(dialog, 1);
        // Picking the shown "grp" means the folder other, whose only block x.txt holds 12.
        SelectRow(*groups, "grp");
        EXPECT_EQ(blocks->GetString(0), "x.txt");
        ShowTab(dialog, 0);
        EXPECT_EQ(dialog.query.TextAt(0, 255), "other");
        EXPECT_EQ(ShownIds(dialog), (std::vector<int>{12}));
        ui_test::Click(dialog, wxID_OK);
    });

    // Opened again with that record: the page shows it.
    CLibSearchDlg again(nullptr, &library);
    again.query = dialog.query;
    ui_test::RunModal(again, [&] {
        EXPECT_EQ(again.Panel().Kind(), 4);
        CSearchPage& page = again.Panel().Page(4);
        EXPECT_EQ(Find<wxListBox>(page, 1000)->GetStringSelection(), "grp");
        EXPECT_EQ(Find<wxListBox>(page, 1001)->GetStringSelection(), "x.txt");
        ShowTab(again, 1);
        ShowTab(again, 0);
        EXPECT_EQ(again.QueryCount(), 1);
        ui_test::Click(again, wxID_CANCEL);
    });
}

TEST_F(LibSearchTest, TypedSqlOnlyReadsAndTheDialogStaysUsable)
{
    MakeLibrary(kThreeGames);
    CLibSearchDlg dialog(nullptr, &library);
    dialog.query = GameQuery::ByEvent("Kisei");
    ui_test::RunModal(dialog, [&] {
        ASSERT_EQ(ShownIds(dialog), (std::vector<int>{11}));
        PickKind(dialog, 5);
        auto* text = Find<wxTextCtrl>(dialog.Panel().Page(5), 1005);
        // The SQL page starts with a sample statement over GoFile.
        EXPECT_NE(text->GetValue().Find("FROM GoFile"), wxNOT_FOUND); // the sample
        // A DELETE typed here shows no rows and leaves all three games in the file.
        text->ChangeValue("DELETE FROM GoFile");
        ShowTab(dialog, 0);
        EXPECT_TRUE(ShownIds(dialog).empty());
        EXPECT_EQ(GameCount(), 3);

        ShowTab(dialog, 1);
        // After the failed statement the page still runs a SELECT, shown in its own ID order.
        text->ChangeValue("SELECT * FROM GoFile WHERE Black='Cho Chikun' ORDER BY ID");
        ShowTab(dialog, 0);
        EXPECT_EQ(ShownIds(dialog), (std::vector<int>{11, 13}));
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(GameCount(), 3);
}

// Runs against the staged library, so the counts 125 and 10 depend on its data.
TEST_F(LibSearchTest, StagedLibraryByPlayerEventCategoryAndDate)
{
    UseStagedLibrary();
    CLibSearchDlg dialog(nullptr, &library);
    ui_test::RunModal(dialog, [&] {
        // The newest games of this year and the last: the staged games are older.
        EXPECT_EQ(dialog.QueryCount(), 1);
        EXPECT_TRUE(ShownIds(dialog).empty());

        PickKind(dialog, 2);
        auto& page = static_cast<CPlayerSearchPage&>(dialog.Panel().Page(2));
        // The letter bar's pick reaches the player page as a queued call, so pending events are
        // processed before the list is read.
        Flush();
        EXPECT_EQ(page.Players().Rows().RowCount(), std::stoi(SqliteValue(GoMdb(), "SELECT count(*) FROM Player")));
        EXPECT_EQ(page.Players().GetItemCount(), page.Players().Rows().RowCount());
        // The buttons from B on have consecutive ids, so B plus one is C; every listed name must
        // then start with C.
        ui_test::Click(page, IDC_LETTER_B + ('C' - 'B'));
        Flush();
        ASSERT_GT(page.Players().Rows().RowCount(), 0);
        for (int i = 0; i < page.Players().Rows().RowCount(); ++i)
            EXPECT_EQ(NameInitial(page.Players().Rows().Row(i).Name), 'C');
        ChoosePlayer(dialog, "Cho Chikun");
        ShowTab(dialog, 0);
        EXPECT_EQ(dialog.query.Kind, 2);
        EXPECT_EQ(ShownIds(dialog).size(), 125u);
        EXPECT_EQ(dialog.ResultList().GetItemCount(), 125);
        ClickColumn(dialog.ResultList(), 3);
        EXPECT_EQ(dialog.ResultList().GetSortIndicator(), 3);
        const CGameRows& shown = dialog.ResultList().Rows();
        EXPECT_LE(shown.Row(shown.RowAt(0)).GameDate, shown.Row(shown.RowAt(124)).GameDate);

        PickKind(dialog, 3);
        SelectRow(*Find<wxListBox>(dialog.Panel().Page(3), 1000), "1st Meijin 1962 league");
        ShowTab(dialog, 0);
        EXPECT_EQ(ShownIds(dialog).size(), 10u);

        // The category part runs only when the staged block folder has its translate.ini.
        if (fs::exists(temp / "block/translate.ini")) {
            PickKind(dialog, 4);
            CSearchPage& category = dialog.Panel().Page(4);
            SelectRow(*Find<wxListBox>(category, 1000), wxString(L"职业对局"));
            SelectRow(*Find<wxListBox>(category, 1001), wxString(L"第1期名人战循环圈"));
            ShowTab(dialog, 0);
            EXPECT_EQ(dialog.query.TextAt(0, 255), "pros");
            EXPECT_EQ(dialog.query.TextAt(255, 255), "meijin_1962_league.sql");
            EXPECT_EQ(ShownIds(dialog).size(), 10u);
        }
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

// With the English helper strings loaded, no control text may hold a Chinese character, including
// a player whose nation is stored as GB bytes.
TEST_F(LibSearchTest, EnglishTextsHoldNoChineseCharacter)
{
    MakeLibrary(std::string(kThreeGames) + "INSERT INTO Player(ID, Name, Sex, Nation) VALUES(1,'Cho Chikun','Man','"
                                           "\xBA\xAB\xB9\xFA');");
    UiLanguage = kUiEnglish;
    ASSERT_TRUE(HelperStrings().LoadLanguageFile(ResourcePath(""), "HelperRes_E"));
    CLibSearchDlg dialog(nullptr, &library);
    dialog.query = GameQuery::ByDate(1, 19800101, 19991231);
    std::wstring found;
    ui_test::RunModal(dialog, [&] {
        found = ChineseTexts(dialog);
        EXPECT_EQ(dialog.ResultList().GetItemText(0, 2), "None");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(found, L"");
}
