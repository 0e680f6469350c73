// A damaged data file taken the whole road a user takes: the analysis, every user table's records into a
// grid, a whole-database saving and a saving of checked captions. Each damage kind is applied to a copy
// of every accepted fixture with fixed seeds; nothing may crash, hang, read outside a buffer (the
// sanitizer build runs this too), write outside the output folder, or call a saving that lost files a
// success. TOVANEL_ROBUST_SEEDS raises the seeds per kind and fixture for a longer campaign by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "browser/MemoryGrid.h"
#include "browser/RecordLoading.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/TextFileWriter.h"
#include "reader/Bytes.h"
#include "reader/ColumnLayout.h"
#include "reader/DefinitionText.h"
#include "reader/FileDamage.h"
#include "reader/Page.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kPage = 8192;

enum class Damage {
  kRandomBytes,
  kSystemPageBytes,
  kZeroedPages,
  kTruncatedAtPage,
  kTruncatedInsidePage,
  kSlotsOutside,
  kHugeSlotCount,
  kLoopingIamChains,
  kExtremeLengths,
  kTornBits,
  kLayoutPages,
};

const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kRandomBytes: return "random bytes";
    case Damage::kSystemPageBytes: return "system page bytes";
    case Damage::kZeroedPages: return "zeroed pages";
    case Damage::kTruncatedAtPage: return "truncated at a page";
    case Damage::kTruncatedInsidePage: return "truncated inside a page";
    case Damage::kSlotsOutside: return "slots outside";
    case Damage::kHugeSlotCount: return "huge slot count";
    case Damage::kLoopingIamChains: return "looping IAM chains";
    case Damage::kExtremeLengths: return "extreme lengths";
    case Damage::kTornBits: return "torn bits";
    case Damage::kLayoutPages: return "layout pages";
  }
  return "?";
}

const Damage kAllDamage[] = {Damage::kRandomBytes,       Damage::kSystemPageBytes, Damage::kZeroedPages,
                             Damage::kTruncatedAtPage,   Damage::kTruncatedInsidePage, Damage::kSlotsOutside,
                             Damage::kHugeSlotCount,     Damage::kLoopingIamChains, Damage::kExtremeLengths,
                             Damage::kTornBits,          Damage::kLayoutPages};

uint8_t PageType(const std::string& f, size_t p) { return static_cast<uint8_t>(f[p * kPage + kHeaderPageType]); }
int32_t PageOwner(const std::string& f, size_t p) {
  return ReadI32(reinterpret_cast<const uint8_t*>(f.data()) + p * kPage + kHeaderObjectId);
}
void Put16(std::string& f, size_t at, uint16_t v) {
  if (at + 2 <= f.size()) std::memcpy(&f[at], &v, 2);
}
void Put32(std::string& f, size_t at, uint32_t v) {
  if (at + 4 <= f.size()) std::memcpy(&f[at], &v, 4);
}
uint16_t Get16(const std::string& f, size_t at) {
  return at + 2 <= f.size() ? ReadU16(reinterpret_cast<const uint8_t*>(f.data()) + at) : 0;
}

// Pages of the file that hold records or chains: data, index, text and IAM pages.
struct PageKinds {
  std::vector<size_t> all, system, records, iam;
  std::vector<size_t> layout;  // data pages of objects 3, 4 and 13: the column-layout tables of 2005/2008
};

PageKinds Classify(const std::string& f) {
  // The system tables' object ids of 2000 and of 2005/2008 (header ids of their data pages).
  static const std::set<int32_t> systemIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 34, 41, 54, 55, 60, 74, 75};
  PageKinds k;
  for (size_t p = 0; (p + 1) * kPage <= f.size(); ++p) {
    k.all.push_back(p);
    uint8_t type = PageType(f, p);
    if (type == 1 || type == 2 || type == 3 || type == 4) k.records.push_back(p);
    if (type == 10) k.iam.push_back(p);
    if (type == 1 && systemIds.count(PageOwner(f, p))) k.system.push_back(p);
    if (type == 1 && (PageOwner(f, p) == 3 || PageOwner(f, p) == 4 || PageOwner(f, p) == 13)) k.layout.push_back(p);
  }
  return k;
}

