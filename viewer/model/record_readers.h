#pragma once
// Helpers shared by the readers of the other record formats (BDX, GOS, GO, NGF, GIB, UGF).
#include <cstddef>
#include <string>
#include <string_view>

#include "viewer/model/record_tree.h"

// A fixed-width text field: from `offset`, up to the first NUL or `width` bytes, never past the data.
std::string ReadFixedField(std::string_view data, std::size_t offset, std::size_t width);

// A BDX string at `position`: a 16-bit big-endian length and that many bytes. False when either
// runs past the data; otherwise `position` moves past the string.
bool ReadBdxString(std::string_view data, std::size_t& position, std::string& out);

// A new node holding one move, appended to the tree's sequence. The binary formats know no board
// size: a coordinate above 18 there is a pass (readers pass -1).
void AppendMoveNode(GameTree& tree, bool black, int x, int y);

// The root node of a reader's tree, appended first.
Node& AppendRootNode(GameTree& tree);
