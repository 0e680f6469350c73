// tovanel-probe rows FILE TABLE: analyses the file, loads the table's records as the record grid
// would, and prints one JSON array of cell texts per grid row, in grid order ("NULL" for NULL).
// Exit status 2 for a refused file, 3 for a table the catalogue does not hold.
#include <cstdio>

#include "browser/MemoryGrid.h"
#include "browser/RecordLoading.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "tools/probe/Json.h"
#include "tools/probe/ProbeCommands.h"

namespace {
class QuietHost : public IProgressSink {
 public:
  void ShowMessage(const CString& text) override { m_message = text; }
  CString m_message;
};
}  // namespace

int ProbeRows(const ProbeArgs& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: tovanel-probe rows FILE TABLE\n");
    return 1;
  }
  if (!g_MdfFile.Open(CString::FromUtf8(args[0]))) {
    std::fprintf(stderr, "cannot open %s\n", args[0].c_str());
    return 1;
  }
  QuietHost host;
  CMdf_Repair reader;
  reader.SetHost(&host);
  g_AnalysisRunning = 1;
  reader.CheckFileVersion();
  g_AnalysisRunning = 0;
  if (!g_Is2000 && !g_Is2005 && !g_Is2008) {
    std::fprintf(stderr, "%s\n", host.m_message.ToUtf8().c_str());
    return 2;
  }
  const CString name = CString::FromUtf8(args[1]);
  bool known = false;
  for (const _SYSOBJECTS& t : g_UserTables) known = known || t.m_name == name;
  if (!known) {
    std::fprintf(stderr, "no user table %s\n", args[1].c_str());
    return 3;
  }
  MemoryGrid grid;
  ShowTableRecords(grid, name + u"()");
  for (const auto& row : grid.Rows()) {
    JsonWriter json;
    json.BeginArray();
    for (const CString& cell : row) json.Value(cell);
    json.EndArray();
    std::printf("%s\n", json.str().c_str());
  }
  return 0;
}
