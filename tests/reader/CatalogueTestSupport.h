// Running the version check and the analysis on a file as the program does after Open: the file closed,
// the lists emptied and the database name cleared first, then the chosen file opened and checked.
#pragma once

#include <string>
#include <vector>

#include "platform/File64.h"
#include "platform/Pause.h"
#include "reader/MdfRepair.h"
#include "tests/support/Fixtures.h"

// Records every call the reader makes on its host, in order.
class RecordingSink : public IProgressSink {
 public:
  void ShowProgress(bool show) override { calls.push_back(show ? "show" : "hide"); }
  void SetProgressPos(int pos) override { calls.push_back("pos " + std::to_string(pos)); }
  void StartProgressTimer() override { calls.push_back("start timer"); }
  void StopProgressTimer() override { calls.push_back("stop timer"); }
  void ShowMessage(const CString& text) override { messages.push_back(text.ToUtf8()); }
  std::vector<std::string> calls;
  std::vector<std::string> messages;
};

// What Open does to the reader's state before it opens a new file.
inline void ResetAsOpenDoes() {
  if (g_MdfFile.IsOpen()) g_MdfFile.Close();
  ClearCatalogueLists();
  ClearReaderWorkLists();
  g_DbName.Empty();
}

// Opens path and runs the version check (and with it the analysis). False when the file cannot be opened.
inline bool AnalyseFile(const std::string& path, RecordingSink& sink) {
  SetPacing(false);
  ResetAsOpenDoes();
  if (!OpenDataFile(path)) return false;
  CMdf_Repair reader;
  reader.SetHost(&sink);
  g_AnalysisRunning = 1;
  reader.CheckFileVersion();
  return true;
}

inline bool AnalyseFile(const std::string& path) {
  RecordingSink sink;
  return AnalyseFile(path, sink);
}
