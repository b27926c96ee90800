// The ports of the stock rows' integrity check: the documents of the modules above the stock that
// wrote the rows.
#pragma once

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

}  // namespace zv
