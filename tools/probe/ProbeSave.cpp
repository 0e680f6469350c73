// tovanel-probe save FILE OUTDIR [CAPTION ...]: the analysis of a data file and a whole saving into
// OUTDIR (made when missing; a file of that path is refused), without pauses. Without captions the
// whole database is saved, else the checked items the captions name, as the tree gives them
// ("Orders(830)", "CustOrderHist", "Procedures(7)"). Prints the counts as JSON (objectsSaved: the
// tables and modules whose files were all written; rowsWritten: the Insert lines written whole);
// exits 0 when every file was written completely, 4 when some could not be (listed under
// "failedFiles"), 3 when captions were given and none named a table or module (nothing was saved),
// 2 for a refused file.
#include <cstdio>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/File64.h"
#include "platform/TextFileWriter.h"
#include "reader/MdfRepair.h"
#include "tools/probe/Json.h"
#include "tools/probe/ProbeAnalysis.h"
#include "tools/probe/ProbeCommands.h"

int ProbeSave(const ProbeArgs& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: tovanel-probe save FILE OUTDIR [CAPTION ...]\n");
    return 1;
  }
  if (!OpenProbeFile(args[0])) return 1;
  const CString message = AnalyseProbeFile();
  if (!ProbeFileAccepted()) {
    std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
    return 2;
  }

  CString outDir = CString::FromUtf8(args[1]);
  // MakeFolder is true for a folder that exists: a file of that path is refused.
  if (!MakeFolder(outDir)) {
    std::fprintf(stderr, "cannot make the folder %s\n", args[1].c_str());
    return 1;
  }
  g_SavePath = EndsWithPathSeparator(outDir) ? outDir : outDir + kPathSeparator;
  g_CheckedObjects.RemoveAll();
  g_SaveAll = args.size() == 2 ? 1 : 0;
  for (size_t i = 2; i < args.size(); ++i) g_CheckedObjects.AddTail(_CheckeTable{CString::FromUtf8(args[i])});
  g_ObjectsDone = g_ObjectsTotal = 0;
  ResetSaveFailures();

  StartSaving();
  CSavingWriter writer(NullProgressSink());
  writer.RunSaving(nullptr);

  JsonWriter json;
  json.BeginObject()
      .Key("database").Value(g_DbName)
      .Key("saveAll").Value(g_SaveAll == 1)
      .Key("objectsTotal").Value(static_cast<int64_t>(g_ObjectsTotal))
      .Key("objectsSaved").Value(static_cast<int64_t>(writer.ObjectsWritten()))
      .Key("rowsWritten").Value(writer.InsertsWritten())
      .Key("failedFiles").BeginArray();
  for (const CString& f : SaveFailedFiles()) json.Value(f);
  // Captions that name nothing leave only the fixed files: no saving of the objects asked for.
  const bool nothingMatched = g_SaveAll != 1 && writer.ObjectsMatched() == 0;
  const CString outcome = nothingMatched ? CString("Nothing was saved: no table or module matched the captions given.")
                                         : SavingOutcomeMessage();
  json.EndArray().Key("message").Value(outcome).EndObject();
  std::printf("%s\n", json.str().c_str());
  if (nothingMatched) {
    std::fprintf(stderr, "no table or module matched the captions given\n");
    return 3;
  }
  return SaveFailureCount() == 0 ? 0 : 4;
}
