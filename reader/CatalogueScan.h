// The one full-file scan of a 2005/2008 analysis. It reads the file once, in large pieces, and for each
// page: sorts a system table's own data page into that table's list, hands the column-layout tables'
// pages to the layout reader, and notes every data page by its header object id (ScannedDataPages.h).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/List.h"

class ColumnLayoutReader;

// One system table the scan looks for. Its own data pages are type-1 pages whose header names the
// table's object id and its base index; user pages and the table's IAM and index pages can carry the
// same object id and are not taken.
struct ScanTarget {
  int32_t objectId;
  uint16_t baseIndexId;
  CList<int64_t>* pages;
};

// Pages at offsets 0, 8192, ... up to and including g_DbFileSize; a page the file ends inside reads as
// zeros after its last byte. layouts may be null. Calls WorkerSafePoint() between two pages.
void ScanFileForCatalogue(const std::vector<ScanTarget>& targets, ColumnLayoutReader* layouts);
