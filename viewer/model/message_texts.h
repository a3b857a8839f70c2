#pragma once
// The 170 message texts with ids 60100-60269, filled once from the string table of the interface
// language; code that needs one of them reads it here instead of loading the resource each time.
#include <array>
#include <initializer_list>
#include <string>

#include "platform/message_text.h"

class MessageTexts {
public:
    static constexpr int kFirstId = 60100;
    static constexpr int kCount = 170;

    // Every entry from the table: the language file's text when a language is loaded (an id it
    // lacks stays empty), else the built-in one. A translation whose printf conversions differ from
    // the built-in text's is replaced by the built-in text. Entries are emptied first.
    void Fill(const platform::StringTable& table);

    // The text of an id; empty for an id outside the table.
    const std::wstring& Text(int id) const;
    // The text with its %d/%s conversions filled through the platform's safe formatter; a print
    // template comes back unchanged.
    std::wstring Format(int id, std::initializer_list<platform::FormatArg> args) const;

    // Ids whose text is a %NAME% template for printing, never a printf format.
    static bool IsTemplateId(int id);

private:
    std::array<std::wstring, kCount> entries_;
};
