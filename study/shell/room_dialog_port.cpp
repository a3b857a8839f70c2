/*
 * Implements the room's dialog interface with the shell's wx dialogs, each made over parent_. Most
 * methods copy the room's values into the dialog's fields, show it modally and write the fields
 * back only after OK, so Cancel or close leaves the caller's values as they were. EditOneValue
 * serves the dialogs that edit a single field. The record-file prompts hand back the chosen path
 * as UTF-8. The download notice is the one modeless window: BeginDownloadNotice replaces any
 * notice already shown, and EndDownloadNotice, also run by the destructor, destroys it through a
 * weak reference.
 */
#include "study/shell/room_dialog_port.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "desktop/ui_port.h"
#include "study/data/base/program_paths.h"
#include "study/room/ui/import_board_dlg.h"
#include "study/shell/admin_editors.h"
#include "study/shell/board_props_dlg.h"
#include "study/shell/file_dlg_ext.h"
#include "study/shell/game_setup_dlg.h"
#include "study/shell/lib_search_dlg.h"
#include "study/shell/small_dialogs.h"

namespace {

// Converts a wx path to the UTF-8 std::string the room's values carry, so a non-ASCII folder or
// file name keeps its characters.
std::string FileSystemPath(const wxString& path)
{
    return path.utf8_string();
}

// Copies one player panel's fields in the order PlayerPanelValues takes them; GameSetup uses it
// after OK for both players.
PlayerPanelValues FromPanel(const CPlayerPanel& panel)
{
    return {panel.path, panel.name, panel.level, panel.typeIndex, panel.useBook};
}

// Reads the six display fields in aggregate order; used both by the Apply callback while the
// dialog is open and for the result after OK.
BoardPropsValues FromBoardProps(const CBoardPropsDlg& dlg)
{
    return {dlg.showScale, dlg.boardFrame, dlg.emphasizeBoard, dlg.style, dlg.saveAsDefault, dlg.brightness};
}

// A dialog of one value: its `field` starts as `value`, which takes the field back on OK.
template <class Dialog, class Value>
bool EditOneValue(wxWindow* parent, Value Dialog::*field, Value& value)
{
    Dialog dlg(parent);
    dlg.*field = value;
    // Any ending but OK returns false before `value` is touched.
    if (dlg.ShowModal() != wxID_OK)
        return false;
    value = dlg.*field;
    return true;
}

} // namespace

// Five description and pattern pairs joined by '|'. SaveRecordFile passes it through
// ToWxFileFilter, while CFileDlgExt receives it as it is.
const wchar_t CRoomDialogPort::kRecordFilter[] =
    L"All Go Files (*.sgf;*gib;*.sgg)|*.sgf;*.gib;*.sgg|sgf file (*.sgf)|*.sgf|gib file (*.gib)|*.gib|"
    L"sgg file (*.sgg)|*.sgg|All Files (*.*)|*.*||";

CRoomDialogPort::CRoomDialogPort(wxWindow* parent) : parent_(parent) {}

CRoomDialogPort::~CRoomDialogPort()
{
    // A notice still open when the port goes is destroyed with it.
    EndDownloadNotice();
}

bool CRoomDialogPort::OpenRecordFile(OpenFileValues& values)
{
    // CFileDlgExt adds the encoding choice whose selected row becomes values.encoding.
    CFileDlgExt dlg(parent_, kRecordFilter);
    // An OK with an empty path counts as Cancel, and values stays as it was.
    if (dlg.DoModal() != wxID_OK || dlg.GetPath().empty())
        return false;
    values.path = FileSystemPath(dlg.GetPath());
    values.encoding = dlg.encoding;
    return true;
}

bool CRoomDialogPort::SaveRecordFile(std::string& path)
{
    // A plain wx save prompt with no encoding choice; wxFD_OVERWRITE_PROMPT makes it ask before an
    // existing file is replaced.
    wxFileDialog dlg(parent_, wxFileSelectorPromptStr, wxString(), wxString(), wxString(ToWxFileFilter(kRecordFilter)),
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK || dlg.GetPath().empty())
        return false;
    // Only a missing extension is filled in. For example, "game" becomes "game.sgf", while
    // "game.sgg" and "game.SGF" are kept as typed.
    wxFileName chosen(dlg.GetPath());
    // The record's default extension, for a name typed without one.
    if (!chosen.HasExt())
        chosen.SetExt("sgf");
    path = FileSystemPath(chosen.GetFullPath());
    return true;
}

bool CRoomDialogPort::SearchLibrary(LibrarySearchValues& values)
{
    // The whole exchange with the search dialog lives in RunLibrarySearch.
    return RunLibrarySearch(parent_, values);
}

void CRoomDialogPort::BeginDownloadNotice()
{
    // Ending first means a second Begin replaces the notice rather than stacking another.
    EndDownloadNotice();
    // The wx window is a child of parent_. downloadNotice_ is a wxWeakRef, so it reads null once
    // the window is destroyed.
    downloadNotice_ = new CDownloadWaitDlg(parent_);
    downloadNotice_->ShowNow();
}

void CRoomDialogPort::EndDownloadNotice()
{
    // Destroy lets wx delete the window later. Clearing the reference keeps a second End from
    // destroying it again.
    if (downloadNotice_)
        downloadNotice_->Destroy();
    downloadNotice_ = nullptr;
}

