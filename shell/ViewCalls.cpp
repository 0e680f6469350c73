/*
 * Resets the tree's per-file globals together, and runs a saving dialog that exists only for its
 * modal call.
 */
#include "shell/ViewCalls.h"

#include "browser/win/LeftView.h"
#include "export/win/FileSaving.h"
#include "framework/win/Wnd.h"

void ForgetTreeItems() {
  g_TableHandles.RemoveAll();
  g_LastShownItem = nullptr;
}

void RunSavingDialog(HWND parent) {
  CWnd* parentWnd = CWnd::FromHandlePermanent(parent);
  CFileSaving dialog(parentWnd);
  dialog.DoModal();
}
