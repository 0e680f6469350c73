/*
 * Joins paths and keeps the count of bytes that output may still take, where a negative count
 * means no limit.
 */
#include "platform/TextFileWriter.h"

#include <atomic>

static std::atomic<int64_t> s_outputRoom{-1};
void SetOutputRoomForTesting(int64_t bytes) { s_outputRoom = bytes; }

size_t TakeOutputRoom(size_t wanted) {
  int64_t room = s_outputRoom.load();
  while (room >= 0) {
    const size_t taken = static_cast<uint64_t>(room) < wanted ? static_cast<size_t>(room) : wanted;
    // If another thread changed the count, the exchange fails and reloads room, and taken is
    // worked out again. With 10 bytes left and 25 wanted, taken is 10 and 0 remain.
    if (s_outputRoom.compare_exchange_weak(room, room - static_cast<int64_t>(taken))) return taken;
  }
  return wanted;
}

bool EndsWithPathSeparator(const CString& path) {
  if (path.IsEmpty()) return false;
  char16_t last = path[path.GetLength() - 1];
#ifdef _WIN32
  return last == u'\\' || last == u'/';
#else
  return last == u'/';
#endif
}

CString JoinPath(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return name;
  if (EndsWithPathSeparator(folder)) return folder + name;
  return folder + kPathSeparator + name;
}
