// A record grid that hands each row on once it is complete instead of keeping the table, for the
// consumers that only pass rows through (the probe, benchmarks). The 2005/2008 decoders append every row
// at the end and fill only the row they appended last, so a row is complete when the next one is
// inserted or the load ends; memory then stays that of one row. The 2000 decoder puts each later page's
// rows above the earlier ones: built for it (appendOnly false), the grid keeps every row until Finish.
#pragma once

#include <functional>
#include <vector>

#include "browser/GridSink.h"

class RowStreamGrid : public IGridSink {
 public:
  using RowHandler = std::function<void(const std::vector<CString>& cells)>;

  RowStreamGrid(RowHandler handler, bool appendOnly) : m_handler(std::move(handler)), m_appendOnly(appendOnly) {}

  void Clear() override;
  void AddColumn(const CString& caption, int width) override;
  // appendOnly: rows handed on already never move; an insert above them goes to the top of the kept rows.
  void InsertRow(int index) override;
  void SetCell(int row, int column, const CString& text) override;

  // Hands on the rows still kept, in grid order; the grid is then empty of rows.
  void Finish();
  size_t ColumnCount() const { return m_columns; }

 private:
  void HandOnKept();

  RowHandler m_handler;
  bool m_appendOnly;
  size_t m_columns = 0;
  size_t m_handedOn = 0;                       // grid rows above the kept ones, already handed on
  std::vector<std::vector<CString>> m_kept;   // grid rows m_handedOn onward
  std::vector<CString> m_spare;               // the row handed on last, reused for the next
};