bool CRoomDialogPort::GotoMove(int& moveNumber)
{
    // The dialog's moveNumber starts as the room's number and is copied back only on OK.
    return EditOneValue(parent_, &CGotoMoveDlg::moveNumber, moveNumber);
}

bool CRoomDialogPort::ChooseTrainingSet(CTrainingBlock& chosen)
{
    std::string folder;
    GetProgramDir(folder);
    // The list is read from TPBs.ini in the program folder, with the name appended to the folder
    // string as it is.
    CTrainingSetDlg dlg(parent_, folder + "TPBs.ini");
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // An OK with no row selected (-1), or an index past the list, fails like Cancel and leaves
    // `chosen` untouched.
    if (dlg.selected < 0 || dlg.selected >= static_cast<int>(dlg.list.blocks.size()))
        return false;
    // The list holds its blocks by pointer. The selected one is copied into the caller's value.
    chosen = *dlg.list.blocks[dlg.selected];
    return true;
}

bool CRoomDialogPort::MarkText(std::wstring& text)
{
    return EditOneValue(parent_, &CMarkTextDlg::text, text);
}

bool CRoomDialogPort::SqlText(std::wstring& sql)
{
    return EditOneValue(parent_, &CSqlTextDlg::sql, sql);
}

bool CRoomDialogPort::ImportBoardPicture(CBoard& position, int& sideToMove)
{
    return RunImportBoardDialog(parent_, prompts_, position, sideToMove);
}

bool CRoomDialogPort::GameSetup(GameSetupValues& values)
{
    CGameSetupDlg dlg(parent_);
    dlg.ruleIndex = values.ruleIndex;
    dlg.komi = values.komi;
    dlg.handicap = values.handicap;
    dlg.blind = values.blind;
    dlg.boardSize = values.boardSize;
    // The panels always start with the template's players: the room sets none.
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // After OK the players are read from the two panels as shown, whatever values.black and
    // values.white held before.
    values.ruleIndex = dlg.ruleIndex;
    values.komi = dlg.komi;
    values.handicap = dlg.handicap;
    values.blind = dlg.blind;
    values.boardSize = dlg.boardSize;
    values.black = FromPanel(*dlg.black);
    values.white = FromPanel(*dlg.white);
    return true;
}

bool CRoomDialogPort::Rules(RulesValues& values)
{
    CRulesDlg dlg(parent_);
    dlg.ruleIndex = values.ruleIndex;
    dlg.komi = values.komi;
    // saveAsDefault goes in and comes back, so the room learns whether the rules should be stored
    // as default.
    dlg.saveAsDefault = values.saveAsDefault;
    if (dlg.ShowModal() != wxID_OK)
        return false;
    values.ruleIndex = dlg.ruleIndex;
    values.komi = dlg.komi;
    values.saveAsDefault = dlg.saveAsDefault;
    return true;
}

bool CRoomDialogPort::BoardProperties(BoardPropsValues& values, const BoardPropsApply& apply)
{
    CBoardPropsDlg dlg(parent_);
    dlg.showScale = values.showScale;
    dlg.boardFrame = values.boardFrame;
    dlg.emphasizeBoard = values.emphasizeBoard;
    dlg.style = values.style;
    dlg.saveAsDefault = values.saveAsDefault;
    dlg.brightness = values.brightness;
    // With a callback, each press of the dialog's Apply sends the values shown at that moment to
    // the room. Those changes stand even if the dialog is then cancelled.
    if (apply)
        dlg.apply = [&apply](const CBoardPropsDlg& shown) { apply(FromBoardProps(shown)); };
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // All six fields come back at once through FromBoardProps.
    values = FromBoardProps(dlg);
    return true;
}

bool CRoomDialogPort::Settings(SettingsValues& values)
{
    CSettingsDlg dlg(parent_);
    // The whole settings block is copied in and out as one value.
    dlg.settings = values.settings;
    dlg.saveAsDefault = values.saveAsDefault;
    if (dlg.ShowModal() != wxID_OK)
        return false;
    values.settings = dlg.settings;
    values.saveAsDefault = dlg.saveAsDefault;
    return true;
}

// The administrator's editors work on copies: Cancel leaves the room's record as it was.
bool CRoomDialogPort::EditGameDescription(CGameInfo& info, int codePage)
{
    // The sheet gets info and the code page. Its own result, read through Info(), is assigned back
    // only on OK.
    CpsSDS sheet(parent_, info, codePage);
    if (sheet.ShowModal() != wxID_OK)
        return false;
    info.Assign(sheet.Info());
    return true;
}

bool CRoomDialogPort::EditTags(CGameTagList& tags, int codePage)
{
    CTagDlg dlg(parent_, codePage);
    // The dialog edits its own tag list, filled from the caller's.
    dlg.tags.Assign(tags);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    tags.Assign(dlg.tags);
    return true;
}

bool CRoomDialogPort::EditScene(CGameNode& node, int codePage)
{
    // A detached copy goes to the dialog, so edits made before Cancel never reach the record's
    // node.
    CGameNode copy;
    copy.Assign(node);
    CSceneInfoDlg dlg(parent_, &copy, codePage);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    node.Assign(copy);
    return true;
}
