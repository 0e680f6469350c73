// What the frame asks of the tree view and the saving dialog, in one place: the tree's per-file state
// and the saving dialog's modal run.
#pragma once

#include <windows.h>

class CLeftView;

// Forgets what the tree registered for the file shown before: the items that count for saving and the
// item whose content the list shows.
void ForgetTreeItems();
// Runs the saving dialog modally over parent; g_SaveFinished then tells whether it wrote everything.
void RunSavingDialog(HWND parent);
