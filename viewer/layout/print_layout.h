#pragma once
// The window-free half of printing a record: the numbered figures of the record, the parts that
// fill the page slots, the page geometry and the page-text templates. The record printer of
// viewer/ui adds the fonts, the drawer and the drawing.
#include <functional>
#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/record_tree.h"

struct PrintOptions;

// The number as "%d" gives it.
std::wstring IntToString(int value);

struct PrintComment {
    int moveNumber = 0;
    std::wstring commentText; // the node's C
    std::wstring nodeName;    // the node's N
};

// One numbered figure: the board at `lastNode`, the moves firstMoveNumber..lastMoveNumber numbered.
struct PrintFigure {
    int number = 0;
    int follow = 0; // the figure this one continues, 0 for none
    int firstMoveNumber = 0;
    int lastMoveNumber = 0;
    Node* lastNode = nullptr;
    std::wstring caption;
    std::vector<PrintComment> comments;
};

// One slot of a page: a figure with the comments that fit under it, or text alone (-1).
struct PrintPart {
    int figureIndex = -1;
    std::wstring partText;
};

// A slot's caption band, comment band and board square.
struct SlotRects {
    RECT caption{};
    RECT comment{};
    RECT board{};
};
SlotRects SplitSlot(const RECT& slot);

// Where everything of a page goes, from the page's rectangle.
struct PageGeometry {
    RECT header{};
    int headerRule = 0; // y of the rule under the header
    RECT footer{};
    int footerRule = 0; // y of the rule above the footer
    RECT body{};
    RECT title{};    // first page only
    RECT subTitle{}; // first page only
    RECT figureArea{};
    std::vector<RECT> slots;
    bool columnRule = false; // more than two figures a page: a rule between the columns
    int columnRuleX = 0;
    int columnRuleTop = 0;
    int columnRuleBottom = 0;
    int penWidth = 1;
};
PageGeometry ComputePageGeometry(const RECT& page, bool firstPage, int figurePerPage);

// The height of a text word-wrapped to a width, in the comment font.
using WrappedTextHeight = std::function<int(const std::wstring& text, int width)>;

class RecordPrintLayout {
public:
    RecordPrintLayout();
    // Forgets the borrowed record before the engine goes.
    virtual ~RecordPrintLayout();
    RecordPrintLayout(const RecordPrintLayout&) = delete;
    RecordPrintLayout& operator=(const RecordPrintLayout&) = delete;

    // The figures of the current engine's record by the print group's page type; the parts are
    // cleared and the page count unknown (-1) until BuildParts.
    void PaginateFigures(const PrintOptions& print, const GoEditor& current, bool branchMode);
    // The figures of a variation and, after them, of its children (without recursion).
    void BuildFigures(GameTree* tree, int follow, int start, bool branchMode);
    // One part per figure, comments that do not fit under their figure in a text part after it,
    // and the page count, for pages of `page`'s size.
    void BuildParts(const RECT& page, const WrappedTextHeight& measure);
    // The template with its %KEY% placeholders filled.
    std::wstring ExpandTemplate(const std::wstring& text, int page, int firstMove, int lastMove) const;
    // Drops the figures and the borrowed record.
    void ForgetFigures();

    GoEditor printEngine;
    const PrintOptions* printOptions = nullptr;
    int pageCount = -1;
    autoreleaselist<PrintFigure> figures;
    autoreleaselist<PrintPart> parts;

private:
    std::wstring FigureCaption(const PrintFigure& figure) const;
    std::wstring CommentText(const PrintFigure& figure) const;
};
