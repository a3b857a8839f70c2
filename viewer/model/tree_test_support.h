#pragma once
// Shared by the tests of the record queries, the board and the transforms: records from SGF text,
// English message texts in the program's options, and option values set for one test.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "viewer/model/options.h"
#include "viewer/model/record_test_support.h"
#include "viewer/model/record_tree.h"
#include "viewer/model/valdrin_strings.h"

namespace tree_test {

inline std::unique_ptr<GameTree> Parse(std::string_view sgf)
{
    auto tree = std::make_unique<GameTree>();
    EXPECT_TRUE(tree->ParseSgf(sgf, false)) << sgf;
    tree->EnsureNodes();
    return tree;
}

inline void UseEnglishTexts()
{
    platform::StringTable table;
    table.SetBuiltIn(ValdrinBuiltInStrings());
    Options::Global().messageTexts.Fill(table);
}

// The options the board reads, put back when the test ends.
class OptionScope {
public:
    OptionScope()
        : whiteFirst_(Options::Global().whiteFirst), branchMode_(Options::Global().branchMode),
          autoSetMNinBranch_(Options::Global().viewOptions.autoSetMNinBranch)
    {
    }
    ~OptionScope()
    {
        Options::Global().whiteFirst = whiteFirst_;
        Options::Global().branchMode = branchMode_;
        Options::Global().viewOptions.autoSetMNinBranch = autoSetMNinBranch_;
    }
    OptionScope(const OptionScope&) = delete;
    OptionScope& operator=(const OptionScope&) = delete;

private:
    bool whiteFirst_;
    bool branchMode_;
    bool autoSetMNinBranch_;
};

// A record whose variations nest `depth` levels: every variation holds one move node and has the
// next one as its only child; the deepest node carries the comment "deep".
inline std::unique_ptr<GameTree> DeepRecord(int depth)
{
    auto root = std::make_unique<GameTree>();
    GameTree* tree = root.get();
    for (int level = 0; level <= depth; ++level) {
        if (level > 0)
            tree = &record_test::AddChild(*tree);
        Node& node = record_test::AddNode(*tree);
        record_test::AddPoint(node, level % 2 ? PROP_W : PROP_B, level % 19, (level / 19) % 19);
    }
    record_test::AddText(*tree->nodes.back(), PROP_C, L"deep");
    return root;
}

// The first C text of a node, as bytes; "-" for a null node.
inline std::string CommentOf(const Node* node)
{
    if (!node)
        return "-";
    const Property* comment = node->FindProperty(PROP_C);
    return comment ? record_test::Narrow(comment->GetDisplayText()) : "";
}

} // namespace tree_test
