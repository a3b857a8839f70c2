/*
 * Builds three editing dialogs in code and ties them to helper logic. The description sheet has
 * five pages; each lays out the controls SdsControls lists for its template, fills them through
 * ShowSdsField and writes them back through WriteSdsPage in the given code page. On OK the numbers
 * on every shown page are checked before any page writes. The tag dialog and the scene-info dialog
 * each pair a list with edit fields and Add, Delete and Update buttons, and keep the list rows in
 * step with the tag set or with the node's comments. Record text moves between the wide controls
 * and byte strings in the code page.
 */
#include "study/shell/admin_editors.h"

#include <functional>
#include <limits>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/codepage.h"
#include "platform/text_toolkit.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/shell/logic/admin_dialog_rules.h"
#include "study/shell/logic/admin_dialog_texts.h"
#include "study/shell/setup_dialog_support.h"

namespace {

constexpr int kBoardSizeMessage = 61237;

// Control text looked up by template and control id; in this file control 0 gives the tab or
// dialog title.
wxString Label(int templateId, int controlId)
{
    return wxString(AdminDialogText(templateId, controlId));
}

wxString StringById(int id)
{
    return wxString(HelperStrings().Get(static_cast<std::uint32_t>(id)));
}

// A page's controls in the order SdsControls lists them. That order is both the page's row order
// and the order of the values OnOK passes to WriteSdsPage.
std::vector<const SdsControl*> PageControls(int templateId)
{
    std::vector<const SdsControl*> controls;
    for (const SdsControl& control : SdsControls())
        if (control.page == templateId)
            controls.push_back(&control);
    return controls;
}

// The range a number edit's field holds; board sizes pass as any int and meet the size check.
std::pair<int, int> NumberRange(const SdsControl& control)
{
    const bool narrow = control.page == 133 && control.control == 1016; // Handicap
    // A handicap outside the 16-bit range fails the check, so 40000 is refused while the same
    // value in another number field passes.
    if (narrow)
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

// Combo controls become a wxChoice filled from their string ids in order, so a selection index is
// the row. Every other kind becomes a 220-DIP text field. Both take the control id, which
// OnInitDialog, CheckNumbers and OnOK look up later.
wxWindow* MakeControl(wxWindow* page, const SdsControl& control)
{
    if (control.kind != SdsKind::Combo)
        return new wxTextCtrl(page, control.control, wxString(), wxDefaultPosition, page->FromDIP(wxSize(220, -1)));
    auto* choice = new wxChoice(page, control.control);
    for (int id : SdsComboStrings(control))
        choice->Append(StringById(id));
    return choice;
}

wxFlexGridSizer* NewGrid()
{
    // Two columns, label then field, and the field column takes any extra width.
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    return grid;
}

void AddRow(wxFlexGridSizer* grid, wxWindow* parent, int templateId, wxWindow* control)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, Label(templateId, control->GetId())), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 1, wxEXPAND);
}

struct EditButton {
    int id;
    std::function<void()> handler;
};

// The row of editing buttons under a box's fields, each one's handler bound on the dialog.
void AddEditButtons(wxWindow& dialog, wxStaticBoxSizer* box, int templateId, int gap,
                    std::initializer_list<EditButton> buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const EditButton& button : buttons) {
        row->Add(new wxButton(box->GetStaticBox(), button.id, Label(templateId, button.id)), 0, wxRIGHT, gap);
        // The handler is copied into the lambda because the initializer list ends with this call.
        // The binding sits on the dialog and matches by id, so the click reaches it as the command
        // event rises from the static box.
        dialog.Bind(
            wxEVT_BUTTON, [handler = button.handler](wxCommandEvent&) { handler(); }, button.id);
    }
    box->Add(row, 0, wxALL, gap);
}

// OK and Cancel at the bottom right.
void AddOkCancel(wxWindow& dialog, wxSizer* column, int templateId, int gap)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    // The labels come from the template's controls 1 and 2, while the ids stay wxID_OK and
    // wxID_CANCEL.
    row->Add(new wxButton(&dialog, wxID_OK, Label(templateId, 1)), 0, wxRIGHT, gap);
    row->Add(new wxButton(&dialog, wxID_CANCEL, Label(templateId, 2)));
    column->Add(row, 0, wxEXPAND | wxALL, gap);
}

