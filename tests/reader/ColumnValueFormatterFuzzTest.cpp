// Random bytes, lengths and column records fed to the value formatter. The value always ends where its
// heap block ends, so the sanitizer build reports any read past the bytes handed over.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "reader/MdfRepair.h"

namespace {

const uint8_t kKnownTypes[] = {34, 35, 36, 40, 41, 42, 43, 48, 52, 56, 58, 59, 60, 61, 62, 98, 99,
                               104, 106, 108, 122, 127, 165, 167, 173, 175, 189, 231, 239, 241};

TEST(FormatColumnValueFuzz, RandomInputsStayInsideTheirBytes) {
  std::mt19937_64 rng(0x70BA7E1);
  auto pick = [&rng](int64_t low, int64_t high) {
    return low + static_cast<int64_t>(rng() % static_cast<uint64_t>(high - low + 1));
  };
  for (int round = 0; round < 300000; ++round) {
    _SYSCOLUMNS column;
    column.m_typeId = rng() % 4 ? kKnownTypes[rng() % sizeof(kKnownTypes)] : static_cast<uint8_t>(rng());
    column.m_length = static_cast<int16_t>(rng() % 4 ? pick(-2, 40) : static_cast<int16_t>(rng()));
    column.m_scale = static_cast<uint8_t>(rng() % 4 ? pick(0, 9) : static_cast<uint8_t>(rng()));
    column.m_fixedOffset = static_cast<int16_t>(pick(-3, 3));

    const size_t available = static_cast<size_t>(rng() % 8 ? pick(0, 40) : pick(0, 400));
    std::unique_ptr<uint8_t[]> block(new uint8_t[available == 0 ? 1 : available]);
    uint8_t* value = available == 0 ? nullptr : block.get();
    for (size_t i = 0; i < available; ++i) {
      // Mostly random, sometimes runs of 0x00 or 0xFF, which sit on the edges of every field.
      const unsigned kind = rng() % 8;
      value[i] = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint8_t>(rng());
    }

    int64_t length;
    switch (rng() % 6) {
      case 0: length = static_cast<int64_t>(rng()); break;  // anything, huge or negative
      case 1: length = -pick(1, 5); break;
      case 2: length = column.m_length; break;
      default: length = static_cast<int64_t>(available) - pick(0, 3); break;
    }

    const CString text = CMdf_Repair::FormatColumnValue(value, length, column, available);
    // No text the formatter writes starts a comment when it stands unquoted in a statement.
    ASSERT_NE(text.Left(2), CString("--")) << "type " << int(column.m_typeId);
    if (length >= 0 && static_cast<uint64_t>(length) <= available) {
      CMdf_Repair::FormatColumnValue(value, length, column);
    }
  }
}

}  // namespace
