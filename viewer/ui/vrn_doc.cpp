/*
 * Keeps the record editor's document side. For New and Open it builds a fresh editing engine,
 * points every shell sink and itself at it, and frees the previous engine only once the new one
 * has taken its place. On a failed open it reattaches the old engine instead. Before another
 * record replaces the current one, the current position goes into the recent-file list and any try
 * play is kept. A save first computes the SGF bytes, possibly asking about lost characters, and
 * the base save then calls Serialize, which writes those cached bytes.
 */
#include "viewer/ui/vrn_doc.h"

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/message_text.h"
#include "platform/utf_convert.h"
#include "viewer/model/charsets.h"
#include "viewer/model/options.h"
#include "viewer/model/record_file.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/tools_port.h"
#include "viewer/ui/vrn_app.h"

namespace {

// True only while the running app was started as a try-play instance; false when there is no app
// object at all.
bool InTryPlayStartup()
{
    CVrnApp* app = GetVrnApp();
    return app && app->testPlay;
}

std::string Utf8(const std::wstring& text)
{
    return platform::utf::WideToUtf8(text);
}

} // namespace

// Empty when the private folder is unavailable, and every caller here treats empty as failure; the
// file name is appended with no separator added.
std::wstring TempSgfPath()
{
    const std::string folder = platform::PrivateTempFolder();
    if (folder.empty())
        return {};
    return platform::utf::Utf8ToWide(folder) + L"valdrintempsgf.sgf";
}

bool WriteTempSgfFile(std::string_view bytes)
{
    const std::wstring path = TempSgfPath();
    if (path.empty())
        return false;
    // A symbolic link at the path is deleted before writing so the write never goes through it; if
    // that deletion fails nothing is written.
    if (platform::IsSymbolicLink(Utf8(path)) && !platform::DeleteFile(Utf8(path)))
        return false;
    return WriteBufferToFile(path, bytes);
}

CVrnDoc::CVrnDoc()
{
    // Registers this as the one global document; the destructor clears the global only if it still
    // points here.
    theDoc = this;
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnReload(); }, ID_RELOAD);
    Bind(wxEVT_UPDATE_UI, &CVrnDoc::OnUpdateReload, this, ID_RELOAD);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) { ToolsPort().ShowBatch(); }, ID_BATCH);
    BindCommands();
    BindGnuGoCommands();
}

CVrnDoc::~CVrnDoc()
{
    gnuEditor_ = nullptr;
    gmpLink.reset(); // ends GNU Go at once; nothing of it reaches the engine any more
    if (theScoreDlg)
        theScoreDlg->DestroyDialog();
    if (theEditor) {
        // The global is cleared before the delete so code run while the engine is destroyed cannot
        // reach it through theEditor.
        GoEditor* editor = theEditor;
        theEditor = nullptr;
        delete editor;
    }
    if (theDoc == this)
        theDoc = nullptr;
}

bool CVrnDoc::IsModified()
{
    // With no engine the document reports itself unmodified.
    return theEditor && theEditor->modified;
}

void CVrnDoc::SetModifiedFlag(bool modified)
{
    if (theEditor)
        theEditor->modified = modified;
}

GoEditor* CVrnDoc::CreateEditor()
{
    // The caller owns the returned engine; it reports to this document through uiPort and is reset
    // before any sinks are attached.
    auto* editor = new GoEditor;
    editor->uiPort = this;
    editor->Reset();
    return editor;
}

void CVrnDoc::AttachSinks(GoEditor* editor)
{
    // Walks every shell sink slot, skipping empty ones, and attaches the document itself last.
    for (int slot = 0; slot < static_cast<int>(ShellSink::Count); ++slot)
        if (UpdateSink* sink = GetShellSink(static_cast<ShellSink>(slot)))
            sink->SetSource(editor);
    SetSource(editor);
}

void CVrnDoc::RememberPosition()
{
    // Nothing is stored for a record without a file name, or with no engine or current tree.
    if (!theEditor || !theEditor->currentTree || GetPathName().empty())
        return;
    PlayPath path;
    theEditor->currentTree->GetPath(theEditor->currentIndex, path);
    Options::Global().recentFileItemList.Remember(GetPathName(), path);
}

