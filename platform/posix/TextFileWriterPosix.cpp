/*
 * Creates folders and writes files, reporting failure as false rather than throwing. The writes
 * all go through WriteAll, which first asks TakeOutputRoom how much may be written. WriteNewFile
 * and AppendToFile open, write and close in one call, while CAppendFile keeps its descriptor from
 * Open to Close.
 */
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextFileWriter.h"

namespace {
bool WriteAll(int fd, const char* data, size_t size, size_t* written = nullptr) {
  size_t done = 0;
  const size_t room = TakeOutputRoom(size);
  // A smaller grant still writes what fits but makes the result false: 100 bytes with room for 60
  // puts up to 60 in the file, and written tells how many.
  bool ok = room == size;
  size = room;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (written) *written = done;
  return ok;
}

bool WriteAll(int fd, const std::string& bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }

bool WriteAndClose(int fd, const std::string& bytes) {
  bool ok = WriteAll(fd, bytes);
  // The system may report a delayed write error only at close, so a failed close counts as a
  // failed write.
  if (::close(fd) != 0) ok = false;
  return ok;
}
}  // namespace

bool PathExists(const CString& path) {
  if (path.IsEmpty()) return false;
  struct stat st;
  return ::stat(path.ToUtf8().c_str(), &st) == 0;
}

bool MakeFolder(const CString& path) {
  std::string p = path.ToUtf8();
  if (::mkdir(p.c_str(), 0777) == 0) return true;
  struct stat st;
  // A folder that already exists counts as success, but a file of that name does not. errno is
  // tested first because stat may change it.
  return errno == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteNewFile(const CString& path, const std::string& bytes) {
  int fd = ::open(path.ToUtf8().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return WriteAndClose(fd, bytes);
}

bool AppendToFile(const CString& path, const std::string& bytes, bool create) {
  // O_APPEND makes the system move to the end at each write, so no seek is needed.
  int flags = O_RDWR | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0);
  int fd = ::open(path.ToUtf8().c_str(), flags, 0666);
  if (fd < 0) return false;
  return WriteAndClose(fd, bytes);
}

void MakeFileWritable(const CString& path) {
  std::string p = path.ToUtf8();
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // Adds only the owner's write bit and keeps the other permissions: 0444 becomes 0644. The mask
  // drops the file-type bits.
  if ((st.st_mode & S_IWUSR) == 0) ::chmod(p.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

bool CAppendFile::Open(const CString& path) {
  // The previous file is let go first, so a failed open leaves the object closed.
  Close();
  int fd = ::open(path.ToUtf8().c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  m_handle = fd;
  return true;
}

bool CAppendFile::Write(const char* data, size_t size, size_t* written) {
  if (written) *written = 0;
  return IsOpen() && WriteAll(static_cast<int>(m_handle), data, size, written);
}

bool CAppendFile::Close() {
  if (!IsOpen()) return true;
  bool ok = ::close(static_cast<int>(m_handle)) == 0;
  m_handle = kClosed;
  return ok;
}
