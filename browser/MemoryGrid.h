// A record grid held in memory: what the list control would show, for the probe and the tests.
#pragma once

#include <vector>

#include "browser/GridSink.h"

class MemoryGrid : public IGridSink {
 public:
  struct Column {
    CString caption;
    int width = 0;
  };

  void Clear() override;
  void AddColumn(const CString& caption, int width) override;
  void InsertRow(int index) override;
  void SetCell(int row, int column, const CString& text) override;

  const std::vector<Column>& Columns() const { return m_columns; }
  const std::vector<std::vector<CString>>& Rows() const { return m_rows; }

 private:
  std::vector<Column> m_columns;
  std::vector<std::vector<CString>> m_rows;  // each row has one text per column
};
