// tovanel-probe rows FILE TABLE: analyses the file, loads the table's records as the record grid
// would, and prints one JSON array of cell texts per grid row, in grid order ("NULL" for NULL). Rows are
// printed as they are decoded (2000 files: at the end, since their grid puts later pages on top), so a
// large table needs no more memory than a small one.
// Exit status 2 for a refused file, 3 for a table the catalogue does not hold.
#include <cstdio>

#include "browser/RecordLoading.h"
#include "browser/RowStreamGrid.h"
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
  JsonWriter json;
  RowStreamGrid grid(
      [&json](const std::vector<CString>& row) {
        json.Reset();
        json.BeginArray();
        for (const CString& cell : row) json.Value(cell);
        json.EndArray().Raw("\n");
        std::fwrite(json.str().data(), 1, json.str().size(), stdout);
      },
      g_Is2000 == 0);
  ShowTableRecords(grid, name + u"()");
  grid.Finish();
  return 0;
}
