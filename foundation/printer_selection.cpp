// The printer choice travels between three forms: the selection record, a line of
// "zvPrinters.Ini" and the 761-byte system printers record. The record's texts are Windows-1252;
// conversion happens here, at that boundary.
#include "foundation/printer_selection.h"

#include <cstring>

#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/system_printers_rec.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"
#include "platform/file_system.h"
#include "platform/printers.h"

namespace zv {

// Converts a printer choice between the selection record, a comma-separated ini line and the
// fixed-width system record, and answers questions about the ini file and the default printer. The
// ini line is read and written by two functions that must agree on the order of nine fields.
// RDCClient changes both directions: writing cuts the name before "Session", and reading looks up
// the installed printer that starts with the stored name, so it must be set before either runs.
// The answers about the ini file and the default printer are cached for the process without a
// lock.
bool RDCClient = false;

namespace {

// 0 not yet asked, 1 the file exists, 2 it does not.
int zvPrintersIniExistsChecked = 0;
// Filled by DefaultWindwosPrinter on first success; empty means it has to be asked for.
std::string fDefaultWindwosPrinter;

// Links a printer type to its fixed key text. A type without a row yields an empty key.
struct PrinterTypeKey {
  TFixedPrinterType type;
  const char* key;
};

// Form and table-profile keys carry their number and are built in MapFixedPrinterTypeToString.
constexpr PrinterTypeKey kKeys[] = {
    {_fptSalesOrders, "INVOICEPRINTER"},
    {_fptBankServiceSystem, "BANKSERVICESYSTEMPRINTER"},
    {_fptARStatement, "ARSTATEMENTPRINTER"},
    {_fptArInterest, "ARINTERESTPRINTER"},
    {_fptPjJobDesc, "PJJOBDESCPRINTER"},
    {_fptQuotations, "QUOTATIONPRINTER"},
    {_fptBackOrders, "BACKORDERSPRINTER"},
    {_fptRecurringOrders, "RECURRINGORDERSPRINTER"},
    {_fptARSSStatements, "ARSSSTATEMENTPRINTER"},
    {_fptPurchaseOrder, "PURCHASEORDERPRINTER"},
    {_fptCustomReport, "CUSTOMREPORTPRINTER"},
    {_fptRegistration, "REGISTRATIONPRINTER"},
    {_fptBarcodes, "BARCODESPRINTER"},
    {_fptHandleSlip, "HANDLESLIPPRINTER"},
    {_fptHandleExtSlip, "HANDLESLIPEXTPRINTER"},
    {_fptHandleCheck, "HANDLESLIPCHECKPRINTER"},
    {_fptARCollectionLetters, "ARCOLLECTIONLETTERPRINTER"},
    {_fptMidtFactoringPS, "MIDTFACTORINGPSPRINTER"},
    {_fptPOJournal, "POJOURNALPRINTER"},
    {_fptDOStatement, "DOSTATEMENTPRINTER"},
    {_fptShelfLabels, "SHELFLABELSPRINTER"},
    {_fptAPInterest, "APINTERESTPRINTER"},
    {_fptARSingleLabelPrint, "ARSINGLELABELPRINT"},
    {_fptSOSingleLabel, "SOSINGLELABEL"},
    {_fptSOSingleLabelShelf, "SOSINGLELABELSHELF"},
    {_fptPOSingleLabel, "POSINGLELABEL"},
    {_fptPOSingleLabelShelf, "POSINGLELABELSHELF"},
    {_fptINSingleLabel, "INSINGLELABEL"},
    {_fptINSingleLabelShelf, "INSINGLELABELSHELF"},
    {_fptINBarcodeSingleLabel, "INBARCODESINGLELABEL"},
    {_fptBOMSingleLabel, "BOMSINGLELABEL"},
    {_fptDistribution, "DISTRIBUTIONPRINTER"},
    {_fptINInvAdjustmentForm, "ININVADJUSTMENTFORM"},
    {_fptEMBookingConfirmation, "EMBOOKINGCONFIRMATION"},
    {_fptUndispatchedSalesOrder, "UNDISPATCHEDSALESORDER"},
    {_fptPjJobReqDesc, "PJJOBREQPRINTER"},
    {_fptSORetailPrinter, "SORETAILPRINTER"},
    {_fptARCollectionPrinter, "ARCOLLECTIONPRINTER"},
    {_fptExportReportPrinter, "EXPORTREPORTPRINTER"},
};

// A zero-terminated Windows-1252 field as text.
std::string FieldText(const char* field, size_t width) {
  // strnlen stops at the field's width, so a field filled to its last byte without a zero is not
  // read past its end.
  size_t n = strnlen(field, width);
  return Win1252ToUtf8(std::string_view(field, n));
}

// Text into a zero-terminated Windows-1252 field, cut so the terminating zero always fits.
void SetFieldText(char* field, size_t width, const std::string& text) {
  // Converted before measuring, because the width counts Windows-1252 bytes: "Þ" takes two bytes
  // in UTF-8 but one here. A field of width 10 holds at most 9 bytes of text. Bytes after the zero
  // are not touched, so the caller clears the record first.
  std::string bytes = Utf8ToWin1252(text);
  size_t n = bytes.size() < width - 1 ? bytes.size() : width - 1;
  std::memcpy(field, bytes.data(), n);
  field[n] = '\0';
}

}  // namespace

// Numbered types build their key from FormId, padded with zeros: form 42 gives "FORM_000042", or
// "VD-FORM_000042" with the prefix. Other types ignore FormId and use the table.
std::string MapFixedPrinterTypeToString(TFixedPrinterType TheFixedPrinterType, int32_t FormId,
                                        bool AddVirtualPrefix) {
  std::string key;
  switch (TheFixedPrinterType) {
    case _fpForm: key = "FORM_" + Format("%.6d", FormId); break;
    case _fptTableProfile: key = "GETABLEPROFILE-" + Format("%.9d", FormId); break;
    case _fptTableProfileList: key = "GETABLEPROFILELIST-" + Format("%.9d", FormId); break;
    default:
      for (const PrinterTypeKey& k : kKeys) {
        if (k.type == TheFixedPrinterType) key = k.key;
      }
  }
  // An unknown type keeps its empty key even when the prefix is asked for, so callers can still
  // recognise it.
  if (AddVirtualPrefix && !key.empty()) key = "VD-" + key;
  return key;
}

// Takes the fields off the front of rest one by one, so the order of the statements is the file
// format. "Laser,1,0,2,LPT1,1,0,0,1" gives direct printing, no OEM conversion, two copies, port
// LPT1, orientation 1, no tray choice, tray 0 and a signature.
void AssignzvPrintersIniFileToPrintSelectionRec(TPrinterSelectionRec& P, const std::string& TheString) {
  P = TPrinterSelectionRec{};
  std::string rest = TheString;
  P.ThePrinterName = GetSubStringEx(rest, ",");
  P.PrintDirectToPrinter = GetSubStringEx(rest, ",") == "1";
  P.OEMConvert = GetSubStringEx(rest, ",") == "1";
  std::string copies = GetSubStringEx(rest, ",");
  // A line that ends early or leaves this field blank means one copy, not zero.
  P.Copies = copies.empty() ? 1 : static_cast<uint8_t>(StrToInt(copies));
  P.PrinterPort = GetSubStringEx(rest, ",");
  std::string orientation = GetSubStringEx(rest, ",");
  P.Orientation = static_cast<TPrinterOrientation>(orientation.empty() ? 0 : StrToInt(orientation));
  P.UsePrinterTrays = Utf8Cut(GetSubStringEx(rest, ","), 20) == "1";
  int32_t tray = 0;
  // A blank or non-numeric tray leaves the record's initial value in place instead of failing the
  // whole line.
  if (TryStrToInt(Utf8Cut(GetSubStringEx(rest, ","), 20), tray)) P.PrinterTrayId = tray;
  // After eight fields have been taken off, what is left is the ninth; it must be exactly "1".
  P.UseSignature = rest == "1";
  P.ThePrinterName = AdjustPrinterName(P.ThePrinterName);
}

std::string zvPrintersIniStringFromPrintSelectionRec(const TPrinterSelectionRec& P) {
  std::string name = P.ThePrinterName;
  // The session number can differ at the next logon, so the name is stored without it: "Laser in
  // Session 3" becomes "Laser in ", which AdjustPrinterName can later match to "Laser in Session
  // 5". A name without "Session" is kept whole.
  if (RDCClient) name = name.substr(0, name.find("Session"));
  const std::string items[] = {
      name,
      P.PrintDirectToPrinter ? "1" : "0",
      P.OEMConvert ? "1" : "0",
      Format("%d", static_cast<int>(P.Copies)),
      P.PrinterPort,
      Format("%d", static_cast<int>(P.Orientation)),
      P.UsePrinterTrays ? "1" : "0",
      Format("%d", P.PrinterTrayId),
      P.UseSignature ? "1" : "0",
  };
  std::string line;
  for (size_t i = 0; i < std::size(items); ++i) {
    // Cut after each item, so the line stays within the limit; a very long name or port pushes the
    // last fields out.
    line = Utf8Cut(line + (i == 0 ? "" : ",") + items[i], 255);
  }
  return line;
}

// Outside RDCClient the name passes unchanged. Otherwise the first installed printer that begins
// with the stored text, in the same letter case, is taken; without a match the stored name is
// returned.
std::string AdjustPrinterName(const std::string& TheStoredName) {
  if (!RDCClient) return TheStoredName;
  for (const std::string& installed : InstalledPrinters()) {
    if (installed.compare(0, TheStoredName.size(), TheStoredName) == 0) return installed;
  }
  return TheStoredName;
}

// Unlike the ini line, the name is taken as stored and does not go through AdjustPrinterName.
void AssignSystemPrintersRecToPrinterSelectionRec(const SystemPrintersRec& R, TPrinterSelectionRec& P) {
  P = TPrinterSelectionRec{};
  P.ThePrinterName = FieldText(R.PrinterDriverName, sizeof R.PrinterDriverName);
  P.PrintDirectToPrinter = R.PrintDirectToPrinter != 0;
  P.OEMConvert = R.OEMConvert != 0;
  P.Copies = static_cast<uint8_t>(R.Copies);
  // Tested after the narrowing to one byte, so a count that becomes zero there also turns into one
  // copy.
  if (P.Copies == 0) P.Copies = 1;
  P.PrinterPort = FieldText(R.PrinterPort, sizeof R.PrinterPort);
  P.Orientation = static_cast<TPrinterOrientation>(static_cast<uint8_t>(R.Orientation));
  P.UsePrinterTrays = R.UsePrinterTrays != 0;
  P.PrinterTrayId = R.PrinterTrayId;
  P.UseSignature = R.UseSignature != 0;
}

void AssignPrinterSelectionRecToSystemPrintersRec(const TPrinterSelectionRec& P, SystemPrintersRec& R) {
  // Must come first: SetFieldText writes only the text and its zero, so this is what clears the
  // rest of each field and any padding.
  std::memset(&R, 0, sizeof R);
  SetFieldText(R.PrinterDriverName, sizeof R.PrinterDriverName, P.ThePrinterName);
  R.PrintDirectToPrinter = P.PrintDirectToPrinter ? 1 : 0;
  R.OEMConvert = P.OEMConvert ? 1 : 0;
  R.Copies = P.Copies;
  SetFieldText(R.PrinterPort, sizeof R.PrinterPort, P.PrinterPort);
  R.Orientation = P.Orientation;
  R.UsePrinterTrays = P.UsePrinterTrays ? 1 : 0;
  R.PrinterTrayId = P.PrinterTrayId;
  R.UseSignature = P.UseSignature ? 1 : 0;
}

void AssignDefaultPrinterSelectionRec(TPrinterSelectionRec& P) {
  P = TPrinterSelectionRec{};
  // Matches the readers above, which also fall back to one copy.
  P.Copies = 1;
}

std::string zvPrintersIniFileName() {
  // The folder keeps its case: upper-casing it would name another folder on this file system.
  return PathFromNameWithPath(ProgramFileName()) + "zvPrinters.Ini";
}

bool zvPrintersIniExists() {
  // The disk is asked once per process, so a file created or removed later does not change the
  // answer.
  if (zvPrintersIniExistsChecked == 0) zvPrintersIniExistsChecked = FileExistsNoCase(zvPrintersIniFileName()) ? 1 : 2;
  return zvPrintersIniExistsChecked == 1;
}

// Finds the default by selecting index -1 for a moment and reading the selected name. The name is
// then remembered until a call finds no printers installed, which clears it.
std::string DefaultWindwosPrinter() {
  if (InstalledPrinters().empty()) {
    fDefaultWindwosPrinter.clear();
    return {};
  }
  if (fDefaultWindwosPrinter.empty()) {
    // The selection is shared state, so the earlier index is put back on both the normal and the
    // failing path.
    int remembered = SelectedPrinterIndex();
    SelectPrinterIndex(-1);
    try {
      fDefaultWindwosPrinter = SelectedPrinterName();
    } catch (...) {
      SelectPrinterIndex(remembered);
      throw;
    }
    SelectPrinterIndex(remembered);
  }
  return fDefaultWindwosPrinter;
}

// Creates the list on first use, stores its own copy of Rec and returns the copy's zero-based
// index: 0 for the first record, 1 for the second. The caller's Rec can be reused afterwards.
int AddSlipformSetupRecList(std::unique_ptr<TzvSlipFormSetupList>& List, const TzvSetupSlipFormSetupRec& Rec) {
  if (!List) List = std::make_unique<TzvSlipFormSetupList>();
  List->push_back(std::make_unique<TzvSetupSlipFormSetupRec>(Rec));
  return static_cast<int>(List->size()) - 1;
}

}  // namespace zv
