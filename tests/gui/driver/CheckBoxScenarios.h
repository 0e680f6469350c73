// The driver's scenarios of the object tree's check boxes: quick sequences of real clicks on the root's
// and a table's boxes, after which the states that a saving takes and the boxes on the screen must both
// be what the clicks asked for.
#pragma once

// Runs the scenario named by argv[1]; returns the process exit code, or -1 for an unknown name.
int RunCheckBoxScenario(int argc, char** argv);
