// Procedures, functions, triggers and views: one script per module with its stored text, one batch line;
// views and functions in the order their references need.
#include "export/DefinitionBytes.h"
#include "export/DefinitionLines.h"
#include "export/FileNameForm.h"
#include "export/KeyStatements.h"
#include "export/ModuleOrder.h"
#include "export/ModuleSchema.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveNotes.h"
#include "export/SaveSelection.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/File64.h"
#include "platform/TextFileWriter.h"
#include "reader/Catalogue.h"
#include "reader/MdfRepair.h"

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

namespace {
const _Procedures* TextLocationOf(int32_t objectId) {
  for (const _Procedures& p : g_Procedures)
    if (p.m_objectId == objectId) return &p;
  return nullptr;
}

// The module's stored text (empty for a length of 0 or less); raises CFileException when the data file
// cannot be read.
CString StoredText(const _Procedures& location) {
  if (location.m_textLength <= 0) return CString();
  std::string bytes = g_ReadDefinitionBytes(location.m_textOffset + 6, location.m_textLength);
  return AnsiToUnicode(bytes.data(), bytes.size());
}

// What a module refers to: the objects its dependency rows bind it to, and the names its text refers
// to. The rows alone may fall short: a referenced module that was dropped and created again after this
// one lost its rows. A text that cannot be read gives no names (its script then tells the loss).
std::vector<CString> ModuleReferences(const _SYSOBJECTS& object) {
  std::vector<CString> references;
  for (const _ModuleDependency& d : g_ModuleDependencies)
    if (d.m_objectId == object.m_objectId) references.push_back(ObjectNameOf(d.m_referencedId));
  const _Procedures* location = TextLocationOf(static_cast<int32_t>(object.m_objectId));
  if (!location || location->m_textOffset == 0) return references;
  try {
    for (CString& name : ReferencedNames(StoredText(*location))) references.push_back(std::move(name));
  } catch (const CFileException&) {
  }
  return references;
}

struct PlannedModule {
  const _SYSOBJECTS* object;
  int kind;
};

// Functions and views are bound to what they name when they are created: within each of their batch
// files a module goes after the modules it refers to. Procedures and triggers look names up when they
// run and keep catalogue order.
void OrderByReferences(std::vector<PlannedModule>& plan) {
  for (int kind : {1, 3}) {
    std::vector<size_t> slots;
    std::vector<CString> names;
    std::vector<std::vector<CString>> references;
    for (size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == kind) {
        slots.push_back(i);
        names.push_back(plan[i].object->m_name);
        references.push_back(ModuleReferences(*plan[i].object));
      }
    std::vector<PlannedModule> ordered;
    for (size_t position : CreationOrder(names, references)) ordered.push_back(plan[slots[position]]);
    for (size_t i = 0; i < slots.size(); ++i) plan[slots[i]] = ordered[i];
  }
}
}  // namespace

void CSavingWriter::SaveProgrammability() {
  const CString crLf(u"\r\n");
  for (const CString* batch : {&g_ProcedureBatchName, &g_FunctionsBatchName, &g_TriggersBatchName, &g_ViewBatchName})
    AppendLineToFile(crLf, *batch);

  std::vector<PlannedModule> plan;
  const bool wholeDatabase = g_SaveAll == 1;
  if (wholeDatabase) {
    for (const _SYSOBJECTS& o : g_AllObjects) {
      int kind = ModuleKindOf(o.m_type);
      if (kind >= 0) plan.push_back({&o, kind});
    }
  } else {
    for (const _CheckeTable& checked : g_CheckedObjects)
      for (const _SYSOBJECTS& o : g_AllObjects) {
        int kind = ModuleKindOf(o.m_type);
        if (kind >= 0 && ShownObjectName(o) == checked.m_caption) {
          plan.push_back({&o, kind});
          break;
        }
      }
  }
  OrderByReferences(plan);
  for (const PlannedModule& m : plan) ModuleStep(*m.object, m.kind, wholeDatabase);
}

void CSavingWriter::ModuleStep(const _SYSOBJECTS& object, int kind, bool wholeDatabase) {
  const ModuleKind& info = KindInfo(kind);
  m_progress.CountedStep(!(kind == 0 && wholeDatabase));
  ++m_objectsMatched;
  const int failuresBefore = SaveFailureEvents();
  CString fileName = m_fileNames.Claim(kModuleScriptNames + kind, object.m_objectId, ModuleFileNameForm(ShownObjectName(object)),
                                       {CString(".sql")})[0];
  CString scriptPath = JoinPath(*info.folder, fileName);
  m_progress.SetLabel(kLabelObjectType, CString(info.word));
  m_progress.SetLabel(kLabelObjectName, object.m_name);
  m_progress.ShowPath(scriptPath);
  // The module's name stands in its stored text, which the script holds in the ANSI code page.
  if (!CodePageHolds(object.m_name)) NoteNameOutsideCodePage(object.m_name);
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

  const _Procedures* location = TextLocationOf(objectId);
  // Without its text the script only makes the database current: the module is not re-created.
  // (A 2000 file's texts are not read: the end message tells that once.)
  if (!g_Is2000 && (!location || location->m_textOffset == 0 || location->m_textLength <= 0))
    NoteShortfall(SaveShortfall::kModuleTextsNotFound);
  if (!location || location->m_textOffset == 0) return;

  CString text;
  try {
    text = StoredText(*location);
  } catch (const CFileException&) {
    NoteSaveFailure(scriptPath);  // the module's text is lost; the script keeps its header lines
    return;
  }

  // A module outside dbo whose text names it without its schema would be created in dbo.
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == objectId) {
      text = WithSchemaInCreate(text, SchemaNameOf(o.m_schemaId), SchemaNameOf(SchemaIdOf(o.m_parentId)));
      break;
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
  // A line the stored text ended with an LF alone keeps it: the script carries the text's own bytes,
  // and its lines are those the preview shows.
  CString joined;
  for (const DefinitionLine& line : DefinitionLines(text)) {
    joined += line.text;
    if (line.endsWithLoneLf) {
      joined += u'\n';
      continue;
    }
    if (!AppendScriptLine(scriptPath, joined)) return;
    joined.Empty();
  }
}
