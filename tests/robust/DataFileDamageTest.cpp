// Damage of the data file as a whole, on edited copies of real files: a file cut short (inside its
// catalogue, at a page boundary, inside a page), one whose pages after the boot page are all zero, one
// with bytes after its last page, and one whose boot page is destroyed. The analysis tells the damage
// when it ends and every saving's end message tells it again: never "Successfully".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "reader/FileDamage.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t kPage = 8192;

struct Edited {
  const char* what;
  const char* fixture;
  void (*edit)(std::string& bytes);
  const char* analysisMessage;  // "" for none
  const char* savingMessage;
};

const Edited kCases[] = {
    {"cut inside the catalogue", "v655-northwind", [](std::string& f) { f.resize(204803); },
     "The data file is damaged: it ends 391 page(s) short of the length its header records and its catalogue "
     "could not be found. Tables, rows and other objects may be missing from what is shown and saved.",
     "Saving Completed, but the data file ends 391 page(s) short and the data file's catalogue could not be "
     "found or read whole."},
    {"cut after its catalogue, at a page boundary", "v655-northwind", [](std::string& f) { f.resize(300 * kPage); },
     "The data file is damaged: it ends 116 page(s) short of the length its header records. Tables, rows and "
     "other objects may be missing from what is shown and saved.",
     nullptr},
    {"a 2000 file cut inside a page", "v539-pubs", [](std::string& f) { f.resize(200 * kPage + 100); },
     "The data file is damaged: it ends 24 page(s) short of the length its header records. Tables, rows and "
     "other objects may be missing from what is shown and saved.",
     nullptr},
    {"pages after the boot page all zero", "v655-northwind",
     [](std::string& f) { std::memset(&f[10 * kPage], 0, f.size() - 10 * kPage); },
     "The data file is damaged: its catalogue could not be found. Tables, rows and other objects may be "
     "missing from what is shown and saved.",
     "Saving Completed, but the data file's catalogue could not be found or read whole."},
    {"bytes after the last page", "v655-pubs", [](std::string& f) { f.append(5, '\0'); },
     "The data file is damaged: its length is not a whole number of pages. Tables, rows and other objects may "
     "be missing from what is shown and saved.",
     "Saving Completed, but 16 value(s) were not saved and the data file's length is not a whole number of pages."},
    {"whole", "v655-pubs", [](std::string&) {}, "", nullptr},
    {"whole 2000 file without user tables", "v539-model", [](std::string&) {}, "", nullptr},
};

std::string WriteCopy(const std::string& dir, const std::string& bytes) {
  ResetAsOpenDoes();
  const std::string path = dir + "/copy.mdf";
  std::ofstream(fs::u8path(path), std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  return path;
}

CString SavingMessage(const std::string& dir) {
  SaveWholeDatabase(dir);
  return SavingOutcomeMessage();
}

TEST(DataFileDamage, ACutEmptiedOrPaddedFileIsToldAsDamagedAtTheAnalysisEndAndInTheSaving) {
  for (const Edited& c : kCases) {
    SCOPED_TRACE(std::string(c.fixture) + ": " + c.what);
    ResetAsOpenDoes();
    std::string bytes = ReadWholeFile(MdfPath(c.fixture));
    ASSERT_FALSE(bytes.empty());
    c.edit(bytes);
    const std::string dir = MakeTempDir("file-damage");
    RecordingSink sink;
    ASSERT_TRUE(AnalyseFile(WriteCopy(dir, bytes), sink));
    ASSERT_TRUE(g_Is2000 || g_Is2005 || g_Is2008) << "the boot page is whole: the file is read";
    if (*c.analysisMessage == 0) {  // a whole file
      EXPECT_TRUE(sink.messages.empty());
      EXPECT_FALSE(g_DataFileDamage.Any());
    } else {
      ASSERT_EQ(sink.messages.size(), 1u);
      EXPECT_EQ(sink.messages[0], c.analysisMessage);
    }
    const CString told = SavingMessage(dir + "/out");
    if (c.savingMessage) {
      EXPECT_EQ(told.ToUtf8(), c.savingMessage);
    }
    // Whole files keep their own shortfalls (values not read, module texts not found), never these.
    const bool toldDamage = told.ToUtf8().find("the data file") != std::string::npos;
    EXPECT_EQ(toldDamage, g_DataFileDamage.Any()) << told.ToUtf8();
    EXPECT_FALSE(toldDamage && SavingLostNothing());
    EXPECT_EQ(SaveFailureCount(), 0) << "the damage is the file's, not the saving's";
    ResetAsOpenDoes();
    std::error_code ignored;
    fs::remove_all(fs::u8path(dir), ignored);
  }
  g_SavePath.Empty();
}

// The page count the file header records is the file's own length in pages in every real file.
TEST(DataFileDamage, EveryFixtureHeaderRecordsItsOwnLength) {
  for (const std::string& name : AllMdfNames()) {
    SCOPED_TRACE(name);
    ScopedMdf mdf(MdfPath(name));
    ASSERT_TRUE(mdf.ok());
    EXPECT_EQ(static_cast<uint64_t>(RecordedPageCount()) * kPage, g_MdfFile.GetLength());
  }
}

// Page 9 that is no boot page at all is told as a destroyed boot page; a real boot page of another
// version keeps the version message.
TEST(DataFileDamage, ADestroyedBootPageIsToldAsSuchNotAsAnotherVersion) {
  const char kBootDamaged[] =
      "The boot page of the file (page 9) is damaged or missing, so the file's version cannot be read. "
      "Please select another copy of the file.";
  const char kWrongVersion[] = "Version of file is not appropriate, Please select right SQL file version";
  struct Case {
    const char* fixture;
    void (*edit)(std::string& bytes);
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"v655-northwind", [](std::string& f) { std::memset(&f[9 * kPage], 0, kPage); }, kBootDamaged},
      {"v539-pubs", [](std::string& f) { std::memset(&f[9 * kPage], 0xA5, kPage); }, kBootDamaged},
      {"v655-pubs", [](std::string& f) { f.resize(9 * kPage + 50); }, kBootDamaged},
      {"v706-musicstore", [](std::string&) {}, kWrongVersion},
      // A boot page's type byte alone destroyed: its version word still holds, the file is read.
      {"v655-pubs", [](std::string& f) { f[9 * kPage + 1] = 0; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    ResetAsOpenDoes();
    std::string bytes = ReadWholeFile(MdfPath(c.fixture));
    c.edit(bytes);
    const std::string dir = MakeTempDir("boot-damage");
    RecordingSink sink;
    ASSERT_TRUE(AnalyseFile(WriteCopy(dir, bytes), sink));
    if (c.message) {
      EXPECT_FALSE(g_Is2000 || g_Is2005 || g_Is2008);
      EXPECT_EQ(sink.messages, std::vector<std::string>{c.message});
      EXPECT_FALSE(g_MdfFile.IsOpen());
    } else {
      EXPECT_TRUE(g_Is2008);
      EXPECT_TRUE(sink.messages.empty());
      EXPECT_EQ(g_UserTables.GetCount(), 11u);
    }
    ResetAsOpenDoes();
    std::error_code ignored;
    fs::remove_all(fs::u8path(dir), ignored);
  }
}
}  // namespace
