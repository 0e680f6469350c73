// The record grid and the previews on the list pane's list control: each call sends the control's own
// messages, so a worker may use it on a list of the user-interface thread.
#pragma once

#include "browser/GridSink.h"
#include "framework/win/ListCtrl.h"

class CListGridSink : public IGridSink {
 public:
  explicit CListGridSink(CListCtrl& list) : m_list(list) {}
  // Deletes every row, then column 0 as many times as the header counts columns.
  void Clear() override;
  void AddColumn(const CString& caption, int width) override;
  void InsertRow(int index) override;
  void SetCell(int row, int column, const CString& text) override;

 private:
  CListCtrl& m_list;
};
