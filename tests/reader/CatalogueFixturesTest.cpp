// The analysis of every real fixture against the reference values of an independent reader: version
// word, acceptance, database name, user tables with row counts and columns, keys and indexes with their
// key columns, foreign keys, check texts and module names. Where the reference is known to be wrong the
// difference is listed below with the reason, and the test holds our value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "reader/DefinitionText.h"
#include "reader/MdfRepair.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/reader/ReferenceJson.h"

namespace {

std::string U8(const CString& s) { return s.ToUtf8(); }

// Reference values that are wrong, and what the file really holds.
struct KnownReferenceFault {
  const char* fixture;
  const char* what;   // "dbName", "index:<table>:<name>" (not an index), "check:<name>"
  const char* truth;  // our value; for an index: empty (the entry is none)
};
// An entry applies only when fixture and key both match, so the same index name in another fixture
// is still held to the reference. Removing an entry makes the test demand the reference's value
// again.
const KnownReferenceFault kReferenceFaults[] = {
    // The boot page's name field holds 128 units; the reference cut the 65-unit path at 64.
    {"v655-nerddinner", "dbName", "E:\\GITPROJECTS\\NERDDINNER70027\\NERDDINNER\\APP_DATA\\NERDDINNER.MDF"},
    // Index id 255 rows of 2000 sysindexes describe a table's text/image storage, not an index.
    {"v539-northwind", "index:CustomerDemographics:tCustomerDemographics", ""},
    {"v539-northwind", "index:Employees:tEmployees", ""},
    {"v539-northwind", "index:Categories:tCategories", ""},
    {"v539-northwind", "index:Suppliers:tSuppliers", ""},
    {"v539-pubs", "index:pub_info:tpub_info", ""},
    // The record stores where the text ends; the reference ran one byte past it.
    {"v611-bltoolkit", "check:CK_Person_Gender", "([Gender]='O' OR [Gender]='U' OR [Gender]='F' OR [Gender]='M')"},
};

// Null means that the reference value stands. The key is built by the caller and must match letter
// for letter, for example "index:Employees:tEmployees".
const KnownReferenceFault* FindFault(const std::string& fixture, const std::string& what) {
  for (const auto& f : kReferenceFaults)
    if (fixture == f.fixture && what == f.what) return &f;
  return nullptr;
}

// The result points into g_AllObjects, so it must not be kept across another analysis, which
// refills that list.
const _SYSOBJECTS* ObjectById(int64_t id) {
  for (const auto& o : g_AllObjects)
    if (o.m_objectId == id) return &o;
  return nullptr;
}

// Column ids repeat from table to table, so both ids must match. An unknown column gives "?",
// which then shows up in the failed comparison of the column lists.
std::string ColumnName(int64_t table, int16_t column) {
  for (const auto& c : g_AllColumns)
    if (c.m_objectId == table && c.m_columnId == column) return U8(c.m_name);
  return "?";
}

// Keeps the order of the array, so comparing with the result checks the order of key columns as
// well as their names.
std::vector<std::string> Strings(const JsonValue& array) {
  std::vector<std::string> out;
  for (const auto& v : array.items) out.push_back(v.text);
  return out;
}

// The first entry of the table decides. A table without an entry counts as 0 rows, so this value
// alone does not tell it from an empty table.
int64_t RowCountOf(int64_t table) {
  for (const auto& i : g_TableIndexes)
    if (i.m_objectId == table) return i.m_rowCount;
  return 0;
}

// A failed ASSERT here leaves only this helper; the calling test goes on with the table's keys and
// constraints. The same holds for the other Check functions.
void CheckColumns(const _SYSOBJECTS& table, const JsonValue& expected) {
  std::vector<_SYSCOLUMNS> ours;
  for (const auto& c : g_AllColumns)
    if (c.m_objectId == table.m_objectId) ours.push_back(c);
  // Columns are compared by position, so ours are first put in the order of their ids; the list
  // itself may hold them in another order.
  std::stable_sort(ours.begin(), ours.end(), [](auto& a, auto& b) { return a.m_columnId < b.m_columnId; });
  // The loop takes expected.items[k] for each of our columns, so the counts must agree before it
  // starts.
  ASSERT_EQ(ours.size(), expected.items.size());
  for (size_t k = 0; k < ours.size(); ++k) {
    const JsonValue& e = expected.items[k];
    SCOPED_TRACE(e["name"].text);
    EXPECT_EQ(U8(ours[k].m_name), e["name"].text);
    EXPECT_EQ(ours[k].m_columnId, e["columnId"].AsInt());
    EXPECT_EQ(ours[k].m_typeId, e["typeId"].AsInt());
    EXPECT_EQ(ours[k].m_length, e["length"].AsInt());
    EXPECT_EQ(ours[k].m_precision, e["precision"].AsInt());
    EXPECT_EQ(ours[k].m_scale, e["scale"].AsInt());
    EXPECT_EQ(ours[k].m_status, e["status"].AsInt());
  }
}

// Compares in both directions: each key of the reference must have an entry of ours with the same
// columns, and then no index of ours may be left over. The set of expected names links the two
// passes.
void CheckKeysAndIndexes(const std::string& fixture, const _SYSOBJECTS& table, const JsonValue& keys) {
  std::set<std::string> expectedNames;
  for (const auto& key : keys.items) {
    const std::string name = key["name"].text;
    const std::string kind = key["kind"].text;
    SCOPED_TRACE(kind + " " + name);
    const _SYSINDEXES* entry = nullptr;
    // Index names are unique only within a table, so the table's id is part of the match.
    for (const auto& i : g_AllIndexes)
      if (i.m_objectId == table.m_objectId && U8(i.m_name) == name) { entry = &i; break; }
    // For a known fault the entry must be absent. Its name is not added to expectedNames, so it
    // would also be reported by the last loop if its index id were 1 or more.
    if (FindFault(fixture, "index:" + U8(table.m_name) + ":" + name)) {
      EXPECT_EQ(entry, nullptr) << "text/image storage row taken for an index";
      continue;
    }
    expectedNames.insert(name);
    ASSERT_NE(entry, nullptr);
    // A primary or unique key is also an object of its own, with the table as parent, and that
    // object is looked for here. Other kinds have their status compared instead.
    if (kind == "PK" || kind == "UQ") {
      bool found = false;
      for (const auto& o : g_AllObjects)
        found |= o.m_parentId == table.m_objectId && U8(o.m_name) == name && U8(o.m_type) == (kind == "PK" ? "PK" : "UQ");
      EXPECT_TRUE(found) << "no key object owned by the table";
    } else {
      EXPECT_EQ(entry->m_status, key["status"].AsInt());
    }
    std::vector<std::string> columns;
    // Columns are collected in list order and without sorting, so a key on (A, B) does not pass
    // for one on (B, A). Included columns are not filtered out and count as well.
    for (const auto& k : g_IndexKeys)
      if (k.m_objectId == table.m_objectId && k.m_indexId == entry->m_indexId)
        columns.push_back(ColumnName(table.m_objectId, k.m_columnId));
    EXPECT_EQ(columns, Strings(key["columns"]));
  }
  // Every index of ours is one of the reference's: no statistics entry is taken for an index.
  for (const auto& i : g_AllIndexes) {
    // Entries with an id below 1, such as a heap's 0, are the table's own storage and not an
    // index; the clustered index, id 1, is still checked.
    if (i.m_objectId != table.m_objectId || i.m_indexId < 1 || expectedNames.count(U8(i.m_name))) continue;
    ADD_FAILURE() << "unexpected index " << U8(i.m_name) << " status " << int(i.m_status);
  }
}

void CheckForeignKeys(const _SYSOBJECTS& table, const JsonValue& expected) {
  std::vector<const _SYSOBJECTS*> ours;
  // Type codes are two characters wide, so the one-letter code needs its trailing blank to match.
  for (const auto& o : g_AllObjects)
    if (o.m_parentId == table.m_objectId && o.m_type == CString(u"F ")) ours.push_back(&o);
  ASSERT_EQ(ours.size(), expected.items.size());
  for (const auto& e : expected.items) {
    SCOPED_TRACE(e["name"].text);
    auto it = std::find_if(ours.begin(), ours.end(), [&](auto* o) { return U8(o->m_name) == e["name"].text; });
    ASSERT_NE(it, ours.end());
    std::vector<std::string> columns, referencedColumns;
    std::string referencedTable;
    // A foreign key is spread over several rows with the same constraint id: class 28 gives a
    // column of this table, class 29 the table and column it points to. A two-column key therefore
    // needs two rows of each class, and their list order must agree with the reference.
    for (const auto& ref : g_SysConstraints) {
      if (ref.m_constraintId != (*it)->m_objectId) continue;
      if (ref.m_class == 28) columns.push_back(ColumnName(table.m_objectId, ref.m_columnId));
      if (ref.m_class == 29) {
        referencedColumns.push_back(ColumnName(ref.m_tableId, ref.m_columnId));
        // A target that is not in the catalogue leaves the name empty, so the comparison below
        // reports it.
        if (const _SYSOBJECTS* target = ObjectById(ref.m_tableId)) referencedTable = U8(target->m_name);
      }
    }
    EXPECT_EQ(columns, Strings(e["columns"]));
    EXPECT_EQ(referencedTable, e["referencedTable"].text);
    EXPECT_EQ(referencedColumns, Strings(e["referencedColumns"]));
  }
}

void CheckChecks(const std::string& fixture, const _SYSOBJECTS& table, const JsonValue& expected) {
  size_t count = 0;
  // Counting our checks first catches any that the reference lacks, since the loop below only goes
  // through the reference's entries.
  for (const auto& o : g_AllObjects)
    if (o.m_parentId == table.m_objectId && o.m_type == CString(u"C ")) ++count;
  EXPECT_EQ(count, expected.items.size());
  for (const auto& e : expected.items) {
    const _SYSOBJECTS* check = nullptr;
    for (const auto& o : g_AllObjects)
      if (o.m_parentId == table.m_objectId && o.m_type == CString(u"C ") && U8(o.m_name) == e["name"].text) check = &o;
    ASSERT_NE(check, nullptr) << e["name"].text;
    // Where the reference text is known to be wrong, the listed text is demanded in its place, so
    // the check is still compared and not skipped.
    const KnownReferenceFault* fault = FindFault(fixture, "check:" + e["name"].text);
    EXPECT_EQ(U8(FindCheckConstraintText(check->m_objectId)), fault ? fault->truth : e["text"].text) << e["name"].text;
  }
}

class CatalogueFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogueFixture, MatchesReferenceValues) {
  const std::string name = GetParam();
  const JsonValue expected = ParseJson(ReadWholeFile(FixturePath("expected/" + name + ".json")));
  RecordingSink sink;
  // AnalyseFile returns true for a file of a refused version too; acceptance shows only in the
  // three version flags read next.
  ASSERT_TRUE(AnalyseFile(MdfPath(name), sink));

