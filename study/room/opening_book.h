#pragma once
// The whole-board opening book as the engine player sees it: the continuations stored for a
// position, and the choice of one in proportion to the games in which it was played.
#include <random>
#include <vector>

#include "study/data/base/board_model.h"

struct BookContinuation {
    int point = -1; // on the stored position's orientation; -1 a pass
    int games = 0;  // library games in which it was played
};

class IOpeningBook {
public:
    virtual ~IOpeningBook() = default;
    // The stored position matching `position` with `side` to move under some symmetry, and its
    // continuations. transformType: the symmetry under which it matched (-1 none). False when the
    // position or its statistics are not in the book. Called on the engine player's worker thread.
    virtual bool FindContinuations(const CBoard& position, int side, int& transformType,
                                   std::vector<BookContinuation>& continuations) = 0;
};

class CPositionStore;
class CPositionStatStore;

// The book over a whole-board library and its statistics (the program's GFP.dat and GFPStat.dat:
// theGfpStore, theGfpStatStore). The stores take their own locks, so the worker thread may read
// them while the interface thread does.
class CLibraryOpeningBook : public IOpeningBook {
public:
    CLibraryOpeningBook(const CPositionStore& positions, const CPositionStatStore& statistics)
        : positions(positions), statistics(statistics)
    {
    }
    bool FindContinuations(const CBoard& position, int side, int& transformType,
                           std::vector<BookContinuation>& continuations) override;

private:
    const CPositionStore& positions;
    const CPositionStatStore& statistics;
};

// A book move for a 19 x 19 position: continuations sorted by games (most first, ties by the
// higher point), mapped back onto the query's orientation, one picked by weight. -1 when none.
int PickBookMove(IOpeningBook& book, const CBoard& position, int side, std::mt19937& random);
