#include "study/data/record/sgf_text_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "study/data/base/test_folder.h"

namespace {

std::unique_ptr<CSgfNode> Parse(std::string_view text)
{
    return CSgfFile().ReadFromBytes(text);
}

std::string Text(const CSgfNode* root)
{
    return CSgfFile::TreesToText({root});
}

// The read tree written back in the canonical shape, or "null" when the read failed.
std::string Reread(std::string_view text)
{
    const auto root = Parse(text);
    return root ? Text(root.get()) : "null";
}

TEST(SgfTextTree, GrammarCases)
{
    const struct {
        const char* input;
        const char* written;
    } cases[] = {
        {"(;FF[4]SZ[19];B[pd];W[dp])", "(;FF[4]SZ[19];B[pd];W[dp])"},
        {"(B[aa];W[bb])", "(;B[aa];W[bb])"},
        {"(;B[aa](;W[bb])(;W[cc]))", "(;B[aa](;W[bb])(;W[cc]))"},
        {"(;A[1](;B[2];C[3](;D[4])(;E[5]))(;F[6]))", "(;A[1](;B[2];C[3](;D[4])(;E[5]))(;F[6]))"},
        {"(;AB[aa][bb][cc])", "(;AB[aa][bb][cc])"},
        // Only the first game tree; text before it is passed over.
        {"(;B[aa])(;W[bb])", "(;B[aa])"},
        {"junk text (;B[aa])", "(;B[aa])"},
        // White space between tokens, values and the letters of an identifier.
        {" ( ; A B [aa]\n [bb]\r\n\t[cc] ; W [dd] ) ", "(;AB[aa][bb][cc];W[dd])"},
        // An empty pair of parentheses inside a tree holds no variation.
        {"(;B[aa]()(;W[bb])())", "(;B[aa];W[bb])"},
        // A variation that is the only child continues the line.
        {"(;B[aa](;W[bb]))", "(;B[aa];W[bb])"},
        {"(;C[a\\]b])", "(;C[a\\]b])"},
        {"(;C[a\\\\b])", "(;C[a\\\\b])"},
        // Unneeded escapes and soft line breaks are removed.
        {"(;C[\\a\\\nb\\\r\nc])", "(;C[abc])"},
        // Lower-case letters inside an identifier are skipped, as older writers expect; a property
        // named in lower case only is passed over with its values.
        {"(;GaMe[1]VieW[]SiZe[19];B[aa])", "(;GM[1]VW[]SZ[19];B[aa])"},
        {"(;AddBlack[aa][bb]Black[cc])", "(;AB[aa][bb]B[cc])"},
        {"(;ff[4]B[aa];tr[bb][cc]W[dd])", "(;B[aa];W[dd])"},
        // Failures.
        {"", "null"},
        {"no tree at all", "null"},
        {"()(;B[aa])", "null"},
        {"(;C[", "null"},
        {"(;C[abc\\]", "null"},
        {"(;B[aa]", "null"},
        {"(;B[aa](;W[bb])", "null"},
        {"(;B[aa]x;W[bb])", "null"},
        {"(;VieW;B[aa])", "null"},
        {"(;B[aa]X;W[bb])", "null"},
        {"(;B[aa]]", "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reread(c.input), c.written) << c.input;
}

TEST(SgfTextTree, ReadsPropertiesAndTheShapeOfTheTree)
{
    const auto root = Parse("(;FF[4]SZ[19]AB[aa][bb][cc](;B[dd];W[ee])(;B[ff]))");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->Properties.size(), 3u);
    const CSgfProperty* ab = root->FindProperty("AB");
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->Value(), "aa");
    ASSERT_EQ(ab->ExtraCount(), 2);
    EXPECT_EQ(ab->Extra(0), "bb");
    EXPECT_EQ(ab->Extra(1), "cc");
    EXPECT_EQ(root->FindProperty("SZ")->ExtraCount(), 0);
    EXPECT_EQ(root->FindProperty("S"), nullptr);

    ASSERT_EQ(root->Children.size(), 2u);
    const CSgfNode* b = root->Children[0].get();
    EXPECT_EQ(b->Parent, root.get());
    EXPECT_EQ(b->FindProperty("B")->Value(), "dd");
    EXPECT_EQ(root->LastInSequence()->FindProperty("W")->Value(), "ee");
    EXPECT_EQ(root->Children[1]->Parent, root.get());

    std::vector<CSgfNode*> flat;
    FlattenSgfTree(root.get(), flat);
    std::string order;
    for (const CSgfNode* node : flat)
        order += node->Properties.empty() ? "?" : node->Properties.front().Ident();
    EXPECT_EQ(order, "FFBWB");
}

TEST(SgfTextTree, ValuesLoseTheirEscapesAndCarriageReturns)
{
    const struct {
        const char* input;
        const char* value;
    } cases[] = {
        {"(;C[a\\]b])", "a]b"},
        {"(;C[a\\\\b])", "a\\b"},
        {"(;C[a\\\nb])", "ab"},
        {"(;C[line\r\nnext])", "line\nnext"},
        {"(;C[keep\ralone])", "keep\ralone"},
        {"(;C[])", ""},
        {"(;C[  spaced  ])", "  spaced  "},
    };
    for (const auto& c : cases) {
        const auto root = Parse(c.input);
        ASSERT_TRUE(root) << c.input;
        EXPECT_EQ(root->FindProperty("C")->Value(), c.value) << c.input;
    }
}

TEST(SgfTextTree, DoubleByteTextKeepsTrailBytesThatLookLikeSyntax)
{
    // GB "\xB0\x5D" and BIG5 "\xB3\x5C" end in the codes of "]" and "\".
    const std::string gb = "(;C[\xB0\x5D\xB0\x5Dx];B[aa])";
    const auto root = Parse(gb);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindProperty("C")->Value(), "\xB0\x5D\xB0\x5Dx");
    ASSERT_EQ(root->Children.size(), 1u);
    EXPECT_EQ(Text(root.get()), gb);

