/*
 * Takes an analysed data file through both of its outlets, the grid and a whole-database saving,
 * and gathers the results as plain strings and bytes that tests can compare. Everything runs on
 * global state, so analysis has to come before showing and saving, and the open file is let go
 * before a fixture is copied or a copy's bytes are replaced.
 */
#include "tests/robust/ShownAndSaved.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/MemoryGrid.h"
#include "browser/RecordLoading.h"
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

ShownAndSaved ShowAndSaveEverything() {
  ShownAndSaved out;
  std::vector<CString> tables;
  // The names are copied out first, so the loop below holds no iterator into g_UserTables while
  // tables load.
  for (const _SYSOBJECTS& t : g_UserTables) tables.push_back(t.m_name);
  for (const CString& name : tables) {
    MemoryGrid grid;
    try {
      ShowTableRecords(grid, name + CString(u"(1)"));
    } catch (const CFileException&) {
      // Drops what the aborted load left in these globals before the next table; rows already in
      // the grid are still copied below.
      g_TableColumns.RemoveAll();
      g_SelectedTableIndexes.RemoveAll();
    }
    // Indexing creates the entry even for a table without rows, so an empty table differs from an
    // absent one.
    GridRows& rows = out.rows[name.ToUtf8()];
    for (const auto& row : grid.Rows()) {
      rows.emplace_back();
      for (const CString& cell : row) rows.back().push_back(cell.ToUtf8());
    }
  }
  for (const _SYSOBJECTS& t : g_UserTables)
    for (const _SYSINDEXES& e : g_TableIndexes)
      if (static_cast<int64_t>(e.m_objectId) == t.m_objectId) out.treeCounts[t.m_name.ToUtf8()] = e.m_rowCount;

  const std::string folder = MakeTempDir("saved");
  StartWholeDatabaseSaving(folder);
  CSavingWriter writer(NullProgressSink());
  EXPECT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);
  out.message = SavingOutcomeMessage().ToUtf8();
  out.rowsWritten = static_cast<long long>(writer.InsertsWritten());
  g_SavePath.Empty();
  for (const auto& e : fs::recursive_directory_iterator(fs::u8path(folder))) {
    if (!e.is_regular_file()) continue;
    // Keys are relative and use forward slashes, since the temporary folder's name differs from
    // run to run.
    out.files[fs::relative(e.path(), fs::u8path(folder)).generic_u8string()] = ReadWholeFile(e.path().u8string());
  }
  std::error_code ignored;
  fs::remove_all(fs::u8path(folder), ignored);
  return out;
}

ShownAndSaved ShowAndSaveFile(const std::string& path) {
  ShownAndSaved out;
  EXPECT_TRUE(AnalyseFile(path));
  if (g_Is2000 || g_Is2005 || g_Is2008) out = ShowAndSaveEverything();
  ResetAsOpenDoes();
  return out;
}

std::string CopyOfFixture(const std::string& name, const std::string& hint) {
  ResetAsOpenDoes();
  const std::string path = MakeTempDir(hint) + "/" + name + ".mdf";
  fs::copy_file(fs::u8path(MdfPath(name)), fs::u8path(path));
  // copy_file also copies the permissions, so a read-only fixture would give a copy that
  // OverwriteFile cannot open.
  fs::permissions(fs::u8path(path), fs::perms::owner_read | fs::perms::owner_write);
  return path;
}

void OverwriteFile(const std::string& path, const std::string& bytes) {
  ResetAsOpenDoes();
  std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE leaves only this function; callers wrap the call in ASSERT_NO_FATAL_FAILURE to
  // stop as well.
  ASSERT_TRUE(out.good()) << path;
}
