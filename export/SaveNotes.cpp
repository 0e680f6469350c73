/*
 * Counts the names and statements a saving had to write differently, for SaveFailures.cpp to read
 * at its end.
 */
#include "export/SaveNotes.h"

#include <set>

// Sets, so a name met in several scripts counts once, while s_statementsLeftOut rises with every
// call.
static std::set<std::u16string> s_changedNames;
static std::set<std::u16string> s_namesOutsideCodePage;
static int s_statementsLeftOut = 0;

void ResetSaveNotes() {
  s_changedNames.clear();
  s_namesOutsideCodePage.clear();
  s_statementsLeftOut = 0;
}

void NoteChangedName(const CString& name) { s_changedNames.insert(name.str()); }
void NoteNameOutsideCodePage(const CString& name) { s_namesOutsideCodePage.insert(name.str()); }
void NoteStatementLeftOut() { ++s_statementsLeftOut; }
int ChangedNameCount() { return static_cast<int>(s_changedNames.size()); }
int NamesOutsideCodePageCount() { return static_cast<int>(s_namesOutsideCodePage.size()); }
int StatementsLeftOutCount() { return s_statementsLeftOut; }
