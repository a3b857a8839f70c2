// The board view's printing: the printout wx drives for a job or a preview, the app-modal preview,
// and the default way a job runs (wx's printer with its dialog).
#include <algorithm>

#include <wx/print.h>
#include <wx/weakref.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/vrn_app.h"
#include "viewer/ui/vrn_doc.h"

namespace {

constexpr UINT IDS_PRINT_FAILED = 61702;
constexpr std::size_t kPrintTitleChars = 31;

// One printout per job. A preview renders each page as a small job of its own, so the figures stay
// until the preview closes; a printout whose pagination was replaced by another job's paginates again.
class CVrnPrintout : public wxPrintout {
public:
    CVrnPrintout(CVrnView* view, const wxString& title) : wxPrintout(title), view_(view) {}
    ~CVrnPrintout() override
    {
        if (IsPreview() && Current())
            view_->OnEndPrinting();
    }

    void OnPreparePrinting() override { Prepare(); }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        const int count = view_ ? std::max(view_->printer.pageCount, 0) : 0;
        *minPage = 1;
        *maxPage = count;
        *fromPage = 1;
        *toPage = count;
    }
    bool HasPage(int page) override
    {
        return view_ && view_->printer.ContinuePrinting(page) && page <= view_->printer.pageCount;
    }
    bool OnPrintPage(int page) override
    {
        if (!view_ || !GetDC())
            return false;
        if (!Current() && !Prepare())
            return false;
        return view_->OnPrint(*GetDC(), page, PageRect());
    }
    void OnEndPrinting() override
    {
        if (!IsPreview() && Current())
            view_->OnEndPrinting();
    }

private:
    bool Current() const { return prepared_ && view_ && view_->printer.job == job_; }
    // The page in the printer's pixels; the dc is scaled so that the page fills it.
    RECT PageRect()
    {
        int width = 0, height = 0;
        GetPageSizePixels(&width, &height);
        FitThisSizeToPage(wxSize(width, height));
        return RECT{0, 0, width, height};
    }
    bool Prepare()
    {
        if (!view_ || !GetDC())
            return false;
        const RECT page = PageRect();
        int ppiX = 0, ppiY = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        prepared_ = view_->OnPreparePrinting(*GetDC(), page, ppiY > 0 ? ppiY : 72);
        job_ = view_->printer.job;
        return prepared_;
    }

    wxWeakRef<CVrnView> view_;
    int job_ = 0;
    bool prepared_ = false;
};

// Its Print button stands for command 57607: the document prints the second printout, without the
// print-mode dialog.
class CVrnPrintPreview;
CVrnPrintPreview* g_openPreview = nullptr;

class CVrnPrintPreview : public wxPrintPreview {
public:
    CVrnPrintPreview(wxPrintout* preview, wxPrintout* print, wxPrintDialogData* data)
        : wxPrintPreview(preview, print, data)
    {
        g_openPreview = this;
    }
    ~CVrnPrintPreview() override
    {
        if (g_openPreview == this)
            g_openPreview = nullptr;
    }
    bool Print(bool /*interactive*/) override
    {
        return theDoc && theDoc->PrintBoardView(GetPrintoutForPrinting(), GetFrame());
    }
};

wxPrintData PrintDataOfApp()
{
    CVrnApp* app = GetVrnApp();
    return app ? app->PageSetupData().GetPrintData() : wxPrintData();
}

} // namespace

wxPrintPreview* OpenPrintPreview()
{
    return g_openPreview;
}

PrintJobRun& PrintJobRunner()
{
    static PrintJobRun run = [](wxWindow* parent, wxPrintout& printout) {
        wxPrintDialogData data(PrintDataOfApp());
        wxPrinter printer(&data);
        const bool printed = printer.Print(parent, &printout, true);
        if (printed) {
            if (CVrnApp* app = GetVrnApp())
                app->PageSetupData().SetPrintData(printer.GetPrintDialogData().GetPrintData());
        } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
            AppMessageBox(LoadAppString(IDS_PRINT_FAILED), MB_ICONERROR, IDS_PRINT_FAILED);
        }
        return printed;
    };
    return run;
}

bool CVrnView::OnPreparePrinting(wxDC& dc, const RECT& page, int ppi)
{
    GoEditor* editor = Editor();
    if (!editor)
        return false;
    printer.Paginate(Options::Global().printOptions, *editor);
    printer.BeginPrinting(ppi);
    printer.LayOutParts(dc, page);
    return true;
}

bool CVrnView::OnPrint(wxDC& dc, int page, const RECT& R)
{
    return printer.PrintPage(dc, page, R);
}

void CVrnView::OnEndPrinting()
{
    printer.EndPrinting();
}

std::unique_ptr<wxPrintout> CVrnView::CreatePrintout()
{
    std::wstring title = GetDocument() ? GetDocument()->GetTitle() : std::wstring();
    if (title.size() > kPrintTitleChars)
        title.resize(kPrintTitleChars);
    return std::make_unique<CVrnPrintout>(this, wxString(title));
}

bool CVrnView::FilePrintPreview()
{
    wxPrintDialogData data(PrintDataOfApp());
    auto* preview = new CVrnPrintPreview(CreatePrintout().release(), CreatePrintout().release(), &data);
    if (!preview->IsOk()) {
        delete preview;
        AppMessageBox(LoadAppString(IDS_PRINT_FAILED), MB_ICONERROR, IDS_PRINT_FAILED);
        return false;
    }
    wxWindow* parent = theMainFrame ? static_cast<wxWindow*>(theMainFrame) : wxGetTopLevelParent(this);
    auto* frame = new wxPreviewFrame(preview, parent, preview->GetPrintoutForPrinting()->GetTitle());
    // App-modal: the record cannot change while figures point into it.
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    frame->Centre(wxBOTH);
    frame->Show();
    return true;
}
