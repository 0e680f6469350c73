/*
 * Builds the panes of a status bar from a list of indicator ids. SetIndicators needs the created
 * window: it measures each indicator's text in the control's font, stores the widths, divides the
 * bar and then fills in the texts. After that, each size change repeats only the division, from
 * the stored widths.
 */
#include "framework/win/StatusBar.h"

#include <vector>

#include "framework/win/CmdUI.h"

namespace {
// Texts of the lock indicators when the program's string table has none.
CString DefaultIndicatorText(UINT id) {
  switch (id) {
    case kIndicatorCaps: return CString("CAP");
    case kIndicatorNum: return CString("NUM");
    case kIndicatorScroll: return CString("SCRL");
  }
  return CString();
}
}  // namespace

bool CStatusBar::Create(HWND parent, DWORD style, UINT id) {
  RECT none = {0, 0, 0, 0};
  return CreateEx(0, STATUSCLASSNAMEW, L"", style | CCS_BOTTOM, none, parent, id);
}

CString CStatusBar::GetIndicatorText(int index) const {
  UINT id = GetItemID(index);
  // Id 0 marks a pane without a string, so no resource is looked up.
  if (id == 0) return CString();
  CString text = LoadResourceString(id);
  return text.IsEmpty() ? DefaultIndicatorText(id) : text;
}

bool CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!ids || count <= 0) return false;
  m_ids.assign(ids, ids + count);
  m_widths.assign(static_cast<size_t>(count), 0);
  HDC dc = ::GetDC(m_hWnd);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  for (int i = 0; i < count; ++i) {
    CString text = GetIndicatorText(i);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.GetLength()), &size);
    m_widths[i] = size.cx + 2 * ::GetSystemMetrics(SM_CXEDGE) + 6;
  }
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  // The parts must exist before their texts can be set.
  LayoutPanes();
  for (int i = 0; i < count; ++i) SetPaneText(i, W(GetIndicatorText(i)));
  return true;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_ids[i] == id) return i;
  return -1;
}

CString CStatusBar::GetPaneText(int index) const {
  // The low word of the reply is the length; the high word holds the drawing style.
  int length = LOWORD(SendMessage(SB_GETTEXTLENGTHW, index));
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  SendMessage(SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text.data()));
  return FromW(text.data());
}

void CStatusBar::LayoutPanes() {
  if (m_ids.empty()) return;
  RECT client;
  GetClientRect(&client);
  // Right edges, computed from the right: the fixed panes keep their widths, pane 0 takes the rest.
  std::vector<int> edges(m_ids.size());
  int right = client.right;
  // With a client width of 500 and widths 40 and 60 for panes 1 and 2, the edges become 500 for
  // pane 2, 440 for pane 1 and 400 for pane 0.
  for (size_t i = m_ids.size(); i-- > 0;) {
    edges[i] = right;
    if (i > 0) right -= m_widths[i];
  }
  // The control reads an edge of -1 as "up to the right border", so a negative edge must not reach
  // it from here.
  if (edges.size() > 1 && edges[0] < 0) edges[0] = 0;
  SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

LRESULT CStatusBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) {
    // The control resizes itself first, so that LayoutPanes reads the new client width.
    LRESULT result = Default(msg, wParam, lParam);
    LayoutPanes();
    return result;
  }
  return CWnd::OnMessage(msg, wParam, lParam);
}
