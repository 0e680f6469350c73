// Synthetic pages and data files for the cases no real file shows. A SyntheticFile is a list of 8192-byte
// pages written to a temporary file that can then be opened as the data file.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

struct SyntheticPage {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(8192, 0);

  SyntheticPage& U8(size_t at, uint8_t v) { bytes.at(at) = v; return *this; }
  SyntheticPage& U16(size_t at, uint16_t v) { U8(at, v & 0xFF); return U8(at + 1, v >> 8); }
  SyntheticPage& U32(size_t at, uint32_t v) { U16(at, v & 0xFFFF); return U16(at + 2, v >> 16); }
  SyntheticPage& U64(size_t at, uint64_t v) { U32(at, static_cast<uint32_t>(v)); return U32(at + 4, v >> 32); }
  SyntheticPage& Bytes(size_t at, const void* data, size_t n) {
    if (at + n > bytes.size()) throw std::out_of_range("page write");
    std::memcpy(bytes.data() + at, data, n);
    return *this;
  }
  // Header fields.
  SyntheticPage& Type(uint8_t t) { return U8(1, t); }
  SyntheticPage& Flags(uint16_t f) { return U16(4, f); }
  SyntheticPage& IndexId(uint16_t id) { return U16(6, id); }
  SyntheticPage& Prev(int32_t page, int16_t file = 1) { U32(8, static_cast<uint32_t>(page)); return U16(12, file); }
  SyntheticPage& Next(int32_t page, int16_t file = 1) { U32(16, static_cast<uint32_t>(page)); return U16(20, file); }
  SyntheticPage& ObjectId(int32_t id) { return U32(24, static_cast<uint32_t>(id)); }
  SyntheticPage& TornBits(uint32_t bits) { return U32(60, bits); }
  // Sets slot k to offset and raises the slot count to at least k + 1.
  SyntheticPage& Slot(int k, uint16_t offset) {
    U16(8190 - 2 * k, offset);
    uint16_t count = static_cast<uint16_t>(bytes[22] | (bytes[23] << 8));
    if (count < k + 1) U16(22, static_cast<uint16_t>(k + 1));
    return *this;
  }
  SyntheticPage& SlotCount(uint16_t count) { return U16(22, count); }
  // Appends records one after another from offset 96, each in the next slot.
  SyntheticPage& AddRecord(const std::vector<uint8_t>& record) {
    uint16_t count = static_cast<uint16_t>(bytes[22] | (bytes[23] << 8));
    size_t at = m_free;
    Bytes(at, record.data(), record.size());
    m_free += record.size();
    return Slot(count, static_cast<uint16_t>(at));
  }

 private:
  size_t m_free = 96;
};

class SyntheticFile {
 public:
  explicit SyntheticFile(size_t pageCount) : m_pages(pageCount) {}
  SyntheticPage& Page(size_t n) { return m_pages.at(n); }
  size_t PageCount() const { return m_pages.size(); }
  // Writes the pages to a new temporary file, with extraBytes more zero bytes after them; returns its path.
  std::string Write(const std::string& hint, size_t extraBytes = 0) const;

 private:
  std::vector<SyntheticPage> m_pages;
};
