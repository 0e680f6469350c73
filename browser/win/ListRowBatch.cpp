/*
 * Records grid calls as a list of changes on the worker's thread and replays them on the window's
 * thread. Flush posts the address of m_batch with an event and blocks, so the two threads take
 * turns with the batch instead of locking it. The window's handler has to pass both message
 * parameters to OnHandOver, which applies the changes and wakes the worker.
 */
#include "browser/win/ListRowBatch.h"

#include "browser/win/ListGridSink.h"
#include "framework/win/WinText.h"

void CListRowBatch::Clear() { m_changes.push_back({Change::Kind::kClear, 0, 0, CString()}); }

void CListRowBatch::AddColumn(const CString& caption, int width) {
  m_changes.push_back({Change::Kind::kAddColumn, 0, width, caption});
}

void CListRowBatch::InsertRow(int index) {
  m_changes.push_back({Change::Kind::kInsertRow, index, 0, CString()});
  ++m_rows;
}

void CListRowBatch::SetCell(int row, int column, const CString& text) {
  m_changes.push_back({Change::Kind::kSetCell, row, column, text});
}

void CListRowBatch::ApplyTo(CListCtrl& list, void (*afterRow)(void*), void* context) {
  list.SetRedraw(FALSE);
  // Reserves room on top of the rows already there: 300 in the list and 100 in the batch ask for
  // 400.
  if (m_rows > 0) list.SetItemCount(list.GetItemCount() + static_cast<int>(m_rows));
  CListGridSink grid(list);
  for (size_t i = 0; i < m_changes.size(); ++i) {
    const Change& c = m_changes[i];
    switch (c.kind) {
      case Change::Kind::kClear:
        grid.Clear();
        break;
      case Change::Kind::kAddColumn:
        grid.AddColumn(c.text, c.column);
        break;
      case Change::Kind::kInsertRow: {
        // The row's first cell, set next, goes in with the row: one message less per row.
        const Change* first = i + 1 < m_changes.size() ? &m_changes[i + 1] : nullptr;
        // A next change for another row or column fails this test; the row then goes in empty and
        // that change is replayed on its own turn.
        if (first && first->kind == Change::Kind::kSetCell && first->row == c.row && first->column == 0) {
          list.InsertItem(c.row, W(first->text));
          // Steps past the cell just used, or the loop would set it a second time.
          ++i;
        } else {
          grid.InsertRow(c.row);
        }
        if (afterRow) afterRow(context);
        break;
      }
      case Change::Kind::kSetCell:
        grid.SetCell(c.row, c.column, c.text);
        break;
    }
  }
  list.SetRedraw(TRUE);
  // Painted here, before the worker is told: a paint left pending would hold the thread's loop from its
  // idle work (command states, status text) as long as batches keep coming.
  ::RedrawWindow(list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  m_changes.clear();
  m_rows = 0;
}

void CBatchedListSink::InsertRow(int index) {
  auto now = std::chrono::steady_clock::now();
  // Tested before the new row joins, so the cells of the row before are already gathered: row 101
  // sends the first 100 whole. Time is looked at only here, so a slow row stays gathered until the
  // next InsertRow or Flush.
  if (m_batch.RowCount() >= kBatchRows || now - m_lastSent >= std::chrono::milliseconds(kBatchMs)) Flush();
  m_batch.InsertRow(index);
}

CBatchedListSink::CBatchedListSink(HWND window, UINT message)
    : m_window(window), m_message(message), m_applied(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CBatchedListSink::~CBatchedListSink() {
  if (m_applied) ::CloseHandle(m_applied);
}

void CBatchedListSink::Flush() {
  if (m_batch.IsEmpty()) {
    m_lastSent = std::chrono::steady_clock::now();
    return;
  }
  auto since = std::chrono::steady_clock::now() - m_lastSent;
  // Sleeps only for the rest of the gap: 4 ms after the last hand-over, 6 ms remain.
  if (since < std::chrono::milliseconds(kGapMs))
    ::Sleep(static_cast<DWORD>(kGapMs - std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
  if (m_applied &&
      ::PostMessageW(m_window, m_message, reinterpret_cast<WPARAM>(m_applied), reinterpret_cast<LPARAM>(&m_batch))) {
    // A window destroyed meanwhile drops the message: stop waiting then.
    while (::WaitForSingleObject(m_applied, 20) == WAIT_TIMEOUT)
      if (!::IsWindow(m_window)) break;
  }
  m_batch = CListRowBatch();  // also when nothing applied it
  m_lastSent = std::chrono::steady_clock::now();
}

void CBatchedListSink::OnHandOver(WPARAM wParam, LPARAM lParam, CListCtrl* list, void (*afterRow)(void*),
                                  void* context) {
  // A null list drops the changes, but the event is still set, or Flush would keep waiting while
  // the window exists.
  if (list) reinterpret_cast<CListRowBatch*>(lParam)->ApplyTo(*list, afterRow, context);
  ::SetEvent(reinterpret_cast<HANDLE>(wParam));
}
