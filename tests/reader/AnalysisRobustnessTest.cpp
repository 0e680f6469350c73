// The analysis as a whole: repeatable, starting from empty lists for each file, taking only the system
// tables' own pages, and surviving damaged and truncated files (run under the sanitizers too).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <random>
#include <cstring>
#include <set>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "framework/WorkerControl.h"
#include "reader/Bytes.h"
#include "reader/DefinitionText.h"
#include "reader/MdfRepair.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {

// Every catalogue list as text, for comparing two analyses.
std::string CatalogueSnapshot() {
  std::string s = g_DbName.ToUtf8() + "\n";
  for (const auto& o : g_AllObjects) s += "O " + o.m_name.ToUtf8() + " " + std::to_string(o.m_objectId) + " " + std::to_string(o.m_parentId) + " " + o.m_type.ToUtf8() + "\n";
  for (const auto& o : g_UserTables) s += "U " + std::to_string(o.m_objectId) + "\n";
  for (const auto& c : g_AllColumns) s += "C " + c.m_name.ToUtf8() + " " + std::to_string(c.m_objectId) + " " + std::to_string(c.m_columnId) + " " + std::to_string(c.m_typeId) + "\n";
  for (const auto& i : g_AllIndexes) s += "I " + i.m_name.ToUtf8() + " " + std::to_string(i.m_objectId) + " " + std::to_string(i.m_indexId) + " " + std::to_string(i.m_firstIamPage) + " " + std::to_string(i.m_rowCount) + "\n";
  for (const auto& i : g_TableIndexes) s += "T " + std::to_string(i.m_objectId) + "\n";
  for (const auto& k : g_IndexKeys) s += "K " + std::to_string(k.m_objectId) + " " + std::to_string(k.m_indexId) + " " + std::to_string(k.m_columnId) + " " + std::to_string(k.m_descending) + std::to_string(k.m_included) + "\n";
  for (const auto& r : g_SysConstraints) s += "R " + std::to_string(r.m_constraintId) + " " + std::to_string(r.m_class) + " " + std::to_string(r.m_tableId) + " " + std::to_string(r.m_columnId) + "\n";
  for (const auto& c : g_CheckConstraints) s += "X " + std::to_string(c.m_objectId) + " " + std::to_string(c.m_textOffset) + " " + std::to_string(c.m_textLength) + "\n";
  for (const auto& p : g_Procedures) s += "P " + std::to_string(p.m_objectId) + " " + std::to_string(p.m_textOffset) + " " + std::to_string(p.m_textLength) + "\n";
  return s;
}

bool WorkListsEmpty() {
  return g_IamPageList.IsEmpty() && g_ScanPageList.IsEmpty() && g_RowsetPages.IsEmpty() && g_AllocUnitPages.IsEmpty() &&
         g_IsColsPages.IsEmpty() && g_ObjRefPages.IsEmpty() && g_ObjValuePages.IsEmpty() && g_Rowsets.IsEmpty() &&
         g_AllocUnits.IsEmpty();
}

bool IsObject(int64_t id) {
  for (const auto& o : g_AllObjects)
    if (o.m_objectId == id) return true;
  return false;
}

TEST(Analysis, SameFileTwiceGivesTheSameListsAndASecondFileStartsFromEmptyLists) {
  for (const char* name : {"v539-northwind", "v611-kigg", "v655-northwind"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    const std::string first = CatalogueSnapshot();
    EXPECT_TRUE(WorkListsEmpty());
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    EXPECT_EQ(CatalogueSnapshot(), first);
  }
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-pubs")));
  const std::string alone = CatalogueSnapshot();
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-pubs")));
  EXPECT_EQ(CatalogueSnapshot(), alone);
}

TEST(Analysis, A2000FileFillsObjectsColumnsAndIndexesOnly) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v539-pubs")));
  ASSERT_TRUE(g_Is2000);
  EXPECT_FALSE(g_AllColumns.IsEmpty());
  EXPECT_FALSE(g_AllIndexes.IsEmpty());
  EXPECT_EQ(g_TableIndexes.GetCount(), g_UserTables.GetCount());
  EXPECT_TRUE(g_IndexKeys.IsEmpty());
  EXPECT_TRUE(g_SysConstraints.IsEmpty());
  EXPECT_TRUE(g_CheckConstraints.IsEmpty());
  EXPECT_TRUE(g_Procedures.IsEmpty());
  // Every entry of a table carries its row count, and no text/image or statistics row is an index.
  for (const auto& i : g_AllIndexes) {
    EXPECT_NE(i.m_indexId, 255);
    for (const auto& base : g_TableIndexes)
      if (base.m_objectId == i.m_objectId) {
        EXPECT_EQ(i.m_rowCount, base.m_rowCount) << i.m_name.ToUtf8();
      }
  }
  // The owner of every key, constraint and trigger is a user table.
  for (const auto& o : g_AllObjects)
    if (o.m_type == CString(u"PK") || o.m_type == CString(u"F ") || o.m_type == CString(u"C ") || o.m_type == CString(u"TR")) {
      bool owned = false;
      for (const auto& t : g_UserTables) owned |= t.m_objectId == o.m_parentId;
      EXPECT_TRUE(owned) << o.m_name.ToUtf8();
    }
}