// Record strings are bytes in the record's code page; this pair converts them for the wide
// controls and back.
wxString Wide(const std::string& text, int codePage)
{
    return wxString(platform::BytesToWide(text, codePage));
}

std::string Bytes(const wxString& text, int codePage)
{
    return platform::WideToBytes(text.ToStdWstring(), codePage);
}

// Finds a descendant by id and casts it. The result is null when the id is absent or the window is
// of another type, which is how the page code tells choices from text fields.
template <class T>
T* Control(const wxWindow& root, int id)
{
    return dynamic_cast<T*>(root.FindWindow(id));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Description sheet

CSdsPage::CSdsPage(wxWindow* parent, int templateId, CGameInfo* info, int codePage)
    : wxPanel(parent, wxID_ANY), templateId_(templateId), info_(info), codePage_(codePage)
{
    const int gap = FromDIP(10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (templateId == 132) {
        // Two groups: black's name, rank and kind, then white's.
        for (const auto& [group, ids] :
             {std::pair{9001, std::vector{1012, 1013, 1014}}, std::pair{9002, std::vector{1009, 1010, 1011}}}) {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Label(templateId, group));
            auto* grid = NewGrid();
            // Rows follow the id list's order, not the table's, so a control of this page outside
            // both lists gets no row.
            for (int id : ids)
                for (const SdsControl* control : PageControls(templateId))
                    if (control->control == id)
                        AddRow(grid, box->GetStaticBox(), templateId, MakeControl(box->GetStaticBox(), *control));
            box->Add(grid, 1, wxEXPAND | wxALL, gap / 2);
            column->Add(box, 0, wxEXPAND | wxALL, gap);
        }
    } else {
        auto* grid = NewGrid();
        for (const SdsControl* control : PageControls(templateId))
            AddRow(grid, this, templateId, MakeControl(this, *control));
        column->Add(grid, 1, wxEXPAND | wxALL, gap);
    }
    SetSizerAndFit(column);
    // The page fills its fields at once instead of waiting for an init event.
    SkinDialog(*this);
    OnInitDialog();
}

void CSdsPage::OnInitDialog()
{
    for (const SdsControl* control : PageControls(templateId_)) {
        // ShowSdsField gives a row for a choice or text for a field; a negative row leaves the
        // choice unselected.
        const SdsValue shown = ShowSdsField(*info_, *control, codePage_);
        if (auto* choice = Control<wxChoice>(*this, control->control))
            choice->SetSelection(shown.row >= 0 ? shown.row : wxNOT_FOUND);
        else if (auto* edit = Control<wxTextCtrl>(*this, control->control))
            edit->ChangeValue(wxString(shown.text));
    }
}

bool CSdsPage::CheckNumbers()
{
    // The parsed values are thrown away; this pass only decides, through dx.Failed(), whether the
    // sheet's OnOK may go on.
    DataExchange dx(*this, true);
    for (const SdsControl* control : PageControls(templateId_)) {
        if (control->kind == SdsKind::Integer) {
            int typed = 0;
            const auto [low, high] = NumberRange(*control);
            dx.Int(control->control, typed, low, high);
        } else if (control->kind == SdsKind::Real) {
            double typed = 0;
            dx.Real(control->control, typed);
        }
    }
    return !dx.Failed();
}

void CSdsPage::OnOK()
{
    // One value per control, in PageControls order: row for a choice, text for a field.
    std::vector<SdsValue> values;
    for (const SdsControl* control : PageControls(templateId_)) {
        SdsValue value;
        if (auto* choice = Control<wxChoice>(*this, control->control))
            value.row = choice->GetSelection();
        else if (auto* edit = Control<wxTextCtrl>(*this, control->control))
            value.text = edit->GetValue().ToStdWstring();
        values.push_back(std::move(value));
    }
    const SdsWriteResult result = WriteSdsPage(*info_, templateId_, values, codePage_);
    // A nonzero message id from the write is shown, and the sheet still closes afterwards.
    if (result.messageId != 0)
        ShowMessageById(static_cast<std::uint32_t>(result.messageId));
}

CpsSDS::CpsSDS(wxWindow* parent, const CGameInfo& info, int codePage) : info_(info)
{
    Create(parent, wxID_ANY, StringById(8), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateButtons(wxOK | wxCANCEL);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetLabel(Label(130, 1));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetLabel(Label(130, 2));
    wxBookCtrlBase* book = GetBookCtrl();
    // The five pages all point at info_. Their order here is the tab order and the index used by
    // the page-change handler and ShowPage.
    pages_ = {new CpgSMS_Basic(book, &info_, codePage), new CpgSDS_Game(book, &info_, codePage),
              new CpgSDS_Rule(book, &info_, codePage), new CpgSDS_Players(book, &info_, codePage),
              new CpgSDS_Misc(book, &info_, codePage)};
    for (CSdsPage* page : pages_)
        book->AddPage(page, Label(page->TemplateId(), 0));
    // The first page is visible on opening, so it counts as shown. The others are marked only when
    // selected, and a page never marked is neither checked nor written on OK.
    pages_.front()->MarkShown();
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        const int selected = event.GetSelection();
        // A selection outside the page list marks nothing.
        if (selected >= 0 && selected < static_cast<int>(pages_.size()))
            pages_[static_cast<std::size_t>(selected)]->MarkShown();
        // Skip lets the book control finish its own page-change handling.
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    LayoutDialog();
    SkinDialog(*this);
}

// Null when no page has that template id.
CSdsPage* CpsSDS::Page(int templateId) const
{
    for (CSdsPage* page : pages_)
        if (page->TemplateId() == templateId)
            return page;
    return nullptr;
}

void CpsSDS::ShowPage(int templateId)
{
    // ChangeSelection sends no page-changed event, so the page is marked shown here directly.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->TemplateId() == templateId)
            GetBookCtrl()->ChangeSelection(i), pages_[i]->MarkShown();
}

void CpsSDS::OnOK()
{
    // Every shown page's numbers are checked before any page writes, so a refused number keeps the
    // sheet open with nothing written.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i]->WasShown() && !pages_[i]->CheckNumbers()) {
            // The first page with a refused number is brought to the front.
            GetBookCtrl()->ChangeSelection(i);
            return;
        }
    }
    for (CSdsPage* page : pages_)
        if (page->WasShown())
            page->OnOK();
    EndModal(wxID_OK);
}

