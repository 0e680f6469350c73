// The driver's scenarios of the main window's toolbar and status prompts: docking the toolbar on each
// side by dragging its gripper, the prompts of buttons and menu items, and the pixels that the toolbar
// band and the tree's root show on the screen.
#pragma once

#include <windows.h>

// Runs the scenario named by argv[1]; returns the process exit code, or -1 for an unknown name.
int RunToolbarScenario(int argc, char** argv);
// Compares what the screen shows of the toolbar band and the tree's root with the controls' own
// pictures and texts; returns the number of failed checks.
int CheckMainWindowPixels(HWND main);
