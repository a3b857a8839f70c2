/*
 * Decides whether each document command is enabled and whether it is ticked. DocCommandState
 * checks the rules in a fixed order: view commands through ViewCommandTicked, then options-only
 * commands, then the charset range 33100..33199, and finally EngineRule for everything that
 * depends on the editor. EngineRule builds its flags from the editor's mode and writability, and
 * handles tool commands before its switch. When there is no editor, EngineRule runs against a
 * default GoEditor only to learn whether it rules the id. The command is then disabled and its
 * mark left alone.
 */
#include "viewer/ui/doc_command_rules.h"

#include <algorithm>

#include "viewer/layout/view_commands.h"
#include "viewer/model/charsets.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"

// Linear search; the position in ToolCommandTable is the tool number, so 32778, the third entry,
// gives 2.
int ToolOfCommand(int id)
{
    const auto found = std::find(ToolCommandTable.begin(), ToolCommandTable.end(), id);
    return found == ToolCommandTable.end() ? -1 : static_cast<int>(found - ToolCommandTable.begin());
}

namespace {

// A nullopt check leaves the command's current mark untouched.
CommandState Enabled(bool enabled)
{
    return {enabled, std::nullopt};
}

CommandState Ticked(bool enabled, bool checked)
{
    return {enabled, checked};
}

// A null currentTree or a root variation both give false.
bool HasParent(const GoEditor& editor)
{
    return editor.currentTree && editor.currentTree->parent;
}

// Up and down among the parent's variations; in game comment mode the first one continues the
// parent's line and takes no part.
bool CanMoveBranch(const GoEditor& editor, bool branchMode, bool up)
{
    if (!HasParent(editor))
        return false;
    const auto& siblings = editor.currentTree->parent->children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [&](const auto& child) { return child.get() == editor.currentTree; });
    // The current variation is not among its parent's children, so there is nothing to move.
    if (found == siblings.end())
        return false;
    const auto i = found - siblings.begin();
    const auto n = static_cast<std::ptrdiff_t>(siblings.size());
    // Example with three siblings and the current one at i = 1: outside branch mode, up needs i >=
    // 2 and fails, while down needs i + 1 < 3 and i >= 1 and passes.
    if (up)
        return branchMode ? i >= 1 : i >= 2;
    return branchMode ? i + 1 < n : i + 1 < n && i >= 1;
}

