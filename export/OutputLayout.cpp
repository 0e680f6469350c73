#include "export/OutputLayout.h"

#include "export/SaveFailures.h"
#include "export/SchemaCreation.h"
#include "export/SaveSelection.h"
#include "export/SavingControl.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/TextFileWriter.h"
#include "reader/MdfRepair.h"

// The default instance of the machine the batch files run on.
static const char kLocalServerName[] = "localhost";
// -f: sqlcmd reads a script without a byte-order mark in the console's OEM code page unless told the
// ANSI code page the scripts are written in. -I: quoted identifiers on, as modules saved with them need.
// -x: no $(name) in a script is taken for a sqlcmd variable (names and values may hold one).
const CString g_SqlCmdPrefix =
    CString::Format("sqlcmd -S %s -f %u -I -x -i ", kLocalServerName, GetAnsiCodePage());

CString g_TablesCreateFolder, g_TablesDataFolder;
CString g_ProcedureFolder, g_FunctionFolder, g_ViewFolder, g_TriggersFolder;
CString g_ConstraintsFolder, g_IndexesFolder, g_PrimaryKeyFolder, g_ForeignKeyFolder, g_UniqueKeyFolder;
CString g_ConstraintsScriptPath, g_IndexesScriptPath, g_PrimaryKeysScriptPath, g_UniqueKeysScriptPath,
    g_ForeignKeysScriptPath;
CString g_ProcedureBatchName, g_FunctionsBatchName, g_TriggersBatchName, g_ViewBatchName;

namespace {
const CString kCrLf(u"\r\n");

CString InSavePath(const CString& relative) { return JoinPath(g_SavePath, relative); }
CString InSavePath(const CString& folder, const CString& name) { return JoinPath(JoinPath(g_SavePath, folder), name); }
}  // namespace

int AppendLineToFile(const CString& text, const CString& fileName) {
  CString path = g_SavePath + fileName;
  MakeFileWritable(path);
  if (AppendToFile(path, UnicodeToAnsi(text), true)) return 1;
  NoteSaveFailure(path);
  return 0;
}

void AppendBatchLine(const CString& text, const CString& fileName) {
  SavingSafePoint();
  AppendLineToFile(text, fileName);
  AppendLineToFile(kCrLf, fileName);
}

bool CreateScriptWithLine(const CString& path, const CString& text) {
  if (WriteNewFile(path, UnicodeToAnsi(text) + "\r\n")) return true;
  NoteSaveFailure(path);
  return false;
}

bool AppendScriptLine(const CString& path, const CString& text) {
  SavingSafePoint();
  if (AppendToFile(path, UnicodeToAnsi(text) + "\r\n", false)) return true;
  NoteSaveFailure(path);
  return false;
}

void StartSaving() {
  struct Folder {
    CString* path;
    const char* parent;
    const char* name;
  };
  const Folder folders[] = {
      {&g_TablesCreateFolder, nullptr, "Tables_Create"},  {&g_TablesDataFolder, nullptr, "Tables_Data"},
      {nullptr, nullptr, "Programmability"},              {&g_ProcedureFolder, "Programmability", "Procedure"},
      {&g_FunctionFolder, "Programmability", "Function"}, {&g_ViewFolder, "Programmability", "View"},
      {&g_TriggersFolder, "Programmability", "Triggers"}, {&g_ConstraintsFolder, nullptr, "Constraints"},
      {&g_IndexesFolder, nullptr, "Indexes"},             {&g_PrimaryKeyFolder, nullptr, "PrimaryKey"},
      {&g_ForeignKeyFolder, nullptr, "ForeignKey"},       {&g_UniqueKeyFolder, nullptr, "UniqueKey"},
  };
  for (const Folder& f : folders) {
    CString path = f.parent ? InSavePath(CString(f.parent), CString(f.name)) : InSavePath(CString(f.name));
    if (f.path) *f.path = path;
    MakeFolder(path);
  }
  struct Seed {
    CString* path;
    const CString* folder;
    const char* name;
  };
  const Seed seeds[] = {
      {&g_ConstraintsScriptPath, &g_ConstraintsFolder, "Constraints.sql"},
      {&g_IndexesScriptPath, &g_IndexesFolder, "Indexes.sql"},
      {&g_PrimaryKeysScriptPath, &g_PrimaryKeyFolder, "PrimaryKeys.sql"},
      {&g_UniqueKeysScriptPath, &g_UniqueKeyFolder, "UniqueKeys.sql"},
      {&g_ForeignKeysScriptPath, &g_ForeignKeyFolder, "ForeignKeys.sql"},
  };
  for (const Seed& s : seeds) {
    *s.path = JoinPath(*s.folder, CString(s.name));
    CreateScriptWithLine(*s.path, DatabaseLine());
  }
}

