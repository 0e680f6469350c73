// Entry point of the Windows program.
#include <windows.h>

#include "framework/win/WinApp.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunApplication(); }