// Returns nullopt for ids it does not rule, and DocCommandState relies on that to tell ruled ids
// apart. context.options must be non-null.
std::optional<CommandState> EngineRule(int id, const GoEditor& e, const CommandContext& context)
{
    const Options& options = *context.options;
    const int mode = e.mode;
    const bool editable = e.IsWritable();
    const bool edit = mode == MODE_EDIT && editable;
    const bool navMode = mode == MODE_EDIT || mode == MODE_AUTO_REPLAY || mode == MODE_TUTOR;
    // Going back is possible within the variation or up to the parent.
    const bool back = navMode && (e.currentIndex > 0 || HasParent(e));

    // The tool commands and two further ids share one rule: outside edit mode they are disabled,
    // with the mark left as it is.
    if (const int tool = ToolOfCommand(id); tool >= 0 || id == 32796 || id == 32881) {
        if (mode != MODE_EDIT)
            return Enabled(false);
        // The two extra ids are never ticked.
        if (tool < 0)
            return Enabled(editable);
        // The range test keeps the index inside the 10-entry table when the tool is -1 or out of
        // range.
        return Ticked(editable, e.tool >= 0 && e.tool < 10 && ToolCommandTable[static_cast<std::size_t>(e.tool)] == id);
    }
    switch (id) {
    // navigation
    case 32988: return Enabled(e.CanHistoryBack());
    case 32989: return Enabled(e.CanHistoryForward());
    case 32774:
    case 32931:
    case 32781: return Enabled(back);
    case 32773:
    case 32932:
    case 32772: return Enabled(e.CanMoveForward());
    case 32946: return Enabled(navMode && HasParent(e));
    case 32948: return Enabled(e.CanGoToFirstChildBranch());
    case 32886: return Enabled(e.CanSwitchBranch(false));
    case 32887: return Enabled(e.CanSwitchBranch(true));
    case 32944: return Enabled(e.CanGoToBranchEdge(true));
    case 32945: return Enabled(e.CanGoToBranchEdge(false));
    case 32871:
    case 32870:
    case 32782: return Enabled(navMode);
    case 32783: return Enabled(mode == MODE_EDIT);
    // tools and modes
    case 32994: return Ticked(edit, e.tool >= TOOL_CIRCLE && e.tool <= TOOL_LABEL);
    case 32785: return Ticked(mode == MODE_EDIT || mode == MODE_COUNT_TERRITORY, mode == MODE_COUNT_TERRITORY);
    case 32786:
        return Ticked(mode == MODE_EDIT || mode == MODE_FIND_MOVE || mode == MODE_AUTO_REPLAY,
                      mode == MODE_AUTO_REPLAY);
    case 32923:
    case 32937:
        // Both share the enable rule; 32937 is ticked when tutorOneSide is set, 32923 when it is
        // not, and both only in tutor mode.
        return Ticked(mode == MODE_EDIT || mode == MODE_TUTOR, mode == MODE_TUTOR && e.tutorOneSide == (id == 32937));
    case 32927: return Ticked(mode == MODE_EDIT || mode == MODE_PLAY_ENGINE, mode == MODE_PLAY_ENGINE);
    case 32893: return Ticked(mode == MODE_EDIT, e.tryPlay);
    case 32915: return Enabled(mode == MODE_EDIT && e.tryPlay && !e.readOnly);
    // editing
    case 32938: return Enabled(e.CanUndo());
    case 32939: return Enabled(e.CanRedo());
    case 32934: return Ticked(true, e.readOnly);
    case 32780:
        if (mode == MODE_EDIT)
            return Enabled(editable);
        // Outside edit mode this works only against the engine, and not while it thinks.
        return Enabled(mode == MODE_PLAY_ENGINE && !e.engineThinking);
    case 32797: return Enabled(edit && (e.currentIndex >= 0 || HasParent(e)));
    case 32898: return Enabled(edit && context.treeView && context.treeHasCurrentNode);
    case 32890: return Enabled(edit && e.currentIndex >= 0);
    case 32953: return Enabled(e.HasMoveNumberHere());
    case 32863:
    // 32863 asks to move up, 32864 to move down.
    case 32864: return Enabled(edit && CanMoveBranch(e, options.branchMode, id == 32863));
    case 32861: return Enabled(edit && HasParent(e));
    case 32919: return Enabled(edit && e.currentTree && e.currentTree->children.size() >= 2);
    case 32865:
    case 32911: return Enabled(edit && context.clipboardText);
    case 33008:
    case 33009:
    case 32918:
    case 32853:
    case 32907:
    case 32942:
    case 32912:
    case 32949:
    case 32950:
    case 32951:
    case 32910: return Enabled(edit);
    // record
    case 32789: return Ticked(true, e.cx == 19 && e.cy == 19);
    case 32790: return Ticked(true, e.cx == 9 && e.cy == 9);
    default: return std::nullopt;
    }
}

} // namespace

std::optional<CommandState> DocCommandState(int id, const CommandContext& context)
{
    const Options& options = *context.options;
    // View-option commands are always enabled, with their tick taken from the options.
    if (const std::optional<bool> ticked = ViewCommandTicked(id, options))
        return Ticked(true, *ticked);
    switch (id) {
    case 32858: return Ticked(true, options.whiteFirst);
    case 32900:
    case 32909:
    case 32872:
    case 32904:
    case 32888:
    case 32896:
    case 32895: return Enabled(true);
    case 32914:
    case 32779:
    case 32873: return Enabled(true);
    case 32883:
    case 32884:
    // 32883, 32884 and 32913 tick for language 0, 1 and 2 respectively.
    case 32913: return Ticked(true, options.language == (id == 32883 ? 0 : id == 32884 ? 1 : 2));
    case 32867:
    case 32943: return Enabled(context.editor != nullptr);
    default: break;
    }
    // The offset from 33100 indexes the charset entries; 33101, for example, checks entry 1
    // against the editor's code page, or against the default when there is no editor. An index
    // past the entries stays enabled but unticked.
    if (id >= 33100 && id <= 33199) {
        const auto entries = CharsetCodePageMap::Get().Entries();
        const auto index = static_cast<std::size_t>(id - 33100);
        const int codePage = context.editor ? context.editor->codePage : options.defaultCodePage;
        return Ticked(true, index < entries.size() && entries[index].codePage == codePage);
    }
    if (context.editor)
        return EngineRule(id, *context.editor, context);
    // Without an engine every engine rule disables; a checkable command keeps its mark.
    CommandContext probe = context;
    // Only whether EngineRule returns a value matters here; the state it computes for this default
    // editor is discarded.
    GoEditor none;
    probe.editor = &none;
    if (!EngineRule(id, none, probe))
        return std::nullopt;
    return Enabled(false);
}