// User data pages and the system tables' IAM and index pages carry the same header object ids as the
// system tables' data pages; taking them would add rows of user data to the catalogue.
TEST(Analysis, TakesOnlyTheSystemTablesOwnDataPages) {
  for (const char* name : {"v611-kigg", "v655-northwind", "v655-pubs", "v611-bltoolkit"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    for (const auto& k : g_IndexKeys) EXPECT_TRUE(IsObject(k.m_objectId)) << k.m_objectId;
    // The table holds references of other kinds too; the foreign-key ones join catalogue objects.
    for (const auto& r : g_SysConstraints) {
      if (r.m_class != 28 && r.m_class != 29) continue;
      EXPECT_TRUE(IsObject(r.m_constraintId)) << int(r.m_class) << " " << r.m_constraintId;
      EXPECT_TRUE(IsObject(r.m_tableId)) << int(r.m_class) << " " << r.m_tableId;
    }
    for (const auto& i : g_AllIndexes) EXPECT_TRUE(IsObject(i.m_objectId)) << i.m_objectId;
    // One heap or clustered entry per allocation unit of the table's own rowset: in-row data first.
    for (const auto& t : g_TableIndexes) EXPECT_EQ(t.m_allocUnitType, 1) << t.m_objectId;
  }
  // Northwind's Products table has no key column outside its real indexes.
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  int64_t products = 0;
  for (const auto& t : g_UserTables)
    if (t.m_name == CString(u"Products")) products = t.m_objectId;
  std::set<int16_t> indexIds;
  for (const auto& i : g_AllIndexes)
    if (i.m_objectId == products) indexIds.insert(i.m_indexId);
  size_t keys = 0;
  // (Key columns of statistics entries stay in the list; no index entry stands for them.)
  for (const auto& k : g_IndexKeys)
    if (k.m_objectId == products && indexIds.count(k.m_indexId)) ++keys;
  EXPECT_GT(keys, 0u);
  EXPECT_LT(keys, 20u);
}

TEST(Analysis, KeyColumnsKeepDescendingAndIncludedMarks) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v611-kigg")));
  size_t descending = 0, included = 0;
  for (const auto& k : g_IndexKeys) {
    descending += k.m_descending;
    included += k.m_included;
  }
  EXPECT_GT(descending, 0u);
  EXPECT_GT(included, 0u);
}