// ---------------------------------------------------------------------------------------------
// CTagDlg

namespace tagdlg {
// Control ids of the tag dialog, also used as keys for Label.
constexpr int kList = 1023, kId = 1006, kMessage = 1025, kKind = 1024, kNode = 1007;
constexpr int kAdd = 1026, kDelete = 1027, kUpdate = 1028;
} // namespace tagdlg

CTagDlg::CTagDlg(wxWindow* parent, int codePage)
    : CDialog(parent, kTemplateId, Label(kTemplateId, 0), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER), codePage_(codePage)
{
    using namespace tagdlg;
    // kindNames has 100 entries before OnInitDialog fills the first kJudgementCount of them;
    // TagLine receives the whole vector.
    kindNames.assign(100, std::wstring());
    const int gap = FromDIP(8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, Label(kTemplateId, kList)), 0, wxLEFT | wxTOP, gap);
    column->Add(new wxListBox(this, kList, wxDefaultPosition, FromDIP(wxSize(460, 160)), 0, nullptr, wxLB_SINGLE), 1,
                wxEXPAND | wxALL, gap);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Label(kTemplateId, 9001));
    wxWindow* inBox = box->GetStaticBox();
    auto* grid = NewGrid();
    // The id field is disabled; it only displays the id of the selected or last added tag.
    auto* id = new wxTextCtrl(inBox, kId);
    id->Disable();
    AddRow(grid, inBox, kTemplateId, id);
    AddRow(grid, inBox, kTemplateId, new wxChoice(inBox, kKind));
    AddRow(grid, inBox, kTemplateId, new wxTextCtrl(inBox, kNode));
    AddRow(grid, inBox, kTemplateId,
           new wxTextCtrl(inBox, kMessage, wxString(), wxDefaultPosition, FromDIP(wxSize(-1, 60)), wxTE_MULTILINE));
    box->Add(grid, 1, wxEXPAND | wxALL, gap);
    AddEditButtons(*this, box, kTemplateId, gap,
                   {{kAdd, [this] { OnAdd(); }}, {kDelete, [this] { OnDelete(); }}, {kUpdate, [this] { OnUpdate(); }}});
    column->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    AddOkCancel(*this, column, kTemplateId, gap);
    SetSizerAndFit(column);

    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelectionChanged(); }, kList);
}

