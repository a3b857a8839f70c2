/*
 * Keeps one copy of each message text in a fixed range of ids, loaded from a string table. With a
 * language loaded, a translation is used only when its printf conversions match the built-in text
 * or the id is a print template. Lookups outside the range give a shared empty string, and
 * templates skip formatting.
 */
#include "viewer/model/message_texts.h"

namespace {

// Entries for the print title, subtitle and header: "%GN%"-style fields, not conversions.
constexpr int kTemplateIds[] = {60171, 60223, 60224};

// Text returns this by reference for unknown ids, so it lives for the whole program.
const std::wstring kEmpty;

} // namespace

bool MessageTexts::IsTemplateId(int id)
{
    for (int templateId : kTemplateIds)
        if (id == templateId)
            return true;
    return false;
}

void MessageTexts::Fill(const platform::StringTable& table)
{
    // Clearing first means a refill keeps no text from an earlier table.
    for (std::wstring& entry : entries_)
        entry.clear();
    for (int i = 0; i < kCount; ++i) {
        auto id = static_cast<std::uint32_t>(kFirstId + i);
        std::optional<std::wstring> builtIn = table.BuiltIn(id);
        if (!table.HasLanguage()) {
            if (builtIn)
                entries_[i] = std::move(*builtIn);
            continue;
        }
        std::optional<std::wstring> translated = table.Translated(id);
        // A missing or empty translation leaves the entry empty rather than falling back to the
        // built-in text.
        if (!translated || translated->empty())
            continue;
        // Template ids skip the check because their %GN%-style fields are not printf conversions.
        // Any other translation whose conversions differ gives way to the built-in text, or to
        // empty when there is none.
        if (IsTemplateId(kFirstId + i) || platform::ConversionsMatch(*translated, builtIn.value_or(kEmpty)))
            entries_[i] = std::move(*translated);
        else
            entries_[i] = builtIn.value_or(kEmpty);
    }
}

const std::wstring& MessageTexts::Text(int id) const
{
    // The last valid id is 60269, so 60270 gives the empty string.
    if (id < kFirstId || id >= kFirstId + kCount)
        return kEmpty;
    return entries_[static_cast<std::size_t>(id - kFirstId)];
}

std::wstring MessageTexts::Format(int id, std::initializer_list<platform::FormatArg> args) const
{
    // Print templates hold "%GN%"-style fields that printing fills itself.
    if (IsTemplateId(id))
        return Text(id);
    return platform::FormatWide(Text(id), args);
}
