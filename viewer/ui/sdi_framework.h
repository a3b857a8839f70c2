#pragma once
// A thin single-document framework: one document class, one frame, the document's views, the
// file commands (New, Open, Save, Save As, recent files) and the routing of commands and their
// update handlers from the frame to the active view, the document and the application.
// The document holds no data of its own here; its class decides what New, Open and Save do.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include "platform/settings_store.h"
#include "platform/win32_types.h"

class CDocument;
class CFrameWnd;
class CSingleDocTemplate;
class CView;

// What a document's Serialize writes when saving.
class CArchive {
public:
    explicit CArchive(bool storing) : storing_(storing) {}
    bool IsStoring() const { return storing_; }
    void Write(std::string_view bytes) { bytes_.append(bytes); }
    void Flush() {}
    const std::string& Bytes() const { return bytes_; }

private:
    bool storing_;
    std::string bytes_;
};

// How documents touch files; tests replace the functions (root may write everywhere).
struct DocumentFileAccess {
    // Whether an existing file may be written.
    std::function<bool(const std::wstring& path)> canWrite;
    // Writes the whole file so that a failure leaves the old one as it was.
    std::function<bool(const std::wstring& path, std::string_view bytes)> write;

    // The process-wide functions; Reset puts the platform's back.
    static DocumentFileAccess& Get();
    static void Reset();
};

class CDocument : public wxEvtHandler {
public:
    CDocument();
    ~CDocument() override;

    const std::wstring& GetPathName() const { return pathName_; }
    // Sets the path, the title (the path's file name) and, when asked, the recent-file entry.
    virtual void SetPathName(const std::wstring& path, bool addToMru = true);
    const std::wstring& GetTitle() const { return title_; }
    virtual void SetTitle(const std::wstring& title);

    virtual bool IsModified() { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    // New: clears the path and the modified flag.
    virtual bool OnNewDocument();
    // Open: the document class reads the file; the framework sets the path afterwards.
    virtual bool OnOpenDocument(const std::wstring& path);
    // Writes what Serialize stores, as a whole; on failure the old file stays, the document stays
    // modified and message 60169 names the path.
    virtual bool OnSaveDocument(const std::wstring& path);
    // Destroys the frame and deletes the document.
    virtual void OnCloseDocument();
    virtual void Serialize(CArchive& archive);

    // Save: under the path, or asks for a name when there is none or it cannot be written.
    virtual bool DoFileSave();
    // Empty `path` asks for a name (proposed from the path, else the title and the template's
    // extension); `replace` makes the saved name the document's path.
    virtual bool DoSave(const std::wstring& path, bool replace = true);
    // Asks to save a modified document: false when the user cancels or saving fails.
    virtual bool SaveModified();
    // The commands Save (57603) and Save As (57604).
    virtual void OnFileSave() { DoFileSave(); }
    virtual void OnFileSaveAs() { DoSave(L""); }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return views_; }
    CSingleDocTemplate* GetDocTemplate() const { return template_; }
    CFrameWnd* GetFrame() const;

private:
    friend class CSingleDocTemplate;
    std::wstring pathName_;
    std::wstring title_;
    bool modified_ = false;
    std::vector<CView*> views_;
    CSingleDocTemplate* template_ = nullptr;
};

// A view of the document: a child window of the frame.
class CView : public wxWindow {
public:
    CView() = default;
    ~CView() override;
    CDocument* GetDocument() const { return document_; }
    // After every New and Open; the default calls OnUpdate.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, long hint);

private:
    friend class CDocument;
    CDocument* document_ = nullptr;
};

// The frame of the document. It hands every command and update event to the active view, then
// the document, before its own handlers; the application comes last.
class CFrameWnd : public wxFrame {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window for the document, then OnCreate and OnCreateClient; false when either fails.
    bool LoadFrame(CDocument* document);
    virtual bool OnCreate() { return true; }
    virtual bool OnCreateClient(CDocument*) { return true; }
    // The title: the document's title and the program's name.
    virtual void OnUpdateFrameTitle(bool addToTitle);
    // After New and Open: every view's OnInitialUpdate, then the title.
    void InitialUpdateFrame(CDocument* document);