size_t Pick(std::mt19937& r, const std::vector<size_t>& v) { return v.empty() ? 0 : v[r() % v.size()]; }

// Applies one kind of damage to the bytes of a whole file.
void ApplyDamage(std::string& f, Damage d, std::mt19937& r) {
  const PageKinds k = Classify(f);
  const std::vector<size_t>& recordPages = k.records.empty() ? k.all : k.records;
  switch (d) {
    case Damage::kRandomBytes:
      for (int n = 0; n < 40; ++n) {
        size_t p = Pick(r, k.all);
        for (int b = 0; b < 16; ++b) f[p * kPage + r() % kPage] = static_cast<char>(r());
      }
      break;
    case Damage::kSystemPageBytes:
      for (size_t p : k.system)
        if (r() % 3 == 0)
          for (int b = 0; b < 12; ++b) f[p * kPage + r() % kPage] = static_cast<char>(r());
      break;
    case Damage::kZeroedPages:
      for (int n = 0; n < 12; ++n) {
        size_t p = n % 2 ? Pick(r, k.system) : Pick(r, k.all);
        if (p >= 10 || r() % 4 == 0) std::memset(&f[p * kPage], 0, kPage);  // the boot page now and then
      }
      break;
    case Damage::kTruncatedAtPage:
      f.resize((10 + r() % (f.size() / kPage - 10)) * kPage);
      break;
    case Damage::kTruncatedInsidePage:
      f.resize(10 * kPage + r() % (f.size() - 10 * kPage - 1));
      if (f.size() % kPage == 0) f.resize(f.size() - 1 - r() % 100);
      break;
    case Damage::kSlotsOutside:
      for (int n = 0; n < 30; ++n) {
        size_t p = Pick(r, n % 2 ? k.system : recordPages);
        uint16_t slots = Get16(f, p * kPage + kHeaderSlotCount);
        if (slots == 0 || slots > kMaxSlots) continue;
        const uint16_t wild[] = {0xFFFF, 0x8000, 8191, 8190, 8192, 0, 1, 95, static_cast<uint16_t>(r())};
        for (int s = 0; s < 3; ++s)
          Put16(f, p * kPage + kPage - 2 - 2 * (r() % slots), wild[r() % (sizeof wild / sizeof wild[0])]);
      }
      break;
    case Damage::kHugeSlotCount:
      for (int n = 0; n < 20; ++n) {
        size_t p = Pick(r, n % 2 ? k.system : recordPages);
        const uint16_t counts[] = {0xFFFF, 0x8000, kMaxSlots, kMaxSlots + 1, 4096, static_cast<uint16_t>(r())};
        Put16(f, p * kPage + kHeaderSlotCount, counts[r() % (sizeof counts / sizeof counts[0])]);
      }
      break;
    case Damage::kLoopingIamChains:
      // Each IAM page's next page becomes itself or an earlier IAM page; data pages' chains loop too.
      for (size_t i = 0; i < k.iam.size(); ++i) {
        size_t to = r() % 2 ? k.iam[i] : k.iam[r() % (i + 1)];
        Put32(f, k.iam[i] * kPage + kHeaderNextPage, static_cast<uint32_t>(to));
        Put16(f, k.iam[i] * kPage + kHeaderNextPage + 4, 1);
        if (r() % 2) Put32(f, k.iam[i] * kPage + kHeaderPrevPage, static_cast<uint32_t>(to));
      }
      for (int n = 0; n < 20; ++n) {
        size_t a = Pick(r, recordPages), b = Pick(r, recordPages);
        Put32(f, a * kPage + kHeaderNextPage, static_cast<uint32_t>(b));
        Put32(f, b * kPage + kHeaderNextPage, static_cast<uint32_t>(a));
        Put32(f, b * kPage + kHeaderPrevPage, static_cast<uint32_t>(b));
      }
      break;
    case Damage::kExtremeLengths:
      // Two-byte words inside records (column counts, null maps, variable offsets, lengths) at extremes.
      for (int n = 0; n < 60; ++n) {
        size_t p = Pick(r, n % 3 == 0 ? k.system : recordPages);
        uint16_t slots = Get16(f, p * kPage + kHeaderSlotCount);
        if (slots == 0 || slots > kMaxSlots) continue;
        uint16_t at = Get16(f, p * kPage + kPage - 2 - 2 * (r() % slots));
        if (at < kPageHeaderSize || at >= kPage - 2) continue;
        const uint16_t extremes[] = {0xFFFF, 0x8000, 0x7FFF, 0x0000, 0x8001, 0xFFFE};
        size_t into = at + r() % 48;
        if (into + 2 <= kPage) Put16(f, p * kPage + into, extremes[r() % (sizeof extremes / sizeof extremes[0])]);
      }
      break;
    case Damage::kTornBits:
      for (int n = 0; n < 60; ++n) {
        size_t p = Pick(r, n % 2 ? k.system : k.all);
        uint16_t flags = Get16(f, p * kPage + kHeaderFlags);
        Put16(f, p * kPage + kHeaderFlags, static_cast<uint16_t>((flags | 0x0100) & ~0x0E00));
        Put32(f, p * kPage + kHeaderTornBits, static_cast<uint32_t>(r()));
      }
      break;
    case Damage::kLayoutPages:
      // One to three pages of the layout tables zeroed (LostColumnLayoutTest compares the rows saved).
      for (unsigned n = 1 + r() % 3; n > 0 && !k.layout.empty(); --n) std::memset(&f[Pick(r, k.layout) * kPage], 0, kPage);
      break;
  }
}

