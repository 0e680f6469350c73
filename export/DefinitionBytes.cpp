#include "export/DefinitionBytes.h"

#include <algorithm>
#include <cstring>

#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

std::string ReadRepairedFileBytes(int64_t offset, int64_t length) {
  std::string bytes;
  if (length <= 0) return bytes;
  if (offset < 0) throw CFileException(22 /* invalid argument */);
  int64_t fileLength = static_cast<int64_t>(g_MdfFile.GetLength());
  int64_t end = std::min(offset + length, fileLength);
  if (end <= offset) return bytes;
  bytes.reserve(static_cast<size_t>(end - offset));
  for (int64_t at = offset; at < end;) {
    int64_t page = at / kPageSize;
    int64_t inPage = at % kPageSize;
    int64_t take = std::min<int64_t>(kPageSize - inPage, end - at);
    CMdf_Repair::ReadPage(page);
    bytes.append(reinterpret_cast<const char*>(g_PageBuffer) + inPage, static_cast<size_t>(take));
    at += take;
  }
  return bytes;
}

DefinitionBytesReader g_ReadDefinitionBytes = ReadRepairedFileBytes;