bool CVrnDoc::OnNewDocument()
{
    return NewRecord(true);
}

bool CVrnDoc::NewRecord(bool allowTryPlayFile)
{
    RememberPosition();
    if (theEditor)
        theEditor->KeepTryPlay(); // a running try play ends; its moves stay in the record
    if (!CDocument::OnNewDocument())
        return false;
    if (allowTryPlayFile && InTryPlayStartup()) {
        // The record comes from the sending instance; it keeps no file name, so Save asks for one.
        // When the file cannot be read the open has already made an empty record.
        return OnOpenDocument(TempSgfPath()) || theEditor != nullptr;
    }

    // Every view follows the new engine before the old one is freed, so none is left pointing at it.
    GoEditor* old = theEditor;
    // A counting session or GNU Go game on the old engine is closed before the engine goes.
    LeaveModesOf(old);
    GoEditor* editor = CreateEditor();
    // A new record is always writable, unlike an opened file.
    editor->readOnly = false;
    AttachSinks(editor);
    theEditor = editor;
    delete old;
    // NewGame runs only after the engine is theEditor and all sinks watch it, so its updates reach
    // the views.
    editor->NewGame(vsGnuGo);
    return true;
}

bool CVrnDoc::OnOpenDocument(const std::wstring& path)
{
    RememberPosition();
    if (theEditor)
        theEditor->KeepTryPlay();
    const bool tryPlay = InTryPlayStartup();

    GoEditor* old = theEditor;
    GoEditor* editor = CreateEditor();
    // From here the views watch the new engine while theEditor still names the old one.
    AttachSinks(editor);

    PlayPath remembered;
    // A position remembered for this path is handed to LoadFile so the file reopens where it was
    // left.
    const bool known = Options::Global().recentFileItemList.Lookup(path, remembered);
    // The hand-over file is read only when it is a plain file of our private folder.
    const bool refused = path.empty() || (tryPlay && platform::IsSymbolicLink(Utf8(path)));
    if (!refused && editor->LoadFile(path, known ? &remembered : nullptr)) {
        // Only after a successful load are the old engine's modes left and the old engine deleted;
        // theEditor switches after that.
        LeaveModesOf(old);
        delete old;
        theEditor = editor;
        bool readOnly = false;
        // A try-play record is always writable; any other file is read-only when the option says
        // so or the file cannot be written.
        if (!tryPlay)
            readOnly = Options::Global().openReadOnly || !DocumentFileAccess::Get().canWrite(path);
        editor->readOnly = readOnly;
        if (readOnly)
            AppMessageBox(LoadAppString(IDS_READ_ONLY_HINT),
                          MB_ICONINFORMATION | MB_DONT_DISPLAY_AGAIN | MB_DEFAULT_CHECKED, IDS_READ_ONLY_HINT);
        return true;
    }

    // On failure the views go back to the old engine; with none, a fresh record gives them one.
    // Only then is the unloaded engine freed.
    if (old)
        AttachSinks(old);
    else
        NewRecord(false); // never back to the try-play file
    delete editor;
    AppMessageBox(LoadAppString(IDS_PARSE_ERROR), MB_ICONWARNING, IDS_PARSE_ERROR);
    return false;
}

void CVrnDoc::OnCloseDocument()
{
    RememberPosition();
    gnuEditor_ = nullptr;
    gmpLink.reset(); // the program is ending: GNU Go ends with it
    CDocument::OnCloseDocument();
}

