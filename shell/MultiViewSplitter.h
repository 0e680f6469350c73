// MX_CMultiViewSplitter: a static splitter whose panes hold several views each, one shown at a time.
// Views are added to the right pane (row 0, column 1) and switched by the id AddView gave them. The view
// shown in a pane carries the pane's control id and is visible; every other view carries id 0 and is
// hidden, so the splitter's layout always finds the shown view. Hidden views keep their windows and
// contents.
#pragma once

#include <map>

#include "framework/win/SplitterWnd.h"

class MX_CMultiViewSplitter : public CSplitterWnd {
 public:
  // Creates a view of viewClass in row 0, column 1 and shows it. Returns its id (1 for the first, then
  // one more per successful add), or -1 when the view could not be created; the pane then shows what
  // it showed before.
  int AddView(const CRuntimeClass* viewClass, CCreateContext* context);
  // Shows view id in its pane, hiding the one shown there. FALSE, changing nothing, for an unknown id.
  BOOL ShowView(int id);
  // The window of view id, or null when the id was never given.
  CWnd* GetView(int id) const;
  // The view shown in the pane and its id; null (id unchanged) when the pane has not shown one.
  CWnd* GetCurrentView(int row, int column, int* id) const;
  // Records id as the pane's shown view, gives its window the pane's id and shows it; hides nothing.
  void ShowViewInPane(int row, int column, int id);
  // The pane of view id; row and column unchanged for an unknown id.
  void GetViewPane(int id, int* row, int* column) const;

  // A pane as one value: row in the low 16 bits, column in the high 16 bits.
  static int PackPane(int row, int column) { return static_cast<int>((static_cast<unsigned>(column) << 16) | (static_cast<unsigned>(row) & 0xFFFF)); }

 private:
  std::map<int, int> m_viewPane;    // view id -> packed pane
  std::map<int, int> m_paneView;    // packed pane -> id of the view shown there
  std::map<int, CWnd*> m_viewWnd;   // view id -> its window object (owned by the window)
  int m_nextViewId = 1;
};
