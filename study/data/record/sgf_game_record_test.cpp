/*
 * Tests the SGF mapping end to end: text is parsed with CSgfFile, loaded into a CGameRecord and,
 * where needed, written back, so the expectations cover CSgfFile's escaping and identifier
 * handling as well as the mapping. Cases cover board sizes and refusals, result and rule
 * detection, information fields, node ids and positions, points, marks, labels and comments, exact
 * written output, round trips, declared charsets, damaged node tables and very long or deep trees.
 */
#include "study/data/record/sgf_game_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/gb_keywords.h"

namespace {

// Bytes of the text in code page 936, the form the GB keyword constants take.
std::string Gb(const std::wstring& text)
{
    return platform::WideToBytes(text, 936);
}

// Reads SGF text into a record; the record stays empty when the text is not SGF.
bool Load(std::string_view text, CGameRecord& record)
{
    record.Clear();
    const auto root = CSgfFile().ReadFromBytes(text);
    return root && GameRecordFromSgfTree(*root, record);
}

// EXPECT rather than ASSERT, so a failed load is reported with its text and the test goes on with
// the empty record.
CGameRecord Loaded(std::string_view text)
{
    CGameRecord record;
    EXPECT_TRUE(Load(text, record)) << text;
    return record;
}

// "null" stands for no tree, so a test can compare one string.
std::string Written(const CGameRecord& record)
{
    const auto root = SgfTreeFromGameRecord(record);
    return root ? CSgfFile::TreesToText({root.get()}) : "null";
}

CGameNode* NodeAt(const CGameRecord& record, int index)
{
    return record.Nodes.At(index);
}

// Every keyword must equal the CP936 bytes of its text, so GB-encoded results and rule texts match
// them byte for byte.
TEST(SgfGameRecord, GbKeywordsAreTheirCp936Bytes)
{
    using namespace gb_keywords;
    const struct {
        std::string_view bytes;
        const wchar_t* text;
    } cases[] = {
        {kDrawGame, L"和棋"},
        {kWhiteWins, L"白胜"},
        {kBlackWins, L"黑胜"},
        {kBlack, L"黑"},
        {kWhite, L"白"},
        {kWin, L"胜"},
        {kLoss, L"负"},
        {kChineseRules, L"中国规则"},
        {kJapaneseRules, L"日本规则"},
        {kIngRules, L"应氏规则"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.bytes), Gb(c.text)) << std::string(c.bytes);
    // Pins one constant to literal bytes, independent of the conversion routine.
    EXPECT_EQ(kJapaneseRules, "\xC8\xD5\xB1\xBE\xB9\xE6\xD4\xF2");
}

// Sizes that fail to parse keep the default 19; 52 is the largest size two letters can spell.
TEST(SgfGameRecord, BoardSize)
{
    const struct {
        const char* sz;
        int width;
        int height;
    } cases[] = {
        {"SZ[13]", 13, 13},    {"SZ[19:9]", 19, 9},
        {"SZ[]", 19, 19},      {"SZ[ 9 ]", 9, 9},
        {"SZ[abc]", 19, 19},   {"SZ[9x]", 19, 19},
        {"SZ[1:2:3]", 19, 19}, {"", 19, 19},
        {"SZ[52]", 52, 52},    {"SZ[99999999999999999999x]", 19, 19},
        {"SZ[-]", 19, 19},
    };
    // Each case is a one-node game, so node 0's position shows the size the loader actually used.
    for (const auto& c : cases) {
        const CGameRecord record = Loaded(std::string("(;") + c.sz + ")");
        EXPECT_EQ(record.Info.BoardWidth, c.width) << c.sz;
        EXPECT_EQ(record.Info.BoardHeight, c.height) << c.sz;
        ASSERT_EQ(record.Nodes.Count(), 1);
        EXPECT_EQ(NodeAt(record, 0)->Position.width, c.width) << c.sz;
        EXPECT_EQ(NodeAt(record, 0)->Position.height, c.height) << c.sz;
    }
}

TEST(SgfGameRecord, BoardsAboveTheLimitAreRefused)
{
    // The record starts filled, so each refusal is seen to clear it, info included.
    CGameRecord record = Loaded("(;PB[kept?];B[aa])");
    // SZ[99999999999999999999] clamps to 32767 and is refused, while the same digits followed by x
    // fail to parse and fall back to 19.
    for (const char* text :
         {"(;SZ[53];B[aa])", "(;SZ[30000];B[aa])", "(;SZ[19:99999999999])", "(;SZ[99999999999999999999])"}) {
        EXPECT_FALSE(Load(text, record)) << text;
        EXPECT_EQ(record.Nodes.Count(), 0) << text;
        EXPECT_TRUE(record.Info == CGameInfo()) << text;
    }
    TestFolder folder;
    record = Loaded("(;B[aa])");
    EXPECT_FALSE(LoadSgfGameRecord(folder.Put("big.sgf", "(;SZ[60];B[aa])"), record));
    EXPECT_EQ(record.Nodes.Count(), 0);
    record = Loaded("(;B[aa])");
    EXPECT_FALSE(LoadSgfGameRecord(folder / "missing.sgf", record));
    EXPECT_EQ(record.Nodes.Count(), 0);
    // An unclosed value fails at reading, before any mapping.
    EXPECT_FALSE(LoadSgfGameRecord(folder.Put("bad.sgf", "(;C[open"), record));
    // ZZ is point 51,51 and lies on a 52-line board; root plus move make two nodes.
    EXPECT_TRUE(LoadSgfGameRecord(folder.Put("good.sgf", "(;SZ[52];B[ZZ])"), record));
    EXPECT_EQ(record.Nodes.Count(), 2);
}

TEST(SgfGameRecord, ResultTypes)
{
    // "Drawn" and "Jigo" give -1 because a draw in letters must be exactly four letters, and
    // English words are not searched.
    const struct {
        std::string re;
        int type;
    } cases[] = {
        {"B+R", 1},
        {"b+3.5", 1},
        {"w+3.5", 2},
        {"W+Resign", 2},
        {"Draw", 0},
        {"DRAW", 0},
        {"0", 0},
        {" 0 ", 0},
        {"Drawn", -1},
        {"Jigo", -1},
        {"White wins by resignation", -1},
        {Gb(L"和棋"), 0},
        {Gb(L"双方和棋"), 0},
        {Gb(L"白胜"), 2},
        {Gb(L"黑胜"), 1},
        {Gb(L"黑中盘胜"), 1},
        {Gb(L"白负"), 1},
        {Gb(L"黑负"), 2},
        {Gb(L"白中盘胜"), 2},
        {Gb(L"黑胜白负"), 1},        // both colours: rule 3 decides by the beginning
        {Gb(L"执黑者胜负未定"), -1}, // both "胜" and "负"
        {Gb(L"白方黑方胜"), -1},     // both colours, neither at the beginning
        // "黑" only across a character boundary (C1BA DAC1) does not count.
        {"\xC1\xBA\xDA\xC1" + Gb(L"胜"), -1},
    };
    // Each text is checked twice: through loading, which stores Result trimmed, and through
    // SgfResultType on an untrimmed RE, which trims it itself.
    for (const auto& c : cases) {
        const CGameRecord record = Loaded("(;RE[" + c.re + "])");
        EXPECT_EQ(record.Info.ResultType, c.type) << c.re;
        CSgfNode root;
        root.AddProperty(CSgfProperty("RE", c.re));
        EXPECT_EQ(SgfResultType(root), c.type) << c.re;
    }
    // The trim removes the newline as well as the spaces.
    EXPECT_EQ(Loaded("(;RE[  B+5 \n])").Info.Result, "B+5");
    EXPECT_EQ(Loaded("(;PB[x])").Info.ResultType, -1);
    EXPECT_EQ(SgfResultType(CSgfNode()), -1);
}

TEST(SgfGameRecord, RuleFromRuleTextOrKomi)
{
    // The komi guess applies only when no RU was read; any RU, even an empty or unknown one, fixes
    // the type. KM[5,5] reads as 5 because parsing stops at the comma, and KM[nan] as 0; neither
    // names a rule.
    const struct {
        std::string props;
        int type;
        std::string text;
        double komi;
    } cases[] = {
        {"KM[6.5]", 2, Gb(L"日本规则"), 6.5},
        {"KM[5.5]", 2, Gb(L"日本规则"), 5.5},
        {"KM[3.75]", 1, Gb(L"中国规则"), 3.75},
        {"KM[2.75]", 1, Gb(L"中国规则"), 2.75},
        {"KM[8]", 4, Gb(L"应氏规则"), 8.0},
        {"KM[7.5]", 0, "", 7.5},
        {"KM[ +5.5 ]", 2, Gb(L"日本规则"), 5.5},
        {"KM[5,5]", 0, "", 5.0},
        {"KM[abc]", 0, "", 0.0},
        {"KM[nan]", 0, "", 0.0},
        {"RU[Japanese]KM[6.5]", -1, "Japanese", 6.5},
        {"RU[]KM[6.5]", -1, "", 6.5},
        {"RU[" + Gb(L"中国规则") + "]KM[6.5]", 1, Gb(L"中国规则"), 6.5},
    };
    for (const auto& c : cases) {
        const CGameRecord record = Loaded("(;" + c.props + ")");
        EXPECT_EQ(record.Info.RuleType, c.type) << c.props;
        EXPECT_EQ(record.Info.RuleText, c.text) << c.props;
        EXPECT_EQ(record.Info.Komi, c.komi) << c.props;
    }
}

TEST(SgfGameRecord, InformationFieldsAndDefaults)
{
    CGameRecord record = Loaded("(;PB[Black name]BR[9d]PW[White name]WR[1k]EV[Cup]GN[Final]DT[2001-02-03]"
                                "PC[Tokyo]US[someone]SO[book]ID[not mapped];B[aa](;W[bb];B[cc];W[])(;W[dd]))");
    const CGameInfo& info = record.Info;
    EXPECT_EQ(info.Black, "Black name");
    EXPECT_EQ(info.BlackRank, "9d");
    EXPECT_EQ(info.White, "White name");
    EXPECT_EQ(info.WhiteRank, "1k");
    EXPECT_EQ(info.Event, "Cup");
    EXPECT_EQ(info.Name, "Final");
    EXPECT_EQ(info.GameDate, "2001-02-03");
    EXPECT_EQ(info.Site, "Tokyo");
    EXPECT_EQ(info.Author, "someone");
    EXPECT_EQ(info.Source, "book");
    // ID is not mapped, so info.ID keeps its default -1.
    EXPECT_EQ(info.ID, -1);
    EXPECT_EQ(info.LangType, 1);
    EXPECT_EQ(info.AppType, 1);
    EXPECT_EQ(info.GameMediaType, 1);
    EXPECT_EQ(info.BlackType, 2);
    EXPECT_EQ(info.WhiteType, 2);
    // Main line: B aa, W bb, B cc and a pass; the variation's move does not count.
    EXPECT_EQ(info.TotalCount, 3);

    // AppType needs both player names.
    EXPECT_EQ(Loaded("(;PB[only black])").Info.AppType, 0);
    EXPECT_EQ(Loaded("(;PW[only white])").Info.AppType, 0);
}

TEST(SgfGameRecord, AnOldStyleRecordWithMixedCaseIdentifiersLoads)
{
    // The shape of an FF[3] record as older editors wrote it: identifiers with lower-case letters
    // (VW as "VieW", empty), line breaks between properties.
    TestFolder folder;
    folder.Put("old.sgf", "(;GaMe[1]FileFormat[3]SiZe[9]VieW[]\n"
                          "PlayerBlack[Kuro]PlayerWhite[Shiro]\n"
                          ";B[ee];W[cc]Comment[a reply]\n"
                          ";AddBlack[gg][gc]\n"
                          ")\n");
    CGameRecord record;
    // The reader keeps the upper-case letters of each identifier, so SiZe, PlayerBlack, Comment
    // and AddBlack act as SZ, PB, C and AB.
    ASSERT_TRUE(LoadSgfGameRecord(folder / "old.sgf", record));
    EXPECT_EQ(record.Info.BoardWidth, 9);
    EXPECT_EQ(record.Info.Black, "Kuro");
    EXPECT_EQ(record.Info.White, "Shiro");
    ASSERT_EQ(record.Nodes.Count(), 4);
    // Points count x + y * width: ee on a 9-line board is 4 + 4 * 9.
    EXPECT_EQ(NodeAt(record, 1)->Move.pos, 4 + 4 * 9);
    EXPECT_EQ(NodeAt(record, 2)->Move.pos, 2 + 2 * 9);
    ASSERT_EQ(NodeAt(record, 2)->Comments.size(), 1u);
    EXPECT_EQ(NodeAt(record, 2)->Comments[0].Text, "a reply");
    EXPECT_EQ(NodeAt(record, 3)->AddBlack, (std::vector<int>{6 + 6 * 9, 6 + 2 * 9}));
}

TEST(SgfGameRecord, NodesTakeTheirIdsInPreOrder)
{
    // Ids follow pre-order, so a variation's nodes come before the next variation's: W bb and B cc
    // are 2 and 3, and W dd is 4.
    const CGameRecord record = Loaded("(;SZ[9];B[aa](;W[bb];B[cc])(;W[dd](;B[ee])(;B[ff])))");
    ASSERT_EQ(record.Nodes.Count(), 7);
    const struct {
        int parent;
        std::vector<int> children;
        int colour;
        int pos;
    } expected[] = {
        {-1, {1}, 0, -1},       {0, {2, 4}, 1, 0},  {1, {3}, 2, 1 + 9}, {2, {}, 1, 2 + 18},
        {1, {5, 6}, 2, 3 + 27}, {4, {}, 1, 4 + 36}, {4, {}, 1, 5 + 45},
    };
    for (int i = 0; i < 7; ++i) {
        const CGameNode& node = *NodeAt(record, i);
        EXPECT_EQ(node.Id, i);
        EXPECT_EQ(node.ParentId, expected[i].parent) << i;
        EXPECT_EQ(node.Children, expected[i].children) << i;
        EXPECT_EQ(node.Move.colour, expected[i].colour) << i;
        EXPECT_EQ(node.Move.pos, expected[i].pos) << i;
    }
    // Positions are rebuilt: the last node of the second variation sees its own line only.
    EXPECT_EQ(NodeAt(record, 6)->Position.GetPoint(1 + 9), 0);
    EXPECT_EQ(NodeAt(record, 6)->Position.GetPoint(3 + 27), 2);
    EXPECT_EQ(NodeAt(record, 6)->Position.GetPoint(5 + 45), 1);
}

TEST(SgfGameRecord, MovesAndPointLists)
{
    const struct {
        const char* text;
        int colour;
        int pos;
    } moves[] = {
        {"(;B[tt])", 0, -1},       {"(;SZ[21]B[tt])", 1, 19 + 19 * 21},
        {"(;B[])", 0, -1},         {"(;W[dp])", 2, 3 + 15 * 19},
        {"(;W[dp]B[aa])", 1, 0},   {"(;B[ ab\n])", 1, 19},
        {"(;B[abc])", 0, -1},      {"(;B[AA])", 0, -1},
        {"(;SZ[52]B[Za])", 1, 51}, {"(;SZ[52]W[aZ])", 2, 51 * 52},
        {"(;B[a])", 0, -1},
    };
    // tt is off a 19-line board but is 19,19 on a 21-line one; an empty value or one of another
    // length leaves the move cleared (colour 0, pos -1); with both B and W, B wins.
    for (const auto& c : moves) {
        const CGameRecord record = Loaded(c.text);
        EXPECT_EQ(NodeAt(record, 0)->Move.colour, c.colour) << c.text;
        EXPECT_EQ(NodeAt(record, 0)->Move.pos, c.pos) << c.text;
    }

    // aa:cc is dropped as a compressed list, zz is off the board, and " b b" trims to three
    // characters, so it is dropped too.
    CGameRecord record = Loaded("(;AB[aa:cc]AW[aa][cc][zz][ b b]AE[bb][ss])");
    const CGameNode& node = *NodeAt(record, 0);
    EXPECT_TRUE(node.AddBlack.empty());
    EXPECT_EQ(node.AddWhite, (std::vector<int>{0, 2 + 2 * 19}));
    EXPECT_EQ(node.AddEmpty, (std::vector<int>{1 + 19, 18 + 18 * 19}));

    record = Loaded("(;MA[aa]SQ[bb]CR[cc][zz]TR[dd][ee])");
    // Marks come in table order TR, CR, SQ, MA whatever the file order; zz is dropped.
    const std::vector<BoardMark> marks = {{3, 3 + 3 * 19}, {3, 4 + 4 * 19}, {0, 2 + 2 * 19}, {2, 1 + 19}, {1, 0}};
    EXPECT_EQ(NodeAt(record, 0)->Marks, marks);
}

TEST(SgfGameRecord, LabelsAndComments)
{
    const CGameRecord record = Loaded("(;LB[dd:A][ee:Hello][ff:][gg:a:b][zz:Z][ hh :abcd]C[a comment];C[])");
    const CGameNode& node = *NodeAt(record, 0);
    // Only dd:A, ff: and " hh :abcd" survive: Hello is over four characters, a:b adds a second
    // colon, and zz is off the board.
    ASSERT_EQ(node.Labels.size(), 3u);
    const struct {
        int pos;
        const char* text;
    } expected[] = {{3 + 3 * 19, "A"}, {5 + 5 * 19, ""}, {7 + 7 * 19, "abcd"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(node.Labels[i].point, expected[i].pos);
        EXPECT_STREQ(node.Labels[i].text, expected[i].text);
        EXPECT_EQ(node.Labels[i].colour, 0xFF0000u);
    }
    ASSERT_EQ(node.Comments.size(), 1u);
    EXPECT_EQ(node.Comments[0].Commentator, "");
    EXPECT_EQ(node.Comments[0].Text, "a comment");
    ASSERT_EQ(NodeAt(record, 1)->Comments.size(), 1u);
    // An empty C still gives one comment entry.
    EXPECT_EQ(NodeAt(record, 1)->Comments[0].Text, "");
}

TEST(SgfGameRecord, WritesNodesAndInformationInTheirOrder)
{
    CGameRecord record;
    record.Info.BoardWidth = 19;
    record.Info.BoardHeight = 9;
    record.Info.WhiteRank = "9d";
    record.Info.Result = "W+R";
    record.Info.ResultType = 2;
    record.Info.RuleType = 2;
    record.Info.Komi = 0.0;
    record.Info.Black = "a]b";
    auto root = std::make_unique<CGameNode>();
    root->AddBlack = {0, 1, 999};
    root->Marks = {{1, 2}, {3, 3}, {4, 5}, {0, 4}};
    BoardLabel label;
    label.point = 20;
    std::strcpy(label.text, "AB");
    root->Labels = {label};
    BoardLabel offBoard;
    offBoard.point = 19 * 9;
    std::strcpy(offBoard.text, "X");
    root->Labels.push_back(offBoard);
    root->Comments = {{"someone", "first"}, {"other", "second"}};
    record.Nodes.Add(root);
    auto move = std::make_unique<CGameNode>();
    move->ParentId = 0;
    move->Move = CMove(2, 3 + 5 * 19);
    move->NodeName = "never written";
    record.Nodes.Add(move);
    auto pass = std::make_unique<CGameNode>();
    pass->ParentId = 1;
    pass->Move = CMove(1, -1);
    record.Nodes.Add(pass);

    // 999 is off a 19x9 board; mark {4,5} has no identifier; label 171 is off the board; only the
    // first comment's text is kept; RuleType 2 with no text writes no RU; PB escapes its bracket;
    // W[df] is 3 + 5 * 19; the pass writes an empty node and NodeName nothing.
    EXPECT_EQ(Written(record), "(;AB[aa][ba]TR[da]CR[ea]MA[ca]LB[bb:AB]C[first]SZ[19:9]RE[W+R]KM[0.00]PB[a\\]b]"
                               "WR[9d];W[df];)");
    // An empty record gives no tree at all.
    EXPECT_EQ(Written(CGameRecord()), "null");

    record.Info.BoardHeight = 19;
    record.Info.Komi = -3.125;
    record.Info.RuleText = "Chinese";
    const auto tree = SgfTreeFromGameRecord(record);
    ASSERT_TRUE(tree);
    // A square board writes one number, -3.125 rounds to -3.12 in the two-decimal form, and an
    // empty BlackRank leaves no BR.
    EXPECT_EQ(tree->FindProperty("SZ")->Value(), "19");
    EXPECT_EQ(tree->FindProperty("KM")->Value(), "-3.12");
    EXPECT_EQ(tree->FindProperty("RU")->Value(), "Chinese");
    EXPECT_EQ(tree->FindProperty("BR"), nullptr);

    // Replacing: an existing property of the same identifier is overwritten in place, an empty
    // text removes it.
    CSgfNode sgfRoot;
    sgfRoot.AddProperty(CSgfProperty("PB", "old"));
    sgfRoot.AddProperty(CSgfProperty("EV", "old event"));
    CGameInfo info;
    info.Black = "new";
    GameInfoToSgfRoot(info, sgfRoot);
    // PB is replaced where it stood, EV is removed by the empty text, and SZ and KM are appended.
    EXPECT_EQ(CSgfFile::TreesToText({&sgfRoot}), "(;PB[new]SZ[19]KM[0.00])");
}

TEST(SgfGameRecord, RoundTripKeepsEveryMappedField)
{
    // The comment's escapes unescape to a backslash, a bracket and x after the GB character; the
    // non-ASCII values make the written text carry a CA as well.
    const std::string source = "(;SZ[13]KM[6.5]RE[" + Gb(L"黑中盘胜") + "]PB[" + Gb(L"李昌镐") +
                               "]PW[b\\]c]EV[e]GN[n]DT[d]PC[p]US[u]SO[s]AB[aa][bb]AW[cc]C[" + Gb(L"中") +
                               "\\\\\\]x]"
                               ";B[dd]TR[aa]CR[bb]SQ[cc]MA[dd]LB[ee:A][ff:bcd]"
                               "(;W[ee];B[ff](;W[gg])(;W[hh]AE[dd]))(;W[ii];B[jj])(;W[kk]))";
    const CGameRecord first = Loaded(source);
    const std::string written = Written(first);
    const CGameRecord second = Loaded(written);
    // Writing the reloaded record must give the same text, and every mapped field must match node
    // by node.
    EXPECT_EQ(Written(second), written);
    EXPECT_TRUE(first.Info == second.Info);
    ASSERT_EQ(first.Nodes.Count(), second.Nodes.Count());
    for (int i = 0; i < first.Nodes.Count(); ++i) {
        const CGameNode& a = *NodeAt(first, i);
        const CGameNode& b = *NodeAt(second, i);
        EXPECT_EQ(a.ParentId, b.ParentId) << i;
        EXPECT_EQ(a.Children, b.Children) << i;
        EXPECT_FALSE(a.Move.Differs(b.Move)) << i;
        EXPECT_EQ(a.AddBlack, b.AddBlack) << i;
        EXPECT_EQ(a.AddWhite, b.AddWhite) << i;
        EXPECT_EQ(a.AddEmpty, b.AddEmpty) << i;
        EXPECT_EQ(a.Marks, b.Marks) << i;
        EXPECT_EQ(a.Labels, b.Labels) << i;
        EXPECT_EQ(a.Comments, b.Comments) << i;
    }
    EXPECT_EQ(NodeAt(first, 0)->Comments[0].Text, Gb(L"中") + "\\]x");
    EXPECT_EQ(first.Info.White, "b]c");
    // Variation order: the children of the first move are W ee, W ii, W kk.
    const CGameNode& move = *NodeAt(second, 1);
    ASSERT_EQ(move.Children.size(), 3u);
    EXPECT_EQ(second.Nodes.Find(move.Children[0])->Move.pos, 4 + 4 * 13);
    EXPECT_EQ(second.Nodes.Find(move.Children[1])->Move.pos, 8 + 8 * 13);
    EXPECT_EQ(second.Nodes.Find(move.Children[2])->Move.pos, 10 + 10 * 13);
}

// A UTF-8 record of Thai, Hangul and Chinese names goes through the record whole, and the file
// written from it says in CA which charset its text is in: GB, or BIG5 for a BIG5 record.
TEST(SgfGameRecord, WrittenRecordsDeclareTheCharsetOfTheirText)
{
    const std::wstring black = L"\u0e44\u0e17\u0e22 \u67ef\u6d01", white = L"\uc774\uc138\ub3cc";
    CGameRecord record = Loaded("(;CA[UTF-8]SZ[19]PB[" + platform::WideToBytes(black, 65001) + "]PW[" +
                                platform::WideToBytes(white, 65001) + "];B[pd])");
    const std::string written = Written(record);
    // No '?' means no character was lost converting from UTF-8.
    EXPECT_EQ(written.find('?'), std::string::npos) << written;
    // CA sits right after SZ, which is the first property of this written root.
    EXPECT_EQ(written.rfind("(;SZ[19]CA[GB18030]", 0), 0u) << written;
    const CGameRecord again = Loaded(written);
    // Reading the written file gives the names as code page 54936 bytes, which convert back to the
    // original text.
    EXPECT_EQ(platform::BytesToWide(again.Info.Black, 54936), black);
    EXPECT_EQ(platform::BytesToWide(again.Info.White, 54936), white);

    // A LangType 2 record declares Big5 instead.
    record.Info.LangType = 2;
    record.Info.Black = "\xA9\x50\xAB\x54\xBE\xB1"; // 周俊勳 in BIG5
    record.Info.White = "Lin";
    EXPECT_EQ(Written(record).rfind("(;SZ[19]CA[Big5]", 0), 0u) << Written(record);
    record.Info.Black = "Chou";
    EXPECT_EQ(Written(record).find("CA["), std::string::npos) << "plain ASCII needs no charset";
}

TEST(SgfGameRecord, TreeFromDamagedNodeTableHangsEachNodeOnce)
{
    // Node ids and parents: 0 root; 1 under 0; 2 under 1, but listed by 0 and by 1; 3 and 4 form a
    // cycle that no root reaches; 5 claims parent 0 but nobody lists it; 0 also lists 9 (unknown).
    CGameRecord record;
    const struct {
        int id;
        int parent;
        std::vector<int> children;
    } nodes[] = {{0, -1, {1, 2, 9, 2}}, {1, 0, {2, 2}}, {2, 1, {}}, {3, 4, {4}}, {4, 3, {3}}, {5, 0, {}}};
    for (const auto& n : nodes) {
        auto node = std::make_unique<CGameNode>();
        node->Id = n.id;
        node->ParentId = n.parent;
        node->Children = n.children;
        node->Move = CMove(1, n.id);
        record.Nodes.Insert(std::move(node));
    }
    const auto root = SgfTreeFromGameRecord(record);
    ASSERT_TRUE(root);
    std::vector<CSgfNode*> flat;
    FlattenSgfTree(root.get(), flat);
    // Only 0, 1 and 2 are reached: 2 hangs under 1 alone, the duplicate listings and id 9 are
    // skipped, 5 is listed by nobody, and the 3 and 4 cycle is never reached.
    ASSERT_EQ(flat.size(), 3u);
    // Each move's pos equals its id on a 19-line board, so 0, 1 and 2 spell aa, ba and ca.
    EXPECT_EQ(CSgfFile::TreesToText({root.get()}), "(;B[aa]SZ[19]KM[0.00];B[ba];B[ca])");
}

TEST(SgfGameRecord, LongLinesAndDeepNesting)
{
    constexpr int kLine = 200'000;
    std::string line = "(;SZ[19]";
    for (int i = 0; i < kLine; ++i) {
        line += i % 2 ? ";W[" : ";B[";
        line += static_cast<char>('a' + i % 19);
        line += static_cast<char>('a' + i / 19 % 19);
        line += ']';
    }
    line += ")";
    CGameRecord record;
    ASSERT_TRUE(Load(line, record));
    EXPECT_EQ(record.Nodes.Count(), kLine + 1);
    const std::string written = Written(record);
    // The input already has SZ[19], so the written text is longer only by the KM[0.00] that is
    // always written.
    EXPECT_EQ(written.size(), line.size() + std::string("KM[0.00]").size());

    constexpr int kDepth = 100'000;
    std::string nested;
    for (int i = 0; i < kDepth; ++i)
        nested += "(;C[x]";
    nested.append(kDepth, ')');
    ASSERT_TRUE(Load(nested, record));
    EXPECT_EQ(record.Nodes.Count(), kDepth);
    // The 100,000 one-child levels are written as one flat sequence: two parentheses, five
    // characters per ;C[x] node, plus the root's SZ and KM.
    EXPECT_EQ(Written(record).size(), 2 + 5u * kDepth + std::string("SZ[19]KM[0.00]").size());
}

} // namespace
