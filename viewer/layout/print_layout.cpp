/*
 * Lays out a game record's printed pages and splits the record into figures. The free functions
 * derive page geometry from a page rectangle: margins, header and footer bands, body, and one or
 * more figure slots, which SplitSlot divides into caption, board and comment bands.
 * RecordPrintLayout replays the record on its own silent engine. PaginateFigures attaches the
 * screen engine's root and builds figures; BuildParts then turns them into parts and counts pages;
 * ExpandTemplate fills header and footer placeholders using that count. BuildParts and
 * ExpandTemplate rely on what PaginateFigures stores.
 */
#include "viewer/layout/print_layout.h"

#include <algorithm>

#include "platform/text_format.h"
#include "viewer/model/options.h"
#include "viewer/model/property_table.h"

namespace {

bool HasAny(const Node& node, std::initializer_list<int> rows)
{
    // True when the node carries at least one of the listed property rows.
    return std::any_of(rows.begin(), rows.end(), [&node](int row) { return node.FindProperty(row) != nullptr; });
}

std::wstring TextOf(const Node& node, int row)
{
    const Property* property = node.FindProperty(row);
    // A missing property gives empty text.
    return property ? property->GetDisplayText() : std::wstring();
}

const MessageTexts& Texts()
{
    return Options::Global().messageTexts;
}

} // namespace

std::wstring IntToString(int value)
{
    return platform::FormatWide(L"%d", {value});
}

SlotRects SplitSlot(const RECT& slot)
{
    const int height = slot.bottom - slot.top;
    SlotRects out;
    // The caption takes the top fifteenth of the slot and the comment the bottom eighth, with the
    // largest centred square between them; a 600 by 1500 slot gives caption 0 to 100, comment from
    // 1313, and board side min(600, 1213) = 600 at 100 to 700.
    out.caption = {slot.left, slot.top, slot.right, slot.top + height / 15};
    out.comment = {slot.left, slot.bottom - height / 8, slot.right, slot.bottom};
    // The max with 0 keeps the side non-negative when caption and comment overlap in a very short
    // slot.
    const int side = std::max(0, std::min<int>(slot.right - slot.left, out.comment.top - out.caption.bottom));
    const int left = (slot.left + slot.right) / 2 - side / 2;
    out.board = {left, out.caption.bottom, left + side, out.caption.bottom + side};
    return out;
}

