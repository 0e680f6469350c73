// CFrameWnd: a top-level window with a menu, accelerators and icon of one resource id, a toolbar (child
// id 59392) docked on one side of the client area (the top unless it was docked elsewhere), a status
// bar at the bottom (59393) and the client pane (59648) in what remains.
// Commands arrive as OnCommand(id) from the menu, the accelerators and the toolbar; at idle time the
// application asks OnUpdateCommand for each toolbar button, menu item and status indicator.
#pragma once

#include "framework/win/CmdUI.h"
#include "framework/win/Document.h"
#include "framework/win/ToolBar.h"
#include "framework/win/Wnd.h"

class CView;

class CFrameWnd : public CWnd {
 public:
  CFrameWnd() = default;

  // Creates the frame from resource id (menu, accelerators, icon and title string of that id), with the
  // context's document; OnCreateClient builds the client area during creation. False on failure; the
  // object then still belongs to the caller.
  bool LoadFrame(UINT resourceId, DWORD style, CCreateContext* context);
  // Places the bars and the client pane in the client area.
  virtual void RecalcLayout();
  // The sides (kDock* bits of ToolBar.h) on which this frame lets a toolbar dock.
  void EnableDocking(DWORD sides) { m_dockSides = sides & kDockAny; }
  // Docks the toolbar on side, when both the frame and the bar allow that side: the bar takes that side's
  // layout and the client pane the rest. False (nothing changes) otherwise.
  bool DockControlBar(CToolBar& bar, DockSide side);
  // The side of the client area nearest to a point on the screen (where a dragged bar was dropped).
  DockSide SideNearest(POINT screenPoint) const;
  // Calls OnInitialUpdate of every view of the active document, in the order they were created.
  void InitialUpdateFrame();
  // Idle time: applies OnUpdateCommand to the toolbar buttons and the status-bar indicators.
  void UpdateCommandStates();
  // Runs a command as the menu would: only when its update handler leaves it enabled.
  bool ExecuteCommand(UINT id);

  CDocument* GetActiveDocument() const { return m_pActiveDoc; }
  // The view that takes the keyboard focus when the frame gets it.
  CView* GetActiveView() const { return m_pActiveView; }
  void SetActiveView(CView* view) { m_pActiveView = view; }
  HACCEL AcceleratorTable() const { return m_accelerators; }

 protected:
  // Default client: one view of the context's view class in the pane id 59648.
  virtual BOOL OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context);
  // The base creation (WM_CREATE): builds the client; -1 when that fails.
  int OnCreate(CREATESTRUCTW* cs);
  // A command; false when the frame does not handle it (Exit, 57665, then closes the window).
  virtual bool OnCommand(UINT id) { return false; }
  // Decides a command's state; the base enables everything and shows the lock indicators' states.
  virtual void OnUpdateCommand(CCmdUI& ui);
  // The close request (close box, Exit); the base destroys the window.
  virtual void OnClose() { DestroyWindow(); }
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // A frame belongs to its window once LoadFrame succeeded; after a failed LoadFrame its creator deletes it.
  void PostNcDestroy() override {
    if (m_ownedByWindow) delete this;
  }

  // The status-bar prompt of a command: its string resource before the line break.
  static CString CommandPrompt(UINT id);
  static CString CommandTip(UINT id);
  // True while the message pane shows the prompt of the toolbar button under the mouse or of the menu
  // item selected: the idle update then leaves the pane alone.
  bool IsShowingPrompt() const { return m_showingPrompt; }

 private:
  void UpdateMenu(HMENU menu);
  void ShowPrompt(UINT id);
  // The mouse left the button or the menu closed: the message pane is the idle update's again.
  void EndPrompt();
  CToolBar* DockedToolBar() const;

  CDocument* m_pActiveDoc = nullptr;        // not owned
  CView* m_pActiveView = nullptr;           // not owned; a child of this frame
  CCreateContext* m_pContext = nullptr;     // valid during LoadFrame only
  HACCEL m_accelerators = nullptr;
  bool m_ownedByWindow = false;
  bool m_showingPrompt = false;
  DWORD m_dockSides = 0;  // no docking until EnableDocking
};
