/*
 * Opens a regular file read-only under an exclusive advisory lock and reads from it by position.
 * Open stores the descriptor in the object only after its checks and the lock have succeeded, and
 * reports failure by its result and FileOpenError; the later operations throw CFileException
 * instead. Seek moves the descriptor's own offset and Read continues from there, so a Seek and its
 * Read must not be interleaved with another user's.
 */
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File64.h"

CFile64 g_MdfFile;

CFile64::~CFile64() {
  if (m_closeOnDelete && m_hFile != -1) ::close(static_cast<int>(m_hFile));
  m_hFile = -1;
  m_closeOnDelete = false;
}

namespace {
FileOpenError::Kind KindOfErrno(int error) {
  switch (error) {
    case ENOENT: case ENOTDIR: return FileOpenError::kMissing;
    case EACCES: case EPERM: return FileOpenError::kNoPermission;
    case EISDIR: return FileOpenError::kFolder;
    case EWOULDBLOCK: return FileOpenError::kHeldByAnother;
    default: return FileOpenError::kOther;
  }
}

// The error number arrives by value, read before close can overwrite errno. A negative fd means
// that the open itself failed and there is nothing to close.
bool Refuse(int fd, FileOpenError* error, FileOpenError::Kind kind, int osError) {
  if (fd >= 0) ::close(fd);
  if (error) *error = FileOpenError{kind, osError};
  return false;
}
}  // namespace

bool CFile64::Open(const CString& path, FileOpenError* error) {
  // Non-blocking, so that a FIFO without a writer does not hold the open; only a regular file is taken
  // (a FIFO, device or folder has no pages to read).
  int fd = ::open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Refuse(fd, error, KindOfErrno(errno), errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) return Refuse(fd, error, KindOfErrno(errno), errno);
  if (S_ISDIR(st.st_mode)) return Refuse(fd, error, FileOpenError::kFolder, 0);
  if (!S_ISREG(st.st_mode)) return Refuse(fd, error, FileOpenError::kNotAFile, 0);
  // Clears O_NONBLOCK, which was needed only for the open; F_SETFL ignores the access mode.
  if (::fcntl(fd, F_SETFL, O_RDONLY) != 0) return Refuse(fd, error, KindOfErrno(errno), errno);
  // No sharing: a second open of the same file by any process that also locks it fails.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return Refuse(fd, error, KindOfErrno(errno), errno);
  m_hFile = fd;
  m_closeOnDelete = true;
  m_fileName = path;
  return true;
}

void CFile64::Close() {
  int error = 0;
  if (m_hFile != -1 && ::close(static_cast<int>(m_hFile)) != 0) error = errno;
  // The fields are reset before the throw, so a failed close still leaves the object closed and
  // the destructor does not close the descriptor again.
  m_hFile = -1;
  m_closeOnDelete = false;
  m_fileName.Empty();
  if (error != 0) throw CFileException(error);
}

bool CFile64::IsOpen() const { return m_hFile != -1; }

uint64_t CFile64::GetLength() const {
  struct stat st;
  if (m_hFile == -1) throw CFileException(EBADF);
  if (::fstat(static_cast<int>(m_hFile), &st) != 0) throw CFileException(errno);
  return static_cast<uint64_t>(st.st_size);
}

void CFile64::Seek(uint64_t position) const {
  if (m_hFile == -1) throw CFileException(EBADF);
  // lseek takes a signed offset; a larger value would turn negative in the cast.
  if (position > static_cast<uint64_t>(INT64_MAX)) throw CFileException(EINVAL);
  if (::lseek(static_cast<int>(m_hFile), static_cast<off_t>(position), SEEK_SET) < 0)
    throw CFileException(errno);
}

uint32_t CFile64::Read(void* buffer, uint32_t count) const {
  if (m_hFile == -1) throw CFileException(EBADF);
  uint32_t done = 0;
  // One read may deliver less than asked, so the loop goes on until the count is met or the file
  // ends. Asking for 8192 bytes with 100 left returns 100; at the end of the file the result is 0.
  while (done < count) {
    ssize_t n = ::read(static_cast<int>(m_hFile), static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw CFileException(errno);
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return done;
}
