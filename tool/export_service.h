// The table export's pieces, for the program body and for tests.
#pragma once

#include <cstdint>

#include <string>

namespace zv {

class TzvTable;

// The export file of a table: the folder part of the -To value (up to and including its last
// backslash), the table's file name, "_", the company id and "_" when one is given (a run over
// several companies), then the rest of the -To value.
std::string ExportFileName(const std::string& toValue, const std::string& tableFileName,
                           const std::string& companyId);

// Writes every record of the open table, from its first, to the file as one JSON array (UTF-8,
// no byte-order mark, no blanks between tokens). The file appears complete or not at all: the text
// goes to a temporary file beside it that replaces it at the end. Raises "Cannot create file ..."
// when the file cannot be written, the engine's error for a field type it cannot convert, and the
// damaged-file status (2) for a record whose stored values cannot be read. Answers the number of
// records written and the path of the file as it was written.
struct TExportWritten {
  int64_t Records = 0;
  std::string Path;
};
TExportWritten ExportTableToFile(TzvTable& table, const std::string& fileName);

}  // namespace zv
