// The record grid filled in batches: the record worker gathers the grid's changes and hands them to the
// user-interface thread in one message every kBatchRows rows or kBatchMs milliseconds, where they are
// applied with the list's redraw off and its item count set ahead. One cross-thread message per row,
// each redrawing the list, made a large table take minutes under Wine.
#pragma once

#include <chrono>
#include <vector>

#include "browser/GridSink.h"
#include "framework/win/ListCtrl.h"

// Grid changes in the order they were made; applied to the list in that order.
class CListRowBatch {
 public:
  void Clear();
  void AddColumn(const CString& caption, int width);
  void InsertRow(int index);
  void SetCell(int row, int column, const CString& text);

  bool IsEmpty() const { return m_changes.empty(); }
  size_t RowCount() const { return m_rows; }
  // On the list's thread: every change, with redraw off and the item count set ahead for the rows to
  // come; then redraw on and the list painted. The batch is empty afterwards. afterRow, where given, is
  // called after each row goes in: a batch takes long enough under Wine that the window's other
  // clockwork (the progress bar) has to go on inside it.
  void ApplyTo(CListCtrl& list, void (*afterRow)(void*) = nullptr, void* context = nullptr);

 private:
  struct Change {
    enum class Kind { kClear, kAddColumn, kInsertRow, kSetCell } kind;
    int row = 0;
    int column = 0;  // also the width of an added column
    CString text;
  };
  std::vector<Change> m_changes;
  size_t m_rows = 0;  // the InsertRow changes among them
};

// The grid sink of the record worker: gathers into a batch and hands it to window when kBatchRows rows
// are gathered or kBatchMs have passed since the last hand-over, and when Flush is called. Flush before
// the worker holds for a question, so that the user sees every row decoded so far, and when the load
// ends. A hand-over posts message (wParam: an event, lParam: the batch) and waits until the window's
// handler has applied the batch and set the event; the next one is posted kGapMs after that at the
// earliest, so that the user-interface thread's loop runs between two batches (its timers, the command
// states, the status text). Nothing is handed over when the sink goes away: an ended worker leaves
// unsent rows unsent.
class CBatchedListSink : public IGridSink {
 public:
  static constexpr size_t kBatchRows = 100;
  static constexpr int kBatchMs = 50;
  static constexpr int kGapMs = 10;

  CBatchedListSink(HWND window, UINT message);
  ~CBatchedListSink();
  CBatchedListSink(const CBatchedListSink&) = delete;
  CBatchedListSink& operator=(const CBatchedListSink&) = delete;
  void Clear() override { m_batch.Clear(); }
  void AddColumn(const CString& caption, int width) override { m_batch.AddColumn(caption, width); }
  void InsertRow(int index) override;
  void SetCell(int row, int column, const CString& text) override { m_batch.SetCell(row, column, text); }
  // Hands over what is gathered and returns once the list holds it (or the window is gone).
  void Flush();
  // The window's side: applies the batch of a hand-over message to list (afterRow as for ApplyTo) and
  // sets its event.
  static void OnHandOver(WPARAM wParam, LPARAM lParam, CListCtrl* list, void (*afterRow)(void*) = nullptr,
                         void* context = nullptr);

 private:
  HWND m_window;
  UINT m_message;
  CListRowBatch m_batch;
  HANDLE m_applied;  // set by the window's thread when it has applied a batch
  std::chrono::steady_clock::time_point m_lastSent = std::chrono::steady_clock::now();  // also: applied
};
