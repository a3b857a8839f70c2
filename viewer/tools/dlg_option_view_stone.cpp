/*
 * A page of the options dialog for how black and white stones are drawn. Each colour has a type
 * choice, a picture path with a browse button, and a count. The constructor copies the view
 * options and builds one grid row set per colour; a type change re-enables fields and applies, and
 * browse fills the path and applies. On save, DoDataExchange range-checks the counts and tries to
 * load each picture whose type needs one; a load failure shows a box and fails that path field.
 * Apply copies the fields back into the global view options.
 */
#include "viewer/tools/dlg_option_view_stone.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/image_file.h"
#include "desktop/ui_port.h"
#include "viewer/model/options.h"

namespace {

constexpr int kStoneFilterText = 60235;
constexpr int kFailedToLoadText = 60170;
constexpr int kFirstTypeText = 60227;
constexpr int kTypeCount = 5;
constexpr int kUserBitmap = 3;
// Types 3 and 4 read the picture path; only type 4 uses the count.
constexpr int kGenerated = 4;

bool UsesPicture(int type)
{
    return type == kUserBitmap || type == kGenerated;
}

} // namespace

CDlgOptionViewStone::CDlgOptionViewStone(wxWindow* parent) : CDlgOptionBase(kTemplateId, parent)
{
    const ViewOptions& view = Options::Global().viewOptions;
    stoneTypeB = view.stoneTypeB;
    stoneTypeW = view.stoneTypeW;
    stoneBitmapB = view.stoneBitmapB;
    stoneBitmapW = view.stoneBitmapW;
    stoneRandomCountB = view.stoneRandomCountB;
    stoneRandomCountW = view.stoneRandomCountW;

    const int gap = FromDIP(6);
    auto* stones = MakeGroup(kStonesBox);
    wxWindow* box = stones->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, wxSize(gap, gap));
    // Column 1 grows, and the path edit has proportion 1, so the path field stretches with the
    // page.
    grid->AddGrowableCol(1);
    const struct {
        int type, path, browse, count;
    } colours[] = {{kBlackTypeId, kBlackPathId, kBlackBrowseId, kBlackCountId},
                   {kWhiteTypeId, kWhitePathId, kWhiteBrowseId, kWhiteCountId}};
    for (const auto& colour : colours) {
        auto* types = new wxChoice(box, colour.type);
        for (int type = 0; type < kTypeCount; ++type)
            types->Append(wxString(Options::Global().messageTexts.Text(kFirstTypeText + type)));
        grid->Add(MakeLabel(box, colour.type), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(types, 0, wxALIGN_CENTER_VERTICAL);
        auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
        pathRow->Add(MakeEdit(box, colour.path, 200), 1, wxALIGN_CENTER_VERTICAL);
        pathRow->Add(MakeBrowseButton(box, colour.browse), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap / 2);
        grid->Add(MakeLabel(box, colour.path), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(pathRow, 1, wxEXPAND);
        grid->Add(MakeLabel(box, colour.count), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(MakeEdit(box, colour.count, 40), 0, wxALIGN_CENTER_VERTICAL);

        Bind(
            wxEVT_CHOICE,
            [this](wxCommandEvent&) {
                EnableFields();
                ApplyNow();
            },
            colour.type);
        Bind(
            wxEVT_BUTTON,
            [this, path = colour.path](wxCommandEvent&) {
                ChooseFileFor(path, kStoneFilterText);
                ApplyNow();
            },
            colour.browse);
    }
    stones->Add(grid, 0, wxEXPAND | wxALL, gap);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(stones, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(sizer);
}

void CDlgOptionViewStone::DoDataExchange(DataExchange& dx)
{
    auto* black = static_cast<wxChoice*>(FindWindow(kBlackTypeId));
    auto* white = static_cast<wxChoice*>(FindWindow(kWhiteTypeId));
    if (!dx.IsSaving()) {
        // A stored type beyond the list shows the first.
        black->SetSelection(stoneTypeB >= 0 && stoneTypeB < kTypeCount ? stoneTypeB : 0);
        white->SetSelection(stoneTypeW >= 0 && stoneTypeW < kTypeCount ? stoneTypeW : 0);
    } else if (!dx.Failed()) {
        stoneTypeB = black->GetSelection();
        stoneTypeW = white->GetSelection();
    }
    dx.Text(kWhitePathId, stoneBitmapW);
    dx.Text(kBlackPathId, stoneBitmapB);
    dx.Int(kBlackCountId, stoneRandomCountB, kMinCount, kMaxCount);
    dx.Int(kWhiteCountId, stoneRandomCountW, kMinCount, kMaxCount);
    // Loading ends here after syncing the enabled fields; the picture check runs only on saving.
    if (!dx.IsSaving()) {
        EnableFields();
        return;
    }
    CheckPicture(dx, stoneTypeB, kBlackPathId, stoneBitmapB);
    CheckPicture(dx, stoneTypeW, kWhitePathId, stoneBitmapW);
}

void CDlgOptionViewStone::CheckPicture(DataExchange& dx, int type, int pathId, const std::wstring& path)
{
    // A failed earlier field skips the check, so only one error box is shown. Types without a
    // picture are not checked.
    if (dx.Failed() || !UsesPicture(type))
        return;
    ImageFile image;
    // The image is loaded only to prove the file can be read, and is unloaded right away.
    const bool loaded = image.Load(path);
    image.Unload(true);
    if (loaded)
        return;
    UiPort().MessageBox(Options::Global().messageTexts.Format(kFailedToLoadText, {path}), MB_OK | MB_ICONERROR, 0);
    // Marks the path field as failed, so the save stops and nothing is applied.
    dx.FailField(pathId);
}

void CDlgOptionViewStone::Apply()
{
    ViewOptions& view = Options::Global().viewOptions;
    view.stoneTypeB = stoneTypeB;
    view.stoneTypeW = stoneTypeW;
    view.stoneBitmapB = stoneBitmapB;
    view.stoneBitmapW = stoneBitmapW;
    view.stoneRandomCountB = stoneRandomCountB;
    view.stoneRandomCountW = stoneRandomCountW;
}

void CDlgOptionViewStone::EnableFields()
{
    const struct {
        int type, path, browse, count;
    } colours[] = {{kBlackTypeId, kBlackPathId, kBlackBrowseId, kBlackCountId},
                   {kWhiteTypeId, kWhitePathId, kWhiteBrowseId, kWhiteCountId}};
    for (const auto& colour : colours) {
        // The live selection is used, so the fields follow a change that is not yet saved. A
        // selection of -1 disables all three fields.
        const int type = static_cast<wxChoice*>(FindWindow(colour.type))->GetSelection();
        FindWindow(colour.path)->Enable(UsesPicture(type));
        FindWindow(colour.browse)->Enable(UsesPicture(type));
        FindWindow(colour.count)->Enable(type == kGenerated);
    }
}
