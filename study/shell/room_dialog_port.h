#pragma once
// The shell's dialogs as a room asks for them: each method makes its dialog over the room's
// window, sets the values the room gives, shows it and hands back what it shows after OK.
#include <wx/weakref.h>
#include <wx/window.h>

#include "study/room/room_dialogs.h"
#include "study/room/ui/room_prompts.h"

class CDownloadWaitDlg;

class CRoomDialogPort : public IRoomDialogs {
public:
    // The room's window, parent of every dialog.
    explicit CRoomDialogPort(wxWindow* parent);
    ~CRoomDialogPort() override;

    bool OpenRecordFile(OpenFileValues& values) override;
    bool SaveRecordFile(std::string& path) override;
    bool SearchLibrary(LibrarySearchValues& values) override;
    void BeginDownloadNotice() override;
    void EndDownloadNotice() override;
    bool GotoMove(int& moveNumber) override;
    bool ChooseTrainingSet(CTrainingBlock& chosen) override;
    bool MarkText(std::wstring& text) override;
    bool SqlText(std::wstring& sql) override;
    bool ImportBoardPicture(CBoard& position, int& sideToMove) override;
    bool GameSetup(GameSetupValues& values) override;
    bool Rules(RulesValues& values) override;
    bool BoardProperties(BoardPropsValues& values, const BoardPropsApply& apply) override;
    bool Settings(SettingsValues& values) override;
    bool EditGameDescription(CGameInfo& info, int codePage) override;
    bool EditTags(CGameTagList& tags, int codePage) override;
    bool EditScene(CGameNode& node, int codePage) override;

    // The file filter of the room's open and save prompts, as the string tables write filters.
    static const wchar_t kRecordFilter[];

private:
    wxWindow* parent_;
    wxWeakRef<CDownloadWaitDlg> downloadNotice_;
    UiPortRoomPrompts prompts_;
};
