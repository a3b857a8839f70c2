/*
 * Counts the board control's position, with its dead-stone marks, the controller's komi and
 * handicap and the host's capture counts, by area or by territory. A counted result sets the
 * controller's winner and result text and queues a title update. Each side's owned points then
 * stand alone on the board while the message box is open, and the saved items return after it
 * closes. A result with no counting method only shows its message.
 */
#include "study/room/ui/score_display.h"

#include "platform/utf_convert.h"

namespace {

void CountAndShow(IScoreHost& host, int ruleType)
{
    CBoardCtrl& board = host.ScoreBoard();
    CPlayController& controller = host.ScoreController();
    const GameSetup setup = controller.GetSetup();
    ScoreInput input;
    input.board = board.state.position;
    board.state.GetMarkPoints(kDeadStoneMark, input.dead);
    input.ruleType = ruleType;
    input.komi = setup.rules.komi;
    input.handicap = setup.rules.handicap;
    // No current node counts as no captures on either side.
    if (!host.CurrentCaptures(input.blackLost, input.whiteLost))
        input.blackLost = input.whiteLost = 0;

    const ScoreResult result = CountScore(input, host.ScoreStrings());
    if (result.method == ScoreNone) {
        host.ScorePrompts().ShowMessage(result.message);
        return;
    }
    // A winner of 0 leaves the earlier winner in place.
    if (result.winner != 0)
        controller.winner = result.winner;
    controller.resultText = platform::utf::WideToUtf8(result.controllerText);
    host.PostTitleChanged();

    BoardItems saved = board.state.SaveItems();
    board.state.ClearItems();
    for (int p : result.blackMarks)
        board.state.AddMark(p, kBlackTerritoryMark);
    for (int p : result.whiteMarks)
        board.state.AddMark(p, kWhiteTerritoryMark);
    board.RedrawNow();
    host.ScorePrompts().ShowMessage(result.message);
    board.state.ClearItems();
    board.state.RestoreItems(std::move(saved));
    board.RedrawNow();
}

} // namespace

void CountScoreArea(IScoreHost& host)
{
    CountAndShow(host, 1);
}

void CountScoreTerritory(IScoreHost& host)
{
    CountAndShow(host, 2);
}

void CountScoreByRule(IScoreHost& host)
{
    const int ruleType = host.ScoreController().GetSetup().rules.ruleType;
    switch (ScoreMethodFor(ruleType)) {
    case ScoreArea: CountScoreArea(host); break;
    case ScoreTerritory: CountScoreTerritory(host); break;
    case ScoreNone: host.ScorePrompts().ShowMessage(host.ScoreStrings().Get(kIdsScoreRuleUnsupported)); break;
    }
}
