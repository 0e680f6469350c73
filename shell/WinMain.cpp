// Entry point of the Windows program.
#include <windows.h>

#include "shell/TovanelApp.h"

// The one application object, built before wWinMain and destroyed at exit.
CTovanelApp theApp;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunApplication(); }
