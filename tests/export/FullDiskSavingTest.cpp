// A saving onto a disk that fills up part-way, through the file layer's limited room (no mount needed):
// every file that a saving with room to spare writes is either written the same or listed among the
// files that could not be written completely, and the listed ones are indeed not whole. Rooms are
// chosen so that the disk fills before, inside and after the tables' scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/TextFileWriter.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
// Every file of a folder by its '/'-separated relative path, with its bytes.
std::map<std::string, std::string> FilesOf(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::u8path(dir)))
    if (e.is_regular_file())
      files[fs::relative(e.path(), fs::u8path(dir)).generic_u8string()] = ReadWholeFile(e.path().u8string());
  return files;
}

std::string Relative(const CString& path, const std::string& dir) {
  return fs::u8path(path.ToUtf8()).lexically_relative(fs::u8path(dir)).generic_u8string();
}

struct Saved {
  std::map<std::string, std::string> files;
  std::set<std::string> listed;
  CString message;
  int objectsWritten = 0;
};

Saved SaveInto(const std::string& dir, int64_t room) {
  fs::create_directory(fs::u8path(dir));
  SetOutputRoomForTesting(room);
  StartWholeDatabaseSaving(dir);
  CSavingWriter writer(NullProgressSink());
  EXPECT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);
  SetOutputRoomForTesting(-1);
  Saved saved;
  saved.files = FilesOf(dir);
  for (const CString& f : SaveFailedFiles()) saved.listed.insert(Relative(f, dir));
  saved.message = SavingOutcomeMessage();
  saved.objectsWritten = writer.ObjectsWritten();
  return saved;
}

TEST(FullDiskSaving, EveryFileNotWrittenWholeIsListedAndCounted) {
  for (const char* fixture : {"v655-northwind", "v611-kigg"}) {
    SCOPED_TRACE(fixture);
    ASSERT_TRUE(AnalyseFile(MdfPath(fixture)));
    const std::string root = MakeTempDir("full-disk");
    const Saved full = SaveInto(root + "/full", -1);
    ASSERT_TRUE(full.listed.empty());
    int64_t total = 0;
    for (const auto& [name, bytes] : full.files) total += static_cast<int64_t>(bytes.size());
    // The fixed files come first (a few KB), then the tables' scripts, then keys and modules.
    for (int64_t room : {int64_t{0}, int64_t{700}, int64_t{4000}, total / 20, total / 5, total / 2, total * 9 / 10,
                         total - 1}) {
      SCOPED_TRACE("room " + std::to_string(room) + " of " + std::to_string(total));
      const std::string dir = root + "/room-" + std::to_string(room);
      const Saved cut = SaveInto(dir, room);
      ASSERT_FALSE(cut.listed.empty()) << "the disk filled up";
      for (const auto& [name, bytes] : full.files) {
        auto found = cut.files.find(name);
        const bool whole = found != cut.files.end() && found->second == bytes;
        EXPECT_NE(whole, cut.listed.count(name) == 1) << name << (whole ? " is whole but listed" : " is not whole and not listed");
      }
      for (const std::string& name : cut.listed) EXPECT_EQ(full.files.count(name), 1u) << name << " is no file of the saving";
      EXPECT_EQ(static_cast<size_t>(SaveFailureCount()), cut.listed.size());
      EXPECT_EQ(cut.message.ToUtf8().rfind(CString::Format("Saving Completed, but %d file(s) could not be written completely",
                                                           SaveFailureCount()).ToUtf8(), 0),
                0u)
          << cut.message.ToUtf8();
      EXPECT_LT(cut.objectsWritten, static_cast<int>(g_ObjectsTotal));
    }
    ResetAsOpenDoes();
    std::error_code ignored;
    fs::remove_all(fs::u8path(root), ignored);
  }
  g_SavePath.Empty();
}
}  // namespace
