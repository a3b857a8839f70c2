/*
 * Builds two dialog texts by plain computation. The score text counts a ScoreResult under Chinese
 * and Japanese rules and fills the score message through the string table. The game-information
 * text lists the non-empty rows, each under its display name.
 */
#include "viewer/layout/tool_texts.h"

#include <cmath>

#include "viewer/model/property_table.h"

namespace {

constexpr int kScoreTextId = 60004;
constexpr int kBlackWinsText = 60158;
constexpr int kWhiteWinsText = 60159;

} // namespace

std::wstring ScoreText(const ScoreResult& s, const platform::StringTable& strings, const MessageTexts& texts)
{
    // 32-bit reals, as the count keeps the komi.
    const float komi = s.komi;
    // Chinese rule: half the shared points go to each side, half the komi is added to White and
    // taken from Black, and the margin is half the difference. For example, 128 + 1/2 + 6.5/2 =
    // 131.75 for White against 130 + 0.5 - 3.25 = 127.25 for Black gives a margin of 4.5 / 2 =
    // 2.25.
    const float shared = static_cast<float>(s.shared);
    const float chineseWhite = static_cast<float>(s.whiteTerritory + s.whiteStones) + shared / 2 + komi / 2;
    const float chineseBlack = static_cast<float>(s.blackTerritory + s.blackStones) + shared / 2 - komi / 2;
    // The comparison is strict, so equal totals pick the White text.
    const std::wstring& chineseWinner = texts.Text(chineseBlack > chineseWhite ? kBlackWinsText : kWhiteWinsText);
    const float chineseMargin = std::fabs(chineseBlack - chineseWhite) / 2;

    // Japanese rule: territory plus the other side's dead stones, with the whole komi to White,
    // and the margin is the full difference. For example, 55 + 2 + 6.5 = 63.5 against 60 + 4 = 64
    // gives a margin of 0.5.
    const float japaneseWhite = static_cast<float>(s.whiteTerritory + s.blackLost) + komi;
    const int japaneseBlack = s.blackTerritory + s.whiteLost;
    const std::wstring& japaneseWinner =
        texts.Text(static_cast<float>(japaneseBlack) > japaneseWhite ? kBlackWinsText : kWhiteWinsText);
    const float japaneseMargin = std::fabs(static_cast<float>(japaneseBlack) - japaneseWhite);

    // The arguments are in the order of the message's conversions: 19 values, with the Chinese
    // lines first and then the Japanese ones.
    return platform::FormatMessage(strings, kScoreTextId,
                                   {chineseWhite, s.whiteTerritory + s.whiteStones, s.shared, komi, chineseBlack,
                                    s.blackTerritory + s.blackStones, s.shared, komi, chineseWinner, chineseMargin,
                                    japaneseWhite, s.whiteTerritory, s.blackLost, komi, japaneseBlack, s.blackTerritory,
                                    s.whiteLost, japaneseWinner, japaneseMargin});
}

std::wstring GameInfoViewText(const std::vector<std::wstring>& values)
{
    std::wstring text;
    // Reads only up to the shorter of the vector and kGameInfoRows, so a short vector is accepted
    // and any extra values are ignored.
    for (std::size_t i = 0; i < values.size() && i < static_cast<std::size_t>(kGameInfoRows); ++i) {
        if (values[i].empty())
            continue;
        // Value i belongs to property row kFirstGameInfoRow + i.
        const std::wstring name = GetPropertyDisplayName(kFirstGameInfoRow + static_cast<int>(i));
        text += name;
        // Names under 8 characters get two tabs, so the values line up in the dialog.
        text += name.size() < 8 ? L":\t\t" : L":\t";
        text += values[i];
        text += L"\r\n";
    }
    return text;
}
