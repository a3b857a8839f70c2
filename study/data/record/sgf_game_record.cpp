/*
 * Converts between a parsed SGF node tree and a CGameRecord in both directions. Reading clears the
 * record and fills CGameInfo from the root. It then refuses boards that HasLoadableBoardSize
 * rejects, or trees too big for the position budget. Otherwise each node of the pre-order
 * flattening becomes a CGameNode whose Id is its index and whose parent and children are indexes
 * too, and positions are rebuilt once all are added. Writing builds one CSgfNode per table entry,
 * puts the game information on the first, links children by matching ParentId, and adds a CA
 * charset property when any value is not ASCII.
 */
#include "study/data/record/sgf_game_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text_toolkit.h"
#include "study/data/base/text_utils.h"
#include "study/data/record/gb_keywords.h"

namespace {

constexpr std::uint32_t kLabelColour = 0xFF0000; // blue as a COLORREF

// SGF identifiers of the mark types 0 circle, 1 cross, 2 square, 3 triangle, in the order they
// are read and written.
struct MarkProperty {
    const char* ident;
    std::int16_t type;
};
// A mark type with no entry here, such as 4, is never written, and read marks are grouped by
// property in this order, not in file order.
constexpr MarkProperty kMarkProperties[] = {{"TR", 3}, {"CR", 0}, {"SQ", 2}, {"MA", 1}};

// Accepts optional blanks, an optional sign and digits, nothing more: "99999999999999999999"
// yields 32767 after clamping, while "9x" or "-" fails because from_chars stops before the end.
bool ParseWholeInt(std::string_view text, int& value)
{
    text = platform::Trim(text);
    // std::from_chars rejects a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (end != text.data() + text.size())
        return false;
    // from_chars leaves number untouched on overflow, so the sign of the text picks the extreme
    // instead.
    if (error == std::errc::result_out_of_range)
        number = text.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    else if (error != std::errc())
        return false;
    // Clamped to the int16 range because callers cast the result into std::int16_t fields.
    value = static_cast<int>(std::clamp<long long>(number, INT16_MIN, INT16_MAX));
    return true;
}

// The decimal number at the start of the text, 0 when there is none; never the locale's form.
double ParseDecimal(std::string_view text)
{
    text = platform::Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    // Unlike ParseWholeInt, text after the number is ignored: "5,5" gives 5.0, while "nan", "inf"
    // or no digits give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// Always two fixed decimals, so 6.5 is written as 6.50 and -3.125 as -3.12; a value too long for
// the 64-byte buffer, such as 1e300, fails and writes 0.00.
std::string FormatKomi(double komi)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, komi, std::chars_format::fixed, 2);
    if (error != std::errc())
        return "0.00";
    return std::string(buffer, end);
}

int CoordinateOf(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return 26 + (letter - 'A');
    return -1;
}

// Only meaningful for 0..51; PointText checks that range before calling.
char LetterOf(int coordinate)
{
    return static_cast<char>(coordinate < 26 ? 'a' + coordinate : 'A' + (coordinate - 26));
}

// The point index of a value of exactly two letters (after trimming); -1 otherwise or off the board.
int PointOf(std::string_view value, const CBoardSize& size)
{
    value = platform::Trim(value);
    if (value.size() != 2)
        return -1;
    const int x = CoordinateOf(value[0]);
    const int y = CoordinateOf(value[1]);
    if (x < 0 || y < 0)
        return -1;
    return size.XYToPos(x, y);
}

// Two letters for a point on the board; empty off the board (or beyond what two letters can say).
std::string PointText(int pos, const CBoardSize& size)
{
    int x = 0;
    int y = 0;
    // Coordinates of 52 and up have no letter in the two-letter scheme, so such points yield empty
    // text and are dropped by callers.
    if (!size.PosToXY(pos, x, y) || x >= 52 || y >= 52)
        return {};
    return {LetterOf(x), LetterOf(y)};
}

