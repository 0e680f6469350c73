// Little-endian field reads from page and record bytes. Callers check bounds first; the Span helpers do
// it for them and give 0 for a field that does not lie wholly inside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(ReadU16(p)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }
inline uint64_t ReadU64(const uint8_t* p) {
  return static_cast<uint64_t>(ReadU32(p)) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
}
inline int64_t ReadI64(const uint8_t* p) { return static_cast<int64_t>(ReadU64(p)); }

// A read-only view of bytes with bounds-checked field reads.
struct ByteSpan {
  const uint8_t* data = nullptr;
  size_t size = 0;

  bool Has(size_t offset, size_t width) const { return offset <= size && width <= size - offset; }
  uint8_t U8(size_t offset) const { return Has(offset, 1) ? data[offset] : 0; }
  uint16_t U16(size_t offset) const { return Has(offset, 2) ? ReadU16(data + offset) : 0; }
  int16_t I16(size_t offset) const { return Has(offset, 2) ? ReadI16(data + offset) : 0; }
  uint32_t U32(size_t offset) const { return Has(offset, 4) ? ReadU32(data + offset) : 0; }
  int32_t I32(size_t offset) const { return Has(offset, 4) ? ReadI32(data + offset) : 0; }
  uint64_t U64(size_t offset) const { return Has(offset, 8) ? ReadU64(data + offset) : 0; }
  int64_t I64(size_t offset) const { return Has(offset, 8) ? ReadI64(data + offset) : 0; }
};
