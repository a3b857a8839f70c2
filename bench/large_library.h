#pragma once
// Large game libraries for the benchmarks, made from the professional games of /usr/share/goban:
// game i of a library is a copy of one packaged game in one of the eight orientations, perhaps
// with the colours swapped, that leaves it after a few moves for the continuation of another
// packaged game (moves that no longer fit are skipped), renumbered and re-dated. So openings
// repeat as in a real collection while every game soon meets positions of its own. The same seed
// and index give the same game on every run and in any order.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/symmetry.h"

namespace large_library {

// The main line of a 19 x 19 packaged game: the set-up stones of its first node and its moves.
struct SourceGame {
    std::vector<int> addBlack;
    std::vector<int> addWhite;
    std::vector<CMove> moves;
};

inline const std::vector<SourceGame>& SourceGames()
{
    static const std::vector<SourceGame> games = [] {
        std::vector<SourceGame> found;
        const std::string folder = "/usr/share/goban/";
        for (const auto& entry : platform::ListFolder(folder)) {
            CGameRecord record;
            if (entry.isFolder || !LoadSgfGameRecord(folder + entry.name, record) ||
                record.Info.EffectiveBoardWidth() != 19 || record.Info.EffectiveBoardHeight() != 19)
                continue;
            std::vector<CGameNode*> line;
            record.Nodes.GetMainLine(line);
            if (line.empty())
                continue;
            SourceGame game;
            game.addBlack = line.front()->AddBlack;
            game.addWhite = line.front()->AddWhite;
            for (const CGameNode* node : line)
                if (node->Move.IsValid())
                    game.moves.push_back(node->Move);
            if (game.moves.size() >= 20)
                found.push_back(std::move(game));
        }
        return found;
    }();
    return games;
}

// Game `index` of the library made with `seed`, with positions rebuilt; false without source games.
inline bool MakeGame(std::uint32_t seed, int index, CGameRecord& record)
{
    const auto& sources = SourceGames();
    record.Clear();
    if (sources.empty())
        return false;
    std::mt19937 random(seed * 2654435761u + static_cast<std::uint32_t>(index));
    std::uniform_int_distribution<std::size_t> pickGame(0, sources.size() - 1);
    std::uniform_int_distribution<int> pickType(-1, 6), pickSwap(0, 1), pickSplice(2, 12);
    const SourceGame& opening = sources[pickGame(random)];
    const SourceGame& sequel = sources[pickGame(random)];
    CSymmetry first(19, 19), second(19, 19);
    first.SetType(pickType(random));
    second.SetType(pickType(random));
    const bool swapFirst = pickSwap(random) == 1, swapSecond = pickSwap(random) == 1;
    const int splice = pickSplice(random);

    record.Info.ID = index + 1;
    record.Info.Event = "Generated " + std::to_string(index + 1);
    record.Info.GameDate =
        std::to_string(1950 + index % 70) + "-" + std::to_string(1 + index % 12) + "-" + std::to_string(1 + index % 28);
    record.Info.Black = swapFirst ? "White player" : "Black player";
    record.Info.White = swapFirst ? "Black player" : "White player";
    record.Info.Komi = 6.5;

    auto root = std::make_unique<CGameNode>();
    std::vector<int>& black = swapFirst ? root->AddWhite : root->AddBlack;
    std::vector<int>& white = swapFirst ? root->AddBlack : root->AddWhite;
    first.TransformPosList(opening.addBlack, black);
    first.TransformPosList(opening.addWhite, white);
    CBoard board;
    board.SetPoints(root->AddBlack, 1);
    board.SetPoints(root->AddWhite, 2);
    record.Nodes.Add(root);

    std::vector<int> captured;
    int parent = 0, colour = 0;
    auto play = [&](const CMove& source, const CSymmetry& symmetry, bool swap, bool keepColour) {
        CMove move(swap ? 3 - source.colour : source.colour, symmetry.TransformPos(source.pos));
        if (!keepColour && colour != 0)
            move.colour = static_cast<std::uint8_t>(3 - colour);
        if (!PlayMoveOnBoard(board, move, captured))
            return;
        auto node = std::make_unique<CGameNode>();
        node->ParentId = parent;
        node->Move = move;
        record.Nodes.Add(node);
        ++parent;
        colour = move.colour;
    };
    const std::size_t spliceAt = std::min<std::size_t>(static_cast<std::size_t>(splice), opening.moves.size());
    for (std::size_t i = 0; i < spliceAt; ++i)
        play(opening.moves[i], first, swapFirst, true);
    for (std::size_t i = spliceAt; i < sequel.moves.size(); ++i)
        play(sequel.moves[i], second, swapSecond, false);
    record.Nodes.RebuildPositions(CBoardSize(19, 19));
    return true;
}

} // namespace large_library