// Entries of a folder, relative, '/'-separated, every level.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(fs::u8path(dir)))
    out.insert(fs::relative(e.path(), fs::u8path(dir)).generic_u8string());
  return out;
}

// One saving into dir; captions empty means the whole database.
void Save(const std::string& dir, const std::vector<CString>& captions) {
  fs::create_directory(fs::u8path(dir));
  g_SavePath = CString::FromUtf8(dir) + kPathSeparator;
  g_SaveAll = captions.empty() ? 1 : 0;
  g_CheckedObjects.RemoveAll();
  for (const CString& c : captions) g_CheckedObjects.AddTail(_CheckeTable{c});
  g_ObjectsDone = g_ObjectsTotal = 0;
  ResetSaveFailures();
  StartSaving();
  CSavingWriter writer(NullProgressSink());
  EXPECT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);
  // The final message follows the failures: success only when nothing was lost or written otherwise.
  const bool success = SavingOutcomeMessage() == CString("Saving Completed Successfully.");
  EXPECT_EQ(success, SavingLostNothing()) << SavingOutcomeMessage().ToUtf8();
  // A data file found damaged as a whole is never saved as a success.
  if (g_DataFileDamage.Any()) {
    EXPECT_FALSE(success);
  }
  EXPECT_EQ(static_cast<size_t>(SaveFailureCount()), SaveFailedFiles().size());
}

// The tree's captions for a checked saving: some tables (with a row count), some modules, a folder.
std::vector<CString> SomeCaptions(std::mt19937& r) {
  std::vector<CString> out;
  for (const _SYSOBJECTS& t : g_UserTables)
    if (r() % 2) out.push_back(t.m_name + CString(u"(") + CString::FromUtf8(std::to_string(r() % 100)) + CString(u")"));
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (ModuleKindOf(o.m_type) >= 0 && r() % 2) out.push_back(o.m_name);
  out.push_back(CString(u"Procedures(3)"));
  return out;
}

