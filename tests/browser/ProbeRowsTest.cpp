// tovanel-probe rows: one JSON array of cell texts per grid row, and its exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#ifndef _WIN32  // runs the native probe through a shell
#include <sys/wait.h>

#include "platform/File64.h"
#include "tests/support/Fixtures.h"

namespace {
struct ProbeRun {
  int status = -1;
  std::string out;
};

ProbeRun Probe(const std::string& args) {
  ProbeRun run;
  // The data file is opened exclusively: a file this process still holds would be refused to the probe.
  if (g_MdfFile.IsOpen()) g_MdfFile.Close();
  std::string command = std::string(TOVANEL_PROBE) + " rows " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ProbeRows, PrintsEachGridRowAsOneJsonLine) {
  ProbeRun run = Probe("'" + MdfPath("v655-pubs") + "' employee");
  ASSERT_EQ(run.status, 0);
  size_t lines = 0;
  for (char c : run.out) lines += c == '\n';
  EXPECT_EQ(lines, 43u);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "[\"PMA42628M\",\"Paolo\",\"M\",\"Accorti\",\"13\",\"35\",\"0877\",\"08/27/1992 0:00:00\"]");
}

TEST(ProbeRows, ExitStatusesTellARefusedFileFromAnUnknownTable) {
  EXPECT_EQ(Probe("'" + MdfPath("v706-musicstore") + "' Albums").status, 2);
  EXPECT_EQ(Probe("'" + MdfPath("v655-pubs") + "' NoSuchTable").status, 3);
  EXPECT_EQ(Probe("'" + MdfPath("v655-pubs") + "'").status, 1);
}
}  // namespace
#endif
