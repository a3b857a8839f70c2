/*
 * Keeps a word-wrapping text field in step with the comment of the editor's current node and
 * writes each edit back through SetComment. Stored comments use CR LF, while the field shows plain
 * newlines; ReplaceLineEnds converts in both directions. Node, document, status and board changes
 * reach the view as an UpdateSink and refresh either the text or whether the field takes typing.
 * Two flags keep the directions apart: updating_ blocks writes while the view sets text itself,
 * and writing_ blocks refreshes while a write runs. A comment over kLongCommentChars is shown cut
 * with a note and marks the view partial, which locks the field and blocks writing.
 */
#include "viewer/ui/comment_view.h"

#include <wx/colour.h>

#include "platform/message_text.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/shell_globals.h"

namespace {

// COLORREF keeps red in its low byte: 0x00123456 becomes red 0x56, green 0x34, blue 0x12.
wxColour ToColour(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Every kind of line end replaced by `lineEnd`.
std::wstring ReplaceLineEnds(const std::wstring& text, const wchar_t* lineEnd)
{
    std::wstring out;
    // An eighth extra leaves room for LF growing into CR LF.
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // CR LF is consumed as one end and a lone CR counts as one too, so "a\r\rb" gives two ends
        // and "a\n\r\nb" also two.
        if (c == L'\r') {
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            out += lineEnd;
        } else if (c == L'\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::wstring CommentForDisplay(const std::wstring& comment)
{
    return ReplaceLineEnds(comment, L"\n");
}

std::wstring CommentToShow(const std::wstring& comment, bool& whole)
{
    // Counted in stored characters, with CR LF as two. A comment of exactly kLongCommentChars is
    // still whole.
    whole = comment.size() <= kLongCommentChars;
    if (whole)
        return CommentForDisplay(comment);
    // Cut before converting. A 200,000-character comment shows its first 65,536 characters, a
    // blank line and a note formatted with 200000 and 65536.
    std::wstring shown = CommentForDisplay(comment.substr(0, kLongCommentChars));
    shown += L"\n\n";
    shown += platform::FormatMessage(AppStrings(), IDS_LONG_COMMENT, {comment.size(), kLongCommentChars});
    return shown;
}

std::wstring CommentFromDisplay(const std::wstring& text)
{
    return ReplaceLineEnds(text, L"\r\n");
}

CCommentView::CCommentView(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN);
    // No horizontal scroll bar: lines wrap at the pane's width.
    edit_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxDefaultSize,
                           wxTE_MULTILINE | wxTE_WORDWRAP | wxVSCROLL | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB);
    const Options& options = Options::Global();
    edit_->SetForegroundColour(ToColour(options.commentColor));
    edit_->SetBackgroundColour(ToColour(options.commentBackground));
    edit_->Bind(wxEVT_TEXT, &CCommentView::OnTextChanged, this);
    Bind(wxEVT_SIZE, &CCommentView::OnSize, this);
    // Registered as the global and as a shell sink; the destructor undoes both.
    theCommentView = this;
    RegisterShellSink(ShellSink::CommentView, this);
}

CCommentView::~CCommentView()
{
    // Clears them only while they still point here, so a view that replaced this one stays
    // registered.
    if (theCommentView == this) {
        theCommentView = nullptr;
        RegisterShellSink(ShellSink::CommentView, nullptr);
    }
}

GoEditor* CCommentView::Editor() const
{
    // Null when there is no source or it is not a GoEditor. Callers then show an empty comment and
    // take no typing.
    return dynamic_cast<GoEditor*>(source);
}

void CCommentView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    ApplyCommentFont();
}

void CCommentView::OnCurrentNodeChanged(UpdateSink*, Node*, Node*)
{
    ShowCurrentComment();
}

void CCommentView::OnDocumentChanged()
{
    UpdateSink::OnDocumentChanged();
    UpdateEditable();
}

void CCommentView::OnStatusChanged()
{
    UpdateSink::OnStatusChanged();
    UpdateEditable();
}

void CCommentView::OnBoardChanged()
{
    UpdateSink::OnBoardChanged();
    UpdateEditable();
}

void CCommentView::UpdateEditable()
{
    const GoEditor* editor = Editor();
    // Only part of a long comment is shown: an edit would store that part as the whole comment.
    const bool editable = editor && editor->IsWritable() && !partial_;
    // Calls SetEditable only when the state changes.
    if (edit_->IsEditable() != editable)
        edit_->SetEditable(editable);
}

void CCommentView::ShowCurrentComment()
{
    // While this view's own write runs, a refresh it sets off leaves the field, and its caret, as
    // typed.
    if (writing_)
        return;
    std::wstring comment;
    if (const GoEditor* editor = Editor())
        editor->GetCurrentComment(comment);
    bool whole = true;
    const std::wstring shown = CommentToShow(comment, whole);
    // partial_ must be set before UpdateEditable so the lock matches the text about to be shown.
    partial_ = !whole;
    UpdateEditable();
    // updating_ makes WriteComment ignore any text event raised while the view sets its own text.
    updating_ = true;
    edit_->ChangeValue(shown);
    updating_ = false;
}

void CCommentView::WriteComment()
{
    // Nothing is written for text the view set itself, nor from a field showing only the start of
    // a comment.
    if (updating_ || partial_)
        return;
    GoEditor* editor = Editor();
    if (!editor)
        return;
    // Back to CR LF, so "first!\nsecond" is stored as "first!\r\nsecond".
    const std::wstring text = CommentFromDisplay(edit_->GetValue().ToStdWstring());
    writing_ = true;
    editor->SetComment(nullptr, text);
    writing_ = false;
}

void CCommentView::OnTextChanged(wxCommandEvent&)
{
    WriteComment();
}

void CCommentView::SetBackgroundColor(COLORREF colour)
{
    edit_->SetBackgroundColour(ToColour(colour));
    edit_->Refresh();
}

void CCommentView::ApplyCommentFont()
{
    const Options& options = Options::Global();
    edit_->SetForegroundColour(ToColour(options.commentColor));
    // The colour is always applied; the font only once it has been loaded or chosen.
    if (!options.commentFontLoaded && !options.commentFontChosen)
        return;
    edit_->SetFont(FontFromLogFont(options.commentFont));
    edit_->Refresh();
}

void CCommentView::OnSize(wxSizeEvent& event)
{
    // Skip lets the default size handling run as well; the field then fills the whole client area.
    event.Skip();
    edit_->SetSize(GetClientSize());
}
