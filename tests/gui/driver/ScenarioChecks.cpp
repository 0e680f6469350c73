/*
 * Check hands its condition back, so a scenario can stop at a failed step while the count still
 * decides the exit code.
 */
#include "tests/gui/driver/ScenarioChecks.h"

#include <cstdio>

namespace {
int g_failures = 0;  // one scenario runs per driver process
}  // namespace

bool Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++g_failures;
  return ok;
}

int Done() {
  std::printf("%d failed\n", g_failures);
  return g_failures ? 1 : 0;
}

int FailureCount() { return g_failures; }
