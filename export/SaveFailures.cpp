/*
 * Keeps the tally of what a saving lost and turns it into the closing message. Writers report
 * failed files and shortfalls while the saving runs; the counts live for the whole program, so
 * without a reset an earlier saving's losses would be told again. At the end these counts, joined
 * with those of SaveNotes.h, decide whether the saving is told as a success and which clauses the
 * message holds.
 */
#include "export/SaveFailures.h"

#include <cstdint>
#include <cstring>

#include "export/SaveNotes.h"
#include "reader/ColumnLayout.h"
#include "reader/FileDamage.h"

static std::vector<CString> s_failed;
// Can run ahead of the size of s_failed: three failures of one path give 3 events but 1 file.
static int s_failureEvents = 0;
// One slot per kind, indexed by the enum's value; kKindCount sizes the array, so it has to stay
// last.
static int s_shortfalls[static_cast<int>(SaveShortfall::kKindCount)];

void ResetSaveFailures() {
  s_failed.clear();
  s_failureEvents = 0;
  for (int& count : s_shortfalls) count = 0;
  ResetSaveNotes();
}

void NoteSaveFailure(const CString& path) {
  ++s_failureEvents;
  // The event is already counted here, so a repeated path still raises SaveFailureEvents.
  for (const CString& known : s_failed)
    if (known == path) return;
  s_failed.push_back(path);
}

int SaveFailureCount() { return static_cast<int>(s_failed.size()); }
int SaveFailureEvents() { return s_failureEvents; }
const std::vector<CString>& SaveFailedFiles() { return s_failed; }

void NoteShortfall(SaveShortfall kind, int count) { s_shortfalls[static_cast<int>(kind)] += count; }
int ShortfallCount(SaveShortfall kind) { return s_shortfalls[static_cast<int>(kind)]; }

// Adds to the counts, so it has to run after ResetSaveFailures, which would wipe what it noted; a
// second call without a reset would count the same pages twice.
void NoteDataFileDamage() {
  const DataFileDamage& d = g_DataFileDamage;
  // A file cut short also ends inside a page as a rule: the pages short tell it whole.
  if (d.pagesShort > 0)
    NoteShortfall(SaveShortfall::kDataFilePagesShort, d.pagesShort > INT32_MAX ? INT32_MAX : static_cast<int>(d.pagesShort));
  else if (d.partPage)
    NoteShortfall(SaveShortfall::kDataFilePartPage);
  // Independent of the length checks above; both flags together still count once.
  if (d.catalogueNotFound || d.catalogueCut) NoteShortfall(SaveShortfall::kCatalogueNotRead);
}

// Looks at the same sources as SavingOutcomeMessage; a new counter outside s_shortfalls has to be
// added to both, or the two would disagree.
bool SavingLostNothing() {
  if (!s_failed.empty() || ChangedNameCount() > 0 || NamesOutsideCodePageCount() > 0 || StatementsLeftOutCount() > 0)
    return false;
  for (int count : s_shortfalls)
    if (count > 0) return false;
  return true;
}

CString SavingOutcomeMessage() {
  // One clause per count, in this order; %d is the count.
  struct Clause {
    int count;
    const char* format;
  };
  // A new SaveShortfall kind needs its own row here: SavingLostNothing finds it through its loop,
  // but without a row the message could still tell a success.
  const Clause clauses[] = {
      {SaveFailureCount(), "%d file(s) could not be written completely"},
      {ShortfallCount(SaveShortfall::kTablesShort), "%d table(s) have fewer rows than their row count"},
      {ShortfallCount(SaveShortfall::kValuesNotSaved), "%d value(s) were not saved"},
      {ShortfallCount(SaveShortfall::kModuleTextsNotFound), "%d module text(s) were not found"},
      {ShortfallCount(SaveShortfall::kChecksLeftOut), "%d check constraint(s) were left out"},
      {ShortfallCount(SaveShortfall::kTablesWithoutLayout), kReadWithoutLayoutClause},
      {ShortfallCount(SaveShortfall::kRecordsAgainstLayout),
       "%d record(s) were left out because they contradict the column layout assumed for their table"},
      {ShortfallCount(SaveShortfall::kNotSavedFrom2000),
       "rows, keys, module texts and check constraints are not saved from SQL Server 2000 files"},
      {ShortfallCount(SaveShortfall::kClrColumnsAsVarbinary),
       "%d column(s) of the database's own CLR types were created as varbinary(max)"},
      {ShortfallCount(SaveShortfall::kDataFilePagesShort), "the data file ends %d page(s) short"},
      {ShortfallCount(SaveShortfall::kDataFilePartPage), "the data file's length is not a whole number of pages"},
      {ShortfallCount(SaveShortfall::kCatalogueNotRead), "the data file's catalogue could not be found or read whole"},
      {ChangedNameCount(), "%d name(s) were written with '_' for their control characters"},
      {NamesOutsideCodePageCount(), "%d name(s) were written with '?' for characters the code page lacks"},
      {StatementsLeftOutCount(), "%d statement(s) were left out as comments"},
  };
  std::vector<CString> told;
  // A format without %d is taken as it stands, its count only deciding whether the clause appears.
  for (const Clause& c : clauses)
    if (c.count > 0) told.push_back(std::strstr(c.format, "%d") ? CString::Format(c.format, c.count) : CString(c.format));
  if (told.empty()) return CString("Saving Completed Successfully.");
  CString message("Saving Completed, but ");
  // Three clauses join as "a, b and c", two as "a and b".
  for (size_t i = 0; i < told.size(); ++i) {
    if (i > 0) message += CString(i + 1 == told.size() ? " and " : ", ");
    message += told[i];
  }
  return message + u'.';
}
