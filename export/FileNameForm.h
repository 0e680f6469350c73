// How names from the data file become parts of output file and folder names. Every form replaces the
// characters that Windows forbids in a file name (\ / : * ? " < > | and U+0001..U+001F) and the percent
// sign by '_', so a form can neither name another folder nor, in a batch line's double quotes, end the
// quotes, expand a variable or start another command.
#pragma once

#include "framework/String.h"

// A table's form, which names its two scripts: also every blank becomes '_'.
CString TableFileNameForm(const CString& tableName);
// A module's form, which names its script: blanks stay.
CString ModuleFileNameForm(const CString& moduleName);
// The database name inside the output folder's name: forbidden characters only (not the percent sign).
CString DatabaseFolderNameForm(const CString& dbName);
// A complete file name (form and suffix) made safe to create in the output folder: a name of only dots
// and blanks gets '_' for its dots, and a name whose part before the first dot is a Windows device name
// (CON, PRN, AUX, NUL, COM1..9, LPT1..9) gets a leading '_'. Batch lines name the same guarded file.
CString GuardedFileName(const CString& fileName);
