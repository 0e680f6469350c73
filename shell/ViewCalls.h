// What the frame asks of the tree view and the saving dialog, in one place: the tree's fill and its
// per-file state, the choice of the output folder, and the saving dialog's modal run. The frame's
// commands and the analysis worker call only these.
#pragma once

#include <windows.h>

class CLeftView;

// Set by the saving worker once it has written everything; read and cleared by Save.
extern volatile int g_SaveFinished;

// Builds the object tree under the root that the worker has inserted (runs on the analysis worker).
void FillObjectTree(CLeftView& view);
// Forgets what the tree registered for the file shown before: the items that count for saving and the
// item whose content the list shows.
void ForgetTreeItems();
// Asks what to save and where; afterwards g_SavePathChosen says whether an output folder was made.
void ChooseSavingPath(CLeftView& view);
// Runs the saving dialog modally over parent.
void RunSavingDialog(HWND parent);