void CTagDlg::OnInitDialog()
{
    using namespace tagdlg;
    SkinDialog(*this);
    auto* kind = Control<wxChoice>(*this, kKind);
    kind->Clear();
    // Kind names are consecutive strings from kJudgementFirstString, so choice row i is kind i.
    for (int i = 0; i < kJudgementCount; ++i) {
        kindNames[static_cast<std::size_t>(i)] =
            HelperStrings().Get(static_cast<std::uint32_t>(kJudgementFirstString + i));
        kind->Append(wxString(kindNames[static_cast<std::size_t>(i)]));
    }
    kind->SetSelection(0);
    auto* list = Control<wxListBox>(*this, kList);
    list->Clear();
    // Rows are appended in the order of tags.tags, so a list row index is also a tag index, which
    // Update and Delete rely on.
    for (const auto& tag : tags.tags)
        list->Append(wxString(TagLine(*tag, kindNames, codePage_)));
    // With nothing selected, the id and node fields start at 0.
    Control<wxTextCtrl>(*this, kId)->ChangeValue("0");
    Control<wxTextCtrl>(*this, kNode)->ChangeValue("0");
}

int CTagDlg::SelectedRow() const
{
    return Control<wxListBox>(*this, tagdlg::kList)->GetSelection();
}

void CTagDlg::ShowRow(int row)
{
    using namespace tagdlg;
    const TagShown shown = ShownTag(tags, row);
    Control<wxTextCtrl>(*this, kId)->ChangeValue(wxString::Format("%d", shown.id));
    Control<wxTextCtrl>(*this, kMessage)->ChangeValue(Wide(shown.message, codePage_));
    auto* kind = Control<wxChoice>(*this, kKind);
    // A kind outside the choice's rows clears the selection instead of showing another kind.
    kind->SetSelection(shown.kind >= 0 && shown.kind < static_cast<int>(kind->GetCount()) ? shown.kind : wxNOT_FOUND);
    Control<wxTextCtrl>(*this, kNode)->ChangeValue(wxString::Format("%d", shown.nodeId));
}

void CTagDlg::OnSelectionChanged()
{
    ShowRow(SelectedRow());
}

