/*
 * Implements a single-document framework on wxWidgets. CWinApp owns one CSingleDocTemplate, which
 * creates the one CDocument and its CFrameWnd on the first New or Open and reuses them afterwards.
 * Menu and update events reaching the frame go to the active view, then the document, then the
 * frame's own handlers, and last the application object. Saving serializes the document into a
 * CArchive and writes its bytes through the replaceable DocumentFileAccess functions. The
 * application is reached through a process-wide pointer set by CWinApp's constructor, and callers
 * test it for null.
 */
#include "viewer/ui/sdi_framework.h"

#include <filesystem>

#include "desktop/save_prompt.h"
#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/options.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/command_ids.h"

namespace {

// Set by CWinApp's constructor and cleared by its destructor. Instance returns it, so the
// framework finds its application even when wxTheApp is another object.
CWinApp* g_app = nullptr;

std::string Utf8(const std::wstring& text)
{
    return platform::utf::WideToUtf8(text);
}

// The file name of a path: after its last separator.
std::wstring FileNamePart(const std::wstring& path)
{
    // Both separators count, so "C:\games\a.txt" and "/games/a.txt" both give "a.txt"; a path with
    // neither comes back whole.
    const auto slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool IsRoutedCommand(const wxEvent& event)
{
    // Only these two event types are routed through view, document and application; all others
    // follow wx's normal path.
    return event.GetEventType() == wxEVT_MENU || event.GetEventType() == wxEVT_UPDATE_UI;
}

DocumentFileAccess PlatformFileAccess()
{
    // Wraps the platform's file functions, converting the wide paths to UTF-8 first.
    return {[](const std::wstring& path) { return platform::CanWriteFile(Utf8(path)); },
            [](const std::wstring& path, std::string_view bytes) {
                return platform::WriteFileAtomically(Utf8(path), bytes);
            }};
}

} // namespace

// ---- DocumentFileAccess ----

DocumentFileAccess& DocumentFileAccess::Get()
{
    // Built once, on the first call; tests assign new functions to the returned object, and later
    // calls see them.
    static DocumentFileAccess access = PlatformFileAccess();
    return access;
}

void DocumentFileAccess::Reset()
{
    // Replaces both functions at once, undoing whatever a test installed.
    Get() = PlatformFileAccess();
}

int AppMessageBox(const std::wstring& prompt, UINT type, UINT promptId)
{
    // Goes through the application's virtual DoMessageBox when one exists, so a subclass can
    // intercept boxes; without an application the UI port answers directly.
    if (CWinApp* app = CWinApp::Instance())
        return app->DoMessageBox(prompt, type, promptId);
    return UiPort().MessageBox(prompt, type, promptId).answer;
}

// ---- CDocument ----

CDocument::CDocument()
{
    // The document handles Save and Save As itself; the frame's routing delivers these menu events
    // to it.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileSave(); }, ID_FILE_SAVE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileSaveAs(); }, ID_FILE_SAVE_AS);
}

CDocument::~CDocument()
{
    // Views can outlive the document, so each loses its back pointer; otherwise its destructor
    // would call RemoveView on a freed document.
    for (CView* view : views_)
        view->document_ = nullptr;
    // Lets the template forget this document and its frame, so its pointers do not dangle.
    if (template_)
        template_->RemoveDocument(this);
}

void CDocument::SetPathName(const std::wstring& path, bool addToMru)
{
    pathName_ = path;
    if (addToMru)
        if (CWinApp* app = CWinApp::Instance())
            app->AddToRecentFileList(path);
    // The title follows the path: "/games/a.txt" gives the title "a.txt", and SetTitle also
    // refreshes the frame.
    SetTitle(FileNamePart(path));
}

void CDocument::SetTitle(const std::wstring& title)
{
    title_ = title;
    // Only when this is the template's current document; a document being built or discarded
    // changes no window.
    if (CFrameWnd* frame = GetFrame())
        frame->OnUpdateFrameTitle(true);
}

bool CDocument::OnNewDocument()
{
    // The title is left alone; the template's OpenDocumentFile sets the default title before
    // calling this.
    pathName_.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::wstring&)
{
    // The base accepts any path without reading; a document class overrides it to load the file
    // and return false on failure.
    return true;
}

bool CDocument::OnSaveDocument(const std::wstring& path)
{
    // Serialize appends to the archive's byte buffer, and the whole buffer is written in one call,
    // so nothing reaches the file before serialization finishes.
    CArchive archive(true);
    Serialize(archive);
    if (!DocumentFileAccess::Get().write(path, archive.Bytes())) {
        // The modified flag stays set on failure, so closing still asks to save.
        AppMessageBox(Options::Global().messageTexts.Format(60169, {path}), MB_OK | MB_ICONWARNING, 60169);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    // The frame's pointers are cleared before Destroy, which wx defers to idle time, so events
    // arriving meanwhile are not routed to a deleted document.
    CFrameWnd* frame = GetFrame();
    if (frame) {
        frame->document_ = nullptr;
        frame->activeView_ = nullptr;
        frame->Destroy();
    }
    // Runs the destructor, which detaches the views and calls the template's RemoveDocument;
    // callers must not touch this document afterwards.
    delete this;
}

void CDocument::Serialize(CArchive&) {}

bool CDocument::DoFileSave()
{
    // A path that exists but cannot be written goes through Save As, which proposes the same name.
    if (pathName_.empty() || !DocumentFileAccess::Get().canWrite(pathName_))
        return DoSave(L"");
    return DoSave(pathName_);
}

bool CDocument::DoSave(const std::wstring& path, bool replace)
{
    // Holds the name proposed to the prompt and, once the prompt returns, the chosen name.
    std::wstring newName = path;
    if (newName.empty()) {
        newName = pathName_;
        // Only a document never saved, and only when the name will become its path, gets a
        // proposal built from its title.
        if (replace && newName.empty()) {
            newName = title_;
            // A title may hold characters a file name cannot.
            for (wchar_t& c : newName)
                if (c == L'/' || c == L'\\' || c < 0x20)
                    c = L'_';
            // Example: title "Game 1/2" with extension ".x" becomes "Game 1_2.x"; a title that
            // already holds a dot gets no extension.
            if (template_) {
                const std::wstring ext = template_->GetDocString(4);
                if (!ext.empty() && newName.find(L'.') == std::wstring::npos)
                    newName += ext;
            }
        }
        // Without an application there is no prompt, so the save is abandoned.
        CWinApp* app = CWinApp::Instance();
        if (!app || !app->DoPromptFileName(newName, IDS_SAVE_AS, false, template_))
            return false;
    }
    if (!OnSaveDocument(newName))
        return false;
    // With replace false the document keeps its old path, title and recent-file entry, though the
    // base OnSaveDocument has already cleared the modified flag.
    if (replace)
        SetPathName(newName);
    return true;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // A saved document is named by its file name, an unsaved one by its title, and failing both by
    // template string 1.
    std::wstring name = pathName_.empty() ? title_ : FileNamePart(pathName_);
    if (name.empty() && template_)
        name = template_->GetDocString(1);
    const std::wstring prompt = platform::FormatMessage(AppStrings(), IDS_ASK_TO_SAVE, {name});
    switch (AppMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDS_ASK_TO_SAVE)) {
    case IDCANCEL: return false;
    case IDYES: return DoFileSave();
    // No, and any other answer, discards the changes and lets the caller go on.
    default: return true;
    }
}

void CDocument::AddView(CView* view)
{
    // A view belongs to at most one document; moving it first removes it from its old one.
    if (view->document_)
        view->document_->RemoveView(view);
    views_.push_back(view);
    view->document_ = this;
}

void CDocument::RemoveView(CView* view)
{
    std::erase(views_, view);
    if (view->document_ == this)
        view->document_ = nullptr;
    // The frame must not keep pointing at a view that has left the document.
    if (CFrameWnd* frame = GetFrame(); frame && frame->GetActiveView() == view)
        frame->SetActiveView(nullptr, false);
}

CFrameWnd* CDocument::GetFrame() const
{
    // Null unless this is the template's current document, so a detached document reports no
    // frame.
    return template_ && template_->GetDocument() == this ? template_->GetFrame() : nullptr;
}

// ---- CView ----

CView::~CView()
{
    // Detaching here keeps the document's view list free of destroyed windows and clears the
    // frame's active view.
    if (document_)
        document_->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    // No sender and hint 0, so the default simply repaints the view.
    OnUpdate(nullptr, 0);
}

void CView::OnUpdate(CView*, long)
{
    Refresh();
}

// ---- CFrameWnd ----

CFrameWnd::CFrameWnd()
{
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) { OnClose(event); });
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) { OnDropFiles(event); });
}

