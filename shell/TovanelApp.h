// CTovanelApp: the application object. InitInstance refuses a second copy, fixes the product strings,
// reads the installation folder, shows the splash, brings up common controls and OLE, makes the
// document and the main frame (which builds all views), shows the window maximised and asks for the
// database file with the open-database dialog.
#pragma once

#include <memory>

#include "framework/win/WinApp.h"
#include "shell/DocTemplate.h"

class CTovanelApp : public CWinApp {
 public:
  BOOL InitInstance() override;

  // Where the profile would live, and how many recent files it would keep; nothing reads them back.
  CString m_profileKey;
  int m_recentFileCount = 0;

 private:
  std::unique_ptr<CTovanelDocTemplate> m_docTemplate;
};
