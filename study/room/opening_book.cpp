/*
 * Answers book queries in two steps. FindContinuations copies the board into a position record,
 * finds it in the position store under some symmetry, then reads that entry's move statistics.
 * PickBookMove sorts those continuations, maps each point back through the inverse symmetry, and
 * draws one weighted by its game count.
 */
#include "study/room/opening_book.h"

#include <algorithm>

#include "study/data/base/weighted_picker.h"
#include "study/data/positions/position_stat_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/symmetry.h"

bool CLibraryOpeningBook::FindContinuations(const CBoard& position, int side, int& transformType,
                                            std::vector<BookContinuation>& continuations)
{
    // The outputs are reset first, so every false return leaves an empty list and transformType
    // -1.
    continuations.clear();
    transformType = -1;
    CPositionRecord query;
    if (!query.board.Assign(position))
        return false;
    query.side = static_cast<std::uint8_t>(side);
    if (!positions.FindWithSymmetry(query, transformType))
        return false;
    CPositionStat stat;
    // The statistics are read by query.id after the symmetric match.
    if (!statistics.ReadStat(query.id, stat))
        return false;
    for (const auto& move : stat.moves)
        continuations.push_back({move->move, static_cast<int>(move->games.size())});
    return true;
}

int PickBookMove(IOpeningBook& book, const CBoard& position, int side, std::mt19937& random)
{
    if (position.width != 19 || position.height != 19)
        return -1;
    int transformType = -1;
    std::vector<BookContinuation> moves;
    if (!book.FindContinuations(position, side, transformType, moves) || moves.empty())
        return -1;
    // A fixed order puts the weights in a fixed order too, so the same random state always picks
    // the same move.
    std::stable_sort(moves.begin(), moves.end(), [](const BookContinuation& a, const BookContinuation& b) {
        return a.games != b.games ? a.games > b.games : a.point > b.point;
    });
    CSymmetry symmetry(19, 19);
    symmetry.SetType(transformType);
    // Inverse mode maps points from the stored orientation back to the query's.
    symmetry.inverse = 1;
    // Each call draws exactly one value from `random`, to seed the picker.
    CWeightedPicker picker(static_cast<std::uint32_t>(random()));
    for (auto& move : moves) {
        // transformType -1 means the position matched as it is, so the points are kept.
        if (transformType >= 0)
            move.point = symmetry.TransformPos(move.point);
        picker.Add(move.games);
    }
    const int index = picker.Pick();
    // Any index outside the list is turned into -1.
    if (index < 0 || index >= static_cast<int>(moves.size()))
        return -1;
    return moves[static_cast<std::size_t>(index)].point;
}
