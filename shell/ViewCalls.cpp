// The tree view's fill and the saving dialog are built on their own; until they join the program the
// tree shows the file-path root alone and Save makes its folder and marker but writes nothing.
#include "shell/ViewCalls.h"

#include "browser/win/LeftView.h"

volatile int g_SaveFinished = 0;

void FillObjectTree(CLeftView&) {}

void ForgetTreeItems() {}

void ChooseSavingPath(CLeftView&) {}

void RunSavingDialog(HWND) {}
