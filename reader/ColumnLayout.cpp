#include "reader/ColumnLayout.h"

#include "reader/MdfRepair.h"

void ReadColumnLayouts() {
  // Filled in with the record decoding; until then every column keeps the catalogue's own offsets.
}
