#pragma once
// The texts of the main window's status panes and title, from the engine (none: no record yet).
// No wx.
#include <string>
#include <vector>

class GoEditor;
class MessageTexts;

// Prisoners: "Dead: Black 2 White 0"; zeros without an engine.
std::wstring DeadPaneText(const GoEditor* editor, const MessageTexts& texts);
// "Last Move: 12 (D16)"; empty before the first move or after a pass held as no point.
std::wstring LastMovePaneText(const GoEditor* editor, const MessageTexts& texts);
// "Next:" and the side to move or the tool's name; empty for an unknown tool or no engine.
std::wstring NextPaneText(const GoEditor* editor, const MessageTexts& texts);
// "name [Read Only]  * - players - Valdrin"; `documentTitle` empty reads "Untitled".
std::wstring FrameTitleText(const std::wstring& documentTitle, const GoEditor* editor, const MessageTexts& texts,
                            bool showGameResult);

// Every kind of text the status pane `paneId` (59148 Dead, 60195 Last Move, 59146 Next, 59143 the
// point under the mouse) can show, at its longest: the frame measures them to size the pane.
std::vector<std::wstring> StatusPaneSamples(int paneId, const MessageTexts& texts);
