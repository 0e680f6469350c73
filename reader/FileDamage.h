// What an analysis found wrong with the data file as a whole, beside what the parsers pass over page by
// page: a file cut short or not ending on a page boundary, and a catalogue that could not be found or
// read. Such a file still shows and saves what it holds, but neither the analysis nor a saving may end
// as if nothing were missing: the tree's row counts vanish with the catalogue, so nothing else looks short.
#pragma once

#include <cstdint>

#include "framework/String.h"

struct DataFileDamage {
  int64_t pagesShort = 0;          // pages the file header records beyond the last whole page of the file
  bool partPage = false;           // the length is not a whole number of pages
  bool catalogueNotFound = false;  // not one object row: no table or module could be found
  bool catalogueCut = false;       // a read failed part-way, or the tables' columns or row counts are missing

  bool Any() const { return pagesShort > 0 || partPage || catalogueNotFound || catalogueCut; }
};

// Set at the end of each analysis (AssessDataFileDamage); cleared with the catalogue lists.
extern DataFileDamage g_DataFileDamage;

// The page count the file header (page 0, the first record's fifth variable column) records for the
// file; 0 when page 0 is not a file header page or its record cannot be read.
int64_t RecordedPageCount();

// Sets g_DataFileDamage from the file's length, its header and the catalogue lists just parsed.
// readFailed: the analysis ended on a failed read.
void AssessDataFileDamage(bool readFailed);

// The analysis's message for a damaged file ("The data file is damaged: it ends 391 page(s) short...");
// empty when g_DataFileDamage holds nothing.
CString DataFileDamageMessage();