// Collects the valid points of every value of the property in order; values that are not exactly
// two letters, such as the compressed form aa:cc, or that fall off the board are dropped. Empty
// when the property is absent.
std::vector<int> PointList(const CSgfNode& node, std::string_view ident, const CBoardSize& size)
{
    std::vector<int> points;
    if (const CSgfProperty* property = node.FindProperty(ident)) {
        for (int i = 0; i < property->ValueCount(); ++i) {
            const int pos = PointOf(property->ValueAt(i), size);
            if (pos >= 0)
                points.push_back(pos);
        }
    }
    return points;
}

// Sets a property to the values, replacing the first one of the same identifier in place; no
// values removes it.
void SetProperty(CSgfNode& node, std::string_view ident, const std::vector<std::string>& values)
{
    // The identifier comparison is exact, and only the first match is touched; a later property
    // with the same identifier stays as it is.
    auto it = node.Properties.begin();
    while (it != node.Properties.end() && it->Ident() != ident)
        ++it;
    if (values.empty()) {
        if (it != node.Properties.end())
            node.Properties.erase(it);
        return;
    }
    CSgfProperty property(std::string(ident), values.front());
    for (std::size_t i = 1; i < values.size(); ++i)
        property.AddExtra(values[i]);
    // Replacing in place keeps the property's position among its siblings, so rewriting an
    // existing root does not reorder it.
    if (it != node.Properties.end())
        *it = std::move(property);
    else
        node.AddProperty(std::move(property));
}

// Empty text removes the property, so empty fields are never written as an empty value.
void SetText(CSgfNode& node, std::string_view ident, const std::string& text)
{
    SetProperty(node, ident, text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text});
}

// Points that have no two-letter text are skipped; if none remain, the property is removed.
void SetPoints(CSgfNode& node, std::string_view ident, const std::vector<int>& points, const CBoardSize& size)
{
    std::vector<std::string> values;
    for (int pos : points) {
        std::string text = PointText(pos, size);
        if (!text.empty())
            values.push_back(std::move(text));
    }
    SetProperty(node, ident, values);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Guesses only while RuleType is still 0, so any RU that set a type, even -1 for an unknown or
// empty text, stops it. Exact comparisons work because KM[6.5] parses to exactly 6.5; 7.5 matches
// nothing and leaves the rule unset. An existing rule text is kept.
void ApplyRuleFromKomi(CGameInfo& info)
{
    if (info.RuleType != 0)
        return;
    std::string_view text;
    if (info.Komi == 3.75 || info.Komi == 2.75) {
        info.RuleType = 1;
        text = gb_keywords::kChineseRules;
    } else if (info.Komi == 6.5 || info.Komi == 5.5) {
        info.RuleType = 2;
        text = gb_keywords::kJapaneseRules;
    } else if (info.Komi == 8.0) {
        info.RuleType = 4;
        text = gb_keywords::kIngRules;
    } else {
        return;
    }
    if (info.RuleText.empty())
        info.RuleText = text;
}

} // namespace

// Checks in a fixed order: exact draws ("0", four letters reading draw in any case, or the GB draw
// keyword at the start), then W+ or the GB white-wins keyword at the start, then the same for
// Black, then a GB draw anywhere, and last one colour paired with one outcome. With only the white
// and loss keywords, Black won: 1.
int SgfResultTypeOfText(std::string_view text)
{
    using namespace gb_keywords;
    if (text == "0" || (text.size() == 4 && StartsWithNoCase(text, "DRAW")) || text.starts_with(kDrawGame))
        return 0;
    if (StartsWithNoCase(text, "W+") || text.starts_with(kWhiteWins))
        return 2;
    if (StartsWithNoCase(text, "B+") || text.starts_with(kBlackWins))
        return 1;
    if (ContainsGb(text, kDrawGame))
        return 0;
    const bool black = ContainsGb(text, kBlack);
    const bool white = ContainsGb(text, kWhite);
    const bool win = ContainsGb(text, kWin);
    const bool loss = ContainsGb(text, kLoss);
    // black != white rejects texts naming both colours or neither; win != loss rejects texts with
    // both outcome words or neither.
    if (black != white && win != loss) {
        if (black)
            return win ? 1 : 2;
        return win ? 2 : 1;
    }
    return -1;
}

