// A script written line after line for the length of one table (its data script): the lines gather in a
// buffer and reach the file whole, in one write when the buffer is full, at every safe point where the
// saving may be held or ended, and when the writer goes (the table's end, or a saving that ended). The
// file is opened at the first write and stays open while the lines flow; a safe point that may hold or
// end the saving closes it too, so that a held saving keeps no file open. A file that cannot be opened
// or written is noted in SaveFailures.h, as a single append would note it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/SavingControl.h"
#include "framework/String.h"
#include "platform/TextFileWriter.h"

class CBufferedScript : public IPendingOutput {
 public:
  // linesWritten (when given) grows by each line that reached the file whole: a line that a full disk
  // cut short, and the lines after it, do not count.
  explicit CBufferedScript(const CString& path, int64_t* linesWritten = nullptr);
  ~CBufferedScript() override;
  CBufferedScript(const CBufferedScript&) = delete;
  CBufferedScript& operator=(const CBufferedScript&) = delete;

  const CString& Path() const { return m_path; }
  // After a safe point (never inside a line), text in the ANSI code page and CR LF join the buffer. A
  // line that is not counted (a batch separator) leaves linesWritten as it is.
  void AppendLine(const CString& text, bool counted = true);
  // Writes the gathered lines to the file's end (the script must exist; it is never created here) and
  // closes the file until the next write.
  void WriteOut() override;

 private:
  void WriteBuffer();

  CString m_path;
  std::string m_buffer;
  std::vector<size_t> m_lineEnds;  // where each line of the buffer ends, its CR LF included
  int64_t* m_linesWritten;
  CAppendFile m_file;
  ScopedPendingOutput m_pending;
};
