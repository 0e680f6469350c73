// The pass/fail lines of a driver scenario: each check prints one line, Done() the count of failures
// and the scenario's exit code.
#pragma once

#include <string>

bool Check(bool ok, const std::string& what);
int Done();
// The failures counted so far.
int FailureCount();