// The raw RE value is trimmed here, so " 0 " counts as a draw; a root without RE gives -1.
int SgfResultType(const CSgfNode& root)
{
    const CSgfProperty* result = root.FindProperty("RE");
    return result ? SgfResultTypeOfText(platform::Trim(result->Value())) : -1;
}

void GameInfoFromSgfRoot(const CSgfNode& root, CGameInfo& info)
{
    // Starting from a cleared info means absent properties keep CGameInfo's defaults; every
    // property is looked up on the root only.
    info.Clear();
    if (const CSgfProperty* sz = root.FindProperty("SZ")) {
        // SZ is one number for a square board or width:height; anything else, such as 1:2:3 or a
        // part that does not parse, leaves the default size.
        const std::vector<std::string_view> pieces = platform::SplitAt(sz->Value(), ':');
        int width = 0;
        int height = 0;
        if (pieces.size() == 1 && ParseWholeInt(pieces[0], width)) {
            // The value is already clamped to int16, so the cast cannot wrap; sizes such as 32767
            // are left for HasLoadableBoardSize to refuse.
            info.BoardWidth = info.BoardHeight = static_cast<std::int16_t>(width);
        } else if (pieces.size() == 2 && ParseWholeInt(pieces[0], width) && ParseWholeInt(pieces[1], height)) {
            info.BoardWidth = static_cast<std::int16_t>(width);
            info.BoardHeight = static_cast<std::int16_t>(height);
        }
    }
    if (const CSgfProperty* re = root.FindProperty("RE")) {
        // Result is stored trimmed, and its type is derived from that same trimmed text.
        info.Result = platform::Trim(re->Value());
        info.ResultType = static_cast<std::int16_t>(SgfResultTypeOfText(info.Result));
    }
    if (const CSgfProperty* ru = root.FindProperty("RU")) {
        // RuleText keeps the raw value; RuleTypeFromText sets the type, and ApplyRuleFromKomi
        // later acts only if that left 0.
        info.RuleText = ru->Value();
        info.RuleType = static_cast<std::int16_t>(RuleTypeFromText(info.RuleText));
    }
    if (const CSgfProperty* km = root.FindProperty("KM"))
        info.Komi = ParseDecimal(km->Value());
    // Identifiers paired with member pointers; values are copied untrimmed.
    const std::pair<const char*, std::string CGameInfo::*> texts[] = {
        {"PB", &CGameInfo::Black},     {"BR", &CGameInfo::BlackRank}, {"PW", &CGameInfo::White},
        {"WR", &CGameInfo::WhiteRank}, {"EV", &CGameInfo::Event},     {"GN", &CGameInfo::Name},
        {"DT", &CGameInfo::GameDate},  {"PC", &CGameInfo::Site},      {"US", &CGameInfo::Author},
        {"SO", &CGameInfo::Source}};
    for (const auto& [ident, field] : texts) {
        if (const CSgfProperty* property = root.FindProperty(ident))
            info.*field = property->Value();
    }
}

void GameInfoToSgfRoot(const CGameInfo& info, CSgfNode& root)
{
    // SZ and KM are written even for default info, so every written root carries both.
    if (info.BoardWidth == info.BoardHeight)
        SetProperty(root, "SZ", {std::to_string(info.BoardWidth)});
    else
        SetProperty(root, "SZ", {std::to_string(info.BoardWidth) + ":" + std::to_string(info.BoardHeight)});
    // Only texts are written; ResultType and RuleType are derived again on reading, so a RuleType
    // without RuleText leaves no RU.
    SetText(root, "RE", info.Result);
    SetText(root, "RU", info.RuleText);
    SetProperty(root, "KM", {FormatKomi(info.Komi)});
    SetText(root, "PB", info.Black);
    SetText(root, "BR", info.BlackRank);
    SetText(root, "PW", info.White);
    SetText(root, "WR", info.WhiteRank);
    SetText(root, "EV", info.Event);
    SetText(root, "GN", info.Name);
    SetText(root, "DT", info.GameDate);
    SetText(root, "PC", info.Site);
    SetText(root, "US", info.Author);
    SetText(root, "SO", info.Source);
}

