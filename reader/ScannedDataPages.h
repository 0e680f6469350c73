// The data pages that the analysis's full-file scan saw, by the object id and index id in their headers
// (in 2005/2008 files bytes 2..5 and 6..7 of the allocation unit's id: a user table's unit and a system
// table can share the object id, never both). When a table's IAM chain names no page of its rows (its first IAM page
// is destroyed), its rows are still on these pages: the record loading and the table data export walk
// them instead, as the 2000 sysobjects walk falls back to the next-page chain.
#pragma once

#include <cstdint>
#include <vector>

// Forgets every page noted (Open, a confirmed Stop, the start of an analysis).
void ClearScannedDataPages();
// Notes one data page as the scan meets it, in file order.
void NoteScannedDataPage(int32_t headerObjectId, uint16_t headerIndexId, int64_t page);
// Keeps only the pages of the heap and clustered entries of g_AllIndexes; called once the index
// catalogue is complete, so the list holds no more than the user tables' own data pages.
void KeepScannedPagesOfTableEntries();
// The pages noted with this header object id and index id, in file order.
std::vector<int64_t> ScannedDataPagesOf(int32_t headerObjectId, uint16_t headerIndexId);

// A unit of a table upgraded from 2000 keeps the table's old ids: the index id in bytes 6..7 of the
// unit id is below 256 (0 heap, 1 clustered), its IAM and index pages carry it, and its data pages carry
// index id 0, as they did in 2000. True when a data page with this header index id is the unit's.
bool IsDataPageIndexIdOfUnit(uint16_t headerIndexId, uint16_t unitIndexId);
// The noted data pages of the unit, also those of an upgraded unit, in file order.
std::vector<int64_t> ScannedDataPagesOfUnit(int32_t unitObjectId, uint16_t unitIndexId);
