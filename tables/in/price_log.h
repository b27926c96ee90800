// The price-change log ("INPRTRAN.DAT"): one row per price set of an edited item whose prices or
// purchase terms changed, holding the values before the change. Rows are only inserted, by the
// item's post, and deleted with their item.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INPRTRAN_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(Origin, idtLongInt, 4)                      \
  F(ItemCode, idtZString, 21)                   \
  F(DateChanged, idtDateTime, 8)                \
  F(PriceType, idtLongInt, 4)                   \
  F(Price, idtDouble, 8)                        \
  F(Vat, idtDouble, 8)                          \
  F(VatRation, idtDouble, 8)                    \
  F(PriceWithVat, idtDouble, 8)                 \
  F(Margin, idtDouble, 8)                       \
  F(MarginRatio, idtDouble, 8)                  \
  F(Profit, idtDouble, 8)                       \
  F(ProfitRatio, idtDouble, 8)                  \
  F(CostPrice, idtDouble, 8)                    \
  F(CurrencyCode, idtZString, 5)                \
  F(Exchange, idtDouble, 8)                     \
  F(NOTUSED_ForeignPrice, idtDouble, 8)         \
  F(PurchasePrice, idtDouble, 8)                \
  F(PurchaseDiscountRation, idtDouble, 8)       \
  F(TransferCost, idtDouble, 8)                 \
  F(Purchasefactor, idtDouble, 8)               \
  F(POJournalFixedNumber, idtLongInt, 4)        \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInPriceTranLayout;  // INPRTRAN, table id 9236

ZV_LAYOUT_OBJECT(InPriceTranObject, kInPriceTranLayout, ZV_INPRTRAN_FIELDS)

extern const TzvTableClassInfo k_TTableInPriceTranClass;

// Index 1 is (ItemCode, DateChanged, PriceType), unique: a second row for the same moment and price
// set is refused by the record manager with status 5.
class _TTableInPriceTran : public TzvRecordTable<InPriceTranObject> {
public:
  static constexpr int kByItemCodeDateChanged = 1;  // ItemCode, DateChanged, PriceType

  explicit _TTableInPriceTran(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The sources of a price change (a log row's Origin).
enum TPriceChangeOrigin : int32_t {
  kPriceChangeFromCard = 0,
  kPriceChangeFromReceipt = 3,  // the goods-receipt journal, with its line's fixed number
};

// The source of an item's next price change: the card, or the goods-receipt journal with its
// line's fixed number in LinkId.
struct TPriceChange {
  int32_t Origin = kPriceChangeFromCard;
  int32_t LinkId = 0;
};

// What the item table keeps for the log of its next post: the source of the change and the
// purchase terms only the first logged price set carries (reset to 0 after each row).
struct TzvPriceLogState {
  TPriceChange PriceChange;
  double PurchaseDiscountRation = 0;
  double TransferCost = 0;
};

class _TTableINItems;

// Writes the price log of an item being edited (before its post, inside its transaction): every
// price set in use when a purchase term or the cost price changed, else each price set whose
// own fields changed; each row holds the values before the edit. A row the log's unique key
// refuses (status 5) is dropped; any other error is raised. `log` is open on the item's database.
void LogPriceChange(_TTableINItems& items, _TTableInPriceTran& log, TzvPriceLogState& state);


}  // namespace zv
