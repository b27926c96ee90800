// The printer chosen on this computer for a fixed print purpose, with a stored printer name that
// carries a user's name after "#" mapped to the printer installed for that user.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/printer_selection.h"

namespace zv {

class TzvDefaultDatabase;

// The choice of this computer for the purpose (the company's row, else the row for every
// company); the defaults with one copy when there is none. The caption stays empty.
TPrinterSelectionRec LoadPrinter(TzvDefaultDatabase& db, TFixedPrinterType theFixedPrinterType, int32_t formId);
// Whether this computer has a printer row of the key; the row stays current in the shared table.
bool SystemPrinterExists(TzvDefaultDatabase& db, const std::string& printerKey);
// A stored name "<printer>#<user><anything>" of the process's user becomes the first installed
// printer beginning with "<printer>#<user>" (any case); any other name stays as it is.
std::string MapClientPrinter(const std::string& printerName);

}  // namespace zv
