/*
 * Drives the reader through global state: OpenProbeFile fills g_MdfFile, AnalyseProbeFile works on
 * it, and ProbeFileAccepted then reads the format flags, so they must be called in that order.
 */
#include "tools/probe/ProbeAnalysis.h"

#include <cstdio>

#include "platform/File64.h"
#include "reader/MdfRepair.h"

namespace {
// Each message replaces the one before, so the last one is returned.
class MessageRecorder : public IProgressSink {
 public:
  void ShowMessage(const CString& text) override { m_message = text; }
  CString m_message;
};
}  // namespace

bool OpenProbeFile(const std::string& path) {
  FileOpenError error;
  if (g_MdfFile.Open(CString::FromUtf8(path), &error)) return true;
  std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), FileOpenErrorReason(error).ToUtf8().c_str());
  return false;
}

CString AnalyseProbeFile() {
  MessageRecorder host;
  CMdf_Repair reader;
  reader.SetHost(&host);
  g_AnalysisRunning = 1;
  reader.CheckFileVersion();
  g_AnalysisRunning = 0;
  return host.m_message;
}

bool ProbeFileAccepted() { return g_Is2000 || g_Is2005 || g_Is2008; }