PageGeometry ComputePageGeometry(const RECT& page, bool firstPage, int figurePerPage)
{
    PageGeometry g;
    // Side margins are a thirtieth of the page width, and vertical bands are fractions of the page
    // height a: with a = 8000, the header spans 100 to 206, its rule sits at 246, and the body
    // runs 320 to 7680.
    const int margin = std::abs(page.right - page.left) / 30;
    const RECT inner{page.left + margin, page.top, page.right - margin, page.bottom};
    const int a = std::abs(page.bottom - page.top);

    g.header = {inner.left, inner.top + a / 80, inner.right, inner.top + a / 80 + a / 75};
    g.headerRule = g.header.bottom + a / 200;
    g.footer = {inner.left, inner.bottom - a / 80 - a / 75, inner.right, inner.bottom - a / 80};
    g.footerRule = g.footer.top - a / 200;
    g.body = {inner.left, inner.top + a / 25, inner.right, inner.bottom - a / 25};
    // The pen is one unit per 1000 units of body height, and never below 1.
    g.penWidth = std::max<int>((g.body.bottom - g.body.top) / 1000, 1);
    g.figureArea = g.body;
    // Only the first page carries title and subtitle bands, which push its figure area down.
    if (firstPage) {
        g.title = {g.body.left, g.body.top, g.body.right, g.body.top + a / 30};
        g.subTitle = {g.body.left, g.title.bottom, g.body.right, g.title.bottom + a / 40};
        g.figureArea.top = g.subTitle.bottom;
    }

    const RECT& area = g.figureArea;
    const int width = area.right - area.left;
    if (figurePerPage == 1) {
        // One figure takes the whole area, less a twentieth of the width on each side.
        g.slots.push_back({area.left + width / 20, area.top, area.right - width / 20, area.bottom});
    } else if (figurePerPage == 2) {
        // Two figures share the middle half of the width, stacked top and bottom.
        const RECT narrow{area.left + width / 4, area.top, area.right - width / 4, area.bottom};
        const int middle = narrow.top + (narrow.bottom - narrow.top) / 2;
        g.slots.push_back({narrow.left, narrow.top, narrow.right, middle});
        g.slots.push_back({narrow.left, middle, narrow.right, narrow.bottom});
    } else if (figurePerPage >= 3) {
        const RECT narrow{area.left + width / 30, area.top, area.right - width / 30, area.bottom};
        const int w = narrow.right - narrow.left;
        const int h = narrow.bottom - narrow.top;
        // Three or more fill two columns, the left one first, with rows being half the count
        // rounded up: 5 figures give 3 rows, i = 0 to 2 on the left, and 3 and 4 on the right in
        // rows 0 and 1.
        const int rows = (figurePerPage + 1) / 2;
        for (int i = 0; i < figurePerPage; ++i) {
            const int row = i % rows;
            const bool left = i < rows;
            // Multiplying before dividing keeps rounding from adding up down the column.
            const int top = narrow.top + row * h / rows;
            if (left)
                g.slots.push_back({narrow.left, top, narrow.left + w / 2 - w / 30, top + h / rows});
            else
                g.slots.push_back({narrow.right - w / 2 + w / 30, top, narrow.right, top + h / rows});
        }
        g.columnRule = true;
        g.columnRuleX = (narrow.left + narrow.right) / 2;
        g.columnRuleTop = narrow.top;
        g.columnRuleBottom = narrow.bottom;
    }
    return g;
}

RecordPrintLayout::RecordPrintLayout()
{
    // The print engine replays the record without sound.
    printEngine.soundOn = false;
}

RecordPrintLayout::~RecordPrintLayout()
{
    ForgetFigures();
}

void RecordPrintLayout::ForgetFigures()
{
    figures.clear();
    // The record is the screen engine's: forgotten, never freed.
    printEngine.AttachRecord(nullptr, nullptr, false, false);
    printEngine.soundOn = false;
}

void RecordPrintLayout::PaginateFigures(const PrintOptions& print, const GoEditor& current, bool branchMode)
{
    // Only a pointer is kept for BuildFigures and BuildParts, so `print` must outlive those later
    // calls.
    printOptions = &print;
    figures.clear();
    parts.clear();
    // -1 marks the page count as unknown until BuildParts sets it.
    pageCount = -1;
    printEngine.AttachRecord(current.root, nullptr, false, false);
    printEngine.soundOn = false;
    if (!current.root)
        return;

    // Page type 0 prints a single figure ending at the editor's current node, and types 1 and 2
    // split the record into many; any other type leaves no figures.
    if (print.pageType == 0) {
        auto figure = std::make_unique<PrintFigure>();
        figure->lastNode = current.GetCurrentNode();
        figures.push_back(std::move(figure));
    } else if (print.pageType == 1 || print.pageType == 2) {
        BuildFigures(current.root, 0, 0, branchMode);
    }
}

std::wstring RecordPrintLayout::FigureCaption(const PrintFigure& figure) const
{
    std::wstring caption = Texts().Format(60172, {figure.number});
    std::vector<std::wstring> extras;
    // A figure without moves has lastMoveNumber equal to its start, which is below
    // firstMoveNumber, so it shows no range.
    if (figure.lastMoveNumber >= figure.firstMoveNumber)
        extras.push_back(platform::FormatWide(L"%d - %d", {figure.firstMoveNumber, figure.lastMoveNumber}));
    if (figure.follow > 0)
        extras.push_back(Texts().Format(60180, {figure.follow}));
    // Both extras share one bracket, separated by a comma, with the range first.
    if (extras.size() == 2)
        return caption + L" (" + extras[0] + L", " + extras[1] + L")";
    if (extras.size() == 1)
        return caption + L" (" + extras[0] + L")";
    return caption;
}

