#pragma once
// The character sets of the Encoding submenu and the code page each one selects.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_text.h"

class MessageTexts;

struct Charset {
    std::string_view displayName; // the English menu text (ASCII)
    int codePage;
};

// Where the Encoding items go: the main frame implements it over its menu, tests with a fake.
class IEncodingMenuSink {
public:
    virtual ~IEncodingMenuSink() = default;
    virtual void AppendSeparator() = 0;
    virtual void AppendItem(int commandId, const std::wstring& caption) = 0;
};

// One item of the Encoding submenu, as the caption builder gives it.
struct EncodingMenuItem {
    int commandId;
    std::wstring caption;
    bool separatorBefore;
};

class CharsetCodePageMap {
public:
    static constexpr int kFirstCommandId = 33100;

    // The one table of the program; it never changes.
    static const CharsetCodePageMap& Get();

    std::span<const Charset> Entries() const;
    int Count() const { return static_cast<int>(Entries().size()); }
    // The code page of entry `index`; 0 for an index outside the table.
    int CodePageAt(int index) const;
    // The first entry that selects `codePage`, or -1.
    int IndexOfCodePage(int codePage) const;
    bool HasCodePage(int codePage) const { return IndexOfCodePage(codePage) >= 0; }

    // The items in table order with ids firstId + index. Group names are translated through the
    // message texts 60237-60251, keyed by their built-in English text in `strings`.
    std::vector<EncodingMenuItem> BuildEncodingMenu(int firstId, const platform::StringTable& strings,
                                                    const MessageTexts& texts) const;
    // Appends those items (with their separators) to `menu`; returns the number of items appended.
    int FillEncodingMenu(IEncodingMenuSink& menu, int firstId, const platform::StringTable& strings,
                         const MessageTexts& texts) const;
};

// The code page a record's CA names, when the charset table knows that charset (by its usual names,
// case and punctuation ignored; GB18030 counts as the superset of the GB entry); 0 otherwise.
int CodePageOfCharsetName(std::string_view name);
// The name CA gets for text written in the page; empty for a page the table does not know.
std::string_view CharsetNameOfCodePage(int codePage);
