// What a saving wrote otherwise than the catalogue holds it, for the end message: names whose control
// characters became '_' (a line break in a name would end its statement's line), names with a
// character the ANSI code page of the scripts lacks (written there as '?'), and statements left out as
// a comment line because a name or a column list they need was empty.
#pragma once

#include "framework/String.h"

void ResetSaveNotes();                    // at the start of every saving (ResetSaveFailures calls it)
void NoteChangedName(const CString& name);  // each distinct name is counted once
void NoteNameOutsideCodePage(const CString& name);  // each distinct name is counted once
void NoteStatementLeftOut();
int ChangedNameCount();
int NamesOutsideCodePageCount();
int StatementsLeftOutCount();