void WriteBatchFiles() {
  struct KeyBatch {
    const char* batch;
    const char* folder;
    const char* script;
  };
  const KeyBatch keyBatches[] = {
      {"PrimaryKey.bat", "PrimaryKey", "PrimaryKeys.sql"}, {"ForeignKey.bat", "ForeignKey", "ForeignKeys.sql"},
      {"Indexes.bat", "Indexes", "Indexes.sql"},           {"UniqueKey.bat", "UniqueKey", "UniqueKeys.sql"},
      {"Constraints.bat", "Constraints", "Constraints.sql"},
  };
  for (const KeyBatch& k : keyBatches) {
    CString batch(k.batch);
    AppendBatchLine(CString("echo OFF. \r\ncd ") + k.folder, batch);
    AppendBatchLine(g_SqlCmdPrefix + k.script, batch);
  }

  struct ModuleBatch {
    CString* name;
    const char* batch;
    const char* folder;
  };
  const ModuleBatch moduleBatches[] = {
      {&g_ProcedureBatchName, "Procedure.bat", "Procedure"},
      {&g_FunctionsBatchName, "Functions.bat", "Function"},
      {&g_TriggersBatchName, "Triggers.bat", "Triggers"},
      {&g_ViewBatchName, "View.bat", "View"},
  };
  for (const ModuleBatch& m : moduleBatches) {
    *m.name = CString(m.batch);
    SavingSafePoint();
    // The kind's cd line stays open; the module writer ends it when it starts.
    AppendLineToFile(CString("echo OFF. \r\ncd Programmability\r\ncd ") + m.folder, *m.name);
  }

  CString createDatabase = InSavePath(CString("CreateDatabase.sql"));
  if (CreateScriptWithLine(createDatabase, CString("USE master")) &&
      AppendScriptLine(createDatabase, CString("Create Database ") + DelimitedName(ScriptDatabaseName()))) {
    // Create Schema must open its batch; the schemas come before the tables that are created in them.
    std::vector<CString> schemas = SchemasToCreate();
    if (!schemas.empty() && AppendScriptLine(createDatabase, CString("GO")) &&
        AppendScriptLine(createDatabase, DatabaseLine()))
      for (const CString& schema : schemas)
        if (!AppendScriptLine(createDatabase, CString("GO")) ||
            !AppendScriptLine(createDatabase, CString("Create Schema ") + DelimitedName(schema)))
          break;
  }

  // The check constraints and foreign keys come after the rows: a row whose parent row is inserted
  // later (or that refers to its own table) would otherwise be refused, and so would the old rows that a
  // constraint held without checking them (created WITH NOCHECK, or disabled); such a constraint then
  // fails alone and keeps every row.
  const char* const importLines[] = {
      "echo OFF",        "echo:",          nullptr,           "CALL Tables_Create", "CD..", "CALL PrimaryKey",
      "CD..",            "CALL Indexes",   "CD..",            "CALL UniqueKey",     "CD..", "CALL Tables_Data",
      "CD..",            "CALL Constraints", "CD..",          "CALL ForeignKey",    "CD..", "CALL Procedure",
      "CD..",            "CD..",           "CALL Functions",  "CD..",               "CD..", "CALL View",
      "CD..",            "CD..",           "CALL Triggers",
  };
  for (const char* line : importLines)
    AppendBatchLine(line ? CString(line) : g_SqlCmdPrefix + "CreateDatabase.sql", CString("Import.bat"));
}