bool CTagDlg::TakeControls(std::string& message, int& kind, int& nodeId)
{
    using namespace tagdlg;
    // The node id is checked first, and a failure leaves every output untouched, so Add and Update
    // then do nothing.
    DataExchange dx(*this, true);
    dx.Int(kNode, nodeId, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (dx.Failed())
        return false;
    message = Bytes(Control<wxTextCtrl>(*this, kMessage)->GetValue(), codePage_);
    // The kind is the choice's row, or wxNOT_FOUND (-1) when none is selected.
    kind = Control<wxChoice>(*this, kKind)->GetSelection();
    return true;
}

void CTagDlg::OnAdd()
{
    std::string message;
    int kind = 0;
    int nodeId = 0;
    if (!TakeControls(message, kind, nodeId))
        return;
    // AddTag's tag is read through tags.tags.back(), so its line is appended as the list's last
    // row, and the id field shows the id AddTag returned.
    const int id = AddTag(tags, kind, message, nodeId);
    Control<wxTextCtrl>(*this, tagdlg::kId)->ChangeValue(wxString::Format("%d", id));
    Control<wxListBox>(*this, tagdlg::kList)->Append(wxString(TagLine(*tags.tags.back(), kindNames, codePage_)));
}

void CTagDlg::OnDelete()
{
    auto* list = Control<wxListBox>(*this, tagdlg::kList);
    const int row = list->GetSelection();
    if (row == wxNOT_FOUND)
        return;
    // DeleteTag returns the row to select next, below 0 for none. The list row goes after the tag
    // so that list and tags stay in step.
    const int next = DeleteTag(tags, row);
    list->Delete(static_cast<unsigned>(row));
    if (next >= 0)
        list->SetSelection(next);
    ShowRow(next);
}

void CTagDlg::OnUpdate()
{
    const int row = SelectedRow();
    std::string message;
    int kind = 0;
    int nodeId = 0;
    if (row == wxNOT_FOUND || !TakeControls(message, kind, nodeId))
        return;
    // The row's text is rebuilt from the updated tag and the row is selected again.
    UpdateTag(tags, row, kind, message, nodeId);
    auto* list = Control<wxListBox>(*this, tagdlg::kList);
    list->SetString(static_cast<unsigned>(row),
                    wxString(TagLine(*tags.tags[static_cast<std::size_t>(row)], kindNames, codePage_)));
    list->SetSelection(row);
}

// ---------------------------------------------------------------------------------------------
// CSceneInfoDlg

namespace scenedlg {
constexpr int kId = 1006, kName = 1007, kJudgement = 1024, kAssessment = 1030, kList = 1023;
constexpr int kCommentator = 1029, kText = 1025, kAdd = 1026, kDelete = 1027, kUpdate = 1028;
} // namespace scenedlg

CSceneInfoDlg::CSceneInfoDlg(wxWindow* parent, CGameNode* node, int codePage)
    : CDialog(parent, kTemplateId, Label(kTemplateId, 0), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER), node_(node),
      codePage_(codePage)
{
    using namespace scenedlg;
    const int gap = FromDIP(8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* basic = new wxStaticBoxSizer(wxVERTICAL, this, Label(kTemplateId, 9001));
    wxWindow* basicBox = basic->GetStaticBox();
    auto* grid = NewGrid();
    AddRow(grid, basicBox, kTemplateId,
           new wxTextCtrl(basicBox, kId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY));
    AddRow(grid, basicBox, kTemplateId, new wxTextCtrl(basicBox, kName));
    AddRow(grid, basicBox, kTemplateId, new wxChoice(basicBox, kJudgement));
    AddRow(grid, basicBox, kTemplateId, new wxChoice(basicBox, kAssessment));
    basic->Add(grid, 1, wxEXPAND | wxALL, gap);
    column->Add(basic, 0, wxEXPAND | wxALL, gap);

    column->Add(new wxStaticText(this, wxID_ANY, Label(kTemplateId, kList)), 0, wxLEFT, gap);
    column->Add(new wxListBox(this, kList, wxDefaultPosition, FromDIP(wxSize(420, 120)), 0, nullptr, wxLB_SINGLE), 1,
                wxEXPAND | wxALL, gap);
    auto* comment = new wxStaticBoxSizer(wxVERTICAL, this, Label(kTemplateId, 9002));
    wxWindow* commentBox = comment->GetStaticBox();
    auto* commentGrid = NewGrid();
    AddRow(commentGrid, commentBox, kTemplateId, new wxTextCtrl(commentBox, kCommentator));
    AddRow(commentGrid, commentBox, kTemplateId,
           new wxTextCtrl(commentBox, kText, wxString(), wxDefaultPosition, FromDIP(wxSize(-1, 60)), wxTE_MULTILINE));
    comment->Add(commentGrid, 1, wxEXPAND | wxALL, gap);
    AddEditButtons(*this, comment, kTemplateId, gap,
                   {{kAdd, [this] { OnAdd(); }}, {kDelete, [this] { OnDelete(); }}, {kUpdate, [this] { OnUpdate(); }}});
    column->Add(comment, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    AddOkCancel(*this, column, kTemplateId, gap);
    SetSizerAndFit(column);

    // assessmentChosen_ turns true when the assessment choice is changed from the dialog;
    // SetSelection in OnInitDialog sends no event, so it does not count. Skip lets other handlers
    // see the event.
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& event) {
            assessmentChosen_ = true;
            event.Skip();
        },
        kAssessment);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelectionChanged(); }, kList);
}

