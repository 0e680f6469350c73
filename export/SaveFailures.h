// Files of a saving that lost something: a script or batch file that could not be created, opened or
// written, or a definition text or table page that could not be read. The saving goes on; the count
// decides the final message, so a saving that lost files is never reported as a success.
#pragma once

#include <vector>

#include "framework/String.h"

void ResetSaveFailures();                // at the start of every saving
void NoteSaveFailure(const CString& path);  // a file that lost a write; each file is counted once
int SaveFailureCount();
int SaveFailureEvents();  // every NoteSaveFailure call, also a repeated file's: tells whether a step lost a write
const std::vector<CString>& SaveFailedFiles();  // in the order of their first failure

// The frame's message after a finished saving: "Saving Completed Successfully." when nothing was lost,
// else a message that tells how many files are incomplete.
CString SavingOutcomeMessage();
