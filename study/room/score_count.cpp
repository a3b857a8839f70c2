/*
 * Counts a finished position under area or territory rules and builds the texts shown for it.
 * CountScore picks the method from the rule type, takes the dead stones off a copy of the board,
 * and hands the emptied board to SplitRegions, which gives each empty region to the one colour
 * that borders it. Area counting then fills those regions and counts every point of each colour;
 * territory counting adds prisoners to the region sizes. Decide sets the winner, the result, the
 * margin and the controller text from the two totals, so it has to run before the message that
 * embeds them is built.
 */
#include "study/room/score_count.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::FormatWide;

// Each empty region goes to the only colour touching it; regions touched by both or by none go
// to nobody.
void SplitRegions(const CBoard& board, std::vector<int>& blackArea, std::vector<int>& whiteArea)
{
    std::vector<std::vector<int>> regions;
    board.FindEmptyRegions(regions);
    std::vector<int> near;
    for (const auto& region : regions) {
        bool black = false, white = false;
        for (int p : region) {
            // `near` is only scratch space for the neighbour lists; once a colour has been seen,
            // the short-circuit skips any further queries for that colour.
            black = black || board.NeighboursWithValue(p, 1, near) > 0;
            white = white || board.NeighboursWithValue(p, 2, near) > 0;
        }
        if (black && !white)
            blackArea.insert(blackArea.end(), region.begin(), region.end());
        else if (white && !black)
            whiteArea.insert(whiteArea.end(), region.begin(), region.end());
    }
}

void Decide(ScoreResult& r, const platform::StringTable& s, const wchar_t* marginFormat, double marginValue)
{
    if (r.black > r.white) {
        r.winner = 1;
        r.resultText = s.Get(61309);
    } else if (r.black < r.white) {
        r.winner = 2;
        r.resultText = s.Get(61310);
    } else {
        r.winner = 0;
        r.resultText = s.Get(61283);
    }
    // On a tie the margin stays empty, so controllerText ends in the two separating spaces, as in
    // the tests' "平局  ". Example: area totals of 180.25 and 180.75 give winner 2 and a margin
    // value of 0.25.
    if (r.winner != 0)
        r.margin = FormatWide(marginFormat, {marginValue, r.method == ScoreArea ? s.Get(61319) : s.Get(61311)});
    r.controllerText = FormatWide(L"%s  %s", {r.resultText, r.margin});
}

} // namespace

ScoreMethod ScoreMethodFor(int ruleType)
{
    if (ruleType == 1)
        return ScoreArea;
    if (ruleType == 2 || ruleType == 3)
        return ScoreTerritory;
    return ScoreNone;
}

ScoreResult CountScore(const ScoreInput& input, const platform::StringTable& s)
{
    ScoreResult r;
    r.method = ScoreMethodFor(input.ruleType);
    if (r.method == ScoreNone) {
        r.message = s.Get(kIdsScoreRuleUnsupported);
        return r;
    }
    CBoard board(input.board);
    int deadBlack = 0, deadWhite = 0;
    // Only stones count as dead: an empty point in the list adds nothing and stays empty. The
    // removed stones leave empty points that join the region around them.
    for (int p : input.dead) {
        const int value = board.GetPoint(p);
        deadBlack += value == 1;
        deadWhite += value == 2;
        if (value == 1 || value == 2)
            board.SetPoint(p, 0);
    }
    std::vector<int> blackArea, whiteArea;
    SplitRegions(board, blackArea, whiteArea);
    const double komi = input.komi;

    // Owned regions are painted in their owner's colour, so each side's marks are its stones plus
    // its regions. Handicap 4 deducts 3, and handicap 1 or 0 deducts nothing. Komi comes off Black
    // and goes onto White, which is why the margin halves the difference: 184 and 177 points with
    // komi 3.75 give 180.25 against 180.75, a margin of 0.25.
    if (r.method == ScoreArea) {
        board.SetPoints(blackArea, 1);
        board.SetPoints(whiteArea, 2);
        board.GetPoints(1, r.blackMarks);
        board.GetPoints(2, r.whiteMarks);
        r.blackPoints = static_cast<int>(r.blackMarks.size());
        r.whitePoints = static_cast<int>(r.whiteMarks.size());
        r.handicapDeducted = input.handicap > 0 ? input.handicap - 1 : 0;
        r.black = r.blackPoints - komi - r.handicapDeducted;
        r.white = r.whitePoints + komi;
        Decide(r, s, L"%.2f %s", std::fabs(r.black - r.white) * 0.5);
        const std::wstring note =
            r.handicapDeducted > 0 ? FormatWide(L"-%d(%s)", {r.handicapDeducted, s.Get(61320)}) : std::wstring();
        r.message = FormatWide(L"%s:\r\n%s: %d-%.2f(%s)%s=%.2f\r\n%s: %d+%.2f(%s)=%.2f\r\n%s  %s",
                               {s.Get(61274), s.Get(61267), r.blackPoints, komi, s.Get(61318), note, r.black,
                                s.Get(61268), r.whitePoints, komi, s.Get(61318), r.white, r.resultText, r.margin});
        return r;
    }

    // Each side's prisoners are its captures plus the opponent's stones taken off as dead. Stones
    // themselves earn nothing here, and komi goes to White only.
    r.blackPrisoners = input.whiteLost + deadWhite;
    r.whitePrisoners = input.blackLost + deadBlack;
    r.blackPoints = static_cast<int>(blackArea.size());
    r.whitePoints = static_cast<int>(whiteArea.size());
    r.black = r.blackPoints + r.blackPrisoners;
    r.white = r.whitePoints + r.whitePrisoners + komi;
    Decide(r, s, L"%.1f%s", std::fabs(r.black - r.white));
    r.message = FormatWide(L"%s:\r\n%s: %d(%s)+%d(%s)=%.0f\r\n%s: %d(%s)+%d(%s)+%.1f(%s)=%.1f\r\n%s  %s",
                           {s.Get(61274), s.Get(61312), r.blackPoints, s.Get(61314), r.blackPrisoners, s.Get(61316),
                            r.black, s.Get(61313), r.whitePoints, s.Get(61314), r.whitePrisoners, s.Get(61315), komi,
                            s.Get(61317), r.white, r.resultText, r.margin});
    // Only region points become marks here, sorted; stones are never marked under territory
    // counting.
    std::sort(blackArea.begin(), blackArea.end());
    std::sort(whiteArea.begin(), whiteArea.end());
    r.blackMarks = std::move(blackArea);
    r.whiteMarks = std::move(whiteArea);
    return r;
}
