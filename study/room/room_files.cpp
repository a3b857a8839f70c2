// The room's files and game list: opening records and library games, saving, the list commands and
// the read and hot marks.
#include <chrono>
#include <thread>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/message_text.h"
#include "platform/text_format.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/worker_thread.h"
#include "study/data/library/game_record_translation.h"
#include "study/data/library/gb_dictionary.h"
#include "study/data/library/http_download.h"
#include "study/data/library/unzip_file.h"
#include "study/data/record/gib_reader.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/sgf_text_tree.h"
#include "study/room/room_core.h"
#include "study/room/room_files.h"

namespace {

// Paths are held as UTF-8 bytes and widened with this code page for messages and captions.
constexpr int kUtf8CodePage = 65001;

// Command ids that IsGameListCommandEnabled and GameListCommand compare against their commandId
// argument.
constexpr int kFirstGameCommand = 32803;
constexpr int kPreviousGameCommand = 32804;
constexpr int kNextGameCommand = 32805;
constexpr int kLastGameCommand = 32806;
constexpr int kRandomGameCommand = 32808;

std::wstring PathText(const std::string& path)
{
    return platform::BytesToWide(path, kUtf8CodePage);
}

// The list commands and the read and hot marks only act in library-list and training modes.
bool InListMode(int roomMode)
{
    return roomMode == RoomModeLibraryList || roomMode == RoomModeTraining;
}

// Fetches one file on a thread of its own, so that the interface keeps repainting; the worker's
// state is the download's run flag.
class CGameFileDownload : public CWorkerThread {
public:
    CGameFileDownload(std::string url, std::string target) : url_(std::move(url)), target_(std::move(target)) {}
    // Stopping in the derived destructor ends the thread while url_ and target_ still exist for a
    // Run that is still going.
    ~CGameFileDownload() override { Stop(-1); }

    // HttpDownloadFile's return value; DownloadGameFile reads it after the thread has ended and
    // treats non-zero as success.
    int result = 0;

protected:
    int Run() override
    {
        DownloadProgress progress;
        // The download's run flag points at the worker's state, the same value that
        // DownloadGameFile polls for a negative number.
        progress.RunFlag = &state;
        result = HttpDownloadFile(url_, target_, &progress);
        return result;
    }

private:
    std::string url_;
    std::string target_;
};

} // namespace

void IRoomHost::ShowMessageText(const std::wstring& text)
{
    // With no message port the text is dropped. The box title comes from the helper strings.
    if (IStudyMessagePort* port = GetStudyMessagePort())
        port->ShowMessageBox(text, HelperStrings().Get(kIdsAppTitle));
}

