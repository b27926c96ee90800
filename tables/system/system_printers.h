// The printer choice of every kind of printout per terminal, and optionally per company: stored in
// the installation's printer table (SYSTEM folder) or, when "zvPrinters.Ini" exists beside the
// program, in that file instead. The table class loads a choice into the print-selection record
// that printing code works from, and saves one back to whichever store is in use.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "foundation/printer_selection.h"
#include "foundation/system_printers_rec.h"
#include "tables/record_table.h"

namespace zv {

// The record is SystemPrintersRec byte for byte (761 bytes).
#define ZV_SYSTEMPRINTERS_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(Key, idtZString, 41)                        \
  F(CompanyId, idtZString, 9)                   \
  F(TheTerminalName, idtZString, 101)           \
  F(FormGroupId, idtLongInt, 4)                 \
  F(FormId, idtLongInt, 4)                      \
  F(UserId, idtZString, 21)                     \
  F(PrinterDriverName, idtZString, 251)         \
  F(PrintDirectToPrinter, idtBoolean, 1)        \
  F(OEMConvert, idtBoolean, 1)                  \
  F(Copies, idtLongInt, 4)                      \
  F(PrinterPort, idtZString, 61)                \
  F(Orientation, idtLongInt, 4)                 \
  F(UsePrinterTrays, idtBoolean, 1)             \
  F(PrinterTrayId, idtLongInt, 4)               \
  F(UseSignature, idtBoolean, 1)                \
  F(DescriptionFileName, idtZString, 21)        \
  F(IsDisabled, idtBoolean, 1)                  \
  F(AutoPrintAfterInvoice, idtBoolean, 1)       \
  F(SlipType, idtLongInt, 4)                    \
  F(PrinterDriverHandlesCopies, idtBoolean, 1)  \
  F(AskBeforePrinting, idtBoolean, 1)           \
  F(RunSOHeadMisc, idtBoolean, 1)               \
  F(SOHMiscMaintWindowName, idtZString, 21)     \
  F(Filler, idtByte, 100)

extern const TzvTableLayout kSystemPrintersLayout;  // SYSPRINT, table id 12101

class SystemPrintersObject : public TFieldsBaseObject {
public:
  SystemPrintersObject() : TFieldsBaseObject(kSystemPrintersLayout) {}
  ZV_RECORD_SLOTS(ZV_SYSTEMPRINTERS_FIELDS)
};

extern const TzvTableClassInfo k_TTableSystemPrintersClass;

// Finds the printer row of the key for the terminal on index 1: the company's own row first,
// then the terminal's row for every company. The row found stays current.
bool FindSystemPrinterRow(TzvTable& printers, const std::string& key, const std::string& terminal,
                          const std::string& company);

// "SYSPRINT.DAT" in the SYSTEM folder. Index 1 is (Key, TheTerminalName, CompanyId, UserId,
// FormGroupId); a choice for every company has an empty CompanyId. Used on the thread of its
// database; the printers file is process-wide and unlocked.
class _TTableSystemPrinters : public TzvRecordTable<SystemPrintersObject> {
public:
  static constexpr int kByKeyTheTerminalNameCompanyId = 1;  // Key, TheTerminalName, CompanyId, UserId, FormGroupId

  explicit _TTableSystemPrinters(TzvDatabase* database = nullptr);

  // Fills the selection with the choice for the printout on this terminal: from the printers
  // file when it exists, else this company's row, else the terminal's row for every company,
  // else the defaults (one copy); an empty printer name then becomes the system's default
  // printer when there is one. Answers true.
  bool LoadPrinter(TFixedPrinterType TheFixedPrinterType, int32_t FormId, TPrinterSelectionRec& PrinterSelectionRec);
  // Stores the selection for the printout on this terminal: in the table (this company's row)
  // when there is no printers file, else as the terminal's entry in the file. Answers false when
  // nothing was stored: a printout without a key, a file entry the file cannot hold (a terminal
  // name with "=" or a line break, a printer name with a comma, reported with ErrorBox), or a
  // row that could not be written (reported by SaveZvSystemPrinter).
  bool SavePrinter(TFixedPrinterType TheFixedPrinterType, int32_t FormId, const TPrinterSelectionRec& PrinterSelectionRec);
  // Writes the row of the key for this terminal and company from the block (every field after
  // the key fields). A failure is shown with ErrorBox, the row is left as it was and the answer
  // is false.
  bool SaveZvSystemPrinter(const std::string& TheKey, const SystemPrintersRec& R);

protected:
  // The terminal the choices belong to; the remote-desktop client's name in a remote session.
  virtual std::string TerminalName() const;
  // The printers file in use, '' when the choices are kept in the table.
  virtual std::string PrintersIniFile() const;

private:
  // Copies the block's fields after the key fields into the row being written.
  void CopyBlock(const SystemPrintersRec& R);
};

}  // namespace zv
