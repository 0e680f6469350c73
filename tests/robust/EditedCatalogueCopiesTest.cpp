// Copies of real files whose catalogue is edited the way real files differ from the common case: the
// rows shown and saved must stay those of the untouched file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "reader/Bytes.h"
#include "tests/robust/ShownAndSaved.h"
#include "tests/support/Fixtures.h"

namespace {

// Runs each edit on the bytes of a fixture's copy, then shows and saves both the untouched fixture
// and the copy and compares the two results. The edits overwrite bytes in place, so the file keeps
// its length and its other pages. They rely on fixed page, slot and record offsets, so they hold
// only for the fixture each one names.
constexpr size_t kPage = 8192;

// v655-northwind's sysrowsets page 18 holds the Orders rowsets in slots 105 (the clustered index) to 113
// (index 9), each with 830 rows at record offset 31.
constexpr size_t kRowsetPage = 18;
constexpr int kOrdersClusteredSlot = 105, kOrdersIndex2Slot = 106, kOrdersLastSlot = 113;

// Slot entries are two bytes each and run backwards from the page's end: slot 105 of page 18 is at
// 19 * 8192 - 2 - 210 = 155436.
size_t SlotEntry(size_t page, int slot) { return page * kPage + kPage - 2 - 2 * static_cast<size_t>(slot); }
size_t RecordStart(const std::string& f, size_t page, int slot) {
  return page * kPage + ReadU16(reinterpret_cast<const uint8_t*>(f.data()) + SlotEntry(page, slot));
}

void ExpectSameRowsAndScripts(const ShownAndSaved& edited, const ShownAndSaved& untouched) {
  // Without this, an empty reading of the untouched file would let the row loop pass with nothing
  // compared.
  ASSERT_FALSE(untouched.rows.empty());
  for (const auto& [table, rows] : untouched.rows) {
    auto found = edited.rows.find(table);
    ASSERT_NE(found, edited.rows.end()) << table;
    EXPECT_EQ(found->second, rows) << table;
  }
  EXPECT_EQ(edited.treeCounts, untouched.treeCounts);
  EXPECT_EQ(edited.rowsWritten, untouched.rowsWritten);
  EXPECT_EQ(edited.message, untouched.message);
  // Equal counts, with every untouched file found below, rule out extra files in the edited
  // saving.
  EXPECT_EQ(edited.files.size(), untouched.files.size());
  for (const auto& [file, bytes] : untouched.files) {
    auto found = edited.files.find(file);
    ASSERT_NE(found, edited.files.end()) << file;
    EXPECT_TRUE(found->second == bytes) << file;
  }
}

struct Edit {
  const char* what;
  const char* fixture;
  void (*apply)(std::string& file);
};

const Edit kEdits[] = {
    {"the clustered and a nonclustered rowset of Orders stored the other way round", "v655-northwind",
     [](std::string& f) {
       // Both entries are read before either is written. The records themselves stay where they
       // are; only the order in which the slots reach them changes.
       std::string a = f.substr(SlotEntry(kRowsetPage, kOrdersClusteredSlot), 2);
       std::string b = f.substr(SlotEntry(kRowsetPage, kOrdersIndex2Slot), 2);
       f.replace(SlotEntry(kRowsetPage, kOrdersClusteredSlot), 2, b);
       f.replace(SlotEntry(kRowsetPage, kOrdersIndex2Slot), 2, a);
     }},
    {"the last rowset of Orders (a nonclustered index) counts 100 rows", "v655-northwind",
     [](std::string& f) {
       const uint64_t hundred = 100;
       std::memcpy(&f[RecordStart(f, kRowsetPage, kOrdersLastSlot) + 31], &hundred, 8);
     }},
    {"an empty single-page slot of syscolumns' IAM page holds a negative page", "v539-northwind",
     [](std::string& f) {
       const uint32_t negative = 0xFFFFFFF0u;
       // The entry must be free beforehand, or the edit would drop a real page. As a signed number
       // the new value is -16.
       ASSERT_EQ(ReadI32(reinterpret_cast<const uint8_t*>(f.data()) + 26 * kPage + 142 + 6 * 7), 0);
       std::memcpy(&f[26 * kPage + 142 + 6 * 7], &negative, 4);
     }},
};

TEST(EditedCatalogueCopies, ShowAndSaveTheRowsOfTheUntouchedFile) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(std::string(edit.fixture) + ": " + edit.what);
    const ShownAndSaved untouched = ShowAndSaveFile(MdfPath(edit.fixture));
    const std::string path = CopyOfFixture(edit.fixture, "edited");
    std::string bytes = ReadWholeFile(path);
    const std::string before = bytes;
    // An ASSERT inside an edit leaves only the lambda, so it has to be checked here to end the
    // test.
    ASSERT_NO_FATAL_FAILURE(edit.apply(bytes));
    ASSERT_NE(bytes, before);
    ASSERT_NO_FATAL_FAILURE(OverwriteFile(path, bytes));
    ExpectSameRowsAndScripts(ShowAndSaveFile(path), untouched);
  }
}

}  // namespace
