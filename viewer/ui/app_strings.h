#pragma once
// The program's string table: the built-in English texts and, once start-up has loaded one, the
// language file of the chosen interface language.
#include <cstdint>
#include <string>

#include "desktop/ui_port.h"
#include "platform/message_text.h"

platform::StringTable& AppStrings();
// The text of an id from the table (empty when neither the language file nor the built-in table has it).
std::wstring LoadAppString(std::uint32_t id);
// The texts the wx dialogs of the UI port take from this table.
std::wstring AppUiPortText(UiPortText which);