void GameNodeFromSgfNode(const CSgfNode& sgfNode, const CBoardSize& size, CGameNode& node)
{
    node.Move.Clear();
    // B wins over W when a node has both; an empty or off-board value leaves Move cleared, which
    // is how a pass is read.
    const CSgfProperty* move = sgfNode.FindProperty("B");
    int colour = 1;
    if (!move) {
        move = sgfNode.FindProperty("W");
        colour = 2;
    }
    if (move) {
        const int pos = PointOf(move->Value(), size);
        if (pos >= 0)
            node.Move = CMove(colour, pos);
    }

    node.AddBlack = PointList(sgfNode, "AB", size);
    node.AddWhite = PointList(sgfNode, "AW", size);
    node.AddEmpty = PointList(sgfNode, "AE", size);

    node.Marks.clear();
    for (const MarkProperty& mark : kMarkProperties) {
        for (int pos : PointList(sgfNode, mark.ident, size))
            node.Marks.push_back(BoardMark{mark.type, pos});
    }

    node.Labels.clear();
    if (const CSgfProperty* labels = sgfNode.FindProperty("LB")) {
        for (int i = 0; i < labels->ValueCount(); ++i) {
            const std::vector<std::string_view> pieces = platform::SplitAt(labels->ValueAt(i), ':');
            // A label needs exactly one colon and at most four characters of text: "gg:a:b" and
            // "ee:Hello" are skipped.
            if (pieces.size() != 2 || pieces[1].size() > 4)
                continue;
            const int pos = PointOf(pieces[0], size);
            if (pos < 0)
                continue;
            BoardLabel label;
            label.point = pos;
            // LB carries no colour, so every read label gets kLabelColour.
            label.colour = kLabelColour;
            std::memcpy(label.text, pieces[1].data(), pieces[1].size());
            node.Labels.push_back(label);
        }
    }

    // SGF comments have no commentator, so it stays empty; an empty C still yields one entry.
    node.Comments.clear();
    if (const CSgfProperty* comment = sgfNode.FindProperty("C"))
        node.Comments.push_back(CCommentEntry{std::string(), comment->Value()});
}

void GameNodeToSgfNode(const CGameNode& node, const CBoardSize& size, CSgfNode& sgfNode)
{
    // A pass or an off-board move writes no B or W, so it becomes an empty node.
    if (node.Move.IsValid()) {
        const std::string point = PointText(node.Move.pos, size);
        if (!point.empty())
            SetProperty(sgfNode, node.Move.colour == 1 ? "B" : "W", {point});
    }
    SetPoints(sgfNode, "AB", node.AddBlack, size);
    SetPoints(sgfNode, "AW", node.AddWhite, size);
    SetPoints(sgfNode, "AE", node.AddEmpty, size);
    // Each mark type's points are gathered separately, so one property per type; an empty list
    // removes that property.
    for (const MarkProperty& mark : kMarkProperties) {
        std::vector<int> points;
        for (const BoardMark& boardMark : node.Marks) {
            if (boardMark.type == mark.type)
                points.push_back(boardMark.point);
        }
        SetPoints(sgfNode, mark.ident, points, size);
    }
    std::vector<std::string> labels;
    for (const BoardLabel& label : node.Labels) {
        std::string text = PointText(label.point, size);
        if (text.empty())
            continue;
        text += ':';
        // strnlen bounds the copy to the array, so text filling all of it is still taken whole.
        text.append(label.text, strnlen(label.text, sizeof label.text));
        labels.push_back(std::move(text));
    }
    SetProperty(sgfNode, "LB", labels);
    // Only the first comment's text is written; its commentator and later comments are lost, and
    // no comments leaves C untouched.
    if (!node.Comments.empty())
        SetProperty(sgfNode, "C", {node.Comments.front().Text});
}

