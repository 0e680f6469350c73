/*
 * Brings the global state of a saving to a known start and reads back what was written. Tests on
 * an analysed file go through StartWholeDatabaseSaving, directly or by SaveWholeDatabase;
 * ExportTest instead empties the catalogue lists, lets its Add methods fill them and redirects
 * definition reads to a string. Both ways set the same globals, such as g_SavePath and the failure
 * counts, so one saving must be over before the next is prepared.
 */
#include "tests/export/ExportTestSupport.h"

#include <filesystem>

#include "export/KeyWorkLists.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/TextFileWriter.h"
#include "reader/MdfRepair.h"
#include "tests/support/Fixtures.h"

std::string g_FakeFileText;

// A range that runs past the end is cut short: with "abcde", offset 3 and length 10 give "de". The
// offset is checked first because substr throws when it lies beyond the text.
std::string ReadFakeFileText(int64_t offset, int64_t length) {
  if (offset < 0 || length <= 0 || offset >= static_cast<int64_t>(g_FakeFileText.size())) return std::string();
  return g_FakeFileText.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
}

std::vector<std::string> SavingProgressRecorder::Of(int id) const {
  std::vector<std::string> out;
  for (const Change& c : changes)
    if (c.id == id) out.push_back(c.text);
  return out;
}

// Leaves the catalogue lists alone, so the file must have been analysed before this call.
void StartWholeDatabaseSaving(const std::string& dir) {
  g_SavePath = CString::FromUtf8(dir) + kPathSeparator;
  g_SaveAll = 1;
  g_CheckedObjects.RemoveAll();
  g_ObjectsDone = g_ObjectsTotal = 0;
  ResetSaveFailures();
  StartSaving();
}

int64_t SaveWholeDatabase(const std::string& dir) {
  std::filesystem::create_directories(std::filesystem::u8path(dir));
  StartWholeDatabaseSaving(dir);
  CSavingWriter writer(NullProgressSink());
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
  // failed run the count is still returned.
  EXPECT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);
  return writer.InsertsWritten();
}

// The result has at least one piece, so front() and back() can be used even on empty text.
// "a\r\nb\r\n" gives "a", "b" and "", and a lone CR or LF stays inside its line.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      return lines;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
}

void ExportTest::SetUp() {
  ClearCatalogueLists();
  g_CheckedObjects.RemoveAll();
  g_SaveAll = 1;
  g_ObjectsDone = g_ObjectsTotal = g_RowsExpected = g_RowsWritten = 0;
  g_Is2000 = 0;
  g_Is2005 = 0;
  g_Is2008 = 1;
  g_DbName = CString("Shop");
  ResetSaveFailures();
  m_dir = MakeTempDir("export");
  g_SavePath = CString::FromUtf8(m_dir) + kPathSeparator;
  // Without this test a second SetUp would keep ReadFakeFileText as the saved reader, and TearDown
  // would leave it installed for later tests.
  if (!m_savedReader) m_savedReader = g_ReadDefinitionBytes;  // SetUp may run again within a test
  g_ReadDefinitionBytes = ReadFakeFileText;
  g_FakeFileText.clear();
}

void ExportTest::TearDown() {
  g_ReadDefinitionBytes = m_savedReader;
  std::error_code ignored;
  // A test may have taken rights away from the folder, which could block its removal, so they are
  // added back first. Errors go to a code instead of being thrown, so a failed cleanup does not
  // fail the test.
  std::filesystem::permissions(std::filesystem::u8path(m_dir), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(std::filesystem::u8path(m_dir), ignored);
  ClearCatalogueLists();
  g_SavePath.Empty();
}

std::string ExportTest::Out(const std::string& relative) const { return m_dir + "/" + relative; }
std::string ExportTest::Read(const std::string& relative) const { return ReadWholeFile(Out(relative)); }
bool ExportTest::Exists(const std::string& relative) const {
  return std::filesystem::exists(std::filesystem::u8path(Out(relative)));
}
std::vector<std::string> ExportTest::Lines(const std::string& relative) const { return SplitCrLf(Read(relative)); }

void ExportTest::AddObject(const char* name, int64_t id, int64_t parent, const char* type) {
  g_AllObjects.AddTail(_SYSOBJECTS{CString::FromUtf8(name), id, parent, CString(type)});
}

// A table needs three entries: one among all objects, one among the user tables, and an index
// entry that carries its row count. That last entry holds the id in 32 bits, so larger ids would
// not match.
void ExportTest::AddTable(const char* name, int64_t id, int32_t rowCount) {
  AddObject(name, id, 0, "U ");
  g_UserTables.AddTail(_SYSOBJECTS{CString::FromUtf8(name), id, 0, CString("U ")});
  _SYSINDEXES entry;
  entry.m_objectId = static_cast<int32_t>(id);
  entry.m_rowCount = rowCount;
  g_TableIndexes.AddTail(entry);
}

// Columns stay in the order of the calls, whatever their columnId, so a test can add them
// unsorted.
void ExportTest::AddColumn(int64_t table, const char* name, int16_t columnId, uint8_t typeId, int16_t length,
                           uint8_t status, uint8_t precision, uint8_t scale) {
  _SYSCOLUMNS c;
  c.m_name = CString::FromUtf8(name);
  c.m_objectId = table;
  c.m_columnId = columnId;
  c.m_typeId = typeId;
  c.m_length = length;
  c.m_status = status;
  c.m_precision = precision;
  c.m_scale = scale;
  g_AllColumns.AddTail(c);
}

// Goes to g_AllIndexes, not to g_TableIndexes, where AddTable puts the row counts.
void ExportTest::AddIndex(int32_t table, const char* name, int16_t indexId, uint8_t status) {
  _SYSINDEXES entry;
  entry.m_objectId = table;
  entry.m_name = CString::FromUtf8(name);
  entry.m_indexId = indexId;
  entry.m_status = status;
  g_AllIndexes.AddTail(entry);
}

// Called once for each column of an index; the table and index ids must repeat those given to
// AddIndex, as nothing here checks them.
void ExportTest::AddKey(int32_t table, int16_t indexId, int16_t columnId, bool desc, bool included) {
  _SysIndexKeys key;
  key.m_objectId = table;
  key.m_indexId = indexId;
  key.m_columnId = columnId;
  key.m_descending = desc;
  key.m_included = included;
  g_IndexKeys.AddTail(key);
}