    const std::string big5 = "(;PB[\xB3\x5C]PW[b])";
    const auto other = Parse(big5);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->FindProperty("PB")->Value(), "\xB3\x5C");
    EXPECT_EQ(Text(other.get()), big5);
}

TEST(SgfTextTree, Utf8FilesAreReadAsUtf8AndConvertedToGb)
{
    // With a byte-order mark: the mark does not hide the "(".
    auto root = Parse("\xEF\xBB\xBF(;PB[\xE6\x9D\x8E\xE6\x98\x8C\xE9\x95\x90]PW[x])"); // 李昌镐
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindProperty("PB")->Value(), "\xC0\xEE\xB2\xFD\xB8\xE4");

    // Without one: a three-byte character right before "]" must not swallow it.
    root = Parse("(;C[\xE4\xB8\xAD];B[pd])"); // 中
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindProperty("C")->Value(), "\xD6\xD0");
    ASSERT_EQ(root->Children.size(), 1u);
    EXPECT_EQ(root->Children[0]->FindProperty("B")->Value(), "pd");

    // GB18030 holds what GB2312 lacks: four bytes for this one.
    root = Parse("\xEF\xBB\xBF(;C[a\xF0\x9F\x98\x80z])");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindProperty("C")->Value(), "a\x94\x39\xFC\x36z");

    // Double-byte text that passes for UTF-8 but does not parse that way is read as double-byte:
    // here the GB character AD 5D ends in the code of "]".
    root = Parse("(;C[\xE4\xB8\xAD]``n];B[pd])");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindProperty("C")->Value(), "\xE4\xB8\xAD]``n");
    EXPECT_TRUE(IsSgfTextUtf8("(;C[\xE4\xB8\xAD]``n];B[pd])"));
    EXPECT_FALSE(IsSgfTextUtf8("(;C[\xD6\xD0])"));
    EXPECT_FALSE(IsSgfTextUtf8("(;C[plain])"));

    // A BOM with only ASCII after it reads as it stands.
    root = Parse("\xEF\xBB\xBF(;C[plain])");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindProperty("C")->Value(), "plain");
}