// The whole road for the file at path (inside root); returns the number of grid rows shown.
bool g_Verbose = false;
void Phase(const char* what) {
  if (g_Verbose) std::fprintf(stderr, "  %s\n", what);
}

size_t TakeTheRoad(const std::string& root, const std::string& path, std::mt19937& r, bool cutShort) {
  Phase("analysis");
  RecordingSink sink;
  EXPECT_TRUE(AnalyseFile(path, sink));
  EXPECT_EQ(g_AnalysisDone, 1);
  EXPECT_EQ(g_AnalysisRunning, 0);
  // A file cut after its boot page ends short of the length its header records: told when the
  // analysis ends (with page 9 gone too the file is refused instead).
  if (cutShort && (g_Is2000 || g_Is2005 || g_Is2008)) {
    EXPECT_GT(g_DataFileDamage.pagesShort, 0);
    EXPECT_FALSE(sink.messages.empty());
  }
  if (!g_Is2000 && !g_Is2005 && !g_Is2008) {  // refused: nothing further to do
    if (g_Verbose)
      for (const std::string& m : sink.messages) std::fprintf(stderr, "  refused: %s\n", m.c_str());
    return 0;
  }
  for (const _SYSOBJECTS& o : g_AllObjects) {
    FindCheckConstraintText(o.m_objectId);
    FindModuleText(o.m_objectId);
  }
  Phase("records");
  size_t rows = 0;
  std::vector<CString> tables;
  for (const _SYSOBJECTS& t : g_UserTables) tables.push_back(t.m_name);
  for (const CString& name : tables) {
    MemoryGrid grid;
    if (g_Verbose) std::fprintf(stderr, "   %s\n", name.ToUtf8().c_str());
    // An unreadable page (a damaged page number) ends the load with the file exception, which the
    // record window catches and tells; the rows shown so far stay.
    try {
      ShowTableRecords(grid, name + CString(u"(1)"));
    } catch (const CFileException&) {
      g_TableColumns.RemoveAll();
      g_SelectedTableIndexes.RemoveAll();
    }
    for (const auto& row : grid.Rows()) EXPECT_EQ(row.size(), grid.Columns().size());
    rows += grid.Rows().size();
  }
  const std::set<std::string> before = Entries(root);
  Phase("whole saving");
  const int withoutLayout = TablesReadWithoutStoredLayout();
  Save(root + "/all", {});
  // Tables read without their stored layout may hold values in the wrong columns: never a success.
  if (withoutLayout > 0) EXPECT_FALSE(SavingLostNothing()) << withoutLayout << " table(s) without layout";
  Phase("checked saving");
  Save(root + "/checked", SomeCaptions(r));
  // Nothing was written beside the two output folders.
  std::set<std::string> top;
  for (const auto& e : fs::directory_iterator(fs::u8path(root))) top.insert(e.path().filename().u8string());
  std::set<std::string> expected;
  for (const std::string& e : before)
    if (e.find('/') == std::string::npos) expected.insert(e);
  expected.insert("all");
  expected.insert("checked");
  EXPECT_EQ(top, expected);
  return rows;
}

