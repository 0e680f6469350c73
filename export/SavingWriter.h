// The script writers of a saving, run one after the other by the saving worker: the table scripts, the
// keys, indexes and constraints, and the module scripts. They read the catalogue lists, g_SaveAll and
// g_CheckedObjects, write into the output folder made by StartSaving (OutputLayout.h), show their
// progress through the sink and pass a safe point between two writes.
#pragma once

#include <cstdint>

#include "export/FileNameClaims.h"
#include "export/SaveProgress.h"
#include "framework/String.h"
#include "reader/ProgressSink.h"
#include "reader/SchemaNames.h"

class ISavingControl;

// How a saving run ended.
enum class SavingOutcome {
  kFinished,  // the writers ran (a data-file failure may have cut it short); SaveFailures.h tells what was lost
  kEnded,     // the control ended it at a safe point; the files written so far stay
};

class CSavingWriter {
 public:
  explicit CSavingWriter(IProgressSink& sink) : m_progress(sink) {}

  // The worker's steps after StartSaving: the fixed files, the tables, keys and constraints, the
  // modules, then the last pauses with the overall bar at 100. The control (null: never held) is asked
  // at every safe point.
  SavingOutcome RunSaving(ISavingControl* control);

  // --- Tables ---
  // Every table to save: both scripts, their batch lines, g_ObjectsTotal for the whole saving.
  void SaveTables();
  // Appends the table's Create Table statement to its create script.
  void WriteCreateTableScript(const CString& path, int32_t tableId, const CString& tableName);
  // Appends one Insert per live record of the table (2005/2008 files) to its data script, with a GO
  // line before every 1001st, so that no batch holds more than kInsertsPerBatch Inserts.
  void SaveTableData(const CString& path, int32_t tableId, const CString& tableName);
  // The Inserts of one data page; 2 when the table's row count was reached on it, else 0.
  int WriteTableRowsAsInserts(const CString& path, int64_t page, int64_t tableId, const CString& tableName);

  // --- Keys, indexes and constraints ---
  void SaveKeysAndIndexes();
  void SaveConstraints();
  void SaveTableKeysAndIndexes(int64_t tableId);
  // kind: 1 primary key, 2 index, 3 unique key.
  void WriteKeyOrIndexScript(const CString& scriptPath, const CString& keyName, int64_t tableId, int kind);
  void WriteForeignKeyScript(int64_t keyId, const CString& keyName, const CString& scriptPath);
  void WriteCheckConstraintScript(int64_t constraintId, int64_t tableId, const CString& name,
                                  const CString& scriptPath);

  // --- Modules ---
  void SaveProgrammability();
  void WriteModuleScript(const CString& scriptPath, int32_t objectId);

  CSaveProgress& Progress() { return m_progress; }
  // Insert statements written whole by this writer so far, over every table.
  int64_t InsertsWritten() const { return m_insertsWritten; }
  // Tables and modules whose scripts and batch lines were all written (a counted step that lost a
  // write is not among them).
  int ObjectsWritten() const { return m_objectsWritten; }
  // Tables and modules the saving took up, written or not: 0 for a checked saving whose captions name
  // nothing in the catalogue.
  int ObjectsMatched() const { return m_objectsMatched; }

 private:
  void ConstraintStep(const struct _SYSOBJECTS& object);
  void ModuleStep(const struct _SYSOBJECTS& object, int kind, bool wholeDatabase);
  void TableSteps(const struct _SYSOBJECTS& table);

  CSaveProgress m_progress;
  CFileNameClaims m_fileNames;
  int64_t m_insertsWritten = 0;
  int m_insertsInBatch = 0;  // Inserts of the data script since its last GO line
  int m_objectsWritten = 0;
  int m_objectsMatched = 0;
  class CBufferedScript* m_dataScript = nullptr;  // the data script of the table being written
};

// The most Inserts of one batch of a data script. The server parses a batch whole before it runs any of
// it: a statement it cannot read loses only its own batch, and no batch comes near the server's limit
// on a batch's size. The Use and Set DateFormat lines at the top hold for the whole sqlcmd session.
constexpr int kInsertsPerBatch = 1000;

// Folder groups of CFileNameClaims: the tables' two scripts, and each module kind's folder after it.
constexpr int kTableScriptNames = 0;
constexpr int kModuleScriptNames = 1;  // + the module kind

// The literal that an Insert statement holds for one decoded cell of a 2005/2008 record. notSaved (when
// given) is set when the literal stands in for a value that is not read or not readable (text, ntext,
// image, values kept outside the row, xml, damaged bytes): NULL where the column allows it, otherwise the
// type's empty value.
CString InsertValue(const uint8_t* page, const struct RecordCell& cell, const struct _SYSCOLUMNS& column,
                    bool* notSaved = nullptr);

// The comment line a check constraint script holds in place of a constraint whose expression is
// missing: "-- Check constraint [c] on [t] left out: " and the reason.
CString CheckLeftOutComment(const QualifiedName& tableName, const CString& name, const char* reason);

// A module kind of a type code: 0 procedure ("P ", "X "), 1 function ("FN", "IF", "TF"), 2 trigger
// ("TR"), 3 view ("V "); -1 for every other code.
int ModuleKindOf(const CString& typeCode);
