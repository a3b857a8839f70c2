#pragma once
// The two questions the room's score command and picture import ask the user. The room's dialog
// port implements them; until then `UiPortRoomPrompts` puts them on the program's UI port.
#include <string>

#include "desktop/ui_port.h"

class IRoomPrompts {
public:
    virtual ~IRoomPrompts() = default;
    // An OK box, owned by no window, with the application's title (string 57344) as its caption;
    // "\r\n" breaks lines.
    virtual void ShowMessage(const std::wstring& text) = 0;
    // One existing file the user chose; empty when cancelled.
    virtual std::wstring PromptOpenFile(const FilePrompt& prompt) = 0;
};

class UiPortRoomPrompts : public IRoomPrompts {
public:
    void ShowMessage(const std::wstring& text) override;
    std::wstring PromptOpenFile(const FilePrompt& prompt) override;
};

// "\r\n" as the single line break the wx message box shows.
std::wstring PlainLineBreaks(std::wstring text);
