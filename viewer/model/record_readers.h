#pragma once
// The readers of the other record formats (BDX, GOS, GO, NGF, GIB, UGF), the GIB header writer,
// and the helpers they share. GameTree::ParseText and SaveFile pick them from the format table.
#include <cstddef>
#include <string>
#include <string_view>

#include "viewer/model/record_tree.h"

// Each reader fills the empty tree from a whole file and returns false for a file it does not
// accept; what it built before stays. The format table gives the binary readers every byte and
// the text readers the text up to its first NUL.
bool ReadBdx(GameTree& tree, std::string_view data);
bool ReadGos(GameTree& tree, std::string_view data);
bool ReadGo(GameTree& tree, std::string_view data);
bool ReadNgf(GameTree& tree, std::string_view text);
bool ReadGib(GameTree& tree, std::string_view text);
bool ReadUgf(GameTree& tree, std::string_view text);

// The fixed header of a GIB file, the only part of the format this program writes; nothing for a
// tree without nodes.
void WriteGibHeader(const GameTree& tree, std::string& out);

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
