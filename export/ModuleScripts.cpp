// Procedures, functions, triggers and views: one script per module with its stored text, one batch line.
#include "export/DefinitionBytes.h"
#include "export/FileNameForm.h"
#include "export/KeyStatements.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveSelection.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/File64.h"
#include "platform/TextFileWriter.h"
#include "reader/Catalogue.h"

namespace {
struct ModuleKind {
  const CString* folder;
  const CString* batch;
  const char* word;
};

const ModuleKind& KindInfo(int kind) {
  static const ModuleKind kinds[] = {
      {&g_ProcedureFolder, &g_ProcedureBatchName, "Procedure"},
      {&g_FunctionFolder, &g_FunctionsBatchName, "Function"},
      {&g_TriggersFolder, &g_TriggersBatchName, "Trigger"},
      {&g_ViewFolder, &g_ViewBatchName, "View"},
  };
  return kinds[kind];
}
}  // namespace

int ModuleKindOf(const CString& t) {
  if (t == "P " || t == "X ") return 0;
  if (t == "FN" || t == "IF" || t == "TF") return 1;
  if (t == "TR") return 2;
  if (t == "V ") return 3;
  return -1;
}

void CSavingWriter::SaveProgrammability() {
  const CString crLf(u"\r\n");
  for (const CString* batch : {&g_ProcedureBatchName, &g_FunctionsBatchName, &g_TriggersBatchName, &g_ViewBatchName})
    AppendLineToFile(crLf, *batch);

  if (g_SaveAll == 1) {
    for (const _SYSOBJECTS& o : g_AllObjects) {
      int kind = ModuleKindOf(o.m_type);
      if (kind >= 0) ModuleStep(o, kind, true);
    }
    return;
  }
  for (const _CheckeTable& checked : g_CheckedObjects)
    for (const _SYSOBJECTS& o : g_AllObjects) {
      int kind = ModuleKindOf(o.m_type);
      if (kind >= 0 && o.m_name == checked.m_caption) {
        ModuleStep(o, kind, false);
        break;
      }
    }
}

void CSavingWriter::ModuleStep(const _SYSOBJECTS& object, int kind, bool wholeDatabase) {
  const ModuleKind& info = KindInfo(kind);
  m_progress.CountedStep(!(kind == 0 && wholeDatabase));
  ++m_objectsMatched;
  const int failuresBefore = SaveFailureEvents();
  CString fileName = m_fileNames.Claim(kModuleScriptNames + kind, object.m_objectId, ModuleFileNameForm(object.m_name),
                                       {CString(".sql")})[0];
  CString scriptPath = JoinPath(*info.folder, fileName);
  m_progress.SetLabel(kLabelObjectType, CString(info.word));
  m_progress.SetLabel(kLabelObjectName, object.m_name);
  m_progress.ShowPath(scriptPath);
  WriteModuleScript(scriptPath, static_cast<int32_t>(object.m_objectId));
  AppendBatchLine(g_SqlCmdPrefix + "\"" + fileName + "\"", *info.batch);
  if (SaveFailureEvents() == failuresBefore) ++m_objectsWritten;
}

void CSavingWriter::WriteModuleScript(const CString& scriptPath, int32_t objectId) {
  SavingSafePoint();
  if (!WriteNewFile(scriptPath, std::string())) {
    NoteSaveFailure(scriptPath);
    return;
  }
  m_progress.ObjectStep();
  if (!AppendScriptLine(scriptPath, DatabaseLine()) || !AppendScriptLine(scriptPath, CString("GO"))) return;

  const _Procedures* location = nullptr;
  for (const _Procedures& p : g_Procedures)
    if (p.m_objectId == objectId) {
      location = &p;
      break;
    }
  // Without its text the script only makes the database current: the module is not re-created.
  if (!location || location->m_textOffset == 0 || location->m_textLength <= 0)
    NoteShortfall(SaveShortfall::kModuleTextsNotFound);
  if (!location || location->m_textOffset == 0) return;

  CString text;
  if (location->m_textLength > 0) {
    try {
      std::string bytes = g_ReadDefinitionBytes(location->m_textOffset + 6, location->m_textLength);
      text = AnsiToUnicode(bytes.data(), bytes.size());
    } catch (const CFileException&) {
      NoteSaveFailure(scriptPath);  // the module's text is lost; the script keeps its header lines
      return;
    }
  }

  // A stored text with a line that sqlcmd would take as a batch end or a command of its own (no module
  // that a server accepted through sqlcmd holds one) would be cut there and the rest run apart. Such a
  // text goes to the server whole, as one literal on one line, with the same characters.
  if (HoldsSqlcmdCommandLine(text)) {
    const CString assignment = CString("SET @definition = CONVERT(nvarchar(max), N'')+") + QuotedLiteral(text, "N") + ";";
    if (AppendScriptLine(scriptPath, CString("DECLARE @definition nvarchar(max);")) &&
        AppendScriptLine(scriptPath, assignment))
      AppendScriptLine(scriptPath, CString("EXEC (@definition);"));
    return;
  }
  for (const CString& line : DefinitionLines(text))
    if (!AppendScriptLine(scriptPath, line)) return;
}