bool GameRecordFromSgfTree(const CSgfNode& root, CGameRecord& record)
{
    record.Clear();
    CGameInfo& info = record.Info;
    GameInfoFromSgfRoot(root, info);
    // Clearing again leaves a refused record equal to an empty one instead of holding the root's
    // info.
    if (!info.HasLoadableBoardSize()) {
        record.Clear();
        return false;
    }
    const CBoardSize size(info.EffectiveBoardWidth(), info.EffectiveBoardHeight());

    std::vector<CSgfNode*> sgfNodes;
    FlattenSgfTree(&root, sgfNodes);
    // Dividing the budget by the point count avoids overflow from multiplying nodes by points; a
    // 19x19 board costs 361 bytes per node.
    if (sgfNodes.size() > kMaxSgfPositionBytes / static_cast<std::size_t>(size.PointCount())) {
        record.Clear();
        return false;
    }
    // Maps each node's address to its flattened index so Parent and Children pointers become table
    // ids; index 0 is the root.
    std::unordered_map<const CSgfNode*, int> indexOf;
    indexOf.reserve(sgfNodes.size());
    for (std::size_t i = 0; i < sgfNodes.size(); ++i)
        indexOf.emplace(sgfNodes[i], static_cast<int>(i));

    for (std::size_t i = 0; i < sgfNodes.size(); ++i) {
        const CSgfNode& sgfNode = *sgfNodes[i];
        auto node = std::make_unique<CGameNode>();
        GameNodeFromSgfNode(sgfNode, size, *node);
        node->Id = static_cast<int>(i);
        // The root gets -1 whatever its Parent pointer holds.
        node->ParentId = i == 0 ? -1 : indexOf.at(sgfNode.Parent);
        node->Children.reserve(sgfNode.Children.size());
        for (const auto& child : sgfNode.Children)
            node->Children.push_back(indexOf.at(child.get()));
        record.Nodes.Add(node);
    }
    // Rebuilt only after the whole table exists, so each node's position can follow its line from
    // the root.
    record.Nodes.RebuildPositions(size);

    // Fixed descriptions for an SGF-loaded record; AppType becomes 1 only when both player names
    // are present.
    info.LangType = 1;
    if (!info.Black.empty() && !info.White.empty())
        info.AppType = 1;
    info.GameMediaType = 1;
    info.BlackType = 2;
    info.WhiteType = 2;
    info.TotalCount = record.Nodes.CountMainLineMoves();
    // Runs last, after RU and KM have both been read.
    ApplyRuleFromKomi(info);
    return true;
}

bool LoadSgfGameRecord(const std::string& path, CGameRecord& record)
{
    // Cleared first so a failed read also leaves an empty record.
    record.Clear();
    CSgfFile file;
    const std::unique_ptr<CSgfNode> root = file.Read(path);
    return root && GameRecordFromSgfTree(*root, record);
}

namespace {

// Whether any value of the tree holds a byte beyond ASCII.
bool HoldsHighBytes(const CSgfNode& root)
{
    std::vector<CSgfNode*> nodes;
    FlattenSgfTree(&root, nodes);
    for (const CSgfNode* node : nodes)
        for (const CSgfProperty& property : node->Properties)
            for (int i = 0; i < property.ValueCount(); ++i)
                if (!platform::IsAscii(property.ValueAt(i)))
                    return true;
    return false;
}

// A record's text is in the code page of its LangType: the written file says which, right after
// its size, so that readers do not have to guess.
void DeclareCharset(const CGameRecord& record, CSgfNode& root)
{
    // Trees with ASCII-only values get no CA.
    if (!HoldsHighBytes(root))
        return;
    // LangType 2 selects Big5; every other value selects kGbCharset.
    const std::string_view charset = record.Info.LangType == 2 ? std::string_view("Big5") : kGbCharset;
    auto size = std::find_if(root.Properties.begin(), root.Properties.end(),
                             [](const CSgfProperty& property) { return property.Ident() == "SZ"; });
    // CA goes right after SZ, or at the end of the root's properties when there is no SZ; CA is
    // not mapped on reading, so this is the only CA written.
    root.Properties.insert(size == root.Properties.end() ? size : size + 1, CSgfProperty("CA", std::string(charset)));
}

} // namespace

