/*
 * Keeps every row exactly as long as the column list, so SetCell can check a column number against
 * m_columns alone.
 */
#include "browser/MemoryGrid.h"

void MemoryGrid::Clear() {
  m_columns.clear();
  m_rows.clear();
}

void MemoryGrid::AddColumn(const CString& caption, int width) {
  m_columns.push_back({caption, width});
  for (auto& row : m_rows) row.resize(m_columns.size());
}

void MemoryGrid::InsertRow(int index) {
  // Clamped, not refused: with 3 rows, index 7 appends and -2 inserts at the top.
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) > m_rows.size()) index = static_cast<int>(m_rows.size());
  m_rows.insert(m_rows.begin() + index, std::vector<CString>(m_columns.size()));
}

void MemoryGrid::SetCell(int row, int column, const CString& text) {
  if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return;
  if (column < 0 || static_cast<size_t>(column) >= m_columns.size()) return;
  m_rows[row][column] = text;
}
