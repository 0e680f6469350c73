// tovanel-probe rows FILE TABLE: analyses the file, loads the table's records as the record grid
// would, and prints one JSON array of cell texts per grid row, in grid order ("NULL" for NULL).
// Exit status 2 for a refused file, 3 for a table the catalogue does not hold.
#include <cstdio>

#include "browser/MemoryGrid.h"
#include "browser/RecordLoading.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "tools/probe/Json.h"
#include "tools/probe/ProbeAnalysis.h"
#include "tools/probe/ProbeCommands.h"

int ProbeRows(const ProbeArgs& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: tovanel-probe rows FILE TABLE\n");
    return 1;
  }
  if (!OpenProbeFile(args[0])) return 1;
  const CString message = AnalyseProbeFile();
  if (!ProbeFileAccepted()) {
    std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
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
