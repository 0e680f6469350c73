// Steps of the analysis that are not reader operations of their own.
#pragma once

#include <cstdint>

// 2000 files: gives every index entry of a table the row count of the table's heap or clustered entry.
void SpreadRowCounts2000();