  const bool accepted = g_Is2000 || g_Is2005 || g_Is2008;
  ASSERT_EQ(accepted, (expected["accepted"].text == "true"));
  if (!accepted) {
    // A refused file must give exactly one message, be closed again and leave no objects. The
    // comparisons further down need a filled catalogue, so the test ends here.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Version of file is not appropriate, Please select right SQL file version");
    EXPECT_FALSE(g_MdfFile.IsOpen());
    EXPECT_TRUE(g_AllObjects.IsEmpty());
    return;
  }
  const long long word = expected["versionWord"].AsInt();
  // Each flag is tested both ways: word 611 demands that g_Is2005 is set and that the other two
  // are clear.
  EXPECT_EQ(g_Is2000 != 0, word == 539);
  EXPECT_EQ(g_Is2005 != 0, word == 611);
  EXPECT_EQ(g_Is2008 != 0, word == 655);
  EXPECT_TRUE(sink.messages.empty());

  const KnownReferenceFault* nameFault = FindFault(name, "dbName");
  EXPECT_EQ(U8(g_DbName), nameFault ? nameFault->truth : expected["dbName"].text);

  const JsonValue& tables = expected["tables"];
  // Tables are paired by position, so the counts must match before the loop, and the order of
  // g_UserTables is part of what is tested.
  ASSERT_EQ(g_UserTables.GetCount(), tables.items.size());
  for (size_t t = 0; t < tables.items.size(); ++t) {
    const _SYSOBJECTS& table = g_UserTables.GetAt(t);
    const JsonValue& e = tables.items[t];
    SCOPED_TRACE(e["name"].text);
    // Stops at the first wrong name, because every later comparison would set one table against
    // the values of another.
    ASSERT_EQ(U8(table.m_name), e["name"].text);
    EXPECT_EQ(RowCountOf(table.m_objectId), e["rowCount"].AsInt());
    CheckColumns(table, e["columns"]);
    CheckKeysAndIndexes(name, table, e["keys"]);
    CheckForeignKeys(table, e["foreignKeys"]);
    CheckChecks(name, table, e["checkConstraints"]);
  }

