// The options file "valdrinopt.xml": the shortcut table and the recent-file list.
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/message_port.h"
#include "viewer/model/options.h"
#include "viewer/model/shipped_options_xml.h"
#include "viewer/model/sxml.h"
#include "viewer/model/valdrin_strings.h"

namespace {

// The file's 8-bit text is UTF-8 whatever the locale, so every file name survives.
constexpr int kXmlCodePage = 65001;
// Larger files are no options file of ours; they are treated as missing.
constexpr std::uint64_t kMaxXmlBytes = 16u << 20;
constexpr int kAcceleratorMessageId = 60197;
constexpr wchar_t kDamagedMessage[] = L"The options file valdrinopt.xml could not be read. It was kept as "
                                      L"valdrinopt.xml.damaged, and the default keyboard shortcuts are used.";

std::wstring FromFile(const std::string& bytes)
{
    return platform::BytesToWide(bytes, kXmlCodePage);
}
std::string ToFile(std::wstring_view text)
{
    return platform::WideToBytes(text, kXmlCodePage);
}

// Read before the language is chosen, so the table may still be empty: then the built-in English text.
std::wstring AcceleratorMessage(const MessageTexts& texts)
{
    const std::wstring& text = texts.Text(kAcceleratorMessageId);
    if (!text.empty())
        return text;
    const auto& builtIn = ValdrinBuiltInStrings();
    auto found = builtIn.find(kAcceleratorMessageId);
    return found == builtIn.end() ? std::wstring() : found->second;
}

// The whole file: the shortcut table, then the recent files.
std::string XmlText(const Options& options)
{
    std::string out = "<ValdrinOptions>\r\n<AccTable>\r\n";
    char number[8];
    for (const ACCEL& accel : options.shortcutTable.entries) {
        auto end = std::to_chars(number, number + sizeof number, static_cast<unsigned>(accel.cmd)).ptr;
        out += "<Acc>\r\n<Command>";
        out.append(number, end);
        out += "</Command><Key>";
        // Key names are letters and digits; a plain character key may be anything.
        out += XmlEscape(ToFile(options.shortcutTable.AccelText(accel)));
        out += "</Key></Acc>\r\n";
    }
    out += "</AccTable>\r\n";
    options.recentFileItemList.WriteXml(out);
    out += "</ValdrinOptions>\r\n";
    return out;
}

// The shortcuts of the options file as shipped, in place of what a missing or damaged one lacks.
void UseShippedShortcuts(ShortcutTable& table)
{
    SXml root;
    root.Parse(kShippedOptionsXml);
    table.entries.clear();
    table.ReadXml(root);
}

} // namespace

bool ShortcutTable::ReadXml(const SXml& root)
{
    const SXml* table = root.Find("AccTable");
    if (!table)
        return false;
    for (const auto& child : table->children) {
        int command = child->GetInt("Command", 0);
        ACCEL accel = ParseKeyText(FromFile(child->GetString("Key", "")));
        if (accel.key == 0)
            continue;
        accel.cmd = static_cast<WORD>(command);
        entries.push_back(accel);
    }
    return true;
}

bool RecentFileItemList::ReadXml(const SXml& root)
{
    const SXml* list = root.Find("RecentFileList");
    if (!list)
        return false;
    for (const auto& child : list->children)
        Append({FromFile(child->GetString("FileName", "")), child->GetString("PlayPath", "")});
    return true;
}

void RecentFileItemList::WriteXml(std::string& out) const
{
    out += "<RecentFileList>\r\n";
    for (const RecentFileItem& item : items_) {
        out += "<File>\r\n<FileName>";
        out += XmlEscape(ToFile(item.name));
        out += "</FileName><PlayPath>";
        // Digits and commas when written by Remember; a damaged text read back from the file must
        // not break the next file.
        out += XmlEscape(item.playPath);
        out += "</PlayPath></File>\r\n";
    }
    out += "</RecentFileList>\r\n";
}

std::wstring Options::XmlFilePath() const
{
    return installFolder + L"/valdrinopt.xml";
}

bool Options::ReadXmlFile()
{
    const std::string path = ToFile(XmlFilePath());
    platform::ReadError error = platform::ReadError::None;
    const auto bytes = platform::ReadWholeFile(path, kMaxXmlBytes, &error);
    if (!bytes && error == platform::ReadError::Missing) {
        ShowModelMessage(AcceleratorMessage(messageTexts), MessageIcon::Error);
        UseShippedShortcuts(shortcutTable);
        return true;
    }
    SXml root;
    const bool wellFormed = bytes && root.Parse(*bytes);
    if (wellFormed && shortcutTable.ReadXml(root)) {
        recentFileItemList.ReadXml(root);
        return true;
    }
    // It exists but does not load. Saving would replace it by what little was read, so it is kept
    // aside, the user is told this once, and the shipped shortcuts are what the next save writes.
    platform::RenameFile(path, path + ".damaged");
    ShowModelMessage(kDamagedMessage, MessageIcon::Warning);
    UseShippedShortcuts(shortcutTable);
    if (wellFormed)
        recentFileItemList.ReadXml(root);
    return !bytes || wellFormed;
}

bool Options::WriteXmlFile() const
{
    return platform::WriteFileAtomically(ToFile(XmlFilePath()), XmlText(*this));
}
