/*
 * Runs a print job for the record's figures on a private engine and drawer. Paginate copies the
 * current view options into the drawer, applies the print overrides and paginates. BeginPrinting
 * makes the fonts at the device's resolution. PrintPage lays the parts out on the first call,
 * while pageCount is negative, then draws titles, header, footer, rules and each slot's figure or
 * text. Each figure moves the private engine to its last node and briefly puts captured stones
 * back; the cells are restored after painting.
 */
#include "viewer/ui/record_printer.h"

#include <climits>

#include <wx/dc.h>

#include "desktop/text_drawing.h"
#include "platform/text_wrap.h"
#include "viewer/layout/view_commands.h"
#include "viewer/model/options.h"

namespace {

// Points to pixels at 72 points per inch, at least 1: for example 10 pt at 600 ppi gives 6000 / 72
// = 83 px. A width of 0 leaves the width to the face.
wxFont PrintFont(int ppi, int points, wxFontWeight weight)
{
    // Character height in device pixels, as a negative font height gives it.
    const int height = std::max(ppi * points / 72, 1);
    return wxFont(wxFontInfo(wxSize(0, height)).FaceName("Verdana").Weight(weight));
}

void DrawRule(wxDC& dc, int left, int top, int right, int bottom)
{
    dc.DrawLine(left, top, right, bottom);
}

} // namespace

RecordPrinter::RecordPrinter()
{
    // Set here and again in Paginate, so the drawer never points at the screen's engine.
    printDrawer.editor = &printEngine;
    printDrawer.printing = true;
}

void RecordPrinter::Paginate(const PrintOptions& print, const GoEditor& current)
{
    ++job;
    const Options& options = Options::Global();
    printDrawer.editor = &printEngine;
    printDrawer.printing = true;
    // The view options of now, so colours changed during the run print as they show.
    printDrawer.options = options.viewOptions;
    // Only these three print options override the screen; the move count is reset here and
    // PrintFigurePart sets it again for each figure.
    printDrawer.options.showCoord = print.showCoord;
    printDrawer.options.showMarkers = print.showMarkers;
    printDrawer.options.showMoveNumber = print.showMoveNumber;
    printDrawer.options.showMoveCount = kAllMoves;
    PaginateFigures(print, current, options.branchMode);
}

void RecordPrinter::BeginPrinting(int ppi)
{
    titleFont = PrintFont(ppi, 14, wxFONTWEIGHT_MEDIUM);
    subTitleFont = PrintFont(ppi, 12, wxFONTWEIGHT_NORMAL);
    headerFont = PrintFont(ppi, 8, wxFONTWEIGHT_NORMAL);
    captionFont = PrintFont(ppi, 11, wxFONTWEIGHT_NORMAL);
    commentTextFont = PrintFont(ppi, 10, wxFONTWEIGHT_NORMAL);
}

void RecordPrinter::LayOutParts(wxDC& dc, const RECT& page)
{
    // The comment font is used only once it exists; before BeginPrinting, measuring uses the dc's
    // current font.
    if (commentTextFont.IsOk())
        dc.SetFont(commentTextFont);
    const int lineHeight = std::max(dc.GetCharHeight(), 1);
    // The height of wrapped text is the number of lines times lineHeight, with the width kept at
    // least 1 and no line limit; for example 3 lines at 17 px measure 51.
    const auto measure = [&dc, lineHeight](const std::wstring& text, int width) {
        const auto pieceWidth = [&dc](std::wstring_view piece) {
            return piece.empty() ? 0 : dc.GetTextExtent(wxString(piece.data(), piece.size())).x;
        };
        return static_cast<int>(WrapTextLines(text, std::max(width, 1), INT_MAX, pieceWidth).size()) * lineHeight;
    };
    BuildParts(page, measure);
}

bool RecordPrinter::ContinuePrinting(int page) const
{
    // Page 1 always continues, and so does any page before layout; after layout only pages up to
    // pageCount continue.
    return page == 1 || pageCount < 0 || page <= pageCount;
}

