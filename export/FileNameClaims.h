// The script names given out during one saving, so that no two objects share a file: Windows compares
// file names without regard to case, and the file-name forms fold several names into one ("Order
// Details" and "Order_Details"), so a later object would replace an earlier one's script.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "framework/String.h"

class CFileNameClaims {
 public:
  // The guarded file names (GuardedFileName of stem + suffix, for each suffix) that object objectId
  // gets in folder group `group`: stem itself while all of its names are free there, else the first of
  // stem_2, stem_3, ... whose names are all free. The same object asking again gets the same names.
  std::vector<CString> Claim(int group, int64_t objectId, const CString& stem, const std::vector<CString>& suffixes);

 private:
  std::map<std::pair<int, int64_t>, std::vector<CString>> m_given;
  std::set<std::pair<int, std::u16string>> m_taken;  // group and the name in the case Windows compares
};
