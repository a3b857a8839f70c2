#pragma once
// The modal dialogs a room opens, one method each: the room fills the values the dialog starts
// with, and reads them back only when the method returns true (OK). False is Cancel, and then the
// values may hold anything. The Helper's shell implements it with its dialogs (the port knows the
// room's window as their parent); tests answer with fakes. Paths are the program's file-system
// paths; texts typed by the user are wide.
#include <functional>
#include <string>

#include "study/data/app/settings_files.h"
#include "study/data/base/board_model.h"
#include "study/data/base/training_list.h"
#include "study/data/library/game_library.h"
#include "study/data/record/gofile_row.h"

class CGameInfo;
class CGameTagList;
class CGameNode;

// Open a record (command 57601): the chosen file and its text encoding (0 English, 1 GB, 2 BIG5).
struct OpenFileValues {
    std::string path;
    int encoding = 0;
};

// Library search (dialog 145). In: the room's query; in room mode 2 also the shown game as the
// chosen id and copies of the game list's rows, else chosen id -1 and no rows. Out: the query, the
// chosen game (-1 for none) and the rows in the order the result list shows them, which the room
// takes over.
struct LibrarySearchValues {
    GameQuery query;
    int chosenId = -1;
    CGoFileRowList rows;
};

// Game setup (dialog 195): one player panel per side.
struct PlayerPanelValues {
    std::wstring path;  // the GNU Go program
    std::wstring name;  // at most 90 characters
    int level = 0;      // 1..10
    int typeIndex = -1; // 0 human, 1 GNU Go with the opening book
    int useBook = 0;
};

struct GameSetupValues {
    int ruleIndex = 0; // rule type - 1: 0 Chinese, 1 Japanese
    double komi = 3.75;
    int handicap = 0; // 0..9
    int blind = 0;
    int boardSize = 19;
    PlayerPanelValues black;
    PlayerPanelValues white;
};

// Rules (dialog 182).
struct RulesValues {
    int ruleIndex = 0; // rule type - 1: 0 Chinese, 1 Japanese, 2 Korean
    double komi = 3.75;
    int saveAsDefault = 0;
};

// Board properties (dialog 160). Brightness is the slider's 0..255; the board keeps it - 128.
struct BoardPropsValues {
    int showScale = 1;
    int boardFrame = 1;
    int emphasizeBoard = 1;
    int style = 0;
    int saveAsDefault = 0;
    int brightness = 128;
};

// The dialog's Apply button: the room shows the values on its board at once (they stay even when
// the dialog is cancelled afterwards).
using BoardPropsApply = std::function<void(const BoardPropsValues&)>;

// System settings (dialog 194): the room's copy of the study settings in and out.
struct SettingsValues {
    StudySettings settings;
    int saveAsDefault = 0;
};

class IRoomDialogs {
public:
    virtual ~IRoomDialogs() = default;

    // Files (57601 open, 57603/57604 save): the open form with the record filter, default
    // extension ".sgf"; the save asks before overwriting.
    virtual bool OpenRecordFile(OpenFileValues& values) = 0;
    virtual bool SaveRecordFile(std::string& path) = 0;

    // Library search (32802).
    virtual bool SearchLibrary(LibrarySearchValues& values) = 0;

    // The notice shown, modeless and centred over the room, while a game file downloads; the room
    // ends it whether the download worked or not.
    virtual void BeginDownloadNotice() = 0;
    virtual void EndDownloadNotice() = 0;

    // Go to move N (dialog 197): 0..1000000.
    virtual bool GotoMove(int& moveNumber) = 0;
    // Training set (dialog 173), loaded from TPBs.ini for the interface language: the chosen set.
    virtual bool ChooseTrainingSet(CTrainingBlock& chosen) = 0;
    // A board label's text (dialog 150), at most 4 characters.
    virtual bool MarkText(std::wstring& text) = 0;
    // An SQL text (dialog 143); in: the default query.
    virtual bool SqlText(std::wstring& sql) = 0;
    // Picture import (dialog 146): the recognised 19 x 19 position and the side combo's index (0
    // black, 1 white).
    virtual bool ImportBoardPicture(CBoard& position, int& sideToMove) = 0;

    // Play (dialog 195) and rules (dialog 182).
    virtual bool GameSetup(GameSetupValues& values) = 0;
    virtual bool Rules(RulesValues& values) = 0;

    // Board properties (dialog 160) and system settings (dialog 194).
    virtual bool BoardProperties(BoardPropsValues& values, const BoardPropsApply& apply) = 0;
    virtual bool Settings(SettingsValues& values) = 0;

    // The administrator's editors, each on the room's copy, taken back on OK: the description
    // sheet (caption string 8), the tags (dialog 135) and the current scene (dialog 136). Texts
    // inside are in the record's code page (936 or 950).
    virtual bool EditGameDescription(CGameInfo& info, int codePage) = 0;
    virtual bool EditTags(CGameTagList& tags, int codePage) = 0;
    virtual bool EditScene(CGameNode& node, int codePage) = 0;
};