void RecordPrintLayout::BuildFigures(GameTree* tree, int follow, int start, bool branchMode)
{
    if (!tree || !printOptions)
        return;
    const PrintOptions& print = *printOptions;
    struct Pending {
        GameTree* tree;
        int follow;
        int start;
    };
    // Deep records: an explicit stack, children pushed so that they come off in printing order.
    std::vector<Pending> pending{{tree, follow, start}};
    GameTree* boardAt = nullptr; // the variation at whose last node the board stands
    while (!pending.empty()) {
        auto [t, f, s] = pending.back();
        pending.pop_back();
        const std::size_t n = t->nodes.size();
        if (n > 0) {
            NodePos cursor{t, 0};
            // A first child goes on from its parent's board; any other variation is replayed.
            if (boardAt && t->parent == boardAt && boardAt->children.front().get() == t) {
                // Starting at the parent's last node, one PlayNextNode brings the board to this
                // child's first node.
                cursor = {boardAt, static_cast<int>(boardAt->nodes.size()) - 1};
                printEngine.PlayNextNode(cursor);
            } else {
                // The board is set straight to the variation's first node, and the cursor stays at
                // {t, 0} for the PlayNextNode calls that follow.
                printEngine.SetCurrentNode(t->nodes.front().get());
            }
            boardAt = t;
            auto figure = std::make_unique<PrintFigure>();
            for (std::size_t j = 0; j < n; ++j) {
                if (j > 0)
                    printEngine.PlayNextNode(cursor);
                const Node& node = *t->nodes[j];
                const int moveNumber = printEngine.moveCount;
                if (HasAny(node, {PROP_C, PROP_N}))
                    figure->comments.push_back({moveNumber, TextOf(node, PROP_C), TextOf(node, PROP_N)});
                const bool last = j + 1 == n;
                // A figure closes at the variation's last node, after fixedMoveCount moves in type
                // 1 (with 50 and start 0, at move 50), before a node with MN in type 2, or at a
                // marked node when markers are shown. Because last is tested first, nodes[j + 1]
                // is read only when it exists.
                const bool ends = last || (print.pageType == 1 && moveNumber >= s + print.fixedMoveCount) ||
                                  (print.pageType == 2 && t->nodes[j + 1]->FindProperty(PROP_MN)) ||
                                  (print.showMarkers && HasAny(node, {PROP_LB, PROP_TR, PROP_SQ, PROP_MA, PROP_CR}));
                if (!ends)
                    continue;
                figure->follow = f;
                // Figures are numbered from 1 in the order they are created.
                figure->number = static_cast<int>(figures.size()) + 1;
                figure->firstMoveNumber = s + 1;
                figure->lastMoveNumber = moveNumber;
                figure->lastNode = t->nodes[j].get();
                figure->caption = FigureCaption(*figure);
                const int number = figure->number;
                figures.push_back(std::move(figure));
                // A figure that splits a variation resets follow to 0 for the next one, while a
                // variation's last figure passes its number to the children's first figures.
                if (!last) {
                    figure = std::make_unique<PrintFigure>();
                    f = 0; // figures inside one sequence do not say whom they follow
                } else {
                    f = number;
                }
                // The next figure's range starts with the move after this one.
                s = moveNumber;
            }
        }
        // Branch mode: every child in order. Comment mode: the side variations first, then the
        // first child continues the line.
        const auto& children = t->children;
        if (children.empty())
            continue;
        // Children are pushed in reverse so the first child comes off the stack first.
        if (branchMode) {
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.push_back({child->get(), f, s});
        } else {
            pending.push_back({children.front().get(), f, s});
            // Every child except the first is pushed on top of it, last to second, so the second
            // child comes off first and the first child last.
            for (auto child = children.rbegin(); child + 1 != children.rend(); ++child)
                pending.push_back({child->get(), f, s});
        }
    }
}

