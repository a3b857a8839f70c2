#pragma once
// The shell's objects exist once each and reach one another through these process-wide pointers.
// Each is set and cleared by its one owner; users test for none before use.
class CMainFrame;
class CVrnDoc;
class GoEditor;
class CMainView;
class CVrnView;
class CVarTreeView;
class CCommentView;
class CGameSlider;
class CBranchTip;
class IScoreDialog;
class UpdateSink;

extern CMainFrame* theMainFrame;     // its constructor / destructor
extern CVrnDoc* theDoc;              // its constructor / destructor
extern GoEditor* theEditor;          // the document's New and Open / the document's destructor
extern CMainView* theMainView;       // the frame's client creation / its destructor
extern CVrnView* theBoardView;       // the pane container and its constructor / its destructor
extern CVarTreeView* theTreeView;    // the pane container and its constructor / its destructor
extern CCommentView* theCommentView; // the pane container and its constructor / its destructor
extern CGameSlider* theSlider;       // the pane container / its destruction
extern CBranchTip* theBranchTip;     // start-up / its destruction at shutdown
extern IScoreDialog* theScoreDlg;    // count-territory mode / the document's destructor

// The engine's watchers, in the order the document attaches them to a new engine (the document
// itself comes last). Each registers itself where it sets its pointer above and leaves (null)
// where it clears it.
enum class ShellSink { MainFrame, TreeView, BoardView, CommentView, BranchTip, Slider, Count };
void RegisterShellSink(ShellSink slot, UpdateSink* sink);
UpdateSink* GetShellSink(ShellSink slot);
