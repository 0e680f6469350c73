// Damaged input for the decoders: real data pages of the fixtures with random bytes changed, decoded
// with the tables' real plans and with plans whose column places were damaged too. Each page lies in a
// heap block of exactly 8192 bytes, so a sanitizer build reports any read outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "browser/CellText.h"
#include "browser/PageRecords.h"
#include "browser/RecordLoading.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {
struct TablePages {
  RecordPlan plan;
  std::vector<std::vector<uint8_t>> pages;
};

std::vector<TablePages> CollectTables(const std::string& fixture) {
  std::vector<TablePages> tables;
  if (!AnalyseFile(MdfPath(fixture))) return tables;
  const bool file2000 = !g_Is2005 && !g_Is2008;
  for (const _SYSOBJECTS& t : g_UserTables) {
    std::vector<_SYSCOLUMNS> columns;
    for (const _SYSCOLUMNS& c : g_AllColumns)
      if (c.m_objectId == t.m_objectId) columns.push_back(c);
    std::stable_sort(columns.begin(), columns.end(),
                     [](const _SYSCOLUMNS& a, const _SYSCOLUMNS& b) { return a.m_columnId < b.m_columnId; });
    TablePages table;
    table.plan = file2000 ? BuildRecordPlan2000(columns) : BuildRecordPlan(columns);
    auto keep = [&](int64_t p) {
      if (table.pages.size() >= 4) return;
      CMdf_Repair::ReadPage(p);
      table.pages.emplace_back(g_PageBuffer, g_PageBuffer + kPageSize);
    };
    if (file2000) {
      for (const _SYSINDEXES& e : g_TableIndexes)
        if (e.m_objectId == t.m_objectId) WalkTableDataPages2000(e, keep);
    } else if (const _SYSINDEXES* e = FindRowDataEntry(t.m_objectId)) {
      WalkTableDataPages(*e, [&](int64_t p) { keep(p); return table.pages.size() < 4; });
    }
    if (!table.pages.empty()) tables.push_back(std::move(table));
  }
  return tables;
}

// Decodes every slot of the page as both decoders' cells and texts would; returns the records decoded.
int DecodeAll(const uint8_t* page, const RecordPlan& plan) {
  int decoded = 0;
  std::vector<RecordCell> cells;
  uint32_t count = std::min<uint32_t>(page[22] | (page[23] << 8), kMaxSlots);
  for (uint32_t k = 0; k < count; ++k) {
    uint16_t offset = static_cast<uint16_t>(page[kPageSize - 2 - 2 * k] | (page[kPageSize - 1 - 2 * k] << 8));
    if (!IsDecodableRecordStatus(page[offset < kPageSize ? offset : 0])) continue;
    if (!DecodeRecord(page, offset, plan, cells)) continue;
    ++decoded;
    for (size_t c = 0; c < cells.size(); ++c) {
      const RecordCell& cell = cells[c];
      if (cell.state == RecordCell::kValue || cell.state == RecordCell::kOffRow) {
        EXPECT_LE(static_cast<uint32_t>(cell.offset) + cell.length, static_cast<uint32_t>(kPageSize));
      }
      if (plan.file2000)
        GridCellText2000(page, cell, plan.columns[c]);
      else
        GridCellText(page, cell, plan.columns[c]);
    }
  }
  return decoded;
}

void DamagePlan(RecordPlan& plan, std::mt19937& rng) {
  for (ColumnPlace& p : plan.places) {
    switch (rng() % 6) {
      case 0: p.offset = static_cast<uint16_t>(rng()); break;
      case 1: p.length = static_cast<uint16_t>(rng() % 9000); break;
      case 2: p.varIndex = static_cast<uint16_t>(rng() % 40); break;
      case 3: p.nullBit = static_cast<int16_t>(rng() % 80) - 5; break;
      case 4: p.bit = static_cast<uint8_t>(rng()); break;
      default: break;
    }
  }
}

TEST(RecordFuzz, MutatedRealPagesNeverCrashOrReadOutsideThePage) {
  std::mt19937 rng(20261219);
  long long records = 0;
  for (const char* fixture : {"v539-northwind", "v611-bltoolkit", "v655-northwind", "v655-pubs"}) {
    std::vector<TablePages> tables = CollectTables(fixture);
    ASSERT_FALSE(tables.empty()) << fixture;
    for (int round = 0; round < 1500; ++round) {
      const TablePages& table = tables[rng() % tables.size()];
      std::unique_ptr<uint8_t[]> page(new uint8_t[kPageSize]);
      const auto& source = table.pages[rng() % table.pages.size()];
      std::copy(source.begin(), source.end(), page.get());
      int changes = 1 + static_cast<int>(rng() % 24);
      for (int i = 0; i < changes; ++i) {
        // Mostly the records' first bytes and the slot array, where the structure lives.
        size_t at;
        switch (rng() % 3) {
          case 0: at = kPageSize - 1 - rng() % 64; break;
          case 1: at = 96 + rng() % 512; break;
          default: at = rng() % kPageSize; break;
        }
        page[at] = static_cast<uint8_t>(rng());
      }
      RecordPlan plan = table.plan;
      if (round % 4 == 3) DamagePlan(plan, rng);
      records += DecodeAll(page.get(), plan);
    }
  }
  EXPECT_GT(records, 0);  // the damage leaves most records decodable
}
}  // namespace
