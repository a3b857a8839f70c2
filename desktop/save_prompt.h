#pragma once
// The one rule every save prompt keeps: a name typed without an extension gets the default one, and
// an existing file is replaced only after the user agreed. Built on the UI port, so tests answer it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/ui_port.h"

// The text of the question for an existing file at `path` ("File ... already exists. Override?").
using ReplaceQuestion = std::function<std::wstring(const std::wstring& path)>;

// Asks for a name; a file name without a "." gets `extension` (".sgf"; empty adds nothing). When the
// chosen file exists, asks `question` (string id `questionId`) with Yes and No, No the default: No
// shows the prompt again with that name. Nothing when the prompt is cancelled.
std::optional<std::wstring> PromptSaveFile(FilePrompt prompt, std::wstring_view extension,
                                           const ReplaceQuestion& question, UINT questionId);
