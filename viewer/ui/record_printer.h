#pragma once
// The board view's print object: the record's figures laid out on pages (viewer/layout's
// RecordPrintLayout) and drawn with an engine and a drawer of its own, so printing never moves the
// screen's position.
#include <wx/font.h>

#include "platform/win32_types.h"
#include "viewer/layout/print_layout.h"
#include "viewer/ui/board_drawer.h"

class wxDC;

class RecordPrinter : public RecordPrintLayout {
public:
    RecordPrinter();

    // The figures of the current engine's record; the drawer takes the view options of now with
    // the print group's overrides.
    void Paginate(const PrintOptions& print, const GoEditor& current);
    // The five fonts for a device of `ppi` pixels per inch (vertically).
    void BeginPrinting(int ppi);
    // The parts for pages of `page`'s size, measured in the comment font on `dc`.
    void LayOutParts(wxDC& dc, const RECT& page);
    // Whether page `page` (from 1) is still part of the job.
    bool ContinuePrinting(int page) const;
    // Draws page `page` into `page` rectangle R; false, nothing drawn, beyond the page count.
    bool PrintPage(wxDC& dc, int page, const RECT& R);
    // The figures and the borrowed record go; parts and fonts stay until the next job.
    void EndPrinting();

    CBoardDrawer printDrawer;
    wxFont titleFont;
    wxFont subTitleFont;
    wxFont headerFont;
    wxFont captionFont;
    wxFont commentTextFont;
    // Counts paginations, so a printout knows whether the pagination it made is still the one held.
    int job = 0;

private:
    void PrintFigurePart(wxDC& dc, const PrintPart& part, const RECT& slot);
};
