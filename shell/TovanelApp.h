// CTovanelApp: the application object. InitInstance fixes the product strings, shows the splash,
// creates the document and the main frame (which builds all views) and shows the window maximised.
#pragma once

#include "framework/win/WinApp.h"

class CTovanelApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};
