#pragma once
// Reading SGF bytes into the record tree, and the byte-stream helpers the record readers share.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/record_tree.h"

// The reader's byte source: a cursor over the text, which ends at its length (NUL is a byte like
// any other). Get returns the byte as 0..255.
class BackStrStream {
public:
    explicit BackStrStream(std::string_view text)
        : start(text.data()), current(text.data()), end(text.data() + text.size())
    {
    }
    bool HasMore() const { return current != end; }
    int Get() { return static_cast<unsigned char>(*current++); }
    // Steps back over the byte just read.
    void Unget() { --current; }

    const char* start;
    const char* current;
    const char* end;
};

// The SGF row of the format table (GameTree::ParseSgf hands over to it): the first game tree of
// `text` into the (normally empty) tree. False for a text without '(' and for UTF-16 text; the tree
// is then unchanged. Variations left without a node are the caller's (GameTree::ParseText).
// Text is read in `codePage`; with 0, in the charset the root node declares (CA) when the charset
// table knows it, else in RecordCodePage.
bool ReadSgf(GameTree& tree, std::string_view text, bool dbcs, int codePage = 0);
// Whether the text starts a game tree anywhere: a '(' followed, after blanks, by ';'. A file without
// one is not a record, although ReadSgf would make an empty one of it.
bool HoldsSgfGameTree(std::string_view text);

// The code page the record's root node declares in CA when the charset table knows it; 0 otherwise.
int DeclaredCodePage(const GameTree& tree);
int DeclaredCodePage(const Node& rootNode);

// Reads up to and including the first `ch`; false when the text ends first.
bool SkipToChar(BackStrStream& stream, char ch);

// Two letters, column then row: 'a'-'z' are 0-25 and 'A'-'Z' 26-51; "tt" and "" are a pass;
// one byte fails (out unchanged); later bytes are ignored. No range check. Blanks and line breaks
// around the letters are skipped first.
bool ParsePoint(std::string_view text, BoardPoint& out);

// The state of one SGF read: the stream, the double-byte rule and the reading of "tt".
class SgfReader {
public:
    // `dbcs` asks for the double-byte rule; it applies only when the page of the read is a
    // double-byte page. `codePage` as ReadSgf takes it.
    SgfReader(std::string_view text, bool dbcs, GameTree* root, int codePage = 0);

    BackStrStream stream;
    GameTree* root;
    // The page of this read, and whether the root node's CA may still change it.
    int codePage = 0;
    bool followCharset = false;
    bool dbcsRequested = false;
    bool dbcsRule = false;
    std::array<bool, 256> leadByte{};

    void SetCodePage(int page);
    // Byte text of a value to wide text through the code page of this read.
    std::wstring ToWide(std::string_view bytes) const;
    // ParsePoint, with "tt" as (19, 19) once the root node is known to be larger than 19 x 19.
    // `wasTt` tells the caller that the point still depends on that decision.
    bool ReadPoint(std::string_view text, BoardPoint& out, bool& wasTt) const;
    // A "tt" read as a pass before the root node's size was known.
    void NoteTtPass(PointValue* value);
    // Called once the root node is complete (or known to be absent): fixes the noted passes.
    void DecideBoardSize(const Node* rootNode);
    // The noted passes, and forgetting those noted after the first `count` (a node read again).
    std::size_t TtPassCount() const { return ttPasses_.size(); }
    void ForgetTtPasses(std::size_t count) { ttPasses_.resize(count); }

    // Scratch reused for every property, so reading allocates little.
    std::string id;
    std::vector<std::string> values;
    // Per value of a label: where its first unescaped ':' is in the value (npos when none).
    std::vector<std::size_t> colons;
    std::size_t valueCount = 0;

private:
    enum class TtRule { Undecided, Pass, Point };
    TtRule ttRule_ = TtRule::Undecided;
    std::vector<PointValue*> ttPasses_;
};
