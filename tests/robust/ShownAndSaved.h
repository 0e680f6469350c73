// What a user gets from the data file open in g_MdfFile (already analysed): every user table's rows as
// the grid shows them, and a whole-database saving's files and end message. Tests compare the two of an
// edited or damaged copy with those of the untouched file.
#pragma once

#include <map>
#include <string>
#include <vector>

using GridRows = std::vector<std::vector<std::string>>;

struct ShownAndSaved {
  std::map<std::string, GridRows> rows;          // table name -> grid rows, in grid order
  std::map<std::string, int32_t> treeCounts;     // table name -> the row count the tree shows
  std::map<std::string, std::string> files;      // saved file, relative to the output folder -> bytes
  std::string message;                           // the saving's end message
  long long rowsWritten = 0;                     // Insert statements the saving wrote
};

// Loads every user table into a grid (a load ended by an unreadable page keeps the rows shown so far),
// then saves the whole database into a folder of its own (removed afterwards).
ShownAndSaved ShowAndSaveEverything();
// Opens path, analyses it, and takes everything as above; the file is closed afterwards.
ShownAndSaved ShowAndSaveFile(const std::string& path);
// A copy of the fixture in a folder of its own, writable; returns its path.
std::string CopyOfFixture(const std::string& name, const std::string& hint);
// Replaces the file's bytes (the data file is closed first: it is held without sharing).
void OverwriteFile(const std::string& path, const std::string& bytes);