// Thai, Hangul and Chinese from a UTF-8 file come through without a '?', and what is written says
// in CA which charset its bytes are: GB18030, not the UTF-8 the file declared. A GB2312 file keeps
// its bytes, CA included.
TEST(SgfTextTree, TextOfEveryScriptSurvivesAndTheWrittenCharsetIsDeclared)
{
    const std::wstring texts[] = {L"\u0e44\u0e17\u0e22", L"\uc774\uc138\ub3cc", L"\u67ef\u6d01 \u68cb\u8056"};
    const std::string utf8 = "(;CA[UTF-8]PB[" + platform::WideToBytes(texts[0], 65001) + "]PW[" +
                             platform::WideToBytes(texts[1], 65001) + "];C[" + platform::WideToBytes(texts[2], 65001) +
                             "])";
    const auto root = Parse(utf8);
    ASSERT_TRUE(root);
    const std::string written = Text(root.get());
    EXPECT_EQ(written.find('?'), std::string::npos) << written;
    EXPECT_NE(written.find("CA[GB18030]"), std::string::npos) << written;
    const auto again = Parse(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(Text(again.get()), written);
    EXPECT_EQ(platform::BytesToWide(again->FindProperty("PB")->Value(), 54936), texts[0]);
    EXPECT_EQ(platform::BytesToWide(again->FindProperty("PW")->Value(), 54936), texts[1]);
    ASSERT_EQ(again->Children.size(), 1u);
    EXPECT_EQ(platform::BytesToWide(again->Children[0]->FindProperty("C")->Value(), 54936), texts[2]);

    // Without CA in the file, the converted record gets one.
    EXPECT_EQ(Reread("(;PB[" + platform::WideToBytes(texts[0], 65001) + "])"),
              "(;PB[\x81\x32\xD5\x36\x81\x32\xD1\x31\x81\x32\xD2\x32]CA[GB18030])");

    const std::string gb2312 = "(;CA[GB2312]PB[\xBF\xC2\xBD\xE0]C[\xBA\xDA\xD6\xD0\xC5\xCC\xCA\xA4])";
    EXPECT_EQ(Reread(gb2312), gb2312);
}

TEST(SgfTextTree, WriterEscapesOnlyWholeSingleByteCharacters)
{
    CSgfNode root;
    root.AddProperty(CSgfProperty("C", "a]b\\c"));
    root.AddProperty(CSgfProperty("PB", "\xB0\x5D\xB3\x5C"));
    root.AddProperty(CSgfProperty("PW", "broken\xB0"));
    root.AddProperty(CSgfProperty("", "never written"));
    const std::string text = Text(&root);
    EXPECT_EQ(text, "(;C[a\\]b\\\\c]PB[\xB0\x5D\xB3\x5C]PW[broken?])");

    const auto again = Parse(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->FindProperty("C")->Value(), "a]b\\c");
    EXPECT_EQ(again->FindProperty("PB")->Value(), "\xB0\x5D\xB3\x5C");
}

TEST(SgfTextTree, CarriageReturnsHeldInValuesSurviveTheRoundTrip)
{
    // Reading drops a carriage return before a line feed; these values still hold one there.
    for (const std::string value : {std::string("a\r\nb"), std::string("\xB0\r\nc"), std::string("\\\r\n"),
                                    std::string("\r\r\n\n"), std::string("end\r")}) {
        CSgfNode root;
        root.AddProperty(CSgfProperty("C", value));
        const auto again = Parse(Text(&root));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->FindProperty("C")->Value(), value);
    }
    // A file that holds such a value is written back byte for byte.
    EXPECT_EQ(Reread("(;C[a\r\r\nb])"), "(;C[a\r\r\nb])");
}

TEST(SgfTextTree, WritesTheShapeOfTheTree)
{
    // A root with one child whose node has two children.
    auto root = std::make_unique<CSgfNode>();
    root->AddProperty(CSgfProperty("SZ", "19"));
    auto second = std::make_unique<CSgfNode>();
    second->AddProperty(CSgfProperty("B", "aa"));
    for (const char* point : {"bb", "cc"}) {
        auto variation = std::make_unique<CSgfNode>();
        variation->AddProperty(CSgfProperty("W", point));
        second->AddChild(std::move(variation));
    }
    root->AddChild(std::move(second));
    EXPECT_EQ(Text(root.get()), "(;SZ[19];B[aa](;W[bb])(;W[cc]))");

    CSgfNode other;
    EXPECT_EQ(CSgfFile::TreesToText({root.get(), &other}), "(;SZ[19];B[aa](;W[bb])(;W[cc]))(;)");
    EXPECT_EQ(CSgfFile::TreesToText({}), "");
    EXPECT_EQ(CSgfFile::TreesToText({root.get(), nullptr}), "");
}

TEST(SgfTextTree, FilesAreReadAndWrittenWhole)
{
    TestFolder folder;
    const std::string source = "(;GM[1]\r\nC[first\r\nline];B[aa](;W[bb])(;W[cc]))\r\n";
    CSgfFile file;
    const auto root = file.Read(folder.Put("in.sgf", source));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindProperty("C")->Value(), "first\nline");

    const std::string out = folder / "out.sgf";
    ASSERT_TRUE(file.WriteTree(out, root.get()));
    EXPECT_EQ(folder.Get("out.sgf"), "(;GM[1]C[first\nline];B[aa](;W[bb])(;W[cc]))");
    ASSERT_TRUE(file.WriteTrees(out, {root.get(), root->Children[0].get()}));
    EXPECT_EQ(folder.Get("out.sgf"), "(;GM[1]C[first\nline];B[aa](;W[bb])(;W[cc]))(;B[aa](;W[bb])(;W[cc]))");

    // Failures leave the old file as it was.
    EXPECT_FALSE(file.WriteTrees(out, {}));
    EXPECT_FALSE(file.WriteTree(out, nullptr));
    EXPECT_FALSE(file.WriteTree(folder / "missing/out.sgf", root.get()));
    EXPECT_FALSE(file.WriteTree("", root.get()));
    EXPECT_EQ(folder.Get("out.sgf"), "(;GM[1]C[first\nline];B[aa](;W[bb])(;W[cc]))(;B[aa](;W[bb])(;W[cc]))");

    EXPECT_FALSE(file.Read(folder / "missing.sgf"));
    EXPECT_FALSE(file.Read(""));
}

