// The ports of the stock rows' integrity check: the documents of the modules above the stock that
// wrote the rows.
#pragma once

#include <cstdint>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvTable;

// A kind of document the check holds a stock row against: the facade's shared tables of its heads
// and lines, and the names of the line fields it reads there (LineIdentifier and InvoiceDate empty
// where the kind has none).
struct TStockRowDocuments {
  TzvTable* Heads = nullptr;
  TzvTable* Lines = nullptr;
  const char* ItemField = "";
  const char* QuantityField = "";
  const char* LineIdentifierField = "";
  const char* InvoiceDateField = "";
};

// The open (posted false) or posted documents of one kind on the database. A port left unfilled
// makes the check report the row as not checked.
using TStockRowDocumentsPort = THookSlot<TStockRowDocuments(TzvDefaultDatabase&, bool posted)>;
// Posted sales and project invoices (filled by the sales), stock journals (the stock journals),
// project journals (the projects).
extern TStockRowDocumentsPort gSalesDocumentsOfStockRows;
extern TStockRowDocumentsPort gStockJournalsOfStockRows;
extern TStockRowDocumentsPort gProjectJournalsOfStockRows;

// A posted goods receipt's line as the check holds a row of it against: whether the receipt and
// the line were found, the line's item and the quantity the row should carry (the line's, negated
// for a receipt that credits).
struct TReceiptLineOfStockRow {
  bool ReceiptFound = false;
  bool LineFound = false;
  std::string Item;
  double Quantity = 0;
};
// The posted receipt of the fixed number a row of origin 27 keeps in HeadId, and its line of the
// fixed line number the row keeps in SequenceNumber (db, receipt number, line number). Filled by
// the purchases; the shared tables get their index and range back.
extern THookSlot<TReceiptLineOfStockRow(TzvDefaultDatabase&, int32_t receiptNumber, int32_t lineNumber)>
    gPostedReceiptLineOfStockRow;

}  // namespace zv
