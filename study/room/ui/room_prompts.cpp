/*
 * Shows the room's prompts on the program's UI port, with line breaks fixed for the message box.
 */
#include "study/room/ui/room_prompts.h"

std::wstring PlainLineBreaks(std::wstring text)
{
    // Erases the carriage return of each pair; the search resumes past the newline now at the
    // erase point, so "a\r\n\r\nb" becomes "a\n\nb".
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 1))
        text.erase(at, 1);
    return text;
}

void UiPortRoomPrompts::ShowMessage(const std::wstring& text)
{
    UiPort().MessageBox(PlainLineBreaks(text), MB_OK, 0);
}

std::wstring UiPortRoomPrompts::PromptOpenFile(const FilePrompt& prompt)
{
    const std::vector<std::wstring> chosen = UiPort().PromptOpen(prompt);
    return chosen.empty() ? std::wstring() : chosen.front();
}
