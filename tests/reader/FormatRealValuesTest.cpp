// Real values: every reference row of the fixtures' tables is found among the table's records with each
// of its values formatted to the reference's value. A small locator here takes the value bytes out of
// the records of every data page (the standard 2005/2008 row layout: fixed part in column order with bit
// columns packed, null bitmap, variable-column end offsets); the record decoding proper lives elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tests/reader/ReferenceJson.h"
#include "tests/support/Fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool IsVariableType(int typeId) {
  switch (typeId) {
    case 167: case 231: case 241: case 165: case 98: case 35: case 99: case 34: return true;
    default: return false;
  }
}

// Types whose text comes from the callers' own fixed texts, not from the formatter.
bool FormatterSkips(int typeId) {
  switch (typeId) {
    case 241: case 165: case 98: case 35: case 99: case 34: case 189: return true;
    default: return false;
  }
}

struct TableShape {
  std::string name;
  std::vector<std::string> names;    // in column-id order
  std::vector<_SYSCOLUMNS> columns;  // in column-id order
};

TableShape ShapeOf(const JsonValue& table) {
  TableShape shape;
  shape.name = table["name"].text;
  for (const JsonValue& c : table["columns"].items) {
    _SYSCOLUMNS column;
    column.m_typeId = static_cast<uint8_t>(c["typeId"].AsInt());
    column.m_length = static_cast<int16_t>(c["length"].AsInt());
    column.m_columnId = static_cast<int16_t>(c["columnId"].AsInt());
    column.m_precision = static_cast<uint8_t>(c["precision"].AsInt());
    column.m_scale = static_cast<uint8_t>(c["scale"].AsInt());
    shape.names.push_back(c["name"].text);
    shape.columns.push_back(column);
  }
  return shape;
}

// One column of one record: NULL, or its value bytes (a bit column: one byte 0 or 1).
struct LocatedValue {
  bool isNull = false;
  bool complex = false;  // a variable column whose end offset marks an off-row value
  Bytes bytes;
};

// Locates every column of the record at page offset r, or returns false when the record does not
// have this table's shape.
bool LocateRecord(const uint8_t* page, uint32_t r, const TableShape& shape, std::vector<LocatedValue>* out) {
  if (!RecordFits(r, 4)) return false;
  const ByteSpan rec{page + r, static_cast<size_t>(kPageSize) - r};
  const uint8_t a = rec.U8(0);
  if ((a & 0x0E) != 0) return false;  // only primary records
  const size_t f = rec.U16(2);
  if (f < 4 || !rec.Has(f, 2)) return false;
  const size_t count = rec.U16(f);
  if (count != shape.columns.size()) return false;
  const size_t nullBytes = (a & 0x10) ? (count + 7) / 8 : 0;
  if (!rec.Has(f + 2, nullBytes)) return false;

  out->assign(count, LocatedValue());
  size_t pos = 4, bitIndex = 0, bitByte = 0, varCount = 0;
  for (size_t i = 0; i < count; ++i) {
    const _SYSCOLUMNS& column = shape.columns[i];
    LocatedValue& value = (*out)[i];
    const size_t id = static_cast<size_t>(column.m_columnId);
    value.isNull = nullBytes && id >= 1 && (rec.U8(f + 2 + (id - 1) / 8) >> ((id - 1) % 8)) & 1;
    if (IsVariableType(column.m_typeId)) {
      ++varCount;
    } else if (column.m_typeId == 104) {
      if (bitIndex % 8 == 0) bitByte = pos++;
      value.bytes = {static_cast<uint8_t>((rec.U8(bitByte) >> (bitIndex % 8)) & 1)};
      ++bitIndex;
    } else {
      const size_t length = static_cast<uint16_t>(column.m_length);
      if (!rec.Has(pos, length)) return false;
      value.bytes.assign(rec.data + pos, rec.data + pos + length);
      pos += length;
    }
  }
  if (pos != f) return false;

  size_t varColumns = 0, ends = 0, start = 0;
  if (a & 0x20) {
    const size_t at = f + 2 + nullBytes;
    if (!rec.Has(at, 2)) return false;
    varColumns = rec.U16(at);
    ends = at + 2;
    start = ends + 2 * varColumns;
    if (varColumns > varCount || !rec.Has(ends, 2 * varColumns)) return false;
  }
  size_t j = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!IsVariableType(shape.columns[i].m_typeId)) continue;
    LocatedValue& value = (*out)[i];
    if (j < varColumns) {
      const uint16_t entry = rec.U16(ends + 2 * j);
      const size_t end = entry & 0x7FFF;
      if (end < start || end > rec.size) return false;
      value.complex = (entry & 0x8000) != 0;
      value.bytes.assign(rec.data + start, rec.data + end);
      start = end;
    }
    ++j;
  }
  return true;
}

