// The real tables of the fixtures, as the fuzz harnesses start from them: each user table's columns in
// column-id order, the file's format and a few of its data pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/Catalogue.h"

struct FixtureTable {
  std::string fixture;
  bool file2000 = false;
  std::vector<_SYSCOLUMNS> columns;
  std::vector<std::vector<uint8_t>> pages;  // up to pagesPerTable real data pages of the table
};

// Every user table with at least one data page, over every accepted fixture, in a fixed order. Leaves
// no data file open.
std::vector<FixtureTable> CollectFixtureTables(size_t pagesPerTable);

// The accepted fixtures small enough to fuzz whole, one of each format and a file without user tables.
std::vector<std::string> SmallFixtureNames();
