/*
 * Resolves which printer a print purpose uses on this terminal. Purpose and form id become a key,
 * the key finds a row in the shared system printers table, and that row is copied into the
 * selection before its driver name is matched against the installed printers. The copy takes
 * whatever row is current, so the lookup has to come directly before it.
 */
#include "tables/so/so_printers.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/machine_identity.h"
#include "foundation/system_printers_rec.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "platform/printers.h"
#include "tables/system/system_printers.h"

namespace zv {

bool SystemPrinterExists(TzvDefaultDatabase& db, const std::string& printerKey) {
  return FindSystemPrinterRow(db.SharedTable(IDTABLESYSTEMPRINTERS), printerKey, GetTerminalName(), db.Company());
}

TPrinterSelectionRec LoadPrinter(TzvDefaultDatabase& db, TFixedPrinterType theFixedPrinterType, int32_t formId) {
  TPrinterSelectionRec result{};
  const std::string key = MapFixedPrinterTypeToString(theFixedPrinterType, formId, false);
  if (SystemPrinterExists(db, key)) {
    SystemPrintersRec row{};
    db.SharedTable(IDTABLESYSTEMPRINTERS).GetCurrentRecord(reinterpret_cast<uint8_t*>(&row));
    AssignSystemPrintersRecToPrinterSelectionRec(row, result);
    result.ThePrinterName = Utf8Cut(
        MapClientPrinter(db.SharedTable(IDTABLESYSTEMPRINTERS).FieldByNameZv("PrinterDriverName")->AsString()), 255);
    result.PrinterPort = Utf8Cut(result.PrinterPort, 255);
  }
  // Covers both a missing row and a stored count of 0.
  if (result.Copies == 0) result.Copies = 1;
  result.TheCaption.clear();
  return result;
}

std::string MapClientPrinter(const std::string& printerName) {
  const std::string marker = "#" + ISLUppercaseString(GetWindowsUserName());
  const size_t at = ISLUppercaseString(printerName).find(marker);
  // Without a user name the marker would be a bare "#" and match other users' printers.
  if (GetWindowsUserName().empty() || at == std::string::npos) return printerName;
  // For user anna, "Laser#ANNA 3" gives the prefix "Laser#ANNA", so a different ending still
  // matches.
  const std::string prefix = printerName.substr(0, at + marker.size());
  for (const std::string& installed : InstalledPrinters())
    if (StringMin(installed.substr(0, prefix.size()), prefix) == 0) return installed;
  return printerName;
}

}  // namespace zv