// The formatter's text for a located value, the bytes at the very end of a heap block of their size.
std::string FormatLocated(const LocatedValue& value, const _SYSCOLUMNS& column) {
  std::unique_ptr<uint8_t[]> block(new uint8_t[value.bytes.size() + 1]);
  uint8_t* copy = block.get() + 1;
  if (!value.bytes.empty()) std::memcpy(copy, value.bytes.data(), value.bytes.size());
  return CMdf_Repair::FormatColumnValue(copy, static_cast<int64_t>(value.bytes.size()), column).ToUtf8();
}

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// "mm/dd/yyyy h:mm:ss[.fff]" to the reference's "yyyy-mm-dd hh:mm:ss.fff".
std::string IsoFromUsDatetime(const std::string& text) {
  int month, day, year, hour, minute, second, millis = 0;
  const int fields = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d.%d", &month, &day, &year, &hour, &minute,
                                 &second, &millis);
  if (fields < 6) return "unreadable: " + text;
  char iso[40];
  std::snprintf(iso, sizeof(iso), "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute, second,
                millis);
  return iso;
}

// Whether our text and the reference's value are the same value.
bool SameValue(const std::string& ours, const std::string& reference, int typeId) {
  switch (typeId) {
    case 104: return (ours == "TRUE" ? "1" : ours == "FALSE" ? "0" : "?") == reference;
    case 61: return IsoFromUsDatetime(ours) == reference;
    case 59: return !ours.empty() && std::strtof(ours.c_str(), nullptr) == std::strtof(reference.c_str(), nullptr);
    case 62: return !ours.empty() && std::strtod(ours.c_str(), nullptr) == std::strtod(reference.c_str(), nullptr);
    case 173: return Lower("0x" + ours) == Lower(reference);
    case 36: return Lower(ours) == reference;
    default: return ours == reference;
  }
}

struct Comparison {
  int matched = 0;
  std::string firstDifference;
};

// Compares one located record with one reference row.
Comparison Compare(const std::vector<LocatedValue>& record, const JsonValue& row, const TableShape& shape) {
  Comparison result;
  for (size_t i = 0; i < shape.columns.size(); ++i) {
    const _SYSCOLUMNS& column = shape.columns[i];
    const JsonValue& reference = row[shape.names[i]];
    bool same;
    std::string ours;
    if (reference.IsNull() || record[i].isNull) {
      same = reference.IsNull() == record[i].isNull;
      ours = record[i].isNull ? "NULL" : "(value)";
    } else if (FormatterSkips(column.m_typeId) || record[i].complex) {
      same = true;
    } else {
      ours = FormatLocated(record[i], column);
      same = SameValue(ours, reference.text, column.m_typeId);
    }
    if (same) {
      ++result.matched;
    } else if (result.firstDifference.empty()) {
      result.firstDifference = shape.names[i] + ": ours \"" + ours + "\", reference \"" + reference.text + "\"";
    }
  }
  return result;
}

// Every reference row of the named tables (all tables with rows when names is empty) must match one
// record of the file in every column.
void CheckTables(const std::string& fixture, const std::vector<std::string>& names) {
  const JsonValue expected = ParseJson(ReadWholeFile(FixturePath("expected/" + fixture + ".json")));
  ScopedMdf mdf(MdfPath(fixture));
  ASSERT_TRUE(mdf.ok());
  const int64_t pages = static_cast<int64_t>(g_MdfFile.GetLength() / kPageSize);

  // The records of every data page, kept once for all tables.
  std::vector<std::vector<uint8_t>> dataPages;
  for (int64_t p = 0; p < pages; ++p) {
    CMdf_Repair::ReadPage(p);
    if (g_PageBuffer[kHeaderPageType] == 1) dataPages.emplace_back(g_PageBuffer, g_PageBuffer + kPageSize);
  }

  int tablesChecked = 0;
  for (const JsonValue& table : expected["tables"].items) {
    const TableShape shape = ShapeOf(table);
    bool wanted = names.empty();
    for (const std::string& name : names) wanted = wanted || name == shape.name;
    const auto& rows = table["firstRowsTruth"].items;
    if (!wanted || rows.empty()) continue;
    ++tablesChecked;

    std::vector<std::vector<LocatedValue>> records;
    for (const auto& page : dataPages) {
      const ByteSpan span{page.data(), page.size()};
      const int slots = span.U16(kHeaderSlotCount);
      for (int k = 0; k < slots && k < kMaxSlots; ++k) {
        std::vector<LocatedValue> record;
        if (LocateRecord(page.data(), span.U16(kPageSize - 2 - 2 * k), shape, &record)) records.push_back(record);
      }
    }
    ASSERT_FALSE(records.empty()) << shape.name << ": no record of this shape";

    for (size_t r = 0; r < rows.size(); ++r) {
      Comparison best;
      for (const auto& record : records) {
        Comparison c = Compare(record, rows[r], shape);
        if (c.matched > best.matched) best = c;
        if (c.matched == static_cast<int>(shape.columns.size())) break;
      }
      EXPECT_EQ(best.matched, static_cast<int>(shape.columns.size()))
          << fixture << " " << shape.name << " row " << r << ": " << best.firstDifference;
    }
  }
  EXPECT_EQ(tablesChecked, names.empty() ? 11 : static_cast<int>(names.size())) << fixture;
}

TEST(FormatRealValues, DataTypeTestOfTheBltoolkitFile) { CheckTables("v611-bltoolkit", {"DataTypeTest"}); }

TEST(FormatRealValues, EveryTableOfTheNorthwind2008File) { CheckTables("v655-northwind", {}); }

}  // namespace
