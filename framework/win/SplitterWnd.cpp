/*
 * Lays out a grid of child windows and lets the user drag the bars between columns. CreateStatic
 * must come first, since it sets the grid size and the window that CreateView puts its views in.
 * ComputeSizes turns the ideal sizes into actual ones for layout, hit testing and dragging alike,
 * so these agree. It does not change the ideals, so a pane squeezed by a small window gets its
 * size back when the window grows.
 */
#include "framework/win/SplitterWnd.h"

#include <windowsx.h>

#include "framework/win/View.h"

bool CSplitterWnd::CreateStatic(HWND parent, int rows, int columns, DWORD style, UINT id) {
  // Control ids leave 16 columns to a row: a column 16 in row 0 would have the id of row 1, column
  // 0.
  if (rows < 1 || columns < 1 || rows > 16 || columns > 16) return false;
  m_rows = rows;
  m_columns = columns;
  m_idealWidth.assign(static_cast<size_t>(columns), -1);
  m_idealHeight.assign(static_cast<size_t>(rows), -1);
  const wchar_t* cls = RegisterWindowClass(L"TovanelSplitter", 0, ::LoadCursorW(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  RECT none = {0, 0, 0, 0};
  return CreateEx(0, cls, L"", style | WS_CLIPCHILDREN, none, parent, id);
}

bool CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE size, CCreateContext* context) {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns || !viewClass) return false;
  CWnd* object = viewClass->CreateObject();
  CView* view = dynamic_cast<CView*>(object);
  // The cast gives null both for no object and for an object that is not a view; deleting null
  // does nothing.
  if (!view) {
    delete object;
    return false;
  }
  RECT rect = {0, 0, size.cx, size.cy};
  if (!view->CreateView(m_hWnd, static_cast<UINT>(IdFromRowCol(row, column)), rect, context)) {
    delete view;
    return false;
  }
  // The first view in a column or row sets its ideal size; later views there leave it alone.
  if (m_idealWidth[column] < 0) m_idealWidth[column] = size.cx;
  if (m_idealHeight[row] < 0) m_idealHeight[row] = size.cy;
  return true;
}

int CSplitterWnd::GetColumnWidth(int column) const {
  std::vector<int> widths, heights;
  ComputeSizes(widths, heights);
  return column >= 0 && column < m_columns ? widths[column] : 0;
}

void CSplitterWnd::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= m_columns) return;
  m_idealWidth[column] = width < 0 ? 0 : width;
  RecalcLayout();
}

void CSplitterWnd::ComputeSizes(std::vector<int>& widths, std::vector<int>& heights) const {
  RECT client;
  GetClientRect(&client);
  // Hands out what remains after the bars, front to back. With a total of 312 and ideals 100, -1,
  // -1, the bars take 12 and leave 300: the first gets 100, the second 200 / 2 = 100, the last the
  // remaining 100. A part that wants more than is left gets what is left, and none goes below 0.
  auto split = [](const std::vector<int>& ideal, int total, std::vector<int>& out) {
    out.assign(ideal.size(), 0);
    int left = total - kBarWidth * static_cast<int>(ideal.size() - 1);
    for (size_t i = 0; i < ideal.size(); ++i) {
      bool last = i + 1 == ideal.size();
      int want = last ? left : (ideal[i] < 0 ? left / static_cast<int>(ideal.size() - i) : ideal[i]);
      out[i] = want < 0 ? 0 : (want > left ? (left > 0 ? left : 0) : want);
      left -= out[i];
    }
  };
  split(m_idealWidth, client.right, widths);
  split(m_idealHeight, client.bottom, heights);
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  std::vector<int> widths, heights;
  ComputeSizes(widths, heights);
  int y = 0;
  for (int row = 0; row < m_rows; ++row) {
    int x = 0;
    for (int column = 0; column < m_columns; ++column) {
      HWND pane = GetDlgItem(IdFromRowCol(row, column));
      // An empty cell is skipped but still takes its space.
      if (pane) ::MoveWindow(pane, x, y, widths[column], heights[row], TRUE);
      x += widths[column] + kBarWidth;
    }
    y += heights[row] + kBarWidth;
  }
}

int CSplitterWnd::BarAt(int x) const {
  std::vector<int> widths, heights;
  ComputeSizes(widths, heights);
  int edge = 0;
  for (int column = 0; column + 1 < m_columns; ++column) {
    edge += widths[column];
    if (x >= edge && x < edge + kBarWidth) return column;
    edge += kBarWidth;
  }
  return -1;
}

LRESULT CSplitterWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_SETCURSOR: {
      POINT p;
      ::GetCursorPos(&p);
      ::ScreenToClient(m_hWnd, &p);
      // Child windows pass this message up to their parent, so the handle test keeps the sizing
      // cursor off the panes.
      if (reinterpret_cast<HWND>(wParam) == m_hWnd && BarAt(p.x) >= 0) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN:
      m_dragBar = BarAt(GET_X_LPARAM(lParam));
      if (m_dragBar >= 0) ::SetCapture(m_hWnd);
      return 0;
    case WM_MOUSEMOVE:
      if (m_dragBar >= 0) {
        // The dragged bar's left column takes the width up to the pointer; the columns left of it keep theirs.
        std::vector<int> widths, heights;
        ComputeSizes(widths, heights);
        int start = 0;
        for (int column = 0; column < m_dragBar; ++column) start += widths[column] + kBarWidth;
        // Half a bar is subtracted so that the bar is centred on the pointer: for bar 0 and x =
        // 103 the width is 100, and the bar covers 100 to 105.
        int width = GET_X_LPARAM(lParam) - start - kBarWidth / 2;
        SetColumnWidth(m_dragBar, width < 0 ? 0 : width);
        RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (m_dragBar >= 0) {
        // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED back into
        // this case, which must then find no drag.
        m_dragBar = -1;
        if (msg == WM_LBUTTONUP) ::ReleaseCapture();
      }
      return 0;
  }
  return CWnd::OnMessage(msg, wParam, lParam);
}
