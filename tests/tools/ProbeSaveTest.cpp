// tovanel-probe save and page where the output or the argument cannot be taken: a file given as the
// output folder, a folder nothing can be written into, a disk that fills up, captions that name nothing,
// a page number whose offset does not fit, a data file that cannot be opened. The counts must tell what
// reached the disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/export/ExportTestSupport.h"
#include "tests/reader/ReferenceJson.h"
#include "tests/support/Fixtures.h"

#ifdef __linux__
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
struct ProbeRun {
  int status = -1;
  std::string out, err;
};

// Runs the probe through the shell; prefix is shell text put before it (limits, traps).
ProbeRun RunProbe(const std::string& prefix, const std::string& arguments, const std::string& dir) {
  std::string out = dir + "/stdout.json", err = dir + "/stderr.txt";
  std::string command = prefix + " '" + TOVANEL_PROBE + "' " + arguments + " > '" + out + "' 2>'" + err + "'";
  int raw = std::system(("sh -c \"" + command + "\"").c_str());
  ProbeRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadWholeFile(out);
  run.err = ReadWholeFile(err);
  return run;
}

// A private copy of a fixture in dir: the shared file may be open (and so locked) by another test run.
std::string CopyOf(const std::string& fixture, const std::string& dir) {
  std::string copy = dir + "/" + fixture + ".mdf";
  fs::copy_file(MdfPath(fixture), copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
  return copy;
}

// A small tmpfs at `at`, read-only or of `bytes` size; false where this user may not mount.
bool MountTmpfs(const std::string& at, unsigned long flags, const std::string& options) {
  return ::mount("tmpfs", at.c_str(), "tmpfs", flags, options.c_str()) == 0;
}

// The Insert lines of the data scripts that end with their CR LF (what a full disk did not cut).
int64_t CompleteInsertLines(const std::string& dataFolder) {
  int64_t lines = 0;
  for (const auto& e : fs::directory_iterator(dataFolder)) {
    std::vector<std::string> pieces = SplitCrLf(ReadWholeFile(e.path().string()));
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
      if (pieces[i].compare(0, 12, "Insert into ") == 0) ++lines;
  }
  return lines;
}

TEST(ProbeSave, RefusesAFileAsTheOutputFolder) {
  std::string dir = MakeTempDir("probe-save-file");
  std::ofstream(dir + "/taken") << "x";
  ProbeRun run = RunProbe("", "save '" + CopyOf("v655-pubs", dir) + "' '" + dir + "/taken'", dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadWholeFile(dir + "/taken"), "x");
  fs::remove_all(dir);
}

TEST(ProbeSave, AReadOnlyOutputFolderSavesNoObject) {
  std::string dir = MakeTempDir("probe-save-ro");
  std::string out = dir + "/out";
  fs::create_directory(out);
  bool mounted = MountTmpfs(out, MS_RDONLY, "size=64k");
  if (!mounted) {
    if (::geteuid() == 0) GTEST_SKIP() << "no read-only folder for this user: cannot mount";
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
  }
  ProbeRun run = RunProbe("", "save '" + CopyOf("v655-pubs", dir) + "' '" + out + "'", dir);
  if (mounted) ::umount(out.c_str());
  fs::permissions(out, fs::perms::owner_all);
  EXPECT_EQ(run.status, 4);
  JsonValue result = ParseJson(run.out);
  EXPECT_EQ(result["objectsTotal"].AsInt(), 17);
  EXPECT_EQ(result["objectsSaved"].AsInt(), 0);
  EXPECT_EQ(result["rowsWritten"].AsInt(), 0);
  EXPECT_FALSE(result["failedFiles"].items.empty());
  fs::remove_all(dir);
}

TEST(ProbeSave, RowsWrittenCountsOnlyLinesThatAFullDiskDidNotCut) {
  std::string dir = MakeTempDir("probe-save-full");
  std::string out = dir + "/out";
  fs::create_directory(out);
  // A 256 KB disk takes about half of the saving; where no disk may be mounted, a file-size limit cuts
  // the large data scripts the same way (the limit's signal ignored, so the write fails instead).
  bool mounted = MountTmpfs(out, 0, "size=256k");
  ProbeRun run = RunProbe(mounted ? "" : "trap '' XFSZ; ulimit -f 64;", "save '" + CopyOf("v655-northwind", dir) + "' '" + out + "'", dir);
  EXPECT_EQ(run.status, 4);
  JsonValue result = ParseJson(run.out);
  int64_t rows = result["rowsWritten"].AsInt();
  EXPECT_EQ(rows, CompleteInsertLines(out + "/Tables_Data"));
  EXPECT_LT(rows, 3308);
  EXPECT_LT(result["objectsSaved"].AsInt(), result["objectsTotal"].AsInt());
  EXPECT_FALSE(result["failedFiles"].items.empty());
  if (mounted) ::umount(out.c_str());
  fs::remove_all(dir);
}

TEST(ProbeSave, CaptionsThatNameNothingSaveNothingAndFail) {
  std::string dir = MakeTempDir("probe-save-nothing");
  const std::string copy = CopyOf("v655-northwind", dir);
  ProbeRun run = RunProbe("", "save '" + copy + "' '" + dir + "/out' NoSuchTable 'Nowhere(3)' 'Procedures(7)'", dir);
  EXPECT_EQ(run.status, 3);
  JsonValue result = ParseJson(run.out);
  EXPECT_EQ(result["objectsSaved"].AsInt(), 0);
  EXPECT_TRUE(result["failedFiles"].items.empty());
  EXPECT_EQ(result["message"].text, "Nothing was saved: no table or module matched the captions given.");
  EXPECT_EQ(run.err, "no table or module matched the captions given\n");
  // One caption that names a table is a saving of that table.
  run = RunProbe("", "save '" + copy + "' '" + dir + "/out2' NoSuchTable 'Orders(830)'", dir);
  EXPECT_EQ(run.status, 0);
  result = ParseJson(run.out);
  EXPECT_EQ(result["objectsSaved"].AsInt(), 1);
  EXPECT_EQ(result["message"].text, "Saving Completed Successfully.");
  fs::remove_all(dir);
}

// Each reason the data file cannot be opened is told with the path, from the system's error.
TEST(ProbeOpen, AFileThatCannotBeOpenedIsToldWithItsReason) {
  std::string dir = MakeTempDir("probe-open");
  const std::string copy = CopyOf("v655-pubs", dir);
  ASSERT_EQ(::mkfifo((dir + "/pipe.mdf").c_str(), 0600), 0);
  CFile64 holder;  // this process holds the copy as the program would
  ASSERT_TRUE(holder.Open(CString::FromUtf8(copy)));
  const struct {
    std::string path, reason;
  } cases[] = {
      {dir + "/missing.mdf", "it does not exist"},
      {dir + "/no-folder/missing.mdf", "it does not exist"},
      {dir, "it is a folder"},
      {copy, "another program holds it"},
      {dir + "/pipe.mdf", "it is a device or a pipe, not a file"},
  };
  for (const auto& c : cases)
    for (const char* command : {"catalog", "save", "page", "rows"}) {
      SCOPED_TRACE(std::string(command) + " " + c.path);
      std::string arguments = std::string(command) + " '" + c.path + "'";
      if (std::string(command) == "save") arguments += " '" + dir + "/out'";
      if (std::string(command) == "page") arguments += " 9";
      if (std::string(command) == "rows") arguments += " authors";
      ProbeRun run = RunProbe("", arguments, dir);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "cannot open " + c.path + ": " + c.reason + "\n");
    }
  holder.Close();
  if (::geteuid() != 0) {  // the superuser reads every file
    fs::permissions(copy, fs::perms::none);
    ProbeRun run = RunProbe("", "catalog '" + copy + "'", dir);
    EXPECT_EQ(run.err, "cannot open " + copy + ": permission to read it is denied\n");
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
  }
  fs::remove_all(dir);
}

TEST(ProbePage, RefusesAPageWhoseOffsetDoesNotFit) {
  std::string dir = MakeTempDir("probe-page");
  // 2^51 + 9 times 8192 wraps to the boot page's offset; 2^50 and more lie past any 64-bit offset.
  for (const char* n : {"2251799813685257", "1125899906842624", "9223372036854775807", "99999999999999999999", "-1"}) {
    ProbeRun run = RunProbe("", "page '" + CopyOf("v655-pubs", dir) + "' " + n, dir);
    EXPECT_EQ(run.status, 1) << n;
    EXPECT_EQ(run.out, "") << n;
  }
  // A page past the end of the file is an all-zero page.
  ProbeRun run = RunProbe("", "page '" + CopyOf("v655-pubs", dir) + "' 100000", dir);
  EXPECT_EQ(run.status, 0);
  JsonValue page = ParseJson(run.out);
  EXPECT_EQ(page["page"].AsInt(), 100000);
  EXPECT_EQ(page["slotCount"].AsInt(), 0);
  fs::remove_all(dir);
}
}  // namespace
#endif
