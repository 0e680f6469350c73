// What a saving lost. Files: a script or batch file that could not be created, opened or written, or a
// definition text or table page that could not be read. Shortfalls: what the scripts of the finished
// saving cannot bring back although every file was written. The saving goes on; the counts decide the
// final message, so a saving that lost something is never reported as a success.
#pragma once

#include <vector>

#include "framework/String.h"

void ResetSaveFailures();                   // at the start of every saving: files, shortfalls, SaveNotes.h
void NoteSaveFailure(const CString& path);  // a file that lost a write; each file is counted once
int SaveFailureCount();
int SaveFailureEvents();  // every NoteSaveFailure call, also a repeated file's: tells whether a step lost a write
const std::vector<CString>& SaveFailedFiles();  // in the order of their first failure

// The kinds of shortfall, each counted where it happens and told by a clause of the final message.
enum class SaveShortfall {
  kTablesShort,          // tables with fewer Inserts than the row count the tree shows
  kValuesNotSaved,       // values an Insert holds in place of the stored one (not read, or unreadable)
  kModuleTextsNotFound,  // modules whose script holds no text
  kChecksLeftOut,        // check constraints written as a comment, their expression missing
  kTablesWithoutLayout,  // tables saved without their stored column layout (ColumnLayout.h)
  kRecordsAgainstLayout, // records left out because they contradict the column layout assumed for them
  kNotSavedFrom2000,     // a saving of a 2000 file, whose rows, keys, module texts and checks are not read
                         // (not counted as the shortfalls above, which tell what damage lost)
  kClrColumnsAsVarbinary,  // columns of a CLR type the database defined itself, created as varbinary(max)
  kDataFilePagesShort,   // pages the data file's header records past its end (the count is the pages)
  kDataFilePartPage,     // the data file's length is not a whole number of pages (counted once)
  kCatalogueNotRead,     // the catalogue could not be found, or not read whole (counted once)
  kKindCount             // the number of kinds; keep last
};
void NoteShortfall(SaveShortfall kind, int count = 1);
// The data file's own damage, as the analysis found it (FileDamage.h): noted at the start of every saving.
void NoteDataFileDamage();
int ShortfallCount(SaveShortfall kind);

// True when no file failed and nothing fell short: the saving is then told as a success.
bool SavingLostNothing();

// The frame's message after a finished saving: "Saving Completed Successfully." when nothing was lost,
// else "Saving Completed, but " and one clause per count that is not 0 (files first, then the
// shortfalls in the order of their kinds; the 2000 kind's clause has no count), e.g. "... but 2 file(s)
// could not be written completely and 5 value(s) were not saved."
CString SavingOutcomeMessage();
