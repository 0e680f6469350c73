// Copies of the real 2005/2008 files whose column-layout pages are destroyed: their tables' records are
// then read as if the columns were stored in column-id order, which puts values in the wrong columns
// wherever a clustered key or a uniquifier moved them. Nothing may be saved so without being told.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/robust/ShownAndSaved.h"
#include "tests/support/Fixtures.h"

namespace {

constexpr size_t kPage = 8192;
const char kWithoutLayout[] = "table(s) were read without their stored column layout, so their values may stand in the wrong columns";

const uint8_t* PageAt(const std::string& f, size_t p) { return reinterpret_cast<const uint8_t*>(f.data()) + p * kPage; }

// The data pages of the layout tables: object 3 in 2008 files, objects 4 and 13 in 2005 files.
std::vector<size_t> LayoutPages(const std::string& f, bool file2008) {
  std::vector<size_t> pages;
  for (size_t p = 0; (p + 1) * kPage <= f.size(); ++p) {
    const uint8_t* h = PageAt(f, p);
    const int32_t owner = ReadI32(h + kHeaderObjectId);
    if (h[kHeaderPageType] != 1) continue;
    if (file2008 ? owner == 3 : owner == 4 || owner == 13) pages.push_back(p);
  }
  return pages;
}

// Every Insert statement of every data script, by script.
std::map<std::string, std::multiset<std::string>> InsertsByScript(const ShownAndSaved& saved) {
  std::map<std::string, std::multiset<std::string>> out;
  for (const auto& [file, bytes] : saved.files) {
    if (file.rfind("Tables_Data/", 0) != 0) continue;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("Insert into ", 0) == 0) out[file].insert(line);
  }
  return out;
}

// The Inserts of edited that the untouched file's saving does not hold: rows with a value changed.
size_t ChangedInserts(const ShownAndSaved& edited, const ShownAndSaved& untouched) {
  const auto before = InsertsByScript(untouched);
  size_t changed = 0;
  for (auto& [file, inserts] : InsertsByScript(edited)) {
    auto found = before.find(file);
    std::multiset<std::string> pool = found == before.end() ? std::multiset<std::string>() : found->second;
    for (const std::string& line : inserts) {
      auto same = pool.find(line);
      if (same == pool.end()) ++changed;
      else pool.erase(same);
    }
  }
  return changed;
}

// The count of the saving's "value(s) were not saved" clause; 0 without it.
long ValuesNotSaved(const std::string& message) {
  const size_t at = message.find(" value(s) were not saved");
  if (at == std::string::npos) return 0;
  const size_t start = message.find_last_of(' ', at - 1) + 1;
  return std::stol(message.substr(start, at - start));
}

std::string ZeroPages(std::string f, const std::vector<size_t>& pages) {
  for (size_t p : pages) std::memset(&f[p * kPage], 0, kPage);
  return f;
}

