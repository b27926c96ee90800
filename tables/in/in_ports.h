// What the stock needs of the modules ranked above it (the sales, the purchases, the stock
// journals, the projects, the bookings, the prices): slots those modules' start-ups fill, and the
// typed values they hand over. An unfilled slot raises "not built yet" naming the operation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/date_time.h"
#include "tables/base/higher_modules.h"

namespace zv {

class InItemObject;
class TzvDatabase;
class TzvDefaultDatabase;
class TzvField;
class TzvTable;

// ---- the stock rows' integrity check: the documents of the modules above the stock that wrote
// the rows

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

// ---- what uses an item

// Deletes the course materials that use the item, in the caller's transaction; filled by the
// bookings of events and courses.
extern THookSlot<void(TzvDefaultDatabase&, const std::string& itemCode)> gDeleteCourseMaterialsOfItem;

// Whether documents of a module above the stock name the item, asked of that module.
using TItemUsagePort = THookSlot<bool(TzvDefaultDatabase&, const std::string& itemCode)>;
// Open sales lines, unfinished recurring sales lines (filled by the sales), lines of open and of
// posted purchase orders (the purchases).
extern TItemUsagePort gItemOnOpenSaleLines;
extern TItemUsagePort gItemOnUnfinishedRecurringOrder;
extern TItemUsagePort gItemOnPurchaseOrderLines;
extern TItemUsagePort gItemOnPostedPurchaseOrderLines;
// Lines of open goods receipts (the purchases).
extern TItemUsagePort gItemOnReceiptLines;

// Gives the item's open and posted sales lines the new item group; onProcess (when set) hears of
// each line changed. Runs in the caller's transaction. The sales fill the port that does it.
extern THookSlot<void(TzvDefaultDatabase&, const std::string& itemCode, const std::string& newItemGroup,
                      const std::function<void(TzvTable& sender)>& onProcess)>
    gUpdateItemGroupOnSalesLines;

// ---- serial moves

// What a serial move's LinkToTable names among the document lines of the modules above the stock.
enum class TSerialLink { None, OpenSale, PostedSale, OpenStockJournal, PostedStockJournal, OpenReceipt, PostedReceipt };

// The kind of the module's document line table of that id; None for any other table.
using TSerialLinkPort = THookSlot<TSerialLink(int32_t tableId)>;
// The sales lines (filled by the sales), stock journal lines (the stock journals), goods receipt
// lines (the purchases).
extern TSerialLinkPort gSalesSerialLink;
extern TSerialLinkPort gStockJournalSerialLink;
extern TSerialLinkPort gReceiptSerialLink;

// A posted sales head's invoice: its number and the type of the sales order.
struct TPostedSalesInvoice {
  int32_t Number = 0;
  int32_t Type = 0;
};

// Reads posted sales heads by record id; keeps its table open between calls. One thread.
class TPostedSalesInvoiceReader {
public:
  virtual ~TPostedSalesInvoiceReader() = default;
  // The invoice of the posted sales head of that record id; none when it is missing.
  virtual std::optional<TPostedSalesInvoice> Read(int32_t postedHeadRecordId) = 0;
};

// A new reader on the database, made by the sales; the caller owns it.
extern THookSlot<std::unique_ptr<TPostedSalesInvoiceReader>(TzvDatabase*)> gPostedSalesInvoices;

// ---- variation moves

// What a variation move shows of the document line it belongs to. TransType and Origin are set
// where the document says them; the rest only when the line was found.
struct TVariationMoveSource {
  std::optional<int32_t> TransType, Origin;
  bool LineFound = false;
  TDateTime Date = 0;
  std::string ItemCode, Description, Warehouse;
  double PurchasePrice = 0, CostPrice = 0, CostAmount = 0, SalesAmount = 0;
};

// Reads, for the variation moves that name them, the document lines of a module ranked above the
// stock; keeps its tables open between rows. One thread.
class TVariationMoveSourceReader {
public:
  virtual ~TVariationMoveSourceReader() = default;
  // False when the master table is none of the module's documents; otherwise fills what the
  // document shows (LineFound false when its head or line is gone).
  virtual bool Read(int32_t masterTableId, int32_t headRecordId, int32_t lineId, TVariationMoveSource& out) = 0;
};

// A new reader on the database, made by the module whose documents it reads; the caller owns it.
using TVariationMoveSourcePort = THookSlot<std::unique_ptr<TVariationMoveSourceReader>(TzvDatabase*)>;
// Sales documents (filled by the sales), stock journals (the stock journals), purchase orders and
// goods receipts (the purchases).
extern TVariationMoveSourcePort gSalesVariationMoveSource;
extern TVariationMoveSourcePort gStockJournalVariationMoveSource;
extern TVariationMoveSourcePort gPurchaseVariationMoveSource;

// ---- the item card's prices, which the prices module ranked above the card computes

// Whether the cost price may be typed on the card. Empty: it may.
extern TOptionalPort<bool(TzvDefaultDatabase& db)> gInCostPriceChangeIsEnabled;
// Recomputes the item's prices after `changed` (a field of item) was typed; false: nothing was
// computed. Empty: nothing is recalculated.
extern TOptionalPort<bool(TzvDefaultDatabase& db, InItemObject& item, TzvField* changed, bool inPrTrItemForm)>
    gInCalculateItemPrices;

}  // namespace zv
