// The record grid as the decoders see it: columns with captions, rows inserted at an index, cells set
// by row and column. The Windows list control implements it; MemoryGrid keeps the cells in memory for
// the probe and the tests.
#pragma once

#include "framework/String.h"

class IGridSink {
 public:
  virtual ~IGridSink() = default;
  // Deletes every row and every column.
  virtual void Clear() = 0;
  // Appends a left-aligned column after the last one.
  virtual void AddColumn(const CString& caption, int width) = 0;
  // Inserts an empty row at index (0 = top); the rows from index on move down by one.
  virtual void InsertRow(int index) = 0;
  // Sets the text of one cell of an existing row; a row or column outside the grid is ignored.
  virtual void SetCell(int row, int column, const CString& text) = 0;
};
