// The driver's scenarios of the shell's commands (open, analyse, stop, exit, refused file, second copy).
#pragma once

// Runs the scenario named by argv[1]; returns the process exit code, or -1 for an unknown name.
int RunShellScenario(int argc, char** argv);
