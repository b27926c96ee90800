// Read-only questions about sales: an item's sale figures for a customer, open documents before
// a date, invoice numbers and record ids, posted-line sums, an invoice's attachment text and the
// address a sales document is e-mailed to. They move the database's shared tables (index, range,
// current row); the sale figures put theirs back as they found them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;
class SOHeadObject;

// Inputs (i...) and answers (v...) of the sale figures; the caller owns it.
struct TzvSaleInfo {
  std::string iCustomer;
  std::string iItemCode;
  uint32_t iDate = 0;
  uint8_t iType = 0;
  double vCustLastPrice = 0;
  uint32_t vCustLastDate = 0;
  double vCustLast = 0;
  double vCustMonth = 0, vCust3Month = 0, vCust12Month = 0, vCust36Month = 0;
  double vItemLastPrice = 0;
  uint32_t vItemLastDate = 0;
  double vItemLast = 0;
  double vItemMonth = 0, vItem3Month = 0, vItem12Month = 0, vItem36Month = 0;
};

// The figures from the posted lines (the last prices are left as they are) ...
void SaleInfo(TzvDefaultDatabase& db, TzvSaleInfo& value);
// ... and from the sales totals, the last prices too. Both count the 36 months up to iDate's.
void SaleInfoNew(TzvDefaultDatabase& db, TzvSaleInfo& value);

// Setting 31 "SO-DECIMALCALCULATIONS" is not 0.
bool SODecimalCalculations(TzvDefaultDatabase& db);

// Open invoices (types 0, 4, 5) dated before beforeDate (0: any); open stock journals of kind 0
// with a line before it; an unposted stock journal of the kind; open sales journals whose period
// begins or ends before it.
bool HasOpenSoInvoices(TzvDefaultDatabase& db, uint32_t beforeDate);
bool HasOpenInJournals(TzvDefaultDatabase& db, uint32_t beforeDate);
bool HasUnpostedInJournal(TzvDefaultDatabase& db, int32_t inventoryCode);
bool HasOpenSoJournals(TzvDefaultDatabase& db, uint32_t beforeDate);

// The posted invoice's number (0 for none), and the record id of posted invoice number n (-1 for
// none); a posted head of another sales type is not that invoice.
int32_t SOGetInvoiceNumber(TzvDefaultDatabase& db, int32_t soPostedInvoiceRecordId);
int32_t SoGetPostedRecordId(TzvDefaultDatabase& db, int32_t invoiceNumber);

double SOPostedLineTotalNetAmountWithTax(TzvDefaultDatabase& db, int32_t soHeadId);
bool SOPostedHeadHasAllZeroLines(TzvDefaultDatabase& db, int32_t soHeadId);
// The head's attachment text; empty for no such head.
std::string SOInvoiceAttachment(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice);

// The address the document goes to: the contact's, else the item receiver's, when valid and
// ticked for the head's type; else the customer's. With oneInvoice a customer without an address
// gives "?" and one with an invalid address ''; without, the customer's address counts only when
// invoices go to it by e-mail. An unknown customer gives ''.
std::string SOHeadHasValidEmail(TzvDefaultDatabase& db, int32_t salesType, const std::string& customer,
                                const std::string& itemReceiver, const std::string& contact, bool oneInvoice);
std::string SOHeadHasValidEmail(TzvDefaultDatabase& db, SOHeadObject& head, bool oneInvoice);
// The same for a raw record laid out like the sales head table.
std::string SOHeadHasValidEmail(TzvDefaultDatabase& db, const std::vector<uint8_t>& headRec, bool oneInvoice);

}  // namespace zv
