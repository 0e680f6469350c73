// Table order of columns and the nullability word of a column's status byte.
#include "export/ColumnOrder.h"

#include <utility>

void SortColumnsByOrder(CList<_SYSCOLUMNS>& columns) {
  // Exchange neighbours until a pass changes nothing. Only a strictly smaller later id exchanges, so
  // equal ids never pass each other. One table's columns are few, so the passes stay cheap.
  const size_t count = columns.GetCount();
  if (count < 2) return;
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (size_t i = 0; i + 1 < count; ++i) {
      _SYSCOLUMNS& earlier = columns.GetAt(i);
      _SYSCOLUMNS& later = columns.GetAt(i + 1);
      if (later.m_columnId < earlier.m_columnId) {
        std::swap(earlier, later);
        exchanged = true;
      }
    }
  }
}

CString GetNullabilityText(_SYSCOLUMNS column) {
  switch (column.m_status) {
    case 0:
    case 2:
      return CString("Null");
    case 1:
    case 3:
    case 5:
      return CString("Not Null");
    default:
      return CString("Unknown");
  }
}