CFrameWnd::~CFrameWnd()
{
    // Clearing the plain pointer keeps OnAppExit and other users from reaching a destroyed frame.
    if (CWinApp* app = CWinApp::Instance(); app && app->mainWnd == this)
        app->mainWnd = nullptr;
}

bool CFrameWnd::LoadFrame(CDocument* document)
{
    const std::wstring title = LoadAppString(IDS_APP_TITLE);
    // Fails before the document is attached, so a frame that could not be created holds no
    // document.
    if (!Create(nullptr, wxID_ANY, wxString(title), wxDefaultPosition, wxSize(800, 600)))
        return false;
    document_ = document;
    // OnCreateClient runs only if OnCreate succeeded.
    return OnCreate() && OnCreateClient(document);
}

void CFrameWnd::OnUpdateFrameTitle(bool addToTitle)
{
    std::wstring title = LoadAppString(IDS_APP_TITLE);
    // Example: document title "a.txt" gives "a.txt - " followed by the program's title; an empty
    // title or no document leaves the program's title alone.
    if (addToTitle && document_ && !document_->GetTitle().empty())
        title = document_->GetTitle() + L" - " + title;
    SetTitle(wxString(title));
}

void CFrameWnd::InitialUpdateFrame(CDocument* document)
{
    if (document)
        for (CView* view : std::vector<CView*>(document->GetViews()))
            view->OnInitialUpdate();
    OnUpdateFrameTitle(true);
}

