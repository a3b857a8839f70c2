/*
 * These are the building blocks the format readers share. One cuts fixed-width text fields out of
 * raw bytes. The others add a root node, move nodes and fixed handicap stones to a tree. Each node
 * helper creates a Property for a row and fills in the coordinates only when that property's value
 * is a PointValue, then hands ownership to the node.
 */
#include "viewer/model/record_readers.h"

#include <array>
#include <memory>
#include <span>
#include <utility>

std::string ReadFixedField(std::string_view data, std::size_t offset, std::size_t width)
{
    // An offset at or past the end gives an empty string and keeps substr from throwing; for
    // example, offset 15 in 15 bytes.
    if (offset >= data.size())
        return {};
    // substr clamps the width to the bytes that remain, so the field never runs past the data.
    std::string_view field = data.substr(offset, width);
    // With no NUL, find returns npos and the whole field is kept.
    return std::string(field.substr(0, field.find('\0')));
}

void Node::AddMove(bool black, int x, int y)
{
    auto move = std::make_unique<Property>(black ? PROP_B : PROP_W);
    // The coordinates are set only when the row's value is a PointValue; otherwise the property is
    // added with its default value.
    if (auto* point = dynamic_cast<PointValue*>(move->value.get())) {
        point->x = x;
        point->y = y;
    }
    AddProperty(std::move(move));
}

void AppendMoveNode(GameTree& tree, bool black, int x, int y)
{
    auto node = std::make_unique<Node>(&tree);
    node->AddMove(black, x, y);
    tree.InsertNode(std::move(node));
}

Node& AppendRootNode(GameTree& tree)
{
    tree.InsertNode(std::make_unique<Node>(&tree));
    return *tree.nodes.back();
}

void Node::AddFixedHandicap(int order, int count)
{
    // Only orders 3 and 5 and counts 2 to 9 are accepted; anything else adds nothing. The order
    // matters only for three stones.
    if ((order != 3 && order != 5) || count < 2 || count > 9)
        return;
    // The orders in which NGF and GIB files list their star points; a new game places its
    // handicap in another order (GameTree::PlaceHandicap). Keep them apart.
    using Stones = std::span<const std::pair<int, int>>;
    static constexpr std::pair<int, int> k2[] = {{15, 3}, {3, 15}};
    static constexpr std::pair<int, int> k3Ngf[] = {{3, 3}, {15, 3}, {3, 15}};
    static constexpr std::pair<int, int> k3Gib[] = {{15, 3}, {3, 15}, {15, 15}};
    static constexpr std::pair<int, int> k4[] = {{3, 3}, {15, 3}, {3, 15}, {15, 15}};
    static constexpr std::pair<int, int> k5[] = {{3, 3}, {15, 3}, {9, 9}, {3, 15}, {15, 15}};
    static constexpr std::pair<int, int> k6[] = {{3, 3}, {15, 3}, {3, 9}, {15, 9}, {3, 15}, {15, 15}};
    static constexpr std::pair<int, int> k7[] = {{3, 3}, {15, 3}, {3, 9}, {9, 9}, {15, 9}, {3, 15}, {15, 15}};
    static constexpr std::pair<int, int> k8[] = {{3, 3}, {9, 3}, {15, 3}, {3, 9}, {15, 9}, {3, 15}, {9, 15}, {15, 15}};
    static constexpr std::pair<int, int> k9[] = {{3, 3},  {9, 3},  {15, 3}, {3, 9},  {9, 9},
                                                 {15, 9}, {3, 15}, {9, 15}, {15, 15}};
    Stones stones;
    switch (count) {
    case 2: stones = k2; break;
    // Three stones is the only count where the orders differ: order 3 takes the NGF list, and any
    // other accepted order takes the GIB list.
    case 3: stones = order == 3 ? Stones(k3Ngf) : Stones(k3Gib); break;
    case 4: stones = k4; break;
    case 5: stones = k5; break;
    case 6: stones = k6; break;
    case 7: stones = k7; break;
    case 8: stones = k8; break;
    // After the range check, only a count of 9 reaches this branch.
    default: stones = k9; break;
    }
    for (auto [x, y] : stones) {
        auto stone = std::make_unique<Property>(PROP_AB);
        if (auto* point = dynamic_cast<PointValue*>(stone->value.get())) {
            point->x = x;
            point->y = y;
        }
        AddProperty(std::move(stone));
    }
}
