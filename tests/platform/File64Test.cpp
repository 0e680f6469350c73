// The data file object: read-only exclusive opening, reads at 64-bit positions, and a file left unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "platform/File64.h"
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PageBuilder.h"

namespace {

TEST(File64, OpenFailsForAMissingFileAndLeavesTheObjectClosed) {
  CFile64 file;
  FileOpenError error;
  // The first path lacks only the file, the second its folder as well. Windows has separate error
  // codes for the two, and both must come out as kMissing.
  EXPECT_FALSE(file.Open(CString::FromUtf8(MakeTempDir("missing") + "/nothing.mdf"), &error));
  EXPECT_EQ(error.kind, FileOpenError::kMissing);
  EXPECT_EQ(FileOpenErrorReason(error).ToUtf8(), "it does not exist");
  EXPECT_FALSE(file.Open(CString::FromUtf8(MakeTempDir("missing") + "/no-folder/nothing.mdf"), &error));
  EXPECT_EQ(error.kind, FileOpenError::kMissing);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.m_closeOnDelete);
  EXPECT_TRUE(file.GetFileName().IsEmpty());
  EXPECT_THROW(file.GetLength(), CFileException);
}

// A data file that is no regular file has no pages: a FIFO (whose open would wait for a writer), a
// device or a folder is refused at once.
TEST(File64, OpenRefusesWhatIsNotARegularFileWithoutWaiting) {
  std::string dir = MakeTempDir("not-regular");
  CFile64 file;
  FileOpenError error;
  EXPECT_FALSE(file.Open(CString::FromUtf8(dir), &error));
  EXPECT_EQ(error.kind, FileOpenError::kFolder);
  EXPECT_EQ(FileOpenErrorReason(error).ToUtf8(), "it is a folder");
#ifdef _WIN32
  EXPECT_FALSE(file.Open(CString("NUL"), &error));
  EXPECT_EQ(error.kind, FileOpenError::kNotAFile);
#else
  EXPECT_FALSE(file.Open(CString("/dev/null"), &error));
  EXPECT_EQ(error.kind, FileOpenError::kNotAFile);
  std::string fifo = dir + "/pipe.mdf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The open runs on its own thread so that one waiting for a writer shows up as a five-second
  // timeout instead of hanging the whole test run.
  auto opened = std::async(std::launch::async, [&] { return file.Open(CString::FromUtf8(fifo)); });
  if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // O_NONBLOCK keeps this open from waiting in its turn: with no reader at the FIFO it fails and
    // gives -1, hence the check before close. Without a writer the wait below could last forever.
    int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets a blocked open return
    ADD_FAILURE() << "open waited for a writer of the FIFO";
    opened.wait();
    if (writer >= 0) ::close(writer);
  }
  EXPECT_FALSE(opened.get());
#endif
  EXPECT_FALSE(file.IsOpen());
}

TEST(File64, OpenIsExclusiveUntilClosed) {
  SyntheticFile pages(2);
  std::string path = pages.Write("exclusive");
  // Both objects live in one process, so the exclusion must hold between two opens of the same
  // program too.
  CFile64 first, second;
  ASSERT_TRUE(first.Open(CString::FromUtf8(path)));
  EXPECT_TRUE(first.m_closeOnDelete);
  EXPECT_EQ(first.GetFileName(), CString::FromUtf8(path));
  FileOpenError error;
  EXPECT_FALSE(second.Open(CString::FromUtf8(path), &error));
  EXPECT_EQ(error.kind, FileOpenError::kHeldByAnother);
  EXPECT_EQ(FileOpenErrorReason(error).ToUtf8(), "another program holds it");
  first.Close();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_TRUE(first.GetFileName().IsEmpty());
  EXPECT_TRUE(second.Open(CString::FromUtf8(path)));
}

#ifndef _WIN32
TEST(File64, OpenTellsAFileThatMayNotBeRead) {
  // The superuser passes over permission bits, so the open below would succeed despite mode 0.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  SyntheticFile pages(1);
  std::string path = pages.Write("no-permission");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  CFile64 file;
  FileOpenError error;
  EXPECT_FALSE(file.Open(CString::FromUtf8(path), &error));
  EXPECT_EQ(error.kind, FileOpenError::kNoPermission);
  EXPECT_EQ(FileOpenErrorReason(error).ToUtf8(), "permission to read it is denied");
}
#endif

TEST(File64, LengthAndShortReadAtTheEnd) {
  SyntheticFile pages(1);
  pages.Page(0).U8(8191, 0x5A);
  CFile64 file;
  // One page of 8192 bytes and 10 more give the length of 8202.
  ASSERT_TRUE(file.Open(CString::FromUtf8(pages.Write("length", 10))));
  EXPECT_EQ(file.GetLength(), 8202u);
  uint8_t buffer[32] = {};
  // From position 8191 only 8202 - 8191 = 11 of the 32 bytes asked for exist; the first is the
  // marked last byte of the page.
  EXPECT_EQ(file.ReadAt(8191, buffer, 32), 11u);
  EXPECT_EQ(buffer[0], 0x5A);
  // 2^40 cut to 32 bits would be 0 and would read 32 bytes from the start of the file, so this
  // also shows that the position keeps its upper half.
  EXPECT_EQ(file.ReadAt(1ull << 40, buffer, 32), 0u);  // far past the end: nothing, no error
}

TEST(File64, ReadingEveryPageOfAFixtureLeavesItUnchanged) {
  const std::string path = MdfPath("v655-northwind");
  const std::string before = ReadWholeFile(path);
  ASSERT_FALSE(before.empty());
  {
    // The inner block ends this object before the file is read again below, since the data file is
    // opened exclusively.
    ScopedMdf mdf(path);
    ASSERT_TRUE(mdf.ok());
    const int64_t pages = static_cast<int64_t>(g_MdfFile.GetLength() / kPageSize);
    // The bound is inclusive on purpose: with n whole pages the last pass asks for page n, which
    // starts at or after the end of the whole pages.
    for (int64_t p = 0; p <= pages; ++p) CMdf_Repair::ReadPageSlots(p);
  }
  EXPECT_EQ(std::hash<std::string>{}(ReadWholeFile(path)), std::hash<std::string>{}(before));
  // Equal hashes alone prove nothing for certain, so the full contents decide.
  EXPECT_EQ(ReadWholeFile(path), before);
}

}  // namespace