void CFrameWnd::SetActiveView(CView* view, bool notify)
{
    activeView_ = view;
    // With notify false the view is only recorded, as RemoveView does when it clears the active
    // view.
    if (view && notify)
        view->SetFocus();
}

bool CFrameWnd::TryBefore(wxEvent& event)
{
    // routing_ stops an event that a view or document handler sends to the frame again from being
    // routed a second time; the nested one goes straight to the frame's own handlers.
    if (!routing_ && IsRoutedCommand(event)) {
        routing_ = true;
        bool handled = false;
        // The view comes first, so it can take over a command the document also handles; the
        // Locally calls ask only that object's own handlers.
        if (activeView_)
            handled = activeView_->ProcessWindowEventLocally(event);
        if (!handled && document_)
            handled = document_->ProcessEventLocally(event);
        routing_ = false;
        if (handled)
            return true;
    }
    return wxFrame::TryBefore(event);
}

bool CFrameWnd::TryAfter(wxEvent& event)
{
    // The application's handlers come last. wx reaches wxTheApp by itself; the framework's
    // application is asked here when it is another object (tests run their own wxApp).
    if (IsRoutedCommand(event))
        if (CWinApp* app = CWinApp::Instance(); app && app != wxTheApp && app->ProcessEventLocally(event))
            return true;
    return wxFrame::TryAfter(event);
}

void CFrameWnd::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed skips the question and closes regardless.
    if (document_ && event.CanVeto() && !document_->SaveModified()) {
        event.Veto();
        return;
    }
    // Both branches end with the frame destroyed; the document's branch deletes the document too.
    if (document_)
        document_->OnCloseDocument(); // destroys this frame
    else
        Destroy();
}

