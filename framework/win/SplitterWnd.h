// CSplitterWnd: a static splitter, a grid of panes separated by bars the user can drag. The window of
// pane (row, column) is the child whose control id is IdFromRowCol(row, column); the layout places
// whatever child carries that id. Columns and rows keep their ideal sizes; the last one takes the rest.
#pragma once

#include <vector>

#include "framework/win/Document.h"
#include "framework/win/RuntimeClass.h"
#include "framework/win/Wnd.h"

class CSplitterWnd : public CWnd {
 public:
  CSplitterWnd() = default;

  bool CreateStatic(HWND parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 59648);
  // Creates a view of the given class in the pane, its first width and height taken from size. False,
  // with nothing created, when the class makes no view or the view's window cannot be created.
  virtual bool CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE size, CCreateContext* context);

  int IdFromRowCol(int row, int column) const { return 59648 + row * 16 + column; }
  // The object of the pane's window (null when the pane has none).
  CWnd* GetPane(int row, int column) const { return FromHandlePermanent(GetDlgItem(IdFromRowCol(row, column))); }
  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_columns; }
  int GetColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  // Places every pane's window after a size change or a switch of the window in a pane.
  virtual void RecalcLayout();

  static const int kBarWidth = 6;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The column bar under x (0-based: the bar right of that column), or -1.
  int BarAt(int x) const;
  void ComputeSizes(std::vector<int>& widths, std::vector<int>& heights) const;

  int m_rows = 0;
  int m_columns = 0;
  std::vector<int> m_idealWidth;   // per column; -1 until a view gives one
  std::vector<int> m_idealHeight;  // per row
  int m_dragBar = -1;              // the column bar being dragged
};
