#include "export/SaveFailures.h"

#include "export/SaveNotes.h"

static std::vector<CString> s_failed;
static int s_failureEvents = 0;

void ResetSaveFailures() {
  s_failed.clear();
  s_failureEvents = 0;
  ResetSaveNotes();
}

void NoteSaveFailure(const CString& path) {
  ++s_failureEvents;
  for (const CString& known : s_failed)
    if (known == path) return;
  s_failed.push_back(path);
}

int SaveFailureCount() { return static_cast<int>(s_failed.size()); }
int SaveFailureEvents() { return s_failureEvents; }
const std::vector<CString>& SaveFailedFiles() { return s_failed; }

CString SavingOutcomeMessage() {
  CString told;
  auto tell = [&told](int count, const char* what) {
    if (count == 0) return;
    if (!told.IsEmpty()) told += ", ";
    told += CString::Format("%d ", count) + what;
  };
  tell(static_cast<int>(s_failed.size()), "file(s) could not be written completely");
  tell(ChangedNameCount(), "name(s) were written with '_' for their control characters");
  tell(StatementsLeftOutCount(), "statement(s) were left out as comments");
  if (told.IsEmpty()) return CString("Saving Completed Successfully.");
  return CString("Saving Completed, but ") + told + ".";
}
