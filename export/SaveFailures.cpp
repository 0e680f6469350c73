#include "export/SaveFailures.h"

static std::vector<CString> s_failed;

void ResetSaveFailures() { s_failed.clear(); }

void NoteSaveFailure(const CString& path) {
  for (const CString& known : s_failed)
    if (known == path) return;
  s_failed.push_back(path);
}

int SaveFailureCount() { return static_cast<int>(s_failed.size()); }
const std::vector<CString>& SaveFailedFiles() { return s_failed; }

CString SavingOutcomeMessage() {
  if (s_failed.empty()) return CString("Saving Completed Successfully.");
  return CString::Format("Saving Completed, but %d file(s) could not be written completely.",
                         static_cast<int>(s_failed.size()));
}
