// One copy of the program at a time. A running copy is found by its main window's title (one leading
// blank); the notice to the user carries the same title with two leading blanks, so that a copy started
// while a notice is open ends without a second one.
#pragma once

// True when another copy runs: it has been given the focus and, unless a notice is already open, the
// notice has been shown and closed by the user. The caller then ends with exit code 0.
bool AnotherCopyRuns();
