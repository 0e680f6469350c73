// The probe's commands. Each takes the arguments after its name, prints its result to stdout and
// returns the process exit status (1 for bad arguments or an unreadable file).
#pragma once

#include <string>
#include <vector>

using ProbeArgs = std::vector<std::string>;

int ProbePage(const ProbeArgs& args);
int ProbeCatalog(const ProbeArgs& args);
int ProbeRows(const ProbeArgs& args);
int ProbeSave(const ProbeArgs& args);
