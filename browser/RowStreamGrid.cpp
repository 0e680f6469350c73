/*
 * Buffers grid rows in m_kept and passes them to the handler when a further row is appended
 * (append-only mode) or at Finish; m_handedOn converts grid row numbers into buffer positions.
 */
#include "browser/RowStreamGrid.h"

void RowStreamGrid::Clear() {
  m_columns = 0;
  m_handedOn = 0;
  m_kept.clear();
  m_spare.clear();
}

void RowStreamGrid::AddColumn(const CString&, int) {
  ++m_columns;
  for (auto& row : m_kept) row.resize(m_columns);
}

void RowStreamGrid::HandOnKept() {
  for (const auto& row : m_kept) m_handler(row);
  m_handedOn += m_kept.size();
  if (!m_kept.empty()) m_spare = std::move(m_kept.back());  // its cells' storage serves the next row
  m_kept.clear();
}

void RowStreamGrid::InsertRow(int index) {
  const size_t total = m_handedOn + m_kept.size();
  size_t at = index < 0 ? 0 : static_cast<size_t>(index);
  if (at > total) at = total;
  if (m_appendOnly && at == total) HandOnKept();  // every kept row is complete now
  // With 5 rows handed on, index 6 becomes kept position 1, and index 3 goes to position 0.
  at = at < m_handedOn ? 0 : at - m_handedOn;
  // The reused row still holds its old texts.
  for (CString& cell : m_spare) cell.Empty();
  m_spare.resize(m_columns);
  m_kept.insert(m_kept.begin() + static_cast<long>(at), std::move(m_spare));
  m_spare.clear();
}

void RowStreamGrid::SetCell(int row, int column, const CString& text) {
  // Writes to rows already handed on are dropped.
  if (row < 0 || static_cast<size_t>(row) < m_handedOn) return;
  const size_t kept = static_cast<size_t>(row) - m_handedOn;
  if (kept >= m_kept.size() || column < 0 || static_cast<size_t>(column) >= m_columns) return;
  m_kept[kept][static_cast<size_t>(column)] = text;
}

void RowStreamGrid::Finish() { HandOnKept(); }