bool RecordPrinter::PrintPage(wxDC& dc, int page, const RECT& R)
{
    if (pageCount < 0)
        LayOutParts(dc, R);
    // Nothing is drawn without print options or for a page outside 1..pageCount.
    if (!printOptions || page < 1 || page > pageCount)
        return false;
    const PrintOptions& print = *printOptions;
    // At least one part per page, so slot indexes stay distinct when the option is 0.
    const int perPage = std::max(print.figurePerPage, 1);
    const PageGeometry g = ComputePageGeometry(R, page == 1, perPage);

    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(wxPen(*wxBLACK, g.penWidth, wxPENSTYLE_SOLID));
    // Expands the page template; empty text draws nothing and returns false, so a header or footer
    // rule appears only under drawn text.
    auto text = [&](const std::wstring& source, const wxFont& font, const RECT& rect) {
        const std::wstring expanded = ExpandTemplate(source, page, 0, 0);
        if (expanded.empty())
            return false;
        dc.SetTextForeground(*wxBLACK);
        dc.SetFont(font);
        DrawTextCentred(dc, expanded, rect);
        return true;
    };
    if (page == 1) {
        text(print.title, titleFont, g.title);
        text(print.subTitle, subTitleFont, g.subTitle);
    }
    if (text(print.header, headerFont, g.header))
        DrawRule(dc, g.header.left, g.headerRule, g.header.right, g.headerRule);
    if (text(print.footer, headerFont, g.footer))
        DrawRule(dc, g.footer.left, g.footerRule, g.footer.right, g.footerRule);
    if (g.columnRule)
        DrawRule(dc, g.columnRuleX, g.columnRuleTop, g.columnRuleX, g.columnRuleBottom);

    for (std::size_t i = 0; i < g.slots.size(); ++i) {
        // Parts run on across pages: page 3 with 4 per page puts part 9 in slot 1.
        const std::size_t index = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(perPage) + i;
        if (index >= parts.size())
            break;
        const PrintPart& part = *parts[index];
        // A part without a figure is text only, wrapped over the whole slot from the caption top
        // to the comment bottom.
        if (part.figureIndex < 0) {
            const SlotRects slot = SplitSlot(g.slots[i]);
            dc.SetTextForeground(*wxBLACK);
            dc.SetFont(commentTextFont);
            DrawTextWrapped(dc, part.partText,
                            RECT{slot.caption.left, slot.caption.top, slot.comment.right, slot.comment.bottom});
        } else {
            PrintFigurePart(dc, part, g.slots[i]);
        }
    }
    return true;
}

void RecordPrinter::PrintFigurePart(wxDC& dc, const PrintPart& part, const RECT& slotRect)
{
    if (static_cast<std::size_t>(part.figureIndex) >= figures.size())
        return;
    const PrintFigure& figure = *figures[static_cast<std::size_t>(part.figureIndex)];
    if (figure.lastNode)
        printEngine.SetCurrentNode(figure.lastNode);
    // Page type 0 shows all moves; any other type shows the figure's own moves, so moves 51 to 100
    // give 50.
    printDrawer.options.showMoveCount =
        printOptions->pageType == 0 ? kAllMoves : figure.lastMoveNumber - figure.firstMoveNumber + 1;
    const SlotRects slot = SplitSlot(slotRect);
    // The drawer leaves its own colours behind: every text of the page is black.
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(captionFont);
    DrawTextCentred(dc, figure.caption, slot.caption);

    // Stones taken later in the figure stand where they were played; moves on points taken
    // again are listed under the board.
    const std::vector<std::uint32_t> saved = printEngine.cells;
    std::vector<FigureStone> list;
    printEngine.CollectRemovedStones(list, figure.firstMoveNumber, 100000);
    printEngine.RestoreRemovedStones(list);
    printDrawer.Layout(slot.board);
    printDrawer.Paint(dc);
    // The comment starts below the board, or below the move list when one is drawn.
    int bottom = slot.board.bottom;
    if (!list.empty()) {
        RECT used{}, keep{};
        printDrawer.ComputeCropArea(slot.board, used, keep, false);
        bottom = printDrawer.DrawOccupiedMoveList(dc, list, used.left, used.right, used.bottom);
    }
    // Restored before the next figure, so later figures start from the engine's own position.
    printEngine.cells = saved;
    if (!part.partText.empty()) {
        dc.SetTextForeground(*wxBLACK);
        dc.SetFont(commentTextFont);
        DrawTextWrapped(dc, part.partText, RECT{slot.comment.left, bottom, slot.comment.right, slot.comment.bottom});
    }
}

void RecordPrinter::EndPrinting()
{
    ForgetFigures();
}