// The default wait polls every 10 ms on the calling thread until finished returns true.
void IRoomView::WaitUntil(const std::function<bool()>& finished)
{
    while (!finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string GameFileAddress(const std::string& base, int id)
{
    std::string address = base;
    if (!address.empty() && address.back() != '/')
        address += '/';
    return address + platform::FormatText<char>("%d/%08d.sgg.zip", {id / 1000, id});
}

std::string GameFileDownloadPath(int id)
{
    std::string programDir;
    std::string dataRoot;
    GetProgramDir(programDir);
    ParentOfDirPath(programDir, dataRoot);
    return dataRoot + "temp/" + platform::FormatText<char>("%08d.sgg.zip", {id});
}

// Only ASCII capitals are lowered. A name such as "e.sgf.bak" ends in ".bak" and is unknown, and a
// name with no extension is unknown too.
int RecordFileKind(const std::string& path)
{
    std::string extension;
    SplitPathParts(path, nullptr, nullptr, nullptr, &extension);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (extension == ".sgf")
        return RecordFileSgf;
    if (extension == ".gib")
        return RecordFileGib;
    if (extension == ".sgg")
        return RecordFileSgg;
    return RecordFileUnknown;
}

// SGF and GIB records take encoding as their LangType, so a caller's -1 becomes LangType -1, which
// ConvertRecordForInterface leaves as it is. SGG files keep the LangType they stored.
bool ReadRecordFile(const std::string& path, int encoding, CGameRecord& record)
{
    switch (RecordFileKind(path)) {
    case RecordFileSgf:
        if (!LoadSgfGameRecord(path, record))
            return false;
        record.Info.LangType = static_cast<std::int16_t>(encoding);
        return true;
    case RecordFileGib: {
        CGibReader reader;
        if (!reader.ReadFile(path))
            return false;
        reader.FillGameRecord(record);
        record.Info.LangType = static_cast<std::int16_t>(encoding);
        return true;
    }
    case RecordFileSgg: return record.LoadSgg(path);
    default: return false;
    }
}

// Only two pairs convert. LangType 2 under the simplified interface goes through a fresh
// BIG5-to-GB dictionary. LangType 1 under the traditional or English interface goes through the
// dictionary passed in. Any other pair is left untouched.
void ConvertRecordForInterface(CGameRecord& record, int uiLanguage, const CGbDictionary& dictionary)
{
    const int language = record.Info.LangType;
    if (language == 2 && uiLanguage == kUiSimplifiedChinese) {
        CGbDictionary big5ToGb;
        big5ToGb.SetMode(CGbDictionary::ModeBig5ToGb);
        // The texts are GB now: a later open must not convert them again.
        if (TranslateGameRecord(record, big5ToGb))
            record.Info.LangType = 1;
    } else if (language == 1 && (uiLanguage == kUiTraditionalChinese || uiLanguage == kUiEnglish)) {
        // LangType becomes 2 only when the translation succeeded and the dictionary's mode is
        // BIG5. Any other result keeps 1.
        if (TranslateGameRecord(record, dictionary) && dictionary.GetMode() == CGbDictionary::ModeBig5)
            record.Info.LangType = 2;
    }
}

int CRoomCore::OpenGameFile(const std::string& filePath, int nodeId, int encoding)
{
    // Read aside: a file that cannot be read leaves the room's record, path and title alone.
    CGameRecord loaded;
    // The file is read into a local record first, so a failure returns 0 with one message and the
    // room unchanged.
    if (!ReadRecordFile(filePath, encoding, loaded)) {
        host.ShowMessageText(platform::FormatMessage(HelperStrings(), kIdsCannotReadRecord, {PathText(filePath)}));
        return 0;
    }
    ConvertRecordForInterface(loaded, UiLanguage, theDictionary);

    // A played game stops whatever the room mode, so no engine move reaches the new record.
    StopGame();
    if (roomMode == RoomModePlaying)
        roomMode = RoomModeFreeStudy;
    // The old game is cleared before path and record are replaced.
    ClearGame();
    path = filePath;
    record = loaded;
    // A file is no library game, so this disables the marks. OpenGameById sets the id again after
    // calling this method.
    currentGameId = -1;
    infoFlags = InfoCommentary;
    RefreshTree();
    RefreshGameInfoPane();
    // For a training record with RandCoor 1, each of the three orientation flags comes from the
    // room's generator, which gives 8 possible orientations.
    if (IsTrainingRecord() && settings.RandCoor == 1) {
        board.flipX = static_cast<int>(random() % 2);
        board.flipY = static_cast<int>(random() % 2);
        board.transpose = static_cast<int>(random() % 2);
    }
    // A negative node id opens the root.
    GotoNode(nodeId < 0 ? 0 : nodeId);
    if (host.IsActiveRoom())
        host.ShowRoomTree(IsTreeShown());
    return 1;
}

int CRoomCore::OpenGameById(int id, int nodeId)
{
    // Library mode 1 reads the game straight from the library, with the id as decimal text for the
    // path. This branch sets no read mark.
    if (theGameLibrary.Mode() == 1) {
        CGameRecord loaded;
        if (!theGameLibrary.ReadGame(id, loaded)) {
            host.ShowMessageText(platform::FormatMessage(HelperStrings(), kIdsGameFileMissing, {id}));
            return 0;
        }
        StopGame();
        if (roomMode == RoomModePlaying)
            roomMode = RoomModeFreeStudy;
        ClearGame();
        path = std::to_string(id);
        record = loaded;
        currentGameId = id;
        RefreshTree();
        RefreshGameInfoPane();
        GotoNode(nodeId < 0 ? 0 : nodeId);
        return 1;
    }

    std::string gamePath;
    if (!theGameLibrary.GameFilePath(id, gamePath))
        return 0;
    // A game file that is missing is downloaded first. Encoding -1 is passed because an SGG file
    // keeps its own LangType.
    if (!FileExistsAt(gamePath) && !DownloadGameFile(id, gamePath))
        return 0;
    if (!OpenGameFile(gamePath, nodeId, -1))
        return 0;
    // Set after OpenGameFile, which resets the id to -1.
    currentGameId = id;
    // The read mark is only set when the game has no mark yet, so a hot game (value 2) stays hot.
    // The list row is updated only when the game is in the list.
    if (theGoCustom.Find(id) < 0) {
        theGoCustom.SetValue({id, 1});
        if (CGoFileRow* row = gameList.GetAt(IndexOfGame(id)))
            row->CustomValue = 1;
    }
    return 1;
}

bool CRoomCore::DownloadGameFile(int id, const std::string& gamePath)
{
    // Without an address nothing is requested, and the same missing-file message as an absent game
    // is shown.
    if (settings.GameFileURL.empty()) {
        host.ShowMessageText(platform::FormatMessage(HelperStrings(), kIdsGameFileMissing, {id}));
        return false;
    }
    const std::string tempPath = GameFileDownloadPath(id);
    CreateDirTree(tempPath);
    dialogs.BeginDownloadNotice();
    CGameFileDownload download(GameFileAddress(settings.GameFileURL, id), tempPath);
    // The wait runs only if the thread started. Stop(-1) follows in either case, before the notice
    // closes and before result is read.
    if (download.Start())
        view.WaitUntil([&download] { return download.state.load() < 0; });
    download.Stop(-1);
    dialogs.EndDownloadNotice();

    bool unpacked = false;
    // The temporary zip is deleted whatever the unpack gives. A failed unpack also deletes
    // gamePath, so no partial file passes the next FileExistsAt check.
    if (download.result) {
        CreateDirTree(gamePath);
        std::string error;
        unpacked = UnzipFile(error, tempPath, gamePath) == 1;
        platform::DeleteFile(tempPath);
        if (!unpacked)
            platform::DeleteFile(gamePath);
    }
    // Failures are reported in the frame caption, naming the temporary path, and not in a message
    // box.
    if (!unpacked)
        host.SetFrameCaption(platform::FormatWide(L"can't download sgg file(%s)!", {PathText(tempPath)}));
    return unpacked;
}

int CRoomCore::OpenListGame(int id)
{
    if (!InListMode(roomMode))
        return 0;
    return OpenGameById(id, -1);
}

// Linear search for the first row with this id; -1 when no row matches.
int CRoomCore::IndexOfGame(int id) const
{
    const int count = gameList.GetSize();
    for (int i = 0; i < count; ++i) {
        const CGoFileRow* row = gameList.GetAt(i);
        if (row && row->ID == id)
            return i;
    }
    return -1;
}

// The format follows the extension: SGG and SGF only. Any other kind, GIB included, gets the
// cannot-save-as message. Path and modified flag change only after a successful write.
bool CRoomCore::SaveRecordAs(const std::string& filePath)
{
    bool written = false;
    switch (RecordFileKind(filePath)) {
    case RecordFileSgg: written = record.SaveSgg(filePath); break;
    case RecordFileSgf: {
        const std::unique_ptr<CSgfNode> tree = SgfTreeFromGameRecord(record);
        CSgfFile file;
        written = tree && file.WriteTree(filePath, tree.get());
        break;
    }
    default:
        host.ShowMessageText(platform::FormatMessage(HelperStrings(), kIdsCannotSaveAs, {PathText(filePath)}));
        return false;
    }
    if (!written) {
        host.ShowMessageText(platform::FormatMessage(HelperStrings(), kIdsSaveFailed, {PathText(filePath)}));
        return false;
    }
    path = filePath;
    SetModified(false);
    return true;
}

void CRoomCore::OpenFileCommand()
{
    OpenFileValues values;
    // The dialog runs before the save question, so cancelling either one leaves the room as it
    // was.
    if (!dialogs.OpenRecordFile(values) || !SaveModified())
        return;
    OpenGameFile(values.path, -1, values.encoding);
}

void CRoomCore::OnOpenFileMessage(const std::string& filePath, int nodeId)
{
    if (SaveModified())
        OpenGameFile(filePath, nodeId, -1);
}

int CRoomCore::OnOpenIdMessage(int id, int nodeId)
{
    if (!SaveModified())
        return 0;
    return OpenGameById(id, nodeId);
}

void CRoomCore::OpenFromLibraryCommand()
{
    LibrarySearchValues values;
    values.query = libraryQuery;
    // The current list and game are passed to the dialog only in library-list mode. In every other
    // mode it gets id -1 and no rows.
    const int shownId = roomMode == RoomModeLibraryList ? currentGameId : -1;
    values.chosenId = shownId;
    if (roomMode == RoomModeLibraryList)
        CopyGoFileRowList(values.rows, gameList);
    if (!dialogs.SearchLibrary(values) || values.chosenId < 0)
        return;
    // Choosing the game already shown asks no save question and keeps the record; only the list is
    // replaced.
    const bool reopen = values.chosenId != shownId;
    if (reopen && !SaveModified())
        return;

    // The mode is set before OpenListGame, which refuses outside the list modes.
    roomMode = RoomModeLibraryList;
    libraryQuery = values.query;
    infoFlags = InfoCommentary;
    FreeGoFileRowList(gameList);
    for (std::unique_ptr<CGoFileRow>& row : values.rows.TakeRows())
        gameList.Add(std::move(row));
    if (reopen)
        OpenListGame(values.chosenId);
    else
        currentGameId = shownId;
    // The index is found again by id in the new list. For example, game 22 in rows 23, 21, 22
    // gives index 2.
    gameListIndex = IndexOfGame(currentGameId);
}

bool CRoomCore::IsGameListCommandEnabled(int commandId) const
{
    if (!InListMode(roomMode))
        return false;
    const int count = gameList.GetSize();
    switch (commandId) {
    case kFirstGameCommand: return count > 0;
    case kPreviousGameCommand: return count > 0 && gameListIndex > 0;
    // Index -1 with rows present enables next, which then opens row 0. With no rows, -1 + 1 < 0 is
    // false.
    case kNextGameCommand: return gameListIndex + 1 < count;
    case kLastGameCommand: return count > 0 && gameListIndex + 1 < count;
    // A random pick needs at least two rows to have any choice.
    case kRandomGameCommand: return count > 1;
    default: return false;
    }
}

void CRoomCore::GameListCommand(int commandId)
{
    if (!IsGameListCommandEnabled(commandId))
        return;
    const int count = gameList.GetSize();
    int index = gameListIndex;
    switch (commandId) {
    case kFirstGameCommand: index = 0; break;
    case kPreviousGameCommand: index = gameListIndex - 1; break;
    case kNextGameCommand: index = gameListIndex < 0 ? 0 : gameListIndex + 1; break;
    case kLastGameCommand: index = count - 1; break;
    // The pick is drawn from the room's generator over every row, so it can land on the current
    // index.
    case kRandomGameCommand: index = static_cast<int>(random() % static_cast<unsigned>(count)); break;
    default: return;
    }
    const CGoFileRow* row = gameList.GetAt(index);
    // The save question comes only after a row has been found, and answering cancel changes
    // nothing.
    if (!row || !SaveModified())
        return;
    // The index follows the shown game: a game that cannot be opened leaves it where it was.
    if (OpenListGame(row->ID))
        gameListIndex = index;
}

bool CRoomCore::IsMarkCommandEnabled() const
{
    return InListMode(roomMode) && currentGameId >= 0;
}

// A game with no entry counts as value 0.
bool CRoomCore::IsMarkCommandChecked(int value) const
{
    const int index = theGoCustom.Find(currentGameId);
    const int current = index < 0 ? 0 : theGoCustom.Entries()[static_cast<std::size_t>(index)].Value;
    return current == value;
}

// The value is stored for the shown game, and its list row, if there is one, gets the same
// CustomValue.
void CRoomCore::MarkGameCommand(int value)
{
    if (!IsMarkCommandEnabled())
        return;
    theGoCustom.SetValue({currentGameId, value});
    if (CGoFileRow* row = gameList.GetAt(IndexOfGame(currentGameId)))
        row->CustomValue = value;
}