    CDocument* GetActiveDocument() const { return document_; }
    CView* GetActiveView() const { return activeView_; }
    void SetActiveView(CView* view, bool notify = true);

protected:
    bool TryBefore(wxEvent& event) override;
    bool TryAfter(wxEvent& event) override;
    // Asks to save the record, then closes the document, which destroys the frame.
    virtual void OnClose(wxCloseEvent& event);
    // Opens the first dropped file, unless Open is disabled at the moment.
    virtual void OnDropFiles(wxDropFilesEvent& event);

private:
    friend class CDocument;
    friend class CSingleDocTemplate;
    CDocument* document_ = nullptr;
    CView* activeView_ = nullptr;
    bool routing_ = false;
};

// The single-document template: makes the one document and frame and runs New and Open on them.
class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CFrameWnd*()>;

    // `resourceId` names the document string: "title\nUntitled\nfile new name\nfilter name\n.ext\n...".
    CSingleDocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame);
    ~CSingleDocTemplate();

    // New (no path) or Open. The document and frame are made on first use; when that first New or
    // Open fails they are destroyed again. Null on failure.
    CDocument* OpenDocumentFile(const std::wstring* path, bool addToMru = true);
    void SetDefaultTitle(CDocument* document);
    // Piece `index` of the document string.
    std::wstring GetDocString(int index) const;
    // "Sgf Files (*.sgf)|*.sgf|" from the document string.
    std::wstring FilterText() const;

    CDocument* GetDocument() const { return document_; }
    CFrameWnd* GetFrame() const { return frame_; }
    // Closes the document (and with it the frame).
    void CloseAllDocuments();
    void RemoveDocument(CDocument* document);

private:
    void DestroyNew();
    unsigned resourceId_;
    DocumentFactory makeDocument_;
    FrameFactory makeFrame_;
    CDocument* document_ = nullptr;
    CFrameWnd* frame_ = nullptr;
};

enum class ShellCommand { FileNew, FileOpen };

// The command line: the first parameter that is not a switch names a file to open.
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // One parameter; a switch arrives without its leading "-".
    virtual void ParseParam(const std::wstring& text, bool flag, bool last);
    // Only "-" introduces a switch: on Linux "/" starts a path.
    void ParseCommandLine(const std::vector<std::wstring>& args);

    ShellCommand shellCommand = ShellCommand::FileNew;
    std::wstring fileName;
};

// The application: the profile, the template, the recent files and the file commands.
class CWinApp : public wxApp {
public:
    CWinApp();
    ~CWinApp() override;

    // The framework's application object, also when another wxApp runs the event loop (tests).
    static CWinApp* Instance();

    // The profile "Software\<company>\<application>" of the user's store.
    void SetRegistryKey(const std::wstring& company, const std::wstring& application);
    platform::AppProfile& Profile();

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return template_.get(); }

    // The recent files of section "Recent File List", "File1" (newest) to "File<n>".
    void LoadStdProfileSettings(unsigned maxMru);
    void SaveStdProfileSettings();
    void AddToRecentFileList(const std::wstring& path);
    wxFileHistory* GetRecentFileList() const { return recentFiles_.get(); }

    // Opens the file (relative paths against the working folder); the open document when it is the
    // same file. Null on failure.
    virtual CDocument* OpenDocumentFile(const std::wstring& path);
    // New through the template.
    virtual void OnFileNew();
    // Exit (57665): closes the frame, which asks to save a modified document first.
    void OnAppExit();
    // A save (or open) prompt proposing `fileName`, with the template's filter and All Files. Saving
    // adds the template's extension to a name without one and asks before replacing a file.
    virtual bool DoPromptFileName(std::wstring& fileName, unsigned titleId, bool open, CSingleDocTemplate* docTemplate);
    // Runs the command line's shell command; false when it failed.
    bool ProcessShellCommand(const CCommandLineInfo& info);
    // A message box through the UI port.
    virtual int DoMessageBox(const std::wstring& prompt, UINT type, UINT promptId);

    CFrameWnd* mainWnd = nullptr; // the frame of the document once it exists

protected:
    void OnRecentFile(wxCommandEvent& event);

private:
    std::unique_ptr<platform::AppProfile> profile_;
    std::unique_ptr<CSingleDocTemplate> template_;
    std::unique_ptr<wxFileHistory> recentFiles_;
};

// A message box of the application (plain, or remembering with the check-box bits).
int AppMessageBox(const std::wstring& prompt, UINT type, UINT promptId = 0);