void CFrameWnd::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() < 1)
        return;
    // Dropping is opening: not while Open is disabled.
    wxUpdateUIEvent probe(ID_FILE_OPEN);
    probe.SetEventObject(this);
    // The probe goes through the frame's routing, so whichever handler enables Open decides; when
    // no handler sets a state, the drop goes ahead.
    ProcessWindowEvent(probe);
    if (probe.GetSetEnabled() && !probe.GetEnabled())
        return;
    if (CWinApp* app = CWinApp::Instance())
        app->OpenDocumentFile(event.GetFiles()[0].ToStdWstring());
}

// ---- CSingleDocTemplate ----

CSingleDocTemplate::CSingleDocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame)
    : resourceId_(resourceId), makeDocument_(std::move(makeDocument)), makeFrame_(std::move(makeFrame))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // Closing the document also destroys the frame and, through the document's destructor, clears
    // this template's pointers.
    CloseAllDocuments();
}

std::wstring CSingleDocTemplate::GetDocString(int index) const
{
    // Pieces are separated by newlines. With "A\nB\nC", index 1 gives "B", index 2 gives "C" (find
    // returns npos and substr takes the rest), and index 3 gives an empty string.
    const std::wstring text = LoadAppString(resourceId_);
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find(L'\n', start);
        if (start == std::wstring::npos)
            return {};
        ++start;
    }
    return text.substr(start, text.find(L'\n', start) - start);
}

std::wstring CSingleDocTemplate::FilterText() const
{
    const std::wstring name = GetDocString(3);
    const std::wstring ext = GetDocString(4);
    // Either piece missing leaves the template out of the filter.
    if (name.empty() || ext.empty())
        return {};
    // Example: name "X Files (*.x)" and extension ".x" give "X Files (*.x)|*.x|".
    return name + L"|*" + ext + L"|";
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* document)
{
    document->SetTitle(GetDocString(1));
}

void CSingleDocTemplate::DestroyNew()
{
    CDocument* document = document_;
    CFrameWnd* frame = frame_;
    // Members are cleared first, so nothing reached during teardown finds the half-built pair.
    document_ = nullptr;
    frame_ = nullptr;
    // The window goes at the next idle time; a frame made meanwhile becomes the main window.
    if (CWinApp* app = CWinApp::Instance(); app && frame && app->mainWnd == frame)
        app->mainWnd = nullptr;
    if (frame) {
        frame->document_ = nullptr;
        frame->activeView_ = nullptr;
        frame->Destroy();
    }
    if (document) {
        // Cleared so the document's destructor skips RemoveDocument.
        document->template_ = nullptr;
        delete document;
    }
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::wstring* path, bool addToMru)
{
    bool created = false;
    // An existing document is reused; a modified one must be saved or discarded first, and Cancel
    // leaves everything as it was.
    if (document_) {
        if (!document_->SaveModified())
            return nullptr;
    } else {
        document_ = makeDocument_();
        // Set before LoadFrame, so the frame's creation code can reach the template through the
        // document.
        document_->template_ = this;
        created = true;
        frame_ = makeFrame_();
        if (!frame_ || !frame_->LoadFrame(document_)) {
            DestroyNew();
            return nullptr;
        }
        // The first frame made becomes the main window; a later frame leaves the existing one in
        // place.
        if (CWinApp* app = CWinApp::Instance(); app && !app->mainWnd)
            app->mainWnd = frame_;
    }

    if (!path) {
        SetDefaultTitle(document_);
        if (!document_->OnNewDocument()) {
            // Only a pair made by this call is destroyed; a failure on a reused document keeps the
            // document and frame alive.
            if (created)
                DestroyNew();
            return nullptr;
        }
    } else {
        // The document reported what failed; the record that was open stays.
        if (!document_->OnOpenDocument(*path)) {
            if (created)
                DestroyNew();
            return nullptr;
        }
        // The path is set only after a successful read, so a failed open keeps the previous path
        // and title.
        document_->SetPathName(*path, addToMru);
    }
    // Runs for New and Open alike: every view's OnInitialUpdate, then the frame title.
    frame_->InitialUpdateFrame(document_);
    return document_;
}

