// The opening every analysing probe command shares: the file as the data file, then the version check
// and the analysis with a host that keeps the reader's message instead of showing it.
#pragma once

#include <string>

#include "framework/String.h"

// Opens path into g_MdfFile; false, with the reason on stderr, when it cannot be opened.
bool OpenProbeFile(const std::string& path);
// Runs the version check (and with it the analysis) on the open file; returns the reader's message, if
// any. Afterwards the format flags say whether the file was accepted.
CString AnalyseProbeFile();
bool ProbeFileAccepted();
