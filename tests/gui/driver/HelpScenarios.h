// The driver's scenarios of the Help command: the viewer started on the installed help file, by the
// toolbar button and by F1, and a missing help file that nothing reports.
#pragma once

// Runs the scenario named by argv[1]; returns the process exit code, or -1 for an unknown name.
int RunHelpScenario(int argc, char** argv);