void CSceneInfoDlg::OnInitDialog()
{
    using namespace scenedlg;
    SkinDialog(*this);
    auto* judgement = Control<wxChoice>(*this, kJudgement);
    auto* assessment = Control<wxChoice>(*this, kAssessment);
    judgement->Clear();
    assessment->Clear();
    for (int i = 0; i < kJudgementCount; ++i)
        judgement->Append(StringById(kJudgementFirstString + i));
    for (int i = 0; i < kAssessmentCount; ++i)
        assessment->Append(StringById(kAssessmentFirstString + i));
    // Defaults: the first judgement and assessment row 5.
    judgement->SetSelection(0);
    assessment->SetSelection(5);
    // With no node only the defaults are shown, and OnOK, Add, Delete and Update change nothing.
    if (node_ == nullptr)
        return;
    auto* list = Control<wxListBox>(*this, kList);
    for (const CCommentEntry& entry : node_->Comments)
        list->Append(wxString(CommentLine(entry, codePage_)));
    Control<wxTextCtrl>(*this, kId)->ChangeValue(wxString::Format("%d", node_->Id));
    Control<wxTextCtrl>(*this, kName)->ChangeValue(Wide(node_->NodeName, codePage_));
    // A stored judgement outside 0 to kJudgementCount - 1 leaves the choice empty.
    judgement->SetSelection(node_->Judgement >= 0 && node_->Judgement < kJudgementCount ? node_->Judgement
                                                                                        : wxNOT_FOUND);
    // AssessmentRow maps the stored assessment to a choice row; a negative row leaves the choice
    // empty.
    const int row = AssessmentRow(node_->Assessment);
    assessment->SetSelection(row >= 0 ? row : wxNOT_FOUND);
    if (!node_->Comments.empty()) {
        list->SetSelection(0);
        ShowComment(0);
    }
}

void CSceneInfoDlg::OnOK()
{
    using namespace scenedlg;
    // WriteScene receives the name, both rows (-1 when unselected) and whether the assessment was
    // picked.
    if (node_ != nullptr)
        WriteScene(*node_, Control<wxTextCtrl>(*this, kName)->GetValue().ToStdWstring(),
                   Control<wxChoice>(*this, kJudgement)->GetSelection(),
                   Control<wxChoice>(*this, kAssessment)->GetSelection(), assessmentChosen_, codePage_);
    EndDialog(wxID_OK);
}

void CSceneInfoDlg::ShowComment(int row)
{
    if (node_ == nullptr || row < 0 || row >= static_cast<int>(node_->Comments.size()))
        return;
    const CCommentEntry& entry = node_->Comments[static_cast<std::size_t>(row)];
    Control<wxTextCtrl>(*this, scenedlg::kCommentator)->ChangeValue(Wide(entry.Commentator, codePage_));
    Control<wxTextCtrl>(*this, scenedlg::kText)->ChangeValue(Wide(entry.Text, codePage_));
}

CCommentEntry CSceneInfoDlg::TakeComment() const
{
    // Commentator first, then text, both as bytes in the code page.
    return {Bytes(Control<wxTextCtrl>(*this, scenedlg::kCommentator)->GetValue(), codePage_),
            Bytes(Control<wxTextCtrl>(*this, scenedlg::kText)->GetValue(), codePage_)};
}

void CSceneInfoDlg::OnSelectionChanged()
{
    ShowComment(Control<wxListBox>(*this, scenedlg::kList)->GetSelection());
}

void CSceneInfoDlg::OnAdd()
{
    if (node_ == nullptr)
        return;
    // The new comment goes at the end of the node's list, matching the row appended after it.
    node_->Comments.push_back(TakeComment());
    Control<wxListBox>(*this, scenedlg::kList)->Append(wxString(CommentLine(node_->Comments.back(), codePage_)));
}

void CSceneInfoDlg::OnDelete()
{
    auto* list = Control<wxListBox>(*this, scenedlg::kList);
    const int row = list->GetSelection();
    if (node_ == nullptr || row < 0 || row >= static_cast<int>(node_->Comments.size()))
        return;
    node_->Comments.erase(node_->Comments.begin() + row);
    list->Delete(static_cast<unsigned>(row));
    // RowAfterDelete picks the next row from the deleted row and the remaining count; below 0, the
    // fields keep their text.
    const int next = RowAfterDelete(row, static_cast<int>(node_->Comments.size()));
    if (next >= 0) {
        list->SetSelection(next);
        ShowComment(next);
    }
}

void CSceneInfoDlg::OnUpdate()
{
    auto* list = Control<wxListBox>(*this, scenedlg::kList);
    const int row = list->GetSelection();
    if (node_ == nullptr || row < 0 || row >= static_cast<int>(node_->Comments.size()))
        return;
    // The node's comment is replaced first, and its line is then rebuilt from the stored entry.
    node_->Comments[static_cast<std::size_t>(row)] = TakeComment();
    list->SetString(static_cast<unsigned>(row),
                    wxString(CommentLine(node_->Comments[static_cast<std::size_t>(row)], codePage_)));
    list->SetSelection(row);
}
