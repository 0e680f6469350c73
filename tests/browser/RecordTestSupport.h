// Building data records and small tables for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browser/MemoryGrid.h"
#include "platform/File64.h"
#include "reader/Catalogue.h"
#include "tests/support/PageBuilder.h"

// A data record: status byte, fixed part, column count, null bitmap, variable columns. offRow marks
// variable columns whose end offset carries bit 15 (a pointer to a value stored elsewhere).
struct RecordSpec {
  uint8_t status = 0x30;
  std::vector<uint8_t> fixed;
  int16_t columnCount = 0;
  std::vector<uint8_t> nullBitmap;  // written when status has 0x10
  std::vector<std::vector<uint8_t>> vars;
  std::vector<bool> offRow;

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> r{status, 0};
    uint16_t fixedEnd = static_cast<uint16_t>(4 + fixed.size());
    r.push_back(fixedEnd & 0xFF);
    r.push_back(fixedEnd >> 8);
    r.insert(r.end(), fixed.begin(), fixed.end());
    r.push_back(static_cast<uint8_t>(columnCount & 0xFF));
    r.push_back(static_cast<uint8_t>(static_cast<uint16_t>(columnCount) >> 8));
    if (status & 0x10) {
      std::vector<uint8_t> bitmap = nullBitmap;
      bitmap.resize(static_cast<size_t>((columnCount + 7) / 8), 0);
      r.insert(r.end(), bitmap.begin(), bitmap.end());
    }
    if (status & 0x20) {
      r.push_back(static_cast<uint8_t>(vars.size()));
      r.push_back(0);
      size_t end = r.size() + 2 * vars.size();
      for (size_t j = 0; j < vars.size(); ++j) {
        end += vars[j].size();
        uint16_t entry = static_cast<uint16_t>(end) | ((j < offRow.size() && offRow[j]) ? 0x8000 : 0);
        r.push_back(entry & 0xFF);
        r.push_back(entry >> 8);
      }
      for (const auto& v : vars) r.insert(r.end(), v.begin(), v.end());
    }
    return r;
  }
};

inline std::vector<uint8_t> Int32Bytes(int32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}
inline std::vector<uint8_t> Ascii(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

inline _SYSCOLUMNS Column(int64_t table, int16_t id, uint8_t type, int16_t length, const char* name = "c") {
  _SYSCOLUMNS c;
  c.m_name = CString(name);
  c.m_objectId = table;
  c.m_columnId = id;
  c.m_typeId = type;
  c.m_length = length;
  return c;
}

// The same column with the place the file's layout table gives it.
inline _SYSCOLUMNS WithLayout(_SYSCOLUMNS c, int16_t leafOffset, int16_t nullBit, uint8_t bitPosition = 0) {
  c.m_leafOffset = leafOffset;
  c.m_nullBit = nullBit;
  c.m_bitPosition = bitPosition;
  c.m_hasLayout = true;
  return c;
}

// A synthetic data file opened into g_MdfFile for the test's lifetime.
class OpenSynthetic {
 public:
  OpenSynthetic(const SyntheticFile& file, const std::string& hint) {
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    ok = g_MdfFile.Open(CString::FromUtf8(file.Write(hint)));
  }
  ~OpenSynthetic() { g_MdfFile.Close(); }
  bool ok = false;
};

// The grid's rows as UTF-8 texts.
inline std::vector<std::vector<std::string>> RowTexts(const MemoryGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& r : grid.Rows()) {
    std::vector<std::string> texts;
    for (const CString& c : r) texts.push_back(c.ToUtf8());
    rows.push_back(texts);
  }
  return rows;
}
