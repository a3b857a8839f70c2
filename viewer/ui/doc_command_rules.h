#pragma once
// When the document's commands are enabled and ticked: pure functions of the engine, the options
// and two facts about the windows, so the update handlers only ask and apply.
#include <array>
#include <optional>

class GoEditor;
class Options;

// Command ids of the tool commands, indexed by the engine's tool.
inline constexpr std::array<int, 10> ToolCommandTable = {32793, 32830, 32778, 32880, 32834,
                                                         32837, 32836, 32835, 32833, 32857};
// The tool a command selects, or -1 when it is no tool command.
int ToolOfCommand(int id);

struct CommandContext {
    const GoEditor* editor = nullptr; // none: every engine rule disables
    const Options* options = nullptr;
    bool treeView = false;           // the branch tree view exists
    bool treeHasCurrentNode = false; // and has a selected node
    bool clipboardText = false;      // the clipboard holds text (cached by the caller)
};

struct CommandState {
    bool enabled = false;
    std::optional<bool> checked; // none: the check mark is left as it is
};

// The state of a document command; none for ids the document does not rule.
std::optional<CommandState> DocCommandState(int id, const CommandContext& context);
