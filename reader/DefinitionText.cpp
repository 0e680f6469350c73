/*
 * Turns a recorded text location into a string. Both ReadDefinitionText overloads go through
 * ReadDefinitionBytes, which reads the enclosing page into a local buffer, and the Find functions
 * scan the catalogue lists in order for the first entry with the object id.
 */
#include "reader/DefinitionText.h"

#include <cstring>

#include "platform/CodePage.h"
#include "platform/File64.h"
#include "reader/Page.h"

namespace {
// A module's stored value begins 6 bytes before its text.
constexpr int kModuleTextSkip = 6;
}

std::string ReadDefinitionBytes(int64_t textOffset, int64_t textLength) {
  if (textOffset <= 0 || textLength <= 0) return std::string();
  int64_t page = textOffset / kPageSize;
  int64_t inPage = textOffset % kPageSize;
  if (inPage < kPageHeaderSize) return std::string();
  int64_t length = textLength;
  // With 100 bytes left on the page, a recorded length of 300 is cut to 100, so the scan below
  // stays inside the buffer.
  if (length > kPageSize - inPage) length = kPageSize - inPage;

  uint8_t buffer[kPageSize];
  std::memset(buffer, 0, sizeof buffer);
  g_MdfFile.ReadAt(static_cast<uint64_t>(page) * kPageSize, buffer, kPageSize);
  RepairTornPage(buffer);
  const char* text = reinterpret_cast<const char*>(buffer + inPage);
  size_t count = strnlen(text, static_cast<size_t>(length));
  return std::string(text, count);
}

CString ReadDefinitionText(const _Check_Constraints& check) {
  std::string bytes = ReadDefinitionBytes(check.m_textOffset, check.m_textLength);
  return AnsiToUnicode(bytes.data(), bytes.size());
}

CString ReadDefinitionText(const _Procedures& module) {
  // Tested before the skip is added: an offset of 0 would become 6 and pass the positive check in
  // ReadDefinitionBytes.
  if (module.m_textOffset <= 0) return CString();
  std::string bytes = ReadDefinitionBytes(module.m_textOffset + kModuleTextSkip, module.m_textLength);
  return AnsiToUnicode(bytes.data(), bytes.size());
}

CString FindCheckConstraintText(int64_t objectId) {
  for (const _Check_Constraints& check : g_CheckConstraints)
    if (check.m_objectId == objectId) return ReadDefinitionText(check);
  return CString();
}

CString FindModuleText(int64_t objectId) {
  for (const _Procedures& module : g_Procedures)
    if (module.m_objectId == objectId) return ReadDefinitionText(module);
  return CString();
}