int SeedsPerKind() {
  if (const char* env = std::getenv("TOVANEL_ROBUST_SEEDS")) return std::max(1, std::atoi(env));
  return 1;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  ResetAsOpenDoes();
  std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

TEST(DamagedFileRoad, EveryDamageKindOnEveryAcceptedFixture) {
  SetPacing(false);
  const int seeds = SeedsPerKind();
  const bool verbose = g_Verbose = std::getenv("TOVANEL_ROBUST_VERBOSE") != nullptr;
  const unsigned firstSeed = std::getenv("TOVANEL_ROBUST_FIRST") ? std::atoi(std::getenv("TOVANEL_ROBUST_FIRST")) : 1;
  int cases = 0;
  for (const std::string& name : AllMdfNames()) {
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    if (!g_Is2000 && !g_Is2005 && !g_Is2008) continue;
    ResetAsOpenDoes();  // the data file is held without sharing: close it before reading it here
    const std::string original = ReadWholeFile(MdfPath(name));
    ASSERT_GE(original.size(), 20 * kPage) << name;
    for (Damage d : kAllDamage) {
#ifdef _WIN32
      // Under Wine file creation is slow: the Windows run takes every other kind per fixture.
      if (seeds == 1 && (static_cast<int>(d) + name.size()) % 2) continue;
#endif
      for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const std::string what = name + " / " + DamageName(d) + " / seed " + std::to_string(seed);
        SCOPED_TRACE(what);
        if (verbose) std::fprintf(stderr, "%s\n", what.c_str());
        std::mt19937 random(seed * 7919u + static_cast<unsigned>(d) * 131u + static_cast<unsigned>(name.size()));
        std::string damaged = original;
        ApplyDamage(damaged, d, random);
        const std::string root = MakeTempDir("road");
        const std::string path = root + "/" + name + ".mdf";
        ASSERT_NO_FATAL_FAILURE(WriteFileBytes(path, damaged));
        TakeTheRoad(root, path, random, d == Damage::kTruncatedAtPage || d == Damage::kTruncatedInsidePage);
        ResetAsOpenDoes();
        std::error_code ignored;
        fs::remove_all(fs::u8path(root), ignored);
        ++cases;
      }
    }
  }
  g_SavePath.Empty();
  EXPECT_GT(cases, 0);
}

}  // namespace

namespace {

// Names a damaged catalogue can hold that would leave the output folder or name a device if taken as
// they are: every file of both savings still lands inside the output folder.
TEST(DamagedFileRoad, HostileCatalogueNamesStayInsideTheOutputFolder) {
  const std::u16string hostile[] = {u"../../escaped", u"..\\..\\escaped", u"/tmp/escaped", u"C:\\escaped",
                                    u"..", u".", u"CON", u"nul.txt", u"a\u0001b:c*d?e\"f<g>h|i%PATH%",
                                    u"", u" ", u"...."};
  for (const char* name : {"v539-pubs", "v655-pubs"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    size_t i = 0;
    for (_SYSOBJECTS& t : g_UserTables) {
      const CString renamed(hostile[i++ % (sizeof hostile / sizeof hostile[0])]);
      for (_SYSOBJECTS& o : g_AllObjects)
        if (o.m_objectId == t.m_objectId) o.m_name = renamed;
      t.m_name = renamed;
    }
    for (_SYSOBJECTS& o : g_AllObjects)
      if (ModuleKindOf(o.m_type) >= 0) o.m_name = CString(hostile[i++ % (sizeof hostile / sizeof hostile[0])]);
    g_DbName = CString(u"..\\..\\db/../x");
    const std::string root = MakeTempDir("hostile");
    std::mt19937 random(5);
    // The road without the analysis: the renamed lists are what the savings see.
    for (const _SYSOBJECTS& t : g_UserTables) {
      MemoryGrid grid;
      ShowTableRecords(grid, t.m_name + CString(u"(1)"));
    }
    Save(root + "/all", {});
    Save(root + "/checked", SomeCaptions(random));
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(fs::u8path(root))) top.insert(e.path().filename().u8string());
    EXPECT_EQ(top, (std::set<std::string>{"all", "checked"}));
    size_t created = 0;
    for (const std::string& e : Entries(root + "/all")) created += e.rfind("Tables_Create/", 0) == 0;
    EXPECT_GE(created, 3u);  // the renamed tables' scripts were written, inside the folder
    EXPECT_FALSE(fs::exists("/tmp/escaped_Create.sql"));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escaped_Create.sql"));
    ResetAsOpenDoes();
    std::error_code ignored;
    fs::remove_all(fs::u8path(root), ignored);
  }
  g_SavePath.Empty();
}

}  // namespace