std::unique_ptr<CSgfNode> SgfTreeFromGameRecord(const CGameRecord& record)
{
    const CNodeTable& table = record.Nodes;
    const int count = table.Count();
    if (count == 0)
        return nullptr;
    const CBoardSize size(record.Info.EffectiveBoardWidth(), record.Info.EffectiveBoardHeight());

    // sgfNodes owns each new node until it is moved under its parent; sgfNodePointers keeps the
    // addresses usable after that move, and nodes never moved are freed on return.
    std::vector<std::unique_ptr<CSgfNode>> sgfNodes(static_cast<std::size_t>(count));
    std::vector<CSgfNode*> sgfNodePointers(static_cast<std::size_t>(count));
    std::unordered_map<int, int> indexOfId; // the first node in array order with the id
    indexOfId.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        sgfNodes[static_cast<std::size_t>(i)] = std::make_unique<CSgfNode>();
        sgfNodePointers[static_cast<std::size_t>(i)] = sgfNodes[static_cast<std::size_t>(i)].get();
        GameNodeToSgfNode(*table.At(i), size, *sgfNodePointers[static_cast<std::size_t>(i)]);
        // emplace keeps the first index when ids repeat.
        indexOfId.emplace(table.At(i)->Id, i);
    }
    // Info properties are added after the node's own, so the root lists its stones, marks and
    // labels before SZ.
    GameInfoToSgfRoot(record.Info, *sgfNodes.front());

    // Children each node takes: a listed child whose ParentId names the node, once, never the root.
    std::vector<std::vector<int>> childrenOf(static_cast<std::size_t>(count));
    std::vector<char> taken(static_cast<std::size_t>(count), 0);
    // The first array entry is always the root, so it is never taken as a child, even when listed.
    taken[0] = 1;
    for (int i = 0; i < count; ++i) {
        const CGameNode& node = *table.At(i);
        for (int childId : node.Children) {
            const auto found = indexOfId.find(childId);
            if (found == indexOfId.end())
                continue;
            const int child = found->second;
            // A node listed by two nodes hangs only under the one its ParentId names; listed twice
            // by that node, only the first listing counts.
            if (taken[static_cast<std::size_t>(child)] || table.At(child)->ParentId != node.Id)
                continue;
            taken[static_cast<std::size_t>(child)] = 1;
            childrenOf[static_cast<std::size_t>(i)].push_back(child);
        }
    }
    // Hang only what the first node reaches: a node has one parent at most, so this is a tree,
    // and nodes caught in a cycle of their own stay out and are freed below.
    std::vector<int> pending{0};
    // A stack is enough because each childrenOf list is already in order; the visiting order does
    // not change the tree.
    while (!pending.empty()) {
        const int parent = pending.back();
        pending.pop_back();
        CSgfNode* parentNode = sgfNodePointers[static_cast<std::size_t>(parent)];
        for (int child : childrenOf[static_cast<std::size_t>(parent)]) {
            parentNode->AddChild(std::move(sgfNodes[static_cast<std::size_t>(child)]));
            pending.push_back(child);
        }
    }
    // Runs after the tree is assembled, so the values of every reached node are scanned, and only
    // those.
    DeclareCharset(record, *sgfNodes.front());
    // The front entry was never moved, since taken[0] keeps the root out of every child list.
    return std::move(sgfNodes.front());
}
