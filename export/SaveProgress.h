// The saving dialog's progress: the counters, the three steps every writer runs and the display form of
// a path. Labels and bars go to the sink by control id; every pause passes a safe point afterwards.
#pragma once

#include "framework/String.h"
#include "reader/ProgressSink.h"

// Control ids of the saving dialog that the writers change.
constexpr int kLabelSavedPath = 1008;
constexpr int kLabelObjectName = 1010;
constexpr int kLabelObjectType = 1012;
constexpr int kLabelRecords = 1055;
constexpr int kLabelObjects = 1056;
constexpr int kBarCurrent = 1006;
constexpr int kBarOverall = 1007;

extern int g_ObjectsDone;    // objects saved so far
extern int g_ObjectsTotal;   // objects of the whole saving (set once by the table writer)
extern int g_RowsExpected;   // rows the current table's data should have
extern int g_RowsWritten;    // Insert statements written for it so far

// Blanks become '_'; a form longer than 95 characters gets one blank after its 95th character.
CString DisplayPathForm(const CString& path);

class CSaveProgress {
 public:
  explicit CSaveProgress(IProgressSink& sink) : m_sink(sink) {}

  // Once per key, index, constraint, Create Table and module script: "1/1", pause, bar 0 then 100, pause.
  void ObjectStep();
  // Once per saved table and module: one more object done, pause, the overall bar, pause, "done/total".
  // withPauses false (procedures of a whole-database saving): only the count and its label.
  void CountedStep(bool withPauses = true);
  // Once per Insert written: one more row, the current bar, a 25 ms pause, "written/expected". Returns
  // true when the quota is reached, after the closing pauses and the bar at 100.
  bool RowStep();

  void ShowPath(const CString& path);  // label 1008 emptied, then the path's display form
  void SetLabel(int id, const CString& text) { m_sink.SetLabel(id, text); }
  void SetBar(int id, int pos) { m_sink.SetBarPos(id, pos); }

 private:
  void PauseAt(unsigned ms);
  IProgressSink& m_sink;
};