std::optional<std::string> CVrnDoc::RecordBytesToSave()
{
    std::string bytes;
    // With no record an empty byte string is saved instead of cancelling.
    if (!theEditor || !theEditor->root)
        return bytes;
    const int page = theEditor->codePage;
    const SgfWriteReport report = WriteSgf(*theEditor->root, bytes, page);
    // No character was lost in the code page, so the bytes are saved without asking.
    if (report.replaced == 0)
        return bytes;
    // The page is named by its charset table display name when listed, else by its charset name,
    // else by its number: an unlisted, unnamed page 12345 shows as "12345".
    const int index = CharsetCodePageMap::Get().IndexOfCodePage(page);
    std::wstring pageName;
    if (index >= 0) {
        const std::string_view name = CharsetCodePageMap::Get().Entries()[static_cast<std::size_t>(index)].displayName;
        pageName.assign(name.begin(), name.end());
    } else {
        const std::string_view name = CharsetNameOfCodePage(page);
        pageName = name.empty() ? std::to_wstring(page) : std::wstring(name.begin(), name.end());
    }
    // Only the first replaced character is shown, as a single wide character.
    const std::wstring first(1, static_cast<wchar_t>(report.firstReplaced));
    const std::wstring prompt = platform::FormatMessage(
        AppStrings(), IDS_CHARACTERS_LOST, {report.replaced, std::wstring_view(pageName), std::wstring_view(first)});
    // No is the default button, and any answer but Yes cancels the save.
    if (AppMessageBox(prompt, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDS_CHARACTERS_LOST) != IDYES)
        return std::nullopt;
    return bytes;
}

bool CVrnDoc::OnSaveDocument(const std::wstring& path)
{
    // Bytes are prepared before the base save runs, so declining writes nothing. The cache is
    // cleared afterwards, so a later Serialize writes afresh.
    bytesToSave_ = RecordBytesToSave();
    if (!bytesToSave_)
        return false;
    const bool saved = CDocument::OnSaveDocument(path);
    bytesToSave_.reset();
    return saved;
}

void CVrnDoc::Serialize(CArchive& archive)
{
    // Loading reads nothing here; files are read by the engine in OnOpenDocument.
    archive.Flush();
    if (!archive.IsStoring())
        return;
    if (bytesToSave_) {
        archive.Write(*bytesToSave_);
    } else if (theEditor && theEditor->root) {
        std::string bytes;
        WriteSgf(*theEditor->root, bytes, theEditor->codePage);
        archive.Write(bytes);
    }
}

bool CVrnDoc::DoFileSave()
{
    // An unnamed record counts as Untitled. A name whose type is not SGF, such as game.abc, goes
    // to the Save As prompt proposed as game.sgf.
    const std::wstring name = GetPathName().empty() ? std::wstring(L"Untitled") : GetPathName();
    if (GetRecordFileType(name) == RECORD_SGF)
        return CDocument::DoFileSave();
    std::wstring proposed = PathWithoutExtension(name) + L".sgf";
    CWinApp* app = CWinApp::Instance();
    if (!app || !app->DoPromptFileName(proposed, IDS_SAVE_AS, false, GetDocTemplate()))
        return false;
    return DoSave(proposed, true);
}

void CVrnDoc::OnFileSaveAs()
{
    std::wstring name = GetPathName();
    // An unnamed record proposes the root's document title instead of a path.
    if (name.empty() && theEditor && theEditor->root)
        name = theEditor->root->GetDocumentTitle();
    std::wstring proposed = PathWithoutExtension(name) + L".sgf";
    CWinApp* app = CWinApp::Instance();
    if (!app || !app->DoPromptFileName(proposed, IDS_SAVE_AS, false, GetDocTemplate()))
        return;
    DoSave(proposed, true);
}

void CVrnDoc::OnReload()
{
    if (GetPathName().empty() || !theEditor)
        return;
    if (!theEditor->Reload(GetPathName()))
        AppMessageBox(LoadAppString(IDS_PARSE_ERROR), MB_ICONWARNING, IDS_PARSE_ERROR);
}

void CVrnDoc::OnUpdateReload(wxUpdateUIEvent& event)
{
    // Reload is offered only in edit mode and only for a record with a file name.
    event.Enable(theEditor && theEditor->mode == MODE_EDIT && !GetPathName().empty());
}

bool CVrnDoc::AskText(const std::wstring& prompt, std::wstring& text)
{
    // On cancel this returns false and leaves `text` unchanged.
    std::optional<std::wstring> typed = ToolsPort().AskText(prompt);
    if (!typed)
        return false;
    text = *typed;
    return true;
}
