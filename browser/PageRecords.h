// Decoding the records of one page of a table: the page tests, the slot walk, and the two grid
// decoders (2005/2008 and 2000) that turn each record into a grid row.
#pragma once

#include <cstdint>
#include <vector>

#include "browser/GridSink.h"
#include "browser/RecordDecoder.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

enum PageRecordsResult {
  kPageWithoutSlots = 0,  // the page has no slot array: nothing decoded
  kPageDecoded = 1,       // decoded (or not a data page of the table: nothing decoded)
  kPageQuotaReached = 2,  // the caller's record visitor stopped the page
};

// True when the page in buffer is a data page that the plan's decoder reads: 2005/2008 a page of type 1
// (never a text page); 2000 a page of type 1 whose header object id is g_IamObjectId.
bool IsTableDataPage(const uint8_t* page, bool file2000);

// Reads page into g_PageBuffer and calls visit(cells) for each decodable record in slot order; an
// undecodable record is skipped. visit returns false to stop the page (the result is then
// kPageQuotaReached). cells belong to the call and are reused for the next record. A record that
// contradicts an assumed plan is skipped too, and counted in *contradicting when that is given.
template <typename Visit>
int DecodePageRecords(int64_t page, const RecordPlan& plan, Visit&& visit, int* contradicting = nullptr) {
  if (!CMdf_Repair::ReadPageSlots(page)) return kPageWithoutSlots;
  if (!IsTableDataPage(g_PageBuffer, plan.file2000)) return kPageDecoded;
  std::vector<RecordCell> cells;
  cells.reserve(plan.places.size());
  for (uint16_t offset : g_SlotList) {
    if (offset == 0 || !RecordFits(offset, 4)) continue;
    if (!IsDecodableRecordStatus(g_PageBuffer[offset])) continue;
    if (!DecodeRecord(g_PageBuffer, offset, plan, cells)) {
      if (contradicting && RecordContradictsPlan(g_PageBuffer, offset, plan)) ++*contradicting;
      continue;
    }
    if (!visit(static_cast<const std::vector<RecordCell>&>(cells))) return kPageQuotaReached;
  }
  return kPageDecoded;
}

// The 2005/2008 grid decoder: rebuilds g_RowColumns (the columns of tableId in column-id order),
// decodes the page and adds one grid row per record at g_GridRowIndex + 1, counting g_RowsShown.
// Returns kPageQuotaReached as soon as g_RowsShown reaches g_RowQuota.
int ShowPageRecords(IGridSink& grid, int64_t page, int64_t tableId);
// The 2000 grid decoder: the columns of g_TableColumns, each page's rows inserted from the top of the
// grid again (a later page's rows appear above an earlier page's). Never reaches a quota.
int ShowPageRecords2000(IGridSink& grid, int64_t page);
