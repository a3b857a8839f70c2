#pragma once
// How the document reaches the tool dialogs, which live above this library (viewer/tools): the
// program installs them at start-up, tests install a fake. Without an installed port every dialog
// counts as cancelled and there is no score dialog.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/ui/gmp_link.h"

class wxWindow;
class wxMenuBar;
class GoEditor;
class ShortcutTable;
struct PrintOptions;

// What the save-as-picture dialog gives back on OK; it starts from the options and stores only the
// chosen format itself.
struct SaveBmpChoice {
    std::wstring fileName;
    int size = 0;
    bool showDeadStones = false;
    bool bestFit = false;
};

// The modeless score dialog: one object for the run, made hidden by the port with the frame as
// parent and destroyed by the document.
class IScoreDialog {
public:
    // Puts the dialog's top-left corner there, keeping its size.
    virtual void MoveTo(int x, int y) = 0;
    // From now on every move of the dialog is stored in the options (scoreDlgPosX, scoreDlgPosY).
    virtual void TrackPosition() = 0;
    // The engine whose count it shows.
    virtual void AttachTo(GoEditor* editor) = 0;
    virtual void ShowDialog(bool show) = 0;
    virtual bool IsDialogShown() const = 0;
    // Destroys the dialog; the pointer is no longer valid afterwards.
    virtual void DestroyDialog() = 0;

protected:
    ~IScoreDialog() = default;
};

// What the Play with GNU Go dialog gives back on OK.
struct PlayGnuChoice {
    std::wstring exePath;
    bool userIsBlack = true;
    int handicap = 0;
    int boardSize = 19;
    int level = 1;
};

class IToolsPort {
public:
    virtual ~IToolsPort() = default;

    // The one-line input with the prompt: the typed text, nothing when cancelled.
    virtual std::optional<std::wstring> AskText(const std::wstring& prompt) = 0;
    // The twenty game-information texts (rows 22 to 41), changed on OK (true); every field
    // read-only when `readOnly`.
    virtual bool EditGameInfo(std::vector<std::wstring>& values, bool readOnly) = 0;
    // The print mode dialog on the print group; on OK (true) the group holds the new settings.
    virtual bool SetupPrint(PrintOptions& print) = 0;
    // The save-as-picture dialog, started from the options; on OK (true) the choice is filled and
    // the option saveBmpFormat holds the chosen format.
    virtual bool AskSaveBmp(SaveBmpChoice& choice) = 0;
    // A new score dialog, hidden, not yet tracking its position; none when the port has none.
    virtual IScoreDialog* CreateScoreDialog(wxWindow* parent) = 0;
    // The batch conversion dialog, modal; it keeps its own settings.
    virtual void ShowBatch() = 0;
    // The Play with GNU Go dialog, started from the options; on OK (true) the choice is filled.
    virtual bool AskPlayGnu(PlayGnuChoice&) { return false; }
    // A new link to GNU Go; none when the port has none.
    virtual std::unique_ptr<IGmpLink> CreateGmpLink() { return nullptr; }
    // The options dialog, modal; true on OK, when its pages have stored their options.
    virtual bool ShowOptions() = 0;
    // The shortcut-key dialog on a working copy of the table, listing the menu bar's commands;
    // true on OK, the table then holding the chosen keys.
    virtual bool CustomizeKeys(ShortcutTable& table, wxMenuBar* menu) = 0;
};

// The installed port, or one without dialogs.
IToolsPort& ToolsPort();
// Installs a port (the caller keeps it alive); null removes it.
void SetToolsPort(IToolsPort* port);