  std::vector<std::pair<std::string, std::string>> ourModules, theirModules;
  static const char16_t* const kModuleTypes[] = {u"P ", u"X ", u"FN", u"IF", u"TF", u"TR", u"V "};
  for (const auto& o : g_AllObjects)
    for (const char16_t* type : kModuleTypes)
      if (o.m_type == CString(type)) ourModules.emplace_back(U8(o.m_name), U8(o.m_type));
  for (const auto& m : expected["modules"].items) theirModules.emplace_back(m["name"].text, m["type"].text);
  // The order of modules is not part of the comparison, so both lists are sorted. Duplicates are
  // kept, so a module listed twice on our side only would fail.
  std::sort(ourModules.begin(), ourModules.end());
  std::sort(theirModules.begin(), theirModules.end());
  EXPECT_EQ(ourModules, theirModules);
}

INSTANTIATE_TEST_SUITE_P(AllFixtures, CatalogueFixture, ::testing::ValuesIn(AllMdfNames()),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in such names,
                           // so "v655-northwind" becomes "v655_northwind".
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

// Every located module text of the 2005/2008 fixtures is there and is clean text; in the upgraded pubs
// file the torn-page repair is what makes it so.
TEST(DefinitionTexts, ModuleTextsOfEveryFixtureComeOutCleanAfterTheTornPageRepair) {
  for (const std::string name : {"v611-bltoolkit", "v611-kigg", "v611-pubs-upgraded", "v655-northwind", "v655-pubs",
                                 "v655-nerddinner"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    ASSERT_FALSE(g_Procedures.IsEmpty());
    size_t repaired = 0;
    for (const auto& module : g_Procedures) {
      CString text = ReadDefinitionText(module);
      ASSERT_FALSE(text.IsEmpty());
      for (size_t i = 0; i < text.GetLength(); ++i) {
        char16_t c = text[i];
        // Besides the ASCII controls other than tab and line ends, this rejects 0x7F to 0x9F: a
        // character 0x85 fails, 0xA0 and above pass.
        ASSERT_TRUE((c >= 0x20 && c < 0x7F) || c == u'\r' || c == u'\n' || c == u'\t' || c >= 0xA0)
            << "control character " << int(c) << " in module " << module.m_objectId;
      }
      // The same bytes as they lie in the file, without the repair.
      std::string raw(static_cast<size_t>(module.m_textLength), '\0');
      // Both reads start 6 bytes after m_textOffset and cover m_textLength bytes, so a difference
      // between them comes from what ReadDefinitionBytes does to the bytes.
      g_MdfFile.ReadAt(static_cast<uint64_t>(module.m_textOffset + 6), raw.data(), static_cast<uint32_t>(raw.size()));
      if (raw != ReadDefinitionBytes(module.m_textOffset + 6, module.m_textLength)) ++repaired;
    }
    // Without this a repair that never changed anything could go unnoticed here; for the other
    // fixtures the count is not tested.
    if (name == std::string("v611-pubs-upgraded")) {
      EXPECT_GT(repaired, 0u) << "no text needed the repair";
    }
  }
}

// The views of Northwind 2008 are bound to the tables and views they select from; each pair of objects
// is kept once, whatever the number of columns used.
TEST(ModuleDependencies, Northwind2008ViewsAreBoundToWhatTheySelectFrom) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  std::set<std::pair<std::string, std::string>> pairs;
  for (const _ModuleDependency& d : g_ModuleDependencies) {
    const _SYSOBJECTS* module = nullptr;
    for (const _SYSOBJECTS& o : g_AllObjects)
      if (o.m_objectId == d.m_objectId) module = &o;
    ASSERT_NE(module, nullptr) << d.m_objectId;
    EXPECT_NE(module->m_type, CString("U ")) << U8(module->m_name);
    // An id without an object leaves this name empty. Two such ids for one module would then be
    // reported as a repeated pair.
    std::string referenced;
    for (const _SYSOBJECTS& o : g_AllObjects)
      if (o.m_objectId == d.m_referencedId) referenced = U8(o.m_name);
    // The insert gives false for a pair already present, which is how a dependency kept once per
    // column would be found.
    EXPECT_TRUE(pairs.insert({U8(module->m_name), referenced}).second) << U8(module->m_name) << " -> " << referenced;
  }
  // These pairs are a minimum: further dependencies in the file do not fail the test.
  for (const std::pair<std::string, std::string> want :
       std::vector<std::pair<std::string, std::string>>{{"Summary of Sales by Quarter", "Order Subtotals"},
                                                        {"Summary of Sales by Quarter", "Orders"},
                                                        {"Summary of Sales by Year", "Order Subtotals"},
                                                        {"Category Sales for 1997", "Product Sales for 1997"},
                                                        {"Sales by Category", "Order Details Extended"},
                                                        {"CustOrderHist", "Order Details"}})
    EXPECT_TRUE(pairs.count(want)) << want.first << " -> " << want.second;
  // A 2000 file's dependencies are not read.
  ASSERT_TRUE(AnalyseFile(MdfPath("v539-northwind")));
  // The 2008 file filled this list just before, so the test also shows that a new analysis does
  // not keep the old entries.
  EXPECT_TRUE(g_ModuleDependencies.IsEmpty());
}

}  // namespace
