#include "export/BufferedScript.h"

#include "export/SaveFailures.h"
#include "platform/CodePage.h"

namespace {
// Large enough that writing costs little next to making the lines, small enough to stay out of the way.
constexpr size_t kWriteOutBytes = 256 * 1024;
}  // namespace

CBufferedScript::CBufferedScript(const CString& path, int64_t* linesWritten)
    : m_path(path), m_linesWritten(linesWritten), m_pending(this) {
  m_buffer.reserve(kWriteOutBytes + 4096);
}

CBufferedScript::~CBufferedScript() { WriteOut(); }

void CBufferedScript::AppendLine(const CString& text, bool counted) {
  SavingSafePoint();
  AppendAnsi(m_buffer, text);
  m_buffer += "\r\n";
  if (m_linesWritten && counted) m_lineEnds.push_back(m_buffer.size());
  if (m_buffer.size() >= kWriteOutBytes) WriteBuffer();
}

void CBufferedScript::WriteOut() {
  WriteBuffer();
  if (!m_file.Close()) NoteSaveFailure(m_path);
}

void CBufferedScript::WriteBuffer() {
  if (m_buffer.empty()) return;
  // An unopened file is tried again at the next write, as each single append tried it.
  size_t written = 0;
  if ((!m_file.IsOpen() && !m_file.Open(m_path)) || !m_file.Write(m_buffer.data(), m_buffer.size(), &written))
    NoteSaveFailure(m_path);
  if (m_linesWritten)
    for (size_t end : m_lineEnds)
      if (end <= written) ++*m_linesWritten;
  m_lineEnds.clear();
  m_buffer.clear();
}
