/*
 * Loops the save prompt until the user names a file that does not exist yet, agrees to replace an
 * existing one, or cancels. Each refusal reopens the prompt with the refused name, extension
 * included.
 */
#include "desktop/save_prompt.h"

#include "platform/file_system.h"
#include "platform/utf_convert.h"

namespace {

std::wstring_view FileNamePart(std::wstring_view path)
{
    const auto slash = path.find_last_of(L"/\\");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<std::wstring> PromptSaveFile(FilePrompt prompt, std::wstring_view extension,
                                           const ReplaceQuestion& question, UINT questionId)
{
    for (;;) {
        std::optional<std::wstring> chosen = UiPort().PromptSave(prompt);
        if (!chosen)
            return std::nullopt;
        std::wstring path = *chosen;
        // Only the part after the last slash or backslash is searched for a dot, so "dot.d/plain"
        // still gains the extension.
        if (FileNamePart(path).find(L'.') == std::wstring_view::npos)
            path += extension;
        // The question comes after the extension is added: that is the file that would be replaced.
        if (!platform::FileExists(platform::utf::WideToUtf8(path)))
            return path;
        if (UiPort().MessageBox(question(path), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, questionId).answer == IDYES)
            return path;
        prompt.fileName = path;
    }
}