void CSingleDocTemplate::CloseAllDocuments()
{
    if (document_)
        document_->OnCloseDocument();
}

void CSingleDocTemplate::RemoveDocument(CDocument* document)
{
    // A document that is not the current one, such as one DestroyNew already released, changes
    // nothing.
    if (document_ != document)
        return;
    document_ = nullptr;
    if (frame_)
        frame_->document_ = nullptr;
    frame_ = nullptr;
}

// ---- CCommandLineInfo ----

void CCommandLineInfo::ParseParam(const std::wstring& text, bool flag, bool)
{
    // Switches are ignored here, and only the first plain parameter counts: arguments "-x",
    // "a.txt", "b.txt" give fileName "a.txt" with FileOpen.
    if (!flag && fileName.empty()) {
        fileName = text;
        shellCommand = ShellCommand::FileOpen;
    }
}

void CCommandLineInfo::ParseCommandLine(const std::vector<std::wstring>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool last = i + 1 == args.size();
        // An empty argument counts as a plain parameter.
        if (!args[i].empty() && args[i][0] == L'-')
            ParseParam(args[i].substr(1), true, last);
        else
            ParseParam(args[i], false, last);
    }
}

// ---- CWinApp ----

CWinApp::CWinApp()
{
    g_app = this;
    // The sixteen consecutive ids stand for recent-file entries; OnRecentFile turns an id back
    // into a list index.
    Bind(wxEVT_MENU, &CWinApp::OnRecentFile, this, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAppExit(); }, ID_APP_EXIT);
}

void CWinApp::OnAppExit()
{
    // Closing the frame asks to save a modified record first; Cancel keeps everything running.
    if (mainWnd)
        mainWnd->Close();
}