TEST(SgfTextTree, DeepNestingAndLongLinesNeitherOverflowNorLoop)
{
    constexpr int kDepth = 100'000;
    std::string nested;
    for (int i = 0; i < kDepth; ++i)
        nested += "(;C[x]";
    nested.append(kDepth, ')');
    auto root = Parse(nested);
    ASSERT_TRUE(root);
    std::vector<CSgfNode*> flat;
    FlattenSgfTree(root.get(), flat);
    EXPECT_EQ(flat.size(), static_cast<std::size_t>(kDepth));
    const std::string written = Text(root.get());
    EXPECT_EQ(written.size(), 2 + 5u * kDepth);
    root.reset();

    constexpr int kLine = 200'000;
    std::string line = "(";
    for (int i = 0; i < kLine; ++i)
        line += i % 2 ? ";W[bb]" : ";B[aa]";
    line += ")";
    root = Parse(line);
    ASSERT_TRUE(root);
    FlattenSgfTree(root.get(), flat);
    EXPECT_EQ(flat.size(), static_cast<std::size_t>(kLine));
    EXPECT_EQ(Text(root.get()), line);

    // A deep tree built by hand, with a variation at every level, is written and freed too.
    auto built = std::make_unique<CSgfNode>();
    CSgfNode* tip = built.get();
    for (int i = 0; i < kDepth; ++i) {
        tip->AddChild(std::make_unique<CSgfNode>());
        tip->AddChild(std::make_unique<CSgfNode>());
        tip = tip->Children.front().get();
    }
    EXPECT_EQ(Text(built.get()).size(), 2 + 1 + 6u * kDepth);
    built->Clear();
    EXPECT_TRUE(built->Children.empty());
}

TEST(SgfTextTree, PropertyValueArray)
{
    CSgfProperty property("AB", "aa");
    std::string text = "unchanged";
    EXPECT_EQ(property.ExtraCount(), 0);
    EXPECT_FALSE(property.GetExtra(0, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(property.SetExtra(-1, "x"));
    EXPECT_EQ(property.ExtraCount(), 0);

    EXPECT_TRUE(property.SetExtra(2, "cc"));
    EXPECT_EQ(property.ExtraCount(), 3);
    EXPECT_TRUE(property.GetExtra(0, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(property.GetExtra(2, text));
    EXPECT_EQ(text, "cc");
    EXPECT_FALSE(property.GetExtra(3, text));
    EXPECT_FALSE(property.GetExtra(-1, text));

    CSgfProperty copy(property);
    property.SetExtra(2, "dd");
    EXPECT_EQ(copy.Extra(2), "cc");
    property.GetIdent(text);
    EXPECT_EQ(text, "AB");
    property.SetValue("zz");
    property.GetValue(text);
    EXPECT_EQ(text, "zz");
}

TEST(SgfTextTree, NodeOperations)
{
    CSgfNode node;
    node.AddProperty(CSgfProperty("B", "aa"));
    node.AddProperty(CSgfProperty("C", "one"));
    node.AddProperty(CSgfProperty("C", "two"));
    EXPECT_EQ(node.FindProperty("C")->Value(), "one");
    EXPECT_EQ(node.FindProperty("c"), nullptr);
    EXPECT_TRUE(node.RemoveProperty("C"));
    EXPECT_EQ(node.FindProperty("C")->Value(), "two");
    EXPECT_FALSE(node.RemoveProperty("AB"));
    EXPECT_FALSE(node.AddChild(nullptr));
    EXPECT_EQ(node.LastInSequence(), &node);
    node.AddChild(std::make_unique<CSgfNode>());
    node.Clear();
    EXPECT_TRUE(node.Properties.empty());
    EXPECT_TRUE(node.Children.empty());

    std::vector<CSgfNode*> flat{&node};
    FlattenSgfTree(nullptr, flat);
    EXPECT_TRUE(flat.empty());
}

} // namespace
