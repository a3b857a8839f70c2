#pragma once
// The document of the record editor. It holds no record itself: the record lives in the editing
// engine, of which exactly one exists at a time (theEditor). The document makes a new engine for
// New and Open, attaches the frame and views to it, keeps the old engine until the new one has
// loaded, decides whether an opened file is read-only, saves the record as SGF and answers the
// engine's requests for a typed text.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/go_editor.h"
#include "viewer/model/update_sink.h"
#include "viewer/ui/gmp_link.h"
#include "viewer/ui/sdi_framework.h"

class CVrnView;
class wxPrintout;
class wxWindow;

class CVrnDoc : public CDocument, public UpdateSink, public IGoEditorUIHelper, public IGmpLinkSink {
public:
    CVrnDoc();
    // Destroys the score dialog, then deletes the engine with its record.
    ~CVrnDoc() override;

    bool IsModified() override;
    void SetModifiedFlag(bool modified = true) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::wstring& path) override;
    void OnCloseDocument() override;
    // Writes the record in its code page; when the page cannot hold some of its characters the
    // user is asked first, and No writes nothing.
    bool OnSaveDocument(const std::wstring& path) override;
    void Serialize(CArchive& archive) override;
    // Names of an SGF type are saved in place; any other name is asked again, proposed with ".sgf".
    bool DoFileSave() override;
    // Proposes the path, else the record's players and date, with ".sgf".
    void OnFileSaveAs() override;
    // Reads the file again as one undoable change.
    void OnReload();
    void OnUpdateReload(wxUpdateUIEvent& event);

    // Attaches the frame, the views, the branch tip, the slider and then the document to the engine.
    void AttachSinks(GoEditor* editor);
    // Stores the current position of the open file in the recent-file list.
    void RememberPosition();
    // The engine's question, through the tools port's one-line input.
    bool AskText(const std::wstring& prompt, std::wstring& text) override;

    bool vsGnuGo = false; // New makes a record for a game against GNU Go

    // ---- the game against GNU Go (vrn_doc_gmp.cpp) ----
    std::unique_ptr<IGmpLink> gmpLink; // from the tools port, made for the first game
    // Starts a game against GNU Go, or in one asks and stops it.
    void OnPlayWithGnuGo();
    void OnGmpCommand(int command, int value) override;
    void OnGmpLinkEnded() override;
    // The user's move in the game (a point off the board passes).
    void OnBoardClicked(int x, int y) override;

    // ---- commands (vrn_doc_commands.cpp) ----
    void SelectToolCommand(int id);
    void OnCountTerritory();
    void OnAutomaticReplay();
    void SetTutorMode(bool oneSide);
    void OnTryPlayInNewWindow();
    void OnJumpToMove();
    // Enables or disables every branch tree view of the document.
    bool EnableTreeView(bool enable);
    void OnGameInformation();
    void OnImportFilesAsBranch();
    void SelectEncoding(int id);
    void SetBoardSize(int columns, int rows);
    void SetLanguage(int language);
    // Asks the clipboard again whether it holds text; the update rules read the cached answer.
    void RefreshClipboardText();
    bool ClipboardHasText() const { return clipboardText_; }

    // ---- view, file and tool commands (vrn_doc_view_commands.cpp) ----
    // Numbers on for the last `count` moves.
    void ShowLastMoves(int count);
    void OnSetUp();
    void OnCustomizeKeys();
    void OnSetCommentFont();
    void OnSaveBoardAsPicture();
    // The print mode dialog on the print group; true on OK.
    bool ShowPrintSetup();
    // The board view inside the pane container; none when there is none.
    CVrnView* FindBoardView();
    // Prints the board view's pages: the given printout (the preview's) or a new one.
    bool PrintBoardView(wxPrintout* printout = nullptr, wxWindow* parent = nullptr);
    void OnFilePrintPreview();

private:
    void BindCommands();
    void BindViewCommands();
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnCustomBoardSize();
    void OnSetMoveNumber();
    void OnAutoSetMoveNumber();
    void FilterTags(bool keep);
    void CopyToClipboard(const std::string& bytes);
    // The clipboard text as record bytes; none without text.
    std::optional<std::string> ClipboardBytes();
    // A new engine takes the place of `old`: counting on the old record ends with it.
    void LeaveModesOf(GoEditor* old);

    bool clipboardText_ = false;
    GoEditor* CreateEditor();
    // The record's SGF bytes in its code page, when the user lets characters become '?'; nothing
    // when the user declines.
    std::optional<std::string> RecordBytesToSave();
    // New; `allowTryPlayFile` lets a try-play instance open its temporary file instead.
    bool NewRecord(bool allowTryPlayFile);

    std::optional<std::string> bytesToSave_; // what Serialize stores during a save

    // The game against GNU Go: the engine it plays in (none outside a game), the settings it began
    // with and the passes in a row so far.
    void BindGnuGoCommands();
    // Closes the link, back to editing with the tree view; the record stays. `textId` 0 shows nothing.
    void EndGnuGoGame(int textId);
    // The link is closed; a game still on in `editor` is left without a word.
    void CloseGnuGoLink();
    bool InGnuGoGame(const GoEditor* editor) const;
    GoEditor* gnuEditor_ = nullptr;
    bool gnuUserIsBlack_ = true;
    int gnuBoardSize_ = 19;
    int gnuPasses_ = 0;
    bool gnuOpened_ = false; // GNU Go has finished its opening exchange (its first OK or move)
};

// The temporary file of a try-play instance, in the user's private temporary folder; empty when
// that folder cannot be made safely.
std::wstring TempSgfPath();
// Writes the try-play file: a link planted in its place is removed first, never written through.
bool WriteTempSgfFile(std::string_view bytes);

// How Try Play in New Window hands its line over; tests replace the parts.
struct TryPlayHandOff {
    std::function<bool(std::string_view bytes)> write;         // the temporary file
    std::function<int(const std::vector<std::string>&)> start; // the second instance: pid or -1
    static TryPlayHandOff& Get();
};