std::wstring RecordPrintLayout::CommentText(const PrintFigure& figure) const
{
    std::wstring text;
    bool first = true;
    for (const PrintComment& comment : figure.comments) {
        // Comments are separated by a blank line written as CRLF pairs.
        if (!first)
            text += L"\r\n\r\n";
        first = false;
        text += Texts().Format(60221, {comment.moveNumber});
        if (!comment.nodeName.empty()) {
            // The node name follows the move heading in angle brackets, with a line break only
            // when comment text follows.
            text += L"<" + comment.nodeName + L">";
            if (!comment.commentText.empty())
                text += L"\r\n";
        }
        text += comment.commentText;
    }
    return text;
}

void RecordPrintLayout::BuildParts(const RECT& page, const WrappedTextHeight& measure)
{
    parts.clear();
    // Without options each page holds one part, and a figurePerPage below 1 also counts as 1.
    const int perPage = printOptions ? std::max(printOptions->figurePerPage, 1) : 1;
    const PageGeometry firstPage = ComputePageGeometry(page, true, perPage);
    const PageGeometry otherPage = ComputePageGeometry(page, false, perPage);
    for (std::size_t k = 0; k < figures.size(); ++k) {
        const std::size_t index = parts.size();
        // Every figure gets a part; its comments join that part when they fit the comment band,
        // and otherwise become a separate part with figure index -1.
        parts.push_back(std::make_unique<PrintPart>(PrintPart{static_cast<int>(k), {}}));
        if (figures[k]->comments.empty())
            continue;
        std::wstring text = CommentText(*figures[k]);
        // The part's index decides the page: indices below perPage lie on the first page, whose
        // slots are shorter because of the title bands.
        const PageGeometry& geometry = index < static_cast<std::size_t>(perPage) ? firstPage : otherPage;
        // Only the first slot's band is measured; with no slots the band is empty, so any text
        // measured taller than zero gets its own part.
        const RECT band = geometry.slots.empty() ? RECT{} : SplitSlot(geometry.slots.front()).comment;
        if (measure(text, band.right - band.left) <= band.bottom - band.top)
            parts.back()->partText = std::move(text);
        else
            parts.push_back(std::make_unique<PrintPart>(PrintPart{-1, std::move(text)}));
    }
    const auto count = static_cast<int>(parts.size());
    // Ceiling division: 7 parts at 3 per page give 3 pages.
    pageCount = (count + perPage - 1) / perPage;
}

std::wstring RecordPrintLayout::ExpandTemplate(const std::wstring& text, int page, int firstMove, int lastMove) const
{
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Placeholders take the form %NAME%, and %% writes one percent sign.
        const std::size_t open = text.find(L'%', i);
        if (open == std::wstring::npos) {
            out.append(text, i, std::wstring::npos);
            break;
        }
        out.append(text, i, open - i);
        const std::size_t close = text.find(L'%', open + 1);
        if (close == std::wstring::npos)
            break; // an unclosed placeholder drops the rest
        const std::wstring key = text.substr(open + 1, close - open - 1);
        i = close + 1;
        if (key.empty())
            out += L'%';
        else if (key == L"PAGE")
            out += IntToString(page);
        else if (key == L"TOTALPAGES")
            out += IntToString(pageCount);
        else if (key == L"FIRSTMOVE")
            out += IntToString(firstMove + 1);
        else if (key == L"LASTMOVE")
            out += IntToString(lastMove);
        else if (std::all_of(key.begin(), key.end(), [](wchar_t c) { return c > 0 && c < 0x80; })) {
            // Because every character passed the ASCII check, the wide key can be narrowed
            // character by character.
            const int row = FindPropertyRow(std::string(key.begin(), key.end()));
            if (row > 0 && printEngine.root)
                out += printEngine.root->GetRootPropertyText(row);
        }
    }
    return out;
}
