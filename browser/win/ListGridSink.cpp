/*
 * Passes each grid call straight to the list control; AddColumn appends at the right end, so the
 * order of its calls fixes the column numbers SetCell takes.
 */
#include "browser/win/ListGridSink.h"

#include "framework/win/WinText.h"

void CListGridSink::Clear() {
  m_list.DeleteAllItems();
  for (int n = m_list.GetColumnCount(); n > 0; --n) m_list.DeleteColumn(0);
}

void CListGridSink::AddColumn(const CString& caption, int width) {
  m_list.InsertColumn(m_list.GetColumnCount(), W(caption), LVCFMT_LEFT, width);
}

void CListGridSink::InsertRow(int index) { m_list.InsertItem(index, L""); }

void CListGridSink::SetCell(int row, int column, const CString& text) { m_list.SetItemText(row, column, W(text)); }
