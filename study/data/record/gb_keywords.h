#pragma once
// Chinese keywords the Helper looks for in record texts, as GB (code page 936) bytes. Records
// hold their texts in their own code page, so these are compared as bytes, never as UTF-8.
// Every keyword also goes into kAllKeywords with its text, which a test checks against CP936.
#include <cstddef>
#include <string_view>

namespace gb_keywords {

// Rule names.
inline constexpr std::string_view kChina = "\xD6\xD0\xB9\xFA";                         // 中国
inline constexpr std::string_view kJapan = "\xC8\xD5\xB1\xBE";                         // 日本
inline constexpr std::string_view kKorea = "\xBA\xAB\xB9\xFA";                         // 韩国
inline constexpr std::string_view kIng = "\xD3\xA6\xCA\xCF";                           // 应氏
inline constexpr std::string_view kChineseRules = "\xD6\xD0\xB9\xFA\xB9\xE6\xD4\xF2";  // 中国规则
inline constexpr std::string_view kJapaneseRules = "\xC8\xD5\xB1\xBE\xB9\xE6\xD4\xF2"; // 日本规则
inline constexpr std::string_view kIngRules = "\xD3\xA6\xCA\xCF\xB9\xE6\xD4\xF2";      // 应氏规则

// Results.
inline constexpr std::string_view kDrawGame = "\xBA\xCD\xC6\xE5";  // 和棋
inline constexpr std::string_view kWhiteWins = "\xB0\xD7\xCA\xA4"; // 白胜
inline constexpr std::string_view kBlackWins = "\xBA\xDA\xCA\xA4"; // 黑胜
inline constexpr std::string_view kBlack = "\xBA\xDA";             // 黑
inline constexpr std::string_view kWhite = "\xB0\xD7";             // 白
inline constexpr std::string_view kWin = "\xCA\xA4";               // 胜
inline constexpr std::string_view kLoss = "\xB8\xBA";              // 负

struct Keyword {
    std::string_view gb;
    std::wstring_view text;
};

inline constexpr Keyword kAllKeywords[] = {
    {kChina, L"中国"},
    {kJapan, L"日本"},
    {kKorea, L"韩国"},
    {kIng, L"应氏"},
    {kChineseRules, L"中国规则"},
    {kJapaneseRules, L"日本规则"},
    {kIngRules, L"应氏规则"},
    {kDrawGame, L"和棋"},
    {kWhiteWins, L"白胜"},
    {kBlackWins, L"黑胜"},
    {kBlack, L"黑"},
    {kWhite, L"白"},
    {kWin, L"胜"},
    {kLoss, L"负"},
};

// Finds a keyword at a character boundary of GB text, so a match never starts on a trail byte.
inline bool ContainsGb(std::string_view text, std::string_view keyword)
{
    for (std::size_t i = 0; i + keyword.size() <= text.size();) {
        if (text.compare(i, keyword.size(), keyword) == 0)
            return true;
        const auto byte = static_cast<unsigned char>(text[i]);
        i += (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    }
    return false;
}

} // namespace gb_keywords