std::string CopyFixture(const std::string& name, const std::string& hint) {
  ResetAsOpenDoes();
  std::string path = MakeTempDir(hint) + "/" + name + ".mdf";
  std::filesystem::copy_file(std::filesystem::u8path(MdfPath(name)), std::filesystem::u8path(path));
  std::filesystem::permissions(std::filesystem::u8path(path), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return path;
}

// Replaces the copy's content; the data file is closed first (it is opened without sharing).
void WriteFileBytes(const std::string& path, const std::string& bytes) {
  ResetAsOpenDoes();
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Reads everything the browser and the export would read from the lists of a damaged file.
void ReadEveryText() {
  for (const auto& o : g_AllObjects) {
    FindCheckConstraintText(o.m_objectId);
    FindModuleText(o.m_objectId);
  }
}

void ExpectAnalysisEndedNormally(const RecordingSink& sink) {
  EXPECT_EQ(g_AnalysisDone, 1);
  EXPECT_EQ(g_AnalysisRunning, 0);
  EXPECT_EQ(g_ProgressAnimate, 0);
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls.back(), "hide");
  EXPECT_EQ(WorkListsEmpty(), true);
}

TEST(Analysis, DamagedSystemPagesAreAnalysedWithoutACrash) {
  const std::set<int32_t> systemIds = {1, 2, 3, 5, 7, 34, 41, 54, 55, 60, 74};
  for (const char* name : {"v539-northwind", "v539-pubs", "v611-kigg", "v611-pubs-upgraded", "v655-northwind"}) {
    const std::string original = ReadWholeFile(MdfPath(name));
    std::vector<size_t> systemPages;
    for (size_t p = 0; p * 8192 + 8192 <= original.size(); ++p) {
      int32_t owner = ReadI32(reinterpret_cast<const uint8_t*>(original.data()) + p * 8192 + 24);
      uint8_t type = static_cast<uint8_t>(original[p * 8192 + 1]);
      if (systemIds.count(owner) || type == 10) systemPages.push_back(p);
    }
    ASSERT_FALSE(systemPages.empty());
    const std::string path = CopyFixture(name, "damaged");
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
      std::mt19937 random(seed);
      std::string damaged = original;
      for (size_t page : systemPages) {
        // Some bytes anywhere in the page, some in the header and the slot array, where offsets live.
        for (int k = 0; k < 24; ++k) damaged[page * 8192 + random() % 8192] = static_cast<char>(random());
        if (random() % 2) damaged[page * 8192 + 22 + random() % 2] = static_cast<char>(random());
        for (int k = 0; k < 4; ++k) damaged[page * 8192 + 8192 - 1 - random() % 64] = static_cast<char>(random());
      }
      ASSERT_NO_FATAL_FAILURE(WriteFileBytes(path, damaged));
      RecordingSink sink;
      ASSERT_TRUE(AnalyseFile(path, sink));
      ExpectAnalysisEndedNormally(sink);
      ReadEveryText();
    }
  }
}

TEST(Analysis, TruncatedFilesAreAnalysedWithoutACrash) {
  for (const char* name : {"v539-northwind", "v611-kigg", "v655-northwind"}) {
    const std::string original = ReadWholeFile(MdfPath(name));
    const std::string path = CopyFixture(name, "truncated");
    const size_t sizes[] = {9 * 8192 + 102, 10 * 8192, 10 * 8192 + 4096 + 7, 27 * 8192, original.size() / 3,
                            original.size() / 2 + 1234, original.size() - 8192, original.size() - 1};
    for (size_t size : sizes) {
      SCOPED_TRACE(std::string(name) + " size " + std::to_string(size));
      ASSERT_NO_FATAL_FAILURE(WriteFileBytes(path, original.substr(0, size)));
      RecordingSink sink;
      ASSERT_TRUE(AnalyseFile(path, sink));
      ASSERT_TRUE(g_Is2000 || g_Is2005 || g_Is2008);
      EXPECT_EQ(g_DbFileSize, size);
      ExpectAnalysisEndedNormally(sink);
      ReadEveryText();
    }
  }
}

#ifndef _WIN32
// A read that fails part-way through raises the file exception in the middle of the analysis (here the
// file's descriptor is made a folder's while the analysis waits at its first safe point): the analysis
// still ends with the display stopped and hidden and tells the user.
TEST(Analysis, AFileErrorDuringTheAnalysisEndsItCleanlyWithAMessage) {
  SetPacing(false);
  ResetAsOpenDoes();
  ASSERT_TRUE(OpenDataFile(MdfPath("v655-pubs")));
  CWorkerControl control;
  control.RequestHold();
  RecordingSink sink;
  g_AnalysisRunning = 1;
  std::thread worker([&] {
    SetCurrentWorkerControl(&control);
    CMdf_Repair reader;
    reader.SetHost(&sink);
    reader.CheckFileVersion();
    SetCurrentWorkerControl(nullptr);
  });
  for (int i = 0; i < 5000 && !control.IsHeld(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(control.IsHeld());
  const int folder = ::open(MakeTempDir("notafile").c_str(), O_RDONLY);
  ASSERT_GE(folder, 0);
  ASSERT_GE(::dup2(folder, static_cast<int>(g_MdfFile.m_hFile)), 0);
  ::close(folder);
  control.Release();
  worker.join();
  EXPECT_TRUE(g_Is2008);
  ExpectAnalysisEndedNormally(sink);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"show", "pos 0", "start timer", "stop timer", "pos 100", "hide"}));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].find("could not be read"), std::string::npos);
  ResetAsOpenDoes();
}
#endif

}  // namespace
