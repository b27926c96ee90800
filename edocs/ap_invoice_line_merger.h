// Received invoice and credit-note lines turned into purchase-invoice journal lines: each line
// gets its account, text, reference and dimensions from the company's line mappings (or the
// vendor's expense account), its amount with VAT, and lines that post alike are merged into one,
// keeping the received lines that went into it. Used on the thread that owns zv_db.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edocs/bdocs_documents.h"

namespace zv {

struct TInvoiceLineMapping;
class TzvDefaultDatabase;

// The values of one received line that its breakdown row needs, from an invoice or a credit note.
struct TReceivedLine {
  std::string LineId;  // the invoice line's number; '' for a credit note
  std::string SellersItemID, Description, TaxCategoryCode;
  double Quantity = 0, LineExtensionAmount = 0;
  IzvPrice Price;
  bool HasDocumentVat = false;  // a first tax total with a first subtotal, or the line's own rate
  double DocumentVatPercent = 0;
  // The rate is the line's own (its item's tax category), not checked against its code.
  bool OwnRate = false;
};

// The line's own VAT rate: its item's tax category percent, when the line carries no tax total
// of its own and the document gives one. False, percent untouched, otherwise.
bool BDocsLineOwnRate(const IzvBDocsInvoiceLine& line, double& percent);
bool BDocsLineOwnRate(const IzvCreditNoteLine& line, double& percent);
// Where a line's rate stands, for messages: the line's number and the element its rate came from.
std::string BDocsLineRateElement(const IzvBDocsInvoiceLine& line);
std::string BDocsLineRateElement(const IzvCreditNoteLine& line);

// The line-level operations of the received-invoice import: VAT percent of a tax category code,
// amount with VAT, the expense text and the mapping of a vendor's item code.
class TBDocsApInvoiceHelper {
public:
  explicit TBDocsApInvoiceHelper(TzvDefaultDatabase& db) : fDb(db) {}
  // The first mapping of the vendor's item code, whatever its destination (no catch-all here);
  // none (nullptr) when missing. Raises "Cannot get item invoice mapping with VendorItemCode or
  // VendorNumber empty" when both are empty.
  std::unique_ptr<TInvoiceLineMapping> GetInvoiceLineMapping(const std::string& vendorItemCode,
                                                             const std::string& vendorNumber);
  // The percent of a UNCL 5305 code among the VAT percents of the tax type valid on the packed
  // date (read once per helper): S the highest, AA the second, Z and E 0, any other code 0.
  // Raises "Finn ekki virðisaukaskattsflokka í gildi fyrir %s" with fewer than two percents.
  double GetTaxPercentByTaxCode(const std::string& bDocsTaxCode, int32_t theTaxType, uint32_t invoiceDate);
  // The input VAT code whose rate is percent on the packed date (in use, valid then); '' for a
  // zero rate. Raises, naming `where`, when no code has the rate.
  std::string FindInputTaxCode(double percent, uint32_t date, const std::string& where);
  // The line's amount with VAT: plus its first tax total's tax amount, else grossed up by its own
  // rate, else by its code's percent on the packed date (the amount itself without a code).
  // Raises what the VAT lookup raises.
  double GetInvoiceLineNettoAmountWithTax(const IzvBDocsInvoiceLine& theBDocInvoiceLine, uint32_t theInvoiceDate);
  double GetCreditNoteLineNettoAmountWithTax(const IzvCreditNoteLine& theCreditNoteLine, uint32_t theInvoiceDate);
  // The company's expense text with "<N>", "<L>", "<ITEM>", "<R>", "<TXT>" filled, at most 255
  // characters.
  std::string GetAPExpensesText(const std::string& theVendorName, const std::string& theVendorId,
                                const std::string& theInvoiceNumber, const std::string& theInvoiceHeadText,
                                const std::string& theItemText);
  // Creates the vendor from the national register; raises text 3043041 for an id that is not a
  // legal identity number. True.
  bool CreateVendorIfNotExists(const std::string& vendorId, const std::string& vendorName);
  // Creates the vendor from the invoice's supplier party (number, identity number when the number
  // is one, name, street and post code). True once it is stored; any failure, a number that is
  // taken included, raises text 3043040 with the reason.
  bool CreateVendorFromBDoc(const IzvBDocsInvoice& theBDocInvoice);

private:
  TzvDefaultDatabase& fDb;
  bool fTaxListBuilt = false;
  std::vector<double> fTaxPercentList;
};

// One journal line to be written.
class TAPInvoiceLineMergeModel {
public:
  std::string FVendorName, FVendorNumber, FInvoiceNumber;
  uint32_t FInvoiceDate = 0, FDueDate = 0;  // packed; 0 = none
  int32_t FInvoiceLineType = 0;
  std::string FItemCode, FReference;
  double FQuantity = 0, FCostPrice = 0, FInputAmount = 0, FItemTaxPercent = 0;
  std::string FAccount, FSubAccount, FText, FDim1, FDim2, FDim3;
  // The input VAT code of the line's rate ('' for a zero rate): it books the VAT where the
  // line's account, left to the user, carries none.
  std::string FTaxCode;
  std::vector<TReceivedLine> FInvoiceLineList;

  // Fills the model from one received line: its mapping, VAT, account, text, reference and
  // dimensions; headReference is the journal head's reference. Raises what the VAT lookup raises.
  void SetData(TzvDefaultDatabase& db, const IzvBDocsInvoice& theBDocInvoice, const IzvBDocsInvoiceLine& theInvLine,
               const std::string& headReference);
  void SetData(TzvDefaultDatabase& db, const IzvBDocsCreditNote& theBDocCreditNote, const IzvCreditNoteLine& theCredNoteLine,
               const std::string& headReference);
  // Fills the model for an amount of the whole document (an allowance, a charge, a prepaid
  // amount, rounding): amount with VAT at the percent, and the vendor's postings unless
  // noAccount, when the account is left for the user and the text is given.
  template <class Document>
  void SetDocumentData(TzvDefaultDatabase& db, const Document& document, double inputAmount, double percent,
                       const std::string& taxCode, bool noAccount, const std::string& text,
                       const std::string& headReference);
  // A copy of every posting value, without the vendor name and the received lines.
  TAPInvoiceLineMergeModel CopyWithoutLines() const;
};

// The merged lines, in the order their first line came.
class TAPInvoiceLineMerger {
public:
  // Adds the model to the merged line with the same reference, accounts, text, dimensions and VAT
  // rate (amount and quantity summed), or as a new merged line; its received lines move along.
  // Lines of other rates never merge: the journal line books one rate.
  void AddInvoiceLine(TAPInvoiceLineMergeModel& theInvLine);
  std::vector<TAPInvoiceLineMergeModel>& Lines() { return fAPMergedLineList; }

private:
  std::vector<TAPInvoiceLineMergeModel> fAPMergedLineList;
};

// Seconds since 1970 (as the documents give dates) as a packed date; 0 for 1970-01-01 or
// unreadable text.
uint32_t BDocsDateToPacked(const std::string& seconds);
// The vendor number of a document's supplier id: every "-" removed, trimmed.
std::string BDocsVendorNumber(const std::string& supplierId);
// The vendor number of a document's supplier: one known by a 13-digit location number (GLN)
// rather than an identity number is the vendor that keeps that number as its EAN number, when
// there is one; otherwise the number of its id as above. Moves the shared vendor table.
std::string BDocsVendorNumber(TzvDefaultDatabase& db, const IBDocsSupplierParty& supplier);

}  // namespace zv
