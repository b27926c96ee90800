// Which printer each kind of output goes to: the printer-type keys, the selection record callers
// work with, its line in "zvPrinters.Ini" beside the program, its conversions to and from the
// system printers record, the default printer and the slip-form setup list. Main thread only: the
// two caches here and the platform's printer selection are process-wide and unlocked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

struct SystemPrintersRec;

// The output types, each with its printer-type key.
enum TFixedPrinterType : uint8_t {
  _fptNone, _fptSalesOrders, _fptBankServiceSystem, _fpForm, _fptARStatement, _fptArInterest,
  _fptPjJobDesc, _fptQuotations, _fptBackOrders, _fptRecurringOrders, _fptARSSStatements,
  _fptPurchaseOrder, _fptCustomReport, _fptRegistration, _fptBarcodes, _fptHandleSlip,
  _fptHandleExtSlip, _fptHandleCheck, _fptARCollectionLetters, _fptMidtFactoringPS, _fptPOJournal,
  _fptDOStatement, _fptTableProfile, _fptTableProfileList, _fptShelfLabels, _fptAPInterest,
  _fptARSingleLabelPrint, _fptSOSingleLabel, _fptSOSingleLabelShelf, _fptPOSingleLabel,
  _fptPOSingleLabelShelf, _fptINSingleLabel, _fptINSingleLabelShelf, _fptINBarcodeSingleLabel,
  _fptBOMSingleLabel, _fptDistribution, _fptCommittmentOrders, _fptINInvAdjustmentForm,
  _fptEMBookingConfirmation, _fptUndispatchedSalesOrder, _fptPjJobReqDesc, _fptSORetailPrinter,
  _fptARCollectionPrinter, _fptExportReportPrinter
};

// The printer orientation.
enum TPrinterOrientation : uint8_t { poPortrait = 0, poLandscape = 1 };

// A printer choice as callers use it.
struct TPrinterSelectionRec {
  std::string TheCaption;      // at most 40 characters
  std::string ThePrinterName;  // short text
  bool PrintDirectToPrinter = false;  // to the port, not through the driver
  std::string PrinterPort;     // short text
  bool OEMConvert = false;     // text to the OEM code page when printing directly
  uint8_t Copies = 0;
  TPrinterOrientation Orientation = poPortrait;
  bool UsePrinterTrays = false;
  int32_t PrinterTrayId = 0;
  bool UseSignature = false;
};

// The setup of one slip form.
struct TzvSetupSlipFormSetupRec {
  int32_t TheId = 0;
  int32_t FormGroupId = 0;
  std::string Description;
  std::string NameOfDescriptionFile;
  int32_t NumberOfCopies = 0;
  std::string ThePort;
  bool UseWindowsDriver = false;
  std::string TheSalesOrderPrinter;
  bool OemConvert = false;
  bool DirectPrint = false;
  bool IsDisabled = false;
  bool AutoPrintAfterInvoice = false;
  uint8_t SlipType = 0;
  TPrinterOrientation Orientation = poPortrait;
  bool PrinterDriverHandlesCopies = false;
  bool RunSOHeadMisc = false;
  std::string SOHMiscMaintWindowName;  // at most 12 characters
  bool UsePrinterTrays = false;
  int32_t PrinterTrayId = 0;
  bool AskBeforePrinting = false;
  std::string TheVirtualDescFileMask;
  bool Link_cbInventory = false;
  bool Link_cbTransfer = false;
  bool Link_cbBillOfMaterial = false;
  bool Link_cbInventoryCount = false;
  int32_t InventoryPrice = 0;
  bool PriceWithVAT = false;
  std::string InGroupSkip;  // at most 60 characters
  uint8_t DefaultNrOfCopiesType = 0;
  bool Link_cbSOSalesOrder = false;
  bool Link_cbSOBackOrder = false;
  bool Link_cbSOQuotation = false;
  bool Link_cbSORecurringOrder = false;
  bool Link_cbSOProject = false;
  bool Link_cbSOzvPosInvoice = false;
  bool Link_cbSODistribution = false;
  bool Link_cbSOUndispSalesOrder = false;
  bool IsUOMQuantity = false;
  bool IsBarcodeSelection = false;
  int32_t FRDescriptionReport = 0;
  bool UseFRDescriptionReport = false;
};

// A slip-form setup list owns its records.
using TzvSlipFormSetupList = std::vector<std::unique_ptr<TzvSetupSlipFormSetupRec>>;

// Set when the program runs as a remote-desktop client whose printers carry extra text after
// their names. Off unless a host turns it on; nothing in this system does.
extern bool RDCClient;

// The printer-type key of the output type ("FORM_000042" for form 42, "GETABLEPROFILE-000000007"
// for profile 7), with "VD-" in front when addVirtualPrefix is set and the key is not empty.
std::string MapFixedPrinterTypeToString(TFixedPrinterType TheFixedPrinterType, int32_t FormId,
                                        bool AddVirtualPrefix);

// Clears the record and fills it from one "zvPrinters.Ini" line of nine comma-separated fields.
// Throws EConvertError for a copies or orientation field that is not a number.
void AssignzvPrintersIniFileToPrintSelectionRec(TPrinterSelectionRec& ThePrinterSelectionRec,
                                                const std::string& TheString);

// The "zvPrinters.Ini" line of the record: the nine fields joined by commas, the text cut to 255
// characters after each one; with RDCClient the printer name is cut before its first "Session".
std::string zvPrintersIniStringFromPrintSelectionRec(const TPrinterSelectionRec& ThePrinterSelectionRec);

// The printer name as stored, or with RDCClient the first installed printer's full name that
// begins with it.
std::string AdjustPrinterName(const std::string& TheStoredName);

// Clears the selection and copies the nine printer fields from the system printers record
// (copies 0 read as 1).
void AssignSystemPrintersRecToPrinterSelectionRec(const SystemPrintersRec& R, TPrinterSelectionRec& P);

// Clears the whole system printers record (its key fields too) and copies the nine printer fields
// into it; texts are cut to their fields, never written past them.
void AssignPrinterSelectionRecToSystemPrintersRec(const TPrinterSelectionRec& P, SystemPrintersRec& R);

// Clears the record and sets one copy.
void AssignDefaultPrinterSelectionRec(TPrinterSelectionRec& P);

// "zvPrinters.Ini" in the running program's folder. The folder keeps its case; the file is found
// without regard to case.
std::string zvPrintersIniFileName();

// Whether "zvPrinters.Ini" exists as a file; looked up once per run and remembered.
bool zvPrintersIniExists();

// The name of the default printer, read once per run and remembered; empty (and forgotten) while
// no printer is installed.
std::string DefaultWindwosPrinter();

// Appends a copy of the record to the list (made when empty) and answers its index.
int AddSlipformSetupRecList(std::unique_ptr<TzvSlipFormSetupList>& List, const TzvSetupSlipFormSetupRec& Rec);

}  // namespace zv
