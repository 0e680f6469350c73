// tovanel-probe catalog: the JSON that later tools read, and the exit status of a refused file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/reader/ReferenceJson.h"
#include "tests/support/Fixtures.h"

namespace {

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

// Runs the probe and returns its standard output; status gets the exit status.
std::string RunProbe(const std::string& file, int& status) {
  // TOVANEL_PROBE is a string literal supplied by the build: the path of the program to run.
  std::string probe = TOVANEL_PROBE;
  std::string command;
#ifdef _WIN32
  if (!probe.empty() && probe[0] == '/') probe = "Z:" + probe;  // the build's path seen from Wine
  // cmd.exe drops the outer pair of quotes of the whole line.
  command = "\"\"" + probe + "\" catalog \"" + file + "\"\"";
#else
  // The quotes keep a path with spaces together as one argument.
  command = "\"" + probe + "\" catalog \"" + file + "\"";
#endif
  // The pipe carries standard output alone, so what the probe prints to stderr cannot mix with the
  // JSON.
  FILE* pipe = popen(command.c_str(), "r");
  // status keeps the caller's value here; both tests start it at a value other than the one they
  // expect.
  if (!pipe) return std::string();
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // Close after reading to the end: closing earlier could break the pipe under the probe and
  // change its exit status.
  int raw = pclose(pipe);
#ifdef _WIN32
  status = raw;
#else
  // raw is a wait status, not the exit code: on Linux an exit with 2 arrives as 512. -1 stands for
  // an end that was no normal exit.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  return out;
}

TEST(ProbeCatalog, RefusedFilePrintsItsVersionWordAndTheMessageAndExitsWith2) {
  int status = 0;
  JsonValue out = ParseJson(RunProbe(MdfPath("v706-musicstore"), status));
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out["versionWord"].AsInt(), 706);
  EXPECT_EQ(out["accepted"].text, "false");
  EXPECT_EQ(out["message"].text, "Version of file is not appropriate, Please select right SQL file version");
}

TEST(ProbeCatalog, AcceptedFilePrintsTablesWithColumnsKeysAndTexts) {
  int status = -1;
  JsonValue out = ParseJson(RunProbe(MdfPath("v655-pubs"), status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out["versionWord"].AsInt(), 655);
  EXPECT_EQ(out["accepted"].text, "true");
  // The backslashes also test the escaping: the writer doubles each one, and the parsed text must
  // hold it once again.
  EXPECT_EQ(out["dbName"].text, "C:\\DBS\\PUBS.MDF");
  const JsonValue* jobs = nullptr;
  for (const JsonValue& t : out["tables"].items)
    if (t["name"].text == "jobs") jobs = &t;
  // Fatal, because the lines below dereference the pointer, which points into out.
  ASSERT_NE(jobs, nullptr);
  EXPECT_EQ((*jobs)["rowCount"].AsInt(), 14);
  ASSERT_EQ((*jobs)["columns"].items.size(), 4u);
  const JsonValue& id = (*jobs)["columns"].items[0];
  EXPECT_EQ(id["name"].text, "job_id");
  EXPECT_EQ(id["typeName"].text, "smallint");
  EXPECT_EQ((*jobs)["keys"].items.at(0)["type"].text, "PK");
  EXPECT_FALSE((*jobs)["indexes"].items.empty());
  ASSERT_EQ((*jobs)["keyColumns"].items.size(), 1u);
  EXPECT_EQ((*jobs)["keyColumns"].items[0]["columnId"].AsInt(), 1);
  EXPECT_EQ((*jobs)["keyColumns"].items[0]["descending"].text, "false");
  ASSERT_EQ((*jobs)["checkConstraints"].items.size(), 2u);
  EXPECT_EQ((*jobs)["checkConstraints"].items[0]["text"].text, "([min_lvl]>=(10))");
  const JsonValue* sales = nullptr;
  for (const JsonValue& t : out["tables"].items)
    if (t["name"].text == "sales") sales = &t;
  ASSERT_NE(sales, nullptr);
  // Without this flag a missing key to titles would pass unnoticed, as the expectations inside the
  // loop would never run.
  bool foundFk = false;
  for (const JsonValue& fk : (*sales)["foreignKeys"].items)
    if (fk["referencedTable"].text == "titles") {
      foundFk = true;
      EXPECT_EQ(fk["columns"].items.at(0).text, "title_id");
      EXPECT_EQ(fk["referencedColumns"].items.at(0).text, "title_id");
    }
  EXPECT_TRUE(foundFk);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(out["modules"].items.empty());
  for (const JsonValue& m : out["modules"].items) EXPECT_FALSE(m["text"].text.empty()) << m["name"].text;
}

}  // namespace