CWinApp::~CWinApp()
{
    // The template, and with it the document and frame, goes while Instance still returns this
    // application.
    template_.reset();
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* CWinApp::Instance()
{
    return g_app;
}

void CWinApp::SetRegistryKey(const std::wstring& company, const std::wstring& application)
{
    profile_ = std::make_unique<platform::AppProfile>(company, application);
}

platform::AppProfile& CWinApp::Profile()
{
    // Without SetRegistryKey, the profile uses an empty company and the program's title as the
    // application.
    if (!profile_)
        profile_ = std::make_unique<platform::AppProfile>(L"", LoadAppString(IDS_APP_TITLE));
    return *profile_;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate)
{
    template_ = std::move(docTemplate);
}

namespace {
constexpr wchar_t kRecentSection[] = L"Recent File List";
std::wstring RecentEntry(std::size_t i)
{
    // Index 0 gives "File1".
    return L"File" + std::to_wstring(i + 1);
}
} // namespace

void CWinApp::LoadStdProfileSettings(unsigned maxMru)
{
    // Recreating the history drops any entries added before.
    recentFiles_ = std::make_unique<wxFileHistory>(maxMru, ID_FILE_MRU_FILE1);
    // Oldest first, so that File1 ends up on top.
    for (std::size_t i = maxMru; i-- > 0;) {
        const std::wstring path = Profile().GetString(kRecentSection, RecentEntry(i), L"");
        if (!path.empty())
            recentFiles_->AddFileToHistory(wxString(path));
    }
}

void CWinApp::SaveStdProfileSettings()
{
    if (!recentFiles_)
        return;
    platform::AppProfile& profile = Profile();
    // The batch spans every write and delete of the loop.
    platform::SettingsStore::Batch batch(profile.Store());
    const std::size_t count = recentFiles_->GetCount();
    // Slots past the history's count are deleted, so a list that shrank leaves no stale names in
    // the store.
    for (std::size_t i = 0; i < static_cast<std::size_t>(recentFiles_->GetMaxFiles()); ++i) {
        if (i < count)
            profile.WriteString(kRecentSection, RecentEntry(i), recentFiles_->GetHistoryFile(i).ToStdWstring());
        else
            profile.Store().DeleteValue(profile.SectionKey(kRecentSection), RecentEntry(i));
    }
}

void CWinApp::AddToRecentFileList(const std::wstring& path)
{
    if (recentFiles_)
        recentFiles_->AddFileToHistory(wxString(path));
}

CDocument* CWinApp::OpenDocumentFile(const std::wstring& path)
{
    if (!template_ || path.empty())
        return nullptr;
    std::wstring full = path;
    std::error_code ec;
    const std::filesystem::path native = platform::NativePath(path);
    // Example: "games/a.txt" in working folder "/w" becomes "/w/games/a.txt", and "x/../a.txt"
    // normalizes to "/w/a.txt"; if absolute fails, the path stays as given.
    if (native.is_relative()) {
        const std::filesystem::path absolute = std::filesystem::absolute(native, ec);
        if (!ec)
            full = platform::utf::Utf8ToWide(absolute.lexically_normal().string());
    }
    // Compared as exact strings; a match returns the open document without asking to save or
    // rereading it.
    if (CDocument* open = template_->GetDocument(); open && !open->GetPathName().empty() && open->GetPathName() == full)
        return open;
    return template_->OpenDocumentFile(&full);
}

void CWinApp::OnFileNew()
{
    if (template_)
        template_->OpenDocumentFile(nullptr);
}

bool CWinApp::DoPromptFileName(std::wstring& fileName, unsigned titleId, bool open, CSingleDocTemplate* docTemplate)
{
    FilePrompt prompt;
    prompt.title = LoadAppString(titleId);
    prompt.fileName = fileName;
    if (docTemplate)
        prompt.filter = docTemplate->FilterText();
    // Example with a template: "X Files (*.x)|*.x|", then the All Files text and "|*.*||".
    prompt.filter += LoadAppString(IDS_ALL_FILES_FILTER) + L"|*.*||";
    if (open) {
        std::vector<std::wstring> chosen = UiPort().PromptOpen(prompt);
        if (chosen.empty())
            return false;
        // Only the first chosen file is used.
        fileName = chosen.front();
        return true;
    }
    // A name typed without an extension gets the document's; an existing file is replaced only on Yes.
    std::optional<std::wstring> chosen = PromptSaveFile(
        prompt, docTemplate ? docTemplate->GetDocString(4) : std::wstring(),
        [](const std::wstring& path) { return Options::Global().messageTexts.Format(60165, {path}); }, 60165);
    // An empty result means the user cancelled.
    if (!chosen)
        return false;
    fileName = *chosen;
    return true;
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    switch (info.shellCommand) {
    // OnFileNew returns nothing, so success is whether a document exists afterwards.
    case ShellCommand::FileNew: OnFileNew(); return template_ && template_->GetDocument() != nullptr;
    case ShellCommand::FileOpen: return OpenDocumentFile(info.fileName) != nullptr;
    }
    return false;
}

int CWinApp::DoMessageBox(const std::wstring& prompt, UINT type, UINT promptId)
{
    return UiPort().MessageBox(prompt, type, promptId).answer;
}

void CWinApp::OnRecentFile(wxCommandEvent& event)
{
    if (!recentFiles_)
        return;
    // Example: the third recent entry has id ID_FILE_MRU_FILE1 + 2, giving index 2; ids past the
    // list's count are ignored.
    const std::size_t index = static_cast<std::size_t>(event.GetId() - ID_FILE_MRU_FILE1);
    if (index >= recentFiles_->GetCount())
        return;
    const std::wstring path = recentFiles_->GetHistoryFile(index).ToStdWstring();
    // A file that cannot be opened any more leaves the list.
    if (!OpenDocumentFile(path))
        recentFiles_->RemoveFileFromHistory(index);
}
