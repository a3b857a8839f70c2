#pragma once
// The comment pane: a word-wrapping text field that always shows the comment of the engine's
// current node and hands every edit straight back to the engine as one undoable change.
#include <cstddef>
#include <string>

#include <wx/font.h>
#include <wx/textctrl.h>

#include "desktop/log_font.h"
#include "platform/win32_types.h"
#include "viewer/model/update_sink.h"
#include "viewer/ui/sdi_framework.h"

class GoEditor;

// A stored comment as the text field shows it: every CR LF, lone CR and LF becomes "\n".
std::wstring CommentForDisplay(const std::wstring& comment);

// Characters of a comment the field shows at most. The field lays out a long line in a time that
// grows faster than its length (one line of 64 Ki characters takes about 0.4 s here, of 256 Ki about
// 4 s), and a record's comment can be megabytes of one line, which kept the window undrawn for
// half a minute.
inline constexpr std::size_t kLongCommentChars = 64 * 1024;
// The text the field shows for a comment: the comment itself, or for a longer one its start and a
// note that the rest is not shown. `whole` tells which.
std::wstring CommentToShow(const std::wstring& comment, bool& whole);
// The field's text as the comment is stored: every line end becomes CR LF.
std::wstring CommentFromDisplay(const std::wstring& text);

class CCommentView : public CView, public UpdateSink {
public:
    explicit CCommentView(wxWindow* parent, wxWindowID id = 2);
    ~CCommentView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView*, long) override {}

    void OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node* oldNode) override;
    void OnDocumentChanged() override;
    void OnStatusChanged() override;
    // Try play starting or ending is announced as a board change.
    void OnBoardChanged() override;

    void ShowCurrentComment();
    void WriteComment();
    void SetBackgroundColor(COLORREF colour);
    // Only once a comment font was loaded or chosen; otherwise the field keeps its default font.
    void ApplyCommentFont();

    wxTextCtrl* GetEdit() const { return edit_; }
    // Whether the field shows only the start of a long comment (and so takes no typing).
    bool ShowsPartOfComment() const { return partial_; }

private:
    GoEditor* Editor() const;
    // The field takes typing only while the record may be edited.
    void UpdateEditable();
    void OnTextChanged(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    wxTextCtrl* edit_ = nullptr;
    bool updating_ = false;
    bool writing_ = false;
    bool partial_ = false;
};
