// The output folder of a saving: its sub-folders, the five seeded scripts, the batch-file names, the
// command prefix of every batch line, and the three ways a file of the folder is written. Every text is
// converted whole to the ANSI code page; a failed write is noted in SaveFailures.h.
#pragma once

#include "framework/String.h"

// "sqlcmd -S ", the local default server, " -x -i ": the start of every batch command line. -x: no
// $(name) in a script is taken for a sqlcmd variable (names and values from the data file may hold one).
extern const CString g_SqlCmdPrefix;

// Full paths of the sub-folders, without a final separator (set by StartSaving).
extern CString g_TablesCreateFolder, g_TablesDataFolder;
extern CString g_ProcedureFolder, g_FunctionFolder, g_ViewFolder, g_TriggersFolder;
extern CString g_ConstraintsFolder, g_IndexesFolder, g_PrimaryKeyFolder, g_ForeignKeyFolder, g_UniqueKeyFolder;
// Full paths of the five seeded scripts (set by StartSaving).
extern CString g_ConstraintsScriptPath, g_IndexesScriptPath, g_PrimaryKeysScriptPath, g_UniqueKeysScriptPath,
    g_ForeignKeysScriptPath;
// The four module batch files' names (set by WriteBatchFiles).
extern CString g_ProcedureBatchName, g_FunctionsBatchName, g_TriggersBatchName, g_ViewBatchName;

// Appends text (which carries its own line ends, none is added) to the file fileName of g_SavePath,
// creating it when missing and first making an existing file writable. Returns 1 when written, else 0.
int AppendLineToFile(const CString& text, const CString& fileName);
// A batch file's line: text and CR LF through AppendLineToFile, after a safe point (never between them).
void AppendBatchLine(const CString& text, const CString& fileName);

// Creates the script anew (an existing file is emptied) holding text and CR LF. False when it could not
// be created or written.
bool CreateScriptWithLine(const CString& path, const CString& text);
// Appends text and CR LF to an existing script (never creating it), after a safe point. False when the
// script could not be opened or written; the text is then lost.
bool AppendScriptLine(const CString& path, const CString& text);

// The sub-folders and seeded scripts of a saving, made in g_SavePath (the dialog calls it when it opens).
void StartSaving();
// The fixed files: the key and constraint batch files, the module batch files' headers (their last line
// left open for the module writer), CreateDatabase.sql and Import.bat.
void WriteBatchFiles();