// pubs 2008: the last page of the layout table holds the whole layouts of 8 user tables, employee
// (clustered on lname, fname, minit, not unique: its records carry a uniquifier) and sales (clustered
// on stor_id, ord_num, title_id: its variable columns are stored title_id before payterms) among them.
TEST(LostColumnLayout, PubsWithoutTheLastLayoutPageTellsItAndLeavesOutTheRecordsThatShowIt) {
  const ShownAndSaved untouched = ShowAndSaveFile(MdfPath("v655-pubs"));
  const std::string path = CopyOfFixture("v655-pubs", "nolayout");
  const std::string original = ReadWholeFile(path);
  size_t last = 0;
  for (size_t p : LayoutPages(original, true))
    if (ReadI32(PageAt(original, p) + kHeaderNextPage) == 0 && ReadI32(PageAt(original, p) + kHeaderPrevPage) != 0) last = p;
  ASSERT_NE(last, 0u);
  ASSERT_NO_FATAL_FAILURE(OverwriteFile(path, ZeroPages(original, {last})));

  RecordingSink sink;
  ASSERT_TRUE(AnalyseFile(path, sink));
  EXPECT_EQ(sink.messages, std::vector<std::string>{std::string("8 ") + kWithoutLayout + "."});
  const ShownAndSaved got = ShowAndSaveEverything();
  ResetAsOpenDoes();

  // employee's records count 9 columns, the table 8: every one is left out, none shown or saved shifted.
  ASSERT_EQ(untouched.rows.at("employee").size(), 43u);
  EXPECT_TRUE(got.rows.at("employee").empty());
  // sales' records fit the assumed layout; they are shown and saved, and the messages tell of them.
  EXPECT_EQ(got.rows.at("sales").size(), untouched.rows.at("sales").size());
  EXPECT_NE(got.rows.at("sales"), untouched.rows.at("sales"));
  // Every other table stores its columns in column-id order: its rows and scripts stay as they were.
  for (const auto& [table, rows] : untouched.rows)
    if (table != "employee" && table != "sales") EXPECT_EQ(got.rows.at(table), rows) << table;
  for (const auto& [file, bytes] : untouched.files)
    if (file.find("employee") == std::string::npos && file.find("sales") == std::string::npos)
      EXPECT_TRUE(got.files.count(file) && got.files.at(file) == bytes) << file;
  EXPECT_EQ(got.rowsWritten, untouched.rowsWritten - 43);

  EXPECT_NE(got.message.find("1 table(s) have fewer rows than their row count"), std::string::npos) << got.message;
  EXPECT_NE(got.message.find(std::string("8 ") + kWithoutLayout), std::string::npos) << got.message;
  EXPECT_NE(got.message.find("43 record(s) were left out because they contradict the column layout assumed for "
                             "their table"),
            std::string::npos)
      << got.message;
}

// Each layout page of every 2005/2008 fixture destroyed in turn, then all of them at once: where a
// saved row differs from the untouched file's, the saving tells why (tables read without their stored
// layout, or more values not saved); the analysis tells of those tables as the saving does; a saving
// short of rows is never a success.
TEST(LostColumnLayout, NoSavingWithValuesInWrongColumnsPassesUnannounced) {
  for (const std::string& name : AllMdfNames()) {
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    const bool file2008 = g_Is2008 != 0;
    if (!g_Is2005 && !g_Is2008) continue;
    ResetAsOpenDoes();
    const ShownAndSaved untouched = ShowAndSaveFile(MdfPath(name));
    const std::string path = CopyOfFixture(name, "layoutpages");
    const std::string original = ReadWholeFile(path);
    const std::vector<size_t> pages = LayoutPages(original, file2008);
    ASSERT_FALSE(pages.empty()) << name;
    std::vector<std::vector<size_t>> damages;
#ifdef _WIN32
    damages.push_back({pages.back()});  // under Wine file creation is slow: the last page and all
#else
    for (size_t p : pages) damages.push_back({p});
#endif
    damages.push_back(pages);
    for (const std::vector<size_t>& zeroed : damages) {
      SCOPED_TRACE(name + ": " + (zeroed.size() == 1 ? "page " + std::to_string(zeroed[0]) : "every layout page"));
      ASSERT_NO_FATAL_FAILURE(OverwriteFile(path, ZeroPages(original, zeroed)));
      RecordingSink sink;
      ASSERT_TRUE(AnalyseFile(path, sink));
      const bool analysisTold = !sink.messages.empty() && sink.messages.back().find(kWithoutLayout) != std::string::npos;
      const ShownAndSaved got = ShowAndSaveEverything();
      ResetAsOpenDoes();
      const bool savingTold = got.message.find(kWithoutLayout) != std::string::npos;
      // A table that lost only part of its layout keeps the rest: its other values stay in their
      // columns, and those without a place are counted as not saved.
      const bool moreNotSaved = ValuesNotSaved(got.message) > ValuesNotSaved(untouched.message);
      if (ChangedInserts(got, untouched) > 0) EXPECT_TRUE(savingTold || moreNotSaved) << got.message;
      EXPECT_EQ(analysisTold, savingTold) << got.message;
      if (got.rowsWritten < untouched.rowsWritten) EXPECT_NE(got.message, "Saving Completed Successfully.");
    }
  }
}

}  // namespace
