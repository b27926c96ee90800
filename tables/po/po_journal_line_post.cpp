// The goods-receipt line's landed cost, and what its post and delete write: the quantity waiting
// in open receipts, its stock row, the item card, the item vendor, descriptions, the item's shelf
// location and the line memo.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_vendor_items.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/serial_services.h"
#include "tables/in/unit_queries.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_journal_line_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {


// The %s placeholders in text are filled from args in order, and number is handed to
// zvFormatString together with the text.
std::string POJournalLinePostText(const char* text, int32_t number, const std::vector<std::string>& args = {}) {
  std::vector<FormatArg> formatArgs(args.begin(), args.end());
  return zvFormatString(text, formatArgs, number);
}

// Gives the field's value from before the current edit. Outside dsEdit, or when the field has no
// place among the old values, it falls back to the current value, so on an insert old and new are
// the same.
Variant OldOf(TzvTable& table, TzvField& field) {
  if (table.State() != dsEdit) return field.AsVariant();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(field);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : field.AsVariant();
}

// Compares the two values as text. It is false outside dsEdit, so a line being inserted does not
// count as changed.
bool Changed(TzvTable& table, TzvField& field) {
  return table.State() == dsEdit && OldOf(table, field).ToString() != field.AsVariant().ToString();
}

bool SettingOn(TzvDefaultDatabase& db, int32_t number) { return db.GetGeCtrlNumber(number) == 1; }

// An empty code matches nothing, not even an empty field, so a lookup row without a code cannot
// pass for the one a blank line asks for.
bool SameCode(TzvField* field, const std::string& code) { return !code.empty() && StringMin(field->AsString(), code) == 0; }

}  // namespace

// ==== the landed cost

double _TTablePOrderJournalLine::LineExtra() {
  POrderJournalLineObject& o = Obj();
  // Customs and WOPCost are amounts for the whole line, spread here over PUnitQuantity: 300 + 100
  // on 8 units adds 50 to each unit's cost. Without a quantity there is nothing to spread over and
  // the extra is 0.
  if (o.PUnitQuantity->IsZero()) return 0;
  return (o.Customs->AsFloat() + o.WOPCost->AsFloat()) / o.PUnitQuantity->AsFloat();
}

// The line's part of the receipt's pooled cost by weight, per unit. With a pool of 1000, a total
// weight of 50, a line weight of 10 and a quantity of 4, it gives 10 × 1000 / 50 / 4 = 50. A zero
// total weight or quantity gives 0 instead of a division by zero.
double _TTablePOrderJournalLine::WeightShare(POrderJournalHeadObject& head) {
  POrderJournalLineObject& o = Obj();
  const double totalWeight = head.TotalWeight->AsFloat(), quantity = o.PUnitQuantity->AsFloat();
  if (IsZero(totalWeight) || IsZero(quantity)) return 0;
  auto* receipt = dynamic_cast<_TTablePOrderJournalHead*>(GetMasterTable());
  // The head's line amount is multiplied by the exchange rate before the receipt's own total cost
  // is added, so both parts of the pool are in the same currency.
  const double pool = head.LineAmountInCost->AsFloat() * head.Exchange->AsFloat() + receipt->CalcTotalCost();
  return o.NetWeight->AsFloat() * pool / totalWeight / quantity;
}

// Works forward from purchase price to cost price; ReversedCostPrice goes the other way and has to
// mirror each formula here. A line type other than cost, account or item keeps its cost price, but
// its amounts are still recalculated at the end.
void _TTablePOrderJournalLine::CalcCostPrice() {
  POrderJournalLineObject& o = Obj();
  const int32_t type = o.LineInputType->AsInteger();
  if (type == kCostLine || type == kAccountLine) {
    o.CostPrice->SetAsFloat(o.PurchasePrice->AsFloat() * HeadObj().Exchange->AsFloat());
  } else if (type == kItemLine) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    POrderJournalHeadObject& h = HeadObj();
    const double purchase = o.PurchasePrice->AsFloat(), exchange = h.Exchange->AsFloat();
    // By weight, the pooled cost is added on top of the plain exchange rate; otherwise
    // CostPriceRate takes the place of the exchange rate. A price of 10 at a CostPriceRate of 160
    // with 50 in extras costs 1650.
    double cost = SettingOn(db, kPojCostByWeight) ? purchase * exchange + WeightShare(h) + LineExtra()
                                                  : purchase * h.CostPriceRate->AsFloat() + LineExtra();
    // The purchase factor replaces the cost found above instead of adding to it, so the weight
    // share and the line's extras drop out. A price of 10, exchange 150 and factor 1.2 give 1800;
    // with a zero factor the cost is 1500.
    if (SettingOn(db, kPojCostByPurchaseFactor)) {
      const double factor = GetInitemsobj().Purchasefactor->AsFloat();
      cost = IsZero(factor) ? purchase * exchange : exchange * factor * purchase;
    }
    o.CostPrice->SetAsFloat(cost);
  }
  CalcCostAmount();
}

// Both totals are written on each call, with 0 where they do not apply, so a line whose type has
// changed does not keep an amount from its former type.
void _TTablePOrderJournalLine::CalcCostAmount() {
  POrderJournalLineObject& o = Obj();
  const int32_t type = o.LineInputType->AsInteger();
  // A cost line counts toward the cost price when its type row is flagged for it. The code
  // comparison makes sure the row at hand belongs to this line's InputCode before its flag is
  // read.
  const bool inCost = type == kCostLine && !o.InputCode->AsString().empty() &&
                      SameCode(GetPOjTypeObj().POType, o.InputCode->AsString()) &&
                      GetPOjTypeObj().IncludeInPriceCalc->AsBoolean();
  // Without VAT, as the items' value it is set against in the cost-price rate.
  o.TotalAmountInCost->SetAsFloat(inCost ? o.TotalPurchasePrice->AsFloat() : 0);
  o.TotalCostAmount->SetAsFloat(type == kItemLine ? o.CostPrice->AsFloat() * o.PUnitQuantity->AsFloat() : 0);
}

// The forward price with the purchase factor is rate × factor × price, so the way back divides by
// both; only a zero rate leaves no way back, and the purchase price then stays.
void _TTablePOrderJournalLine::ReversedCostPrice(double newCostPrice) {
  POrderJournalLineObject& o = Obj();
  POrderJournalHeadObject& h = HeadObj();
  const int32_t type = o.LineInputType->AsInteger();
  const bool exchangeZero = h.Exchange->IsZero();
  const double exchange = h.Exchange->AsFloat();
  // newCostPrice is not used for cost and account lines: they turn back the cost price already on
  // the line. With a zero exchange rate the purchase price is set equal to the cost price.
  if (type == kCostLine || type == kAccountLine) {
    o.PurchasePrice->SetAsFloat(exchangeZero ? o.CostPrice->AsFloat() : o.CostPrice->AsFloat() / exchange);
  } else if (type == kItemLine) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    o.CostPrice->SetAsFloat(newCostPrice);
    const double cost = o.CostPrice->AsFloat(), extra = LineExtra();
    // Undoes the forward formula by removing the per-unit additions before dividing by the rate: a
    // cost of 1650 with 50 in extras and a CostPriceRate of 160 gives back 10.
    if (SettingOn(db, kPojCostByWeight)) {
      if (!exchangeZero) o.PurchasePrice->SetAsFloat((cost - (extra + WeightShare(h))) / exchange);
    } else if (!h.CostPriceRate->IsZero()) {
      o.PurchasePrice->SetAsFloat((cost - extra) / h.CostPriceRate->AsFloat());
    }
    // As in CalcCostPrice, the purchase factor has the last word and overwrites the price found
    // above, using the full cost without removing extras: 1800 / (150 × 1.2) = 10.
    if (SettingOn(db, kPojCostByPurchaseFactor)) {
      const double factor = GetInitemsobj().Purchasefactor->AsFloat();
      if (!exchangeZero)
        o.PurchasePrice->SetAsFloat(IsZero(factor) ? cost / exchange : cost / (exchange * factor));
      else if (IsZero(factor))
        o.PurchasePrice->SetAsFloat(cost);
    }
  }
  CalcCostAmount();
}

void _TTablePOrderJournalLine::Calulate() {
  CalcCostPrice();
  DoPriceCalc(true);
}

// ==== the quantity in open receipts

int32_t _TTablePOrderJournalLine::HeadDebCredBefore() {
  // While the head is being edited this is its DebCred from before that edit; otherwise it is the
  // current one. InternalPost needs it to reverse a quantity with the sign it was added under.
  _BaseHeadTable* head = GetMasterTable();
  POrderJournalHeadObject& h = HeadObj();
  return OldOf(*head, *h.DebCred).ToInt32();
}

// Moves QuantityInPoJournals on one stock row by a signed quantity. Callers undo an earlier move
// by passing the same quantity negated with the same debCred.
void _TTablePOrderJournalLine::UpdateWarehouse(const std::string& itemCode, const std::string& warehouse,
                                               double quantity, int32_t debCred) {
  // Posted receipts no longer wait, so they do not touch the count. Zero is judged with the
  // Quantity field's decimals, and the return comes before the lookup, so a line without quantity
  // does not fail on a missing stock row.
  if (IsPostedTable || IsZeroEx(quantity, static_cast<int16_t>(-Obj().Quantity->Decimals))) return;
  _TTableInItemWarehouse& stock = *fInItemWarehouseTable;
  stock.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  // The stock row waits its turn: another user's stock move holds it until that user's
  // transaction ends (also a moment past the company-wide lock's release), and an edit that met
  // that lock would be refused instead of waiting.
  if (!FindkeyLockedUntilTransactionEnds(stock, {Variant(itemCode), Variant(warehouse)}))
    throw Exception(POJournalLinePostText("Finn ekki birgðageymslu \"%s\" fyrir vörunúmer \"%s\"", 3018907, {warehouse, itemCode}));
  stock.Edit();
  TzvField* waiting = stock.Obj().QuantityInPoJournals;
  // A nonzero debCred flips the sign: 5 on a receipt with debCred 0 adds 5, while 5 with debCred 1
  // subtracts 5. Taking back the latter passes -5 and so adds 5 again.
  waiting->SetAsFloat(waiting->AsFloat() + (debCred != 0 ? -quantity : quantity));
  stock.Post();
}

void _TTablePOrderJournalLine::HoldItems(std::vector<std::string> itemCodes) {
  if (IsPostedTable) return;
  // The rows are held through a table object of their own, created on first use and then kept, so
  // that holding them does not move fTableINItems from the item it stands on.
  if (!fHeldItemsTable) {
    fHeldItemsTable = std::make_unique<_TTableINItems>(Database());
    fHeldItemsTable->DoNotCalcFields = true;
  }
  if (!fHeldItemsTable->Active()) fHeldItemsTable->Open();
  HoldItemRows(*fHeldItemsTable, std::move(itemCodes));
}

// ==== the stock row, the item card and the item vendor

bool _TTablePOrderJournalLine::HasLaterTransactions() {
  POrderJournalLineObject& o = Obj();
  // The receipt's day is IntransDate if set, then the head's received date, then today.
  // WriteStockRow uses the same order for a new row's JournalDate, and the two must agree for
  // "later" to mean later than the row being written.
  uint32_t day = IntransDate;
  if (day == 0) day = static_cast<uint32_t>(HeadObj().ReceivedDate->AsInteger());
  if (day == 0) day = MachineDate();
  // The search starts the day after, so other movements on the receipt's own day do not count as
  // later.
  const uint32_t after = IncDay(day, 1);
  const std::string item = o.InputCode->AsString();
  _TTableINTrans& rows = *fIntransTableLookup;
  TzvTableState state(rows);
  state.Index(_TTableINTrans::kByItemCodeJournalDate);
  InTransObject& r = rows.Obj();
  // The index runs by item and then date, so the scan starts at the first row of the item on or
  // after that day and stops when the item code changes. For a receipt on the 10th, a purchase of
  // 3 on the 12th gives true; a row of -3 is passed over.
  rows.FindNearest({Variant(item), Variant(static_cast<int32_t>(after))}, true);
  for (; !rows.Eof() && StringMin(r.ItemCode->AsString(), item) == 0; rows.Next()) {
    // Rows that say nothing of a later purchase: transfers, counts and sales.
    const int32_t code = r.TransactionCode->AsInteger();
    const bool saysNothing = code == _cbTransfer || code == _cbInventoryCount || code == kTransactionCodeSale;
    if (r.Quantity->AsFloat() > 0 && !saysNothing) return true;
  }
  return false;
}

void _TTablePOrderJournalLine::UpdateItemCard(POrderJournalHeadObject& head) {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableINItems& items = *fTableINItems;
  InItemObject& item = GetInitemsobj();
  // For a line created from out-processing, with the setting on, the cost price also stands in as
  // the card's purchase price, and the purchase factor is then reset to 1.
  const bool fromCost = o.LineCreateType->AsInteger() == kFromOutProcessing && db.GetGeCtrlNumber(kPojOutProcessingCost) != 0;
  const double purchase = MapToUnitCode(fromCost ? o.CostPrice->AsFloat() : o.PurchasePrice->AsFloat());
  const double cost = MapToUnitCode(o.CostPrice->AsFloat());
  // The reason and the receipt number are given to the price log before the card is edited, so
  // they are in place when the post changes the prices.
  items.PriceLog.PriceChange = {kPriceChangeFromReceipt, o.POJournalFixedNumber->AsInteger()};
  items.Edit();
  if (fromCost || item.Purchasefactor->IsZero()) item.Purchasefactor->SetAsFloat(1);
  item.PurchasePrice->SetAsFloat(purchase);
  item.CurrencyCode->SetAsString(head.CurrencyCode->AsString());
  item.Exchange->SetAsFloat(head.Exchange->AsFloat());
  // An open receipt updates just the purchase side of the card: price, currency, exchange rate and
  // an empty factor. The cost price and the selling prices wait until the line is in the posted
  // table.
  if (IsPostedTable) {
    item.CostPrice->SetAsFloat(cost);
    // A selling price left at 0 was never chosen: the item keeps its own.
    const bool withTax = head.PriceCalcInputWithTax->AsBoolean();
    TzvField* const selected[] = {withTax ? o.SelectedPrice1WithTax : o.SelectedPrice1,
                                  withTax ? o.SelectedPrice2WithTax : o.SelectedPrice2,
                                  withTax ? o.SelectedPrice3WithTax : o.SelectedPrice3};
    // Selling prices are numbered from 1 on the item and from 0 in the array, hence n - 1. The
    // head's tax choice picks both the source and the target, so a price with tax is not stored as
    // one without.
    for (int32_t n = 1; n <= 3; ++n) {
      const double price = selected[n - 1]->AsFloat();
      if (NotZero(price)) (withTax ? items.GetUnitPriceWithTax(n) : items.GetUnitPrice(n)).SetAsFloat(price);
    }
    if (SettingOn(db, setting::kInUseIsbnAs)) {
      item.PrimarySupplier->SetAsString(head.Vendor->AsString());
      const int32_t received = head.ReceivedDate->AsInteger();
      item.PublishDate->SetAsInteger(received != 0 ? received : static_cast<int32_t>(MachineDate()));
    }
  }
  items.Post();
}

void _TTablePOrderJournalLine::UpdateItemVendor(POrderJournalHeadObject& head) {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableInItemVendor& rows = *fInItemVendorTable;
  rows.SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
  // Only an existing item-vendor row is updated; a purchase from a vendor not linked to the item
  // creates no link.
  if (!rows.Findkey({o.InputCode->AsVariant(), head.Vendor->AsVariant()})) return;
  const std::string item = o.InputCode->AsString(), unit = o.UnitCode->AsString();
  InItemObject& card = GetInitemsobj();
  // The two prices go to different units: the last purchase price to the item's stock unit, the
  // vendor's list price to its purchase unit. Both start from the unit on the line.
  const double price = MapItemUnitFromTo(db, item, unit, card.UnitCode->AsString(), o.PurchasePrice->AsFloat(), "UnitCode");
  const double listPrice = o.VendorPrice->IsZero() ? 0
                                                   : MapItemUnitFromTo(db, item, unit, card.PurchaseUnitCode->AsString(),
                                                                       o.VendorPrice->AsFloat(), "UnitCode");
  InItemVendorObject& r = rows.Obj();
  rows.Edit();
  r.LastPurchasePrice->SetAsFloat(price);
  r.LastPurchaseQuantity->SetAsFloat(o.Quantity->AsFloat());
  const int32_t received = head.ReceivedDate->AsInteger();
  r.LastPurchaseDate->SetAsInteger(received != 0 ? received : static_cast<int32_t>(MachineDate()));
  r.LastPurchaseDiscount->SetAsFloat(o.VendorDiscount->AsFloat());
  // A zero list price means the line has none, so the row keeps the vendor price it had.
  if (!o.VendorPrice->IsZero()) r.VendorItemPrice->SetAsFloat(listPrice);
  rows.Post();
}

// Expects fINTransTable to stand on the line's stock row when found is true, as
// UpdateInTransactions leaves it; moving that table in between would overwrite another row.
void _TTablePOrderJournalLine::WriteStockRow(POrderJournalHeadObject& head, bool found) {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableINTrans& trans = *fINTransTable;
  InTransObject& t = trans.Obj();
  InItemObject& item = GetInitemsobj();
  const double itemCost = item.CostPrice->AsFloat(), itemVolume = item.UnitVolume->AsFloat();
  const std::string stockUnit = item.UnitCode->AsString();
  const bool credit = head.DebCred->AsInteger() != _cbDebet;
  // The stock row carries the direction in its sign: 5 units with a cost amount of 500 on a credit
  // receipt are written as -5 and -500. The unit prices stay unsigned.
  const double sign = credit ? -1 : 1, quantity = o.Quantity->AsFloat();
  // With this setting, stock from an open receipt is valued at the item card's cost price: 5 units
  // at 100 give 500, whatever the line's own cost. Once posted, the line's landed cost is used.
  const bool atItemCost = !IsPostedTable && db.GetGeCtrlNumber(kPojStockAtItemCost) != 0;
  const double costPrice = atItemCost ? itemCost : MapToUnitCode(o.CostPrice->AsFloat());
  const double costAmount = atItemCost ? itemCost * quantity * sign : o.TotalCostAmount->AsFloat() * sign;
  const double vendorPrice = MapToUnitCode(o.VendorPrice->AsFloat());
  const double purchasePrice = MapToUnitCode(o.PurchasePrice->AsFloat());
  if (found) {
    trans.Edit();
  } else {
    trans.Insert();
    // The date is set only on a new row. Rewriting an existing row keeps the day it was first
    // booked on, even if the head's received date has changed since.
    uint32_t day = IntransDate;
    if (day == 0) day = static_cast<uint32_t>(head.ReceivedDate->AsInteger());
    if (day == 0) day = MachineDate();
    t.JournalDate->SetAsInteger(static_cast<int32_t>(day));
  }
  trans.AllowNegativeInventory = AllowNegativeInventory;
  t.Origin->SetAsInteger(Origin());
  t.HeadId->SetAsInteger(o.POJournalFixedNumber->AsInteger());
  t.SequenceNumber->SetAsInteger(static_cast<int32_t>(LineFixedSeqNumber()));
  t.Vendor->SetAsString(o.Vendor->AsString());
  t.ItemCode->SetAsString(o.InputCode->AsString());
  t.Text->SetAsString(o.Text->AsString());
  t.Warehouse->SetAsString(o.Warehouse->AsString());
  t.Voucher->SetAsString(head.Voucher->AsString());
  t.Dim1->SetAsString(o.Dim1->AsString());
  t.Dim2->SetAsString(o.Dim2->AsString());
  t.Dim3->SetAsString(o.Dim3->AsString());
  t.TransactionCode->SetAsInteger(kTransactionCodePurchase);
  t.JournalHType->SetAsInteger(_cbJournalAutomatic);
  t.CurrencyCode->SetAsString(head.CurrencyCode->AsString());
  t.Exchange->SetAsFloat(head.Exchange->AsFloat());
  t.Quantity->SetAsFloat(quantity * sign);
  t.TypeOfInTransaction->SetAsInteger(credit ? _cbTOfInTtransReturned : _cbTOfInTtransNotDefined);
  t.CostAmount->SetAsFloat(costAmount);
  t.CostPrice->SetAsFloat(costPrice);
  t.NetWeight->SetAsFloat(o.NetWeight->AsFloat());
  // Volume is taken from the absolute quantity, so unlike quantity and cost amount it is positive
  // on credit receipts too.
  t.UnitVolume->SetAsFloat(std::fabs(quantity) * itemVolume);
  t.SalesAmount->SetAsFloat(0);
  t.VendorPrice->SetAsFloat(vendorPrice);
  t.VendorDiscount->SetAsFloat(o.VendorDiscount->AsFloat());
  t.PurchasePrice->SetAsFloat(purchasePrice);
  t.BatchNumber->SetAsString(o.BatchNumber->AsString());
  t.BatchExpiryDate->SetAsVariant(o.BatchExpiryDate->AsVariant());
  t.NumberOfPackages->SetAsFloat(o.PUnitQuantity->AsFloat());
  t.UnitCode->SetAsString(stockUnit);
  t.INPUnitCode->SetAsString(o.UnitCode->AsString());
  t.PoBatchId->SetAsInteger(ExtraNumberOf(o));
  t.JobNumber->SetAsString(o.Jobnumber->AsString());
  const std::string reference = o.Reference->AsString();
  // The line's own reference wins; the head's fills in when the line has none.
  t.Reference->SetAsString(!reference.empty() ? reference : head.Reference->AsString());
  // Serial numbers and variations are handed over before the post, since the stock table can act
  // on them there only if it already has them.
  trans.SetSerialNumbers(SerialNumbers());
  trans.SetVariationsActive(true);
  trans.SetVariation(Variations());
  trans.Post();
  LastPostedInTransRecordId = t.RecordId->AsInteger();
}

// Brings the line's stock row into step with the line: removes it, leaves it out, or writes it.
// The row is found by origin, receipt number and the line's fixed sequence number, so repeated
// posts rewrite one row instead of adding more.
void _TTablePOrderJournalLine::UpdateInTransactions(bool deleting) {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool writable = State() == dsEdit || State() == dsInsert;
  // The flag is written only while the line is in edit or insert, as a field cannot be set on a
  // line that is being deleted, and only when it differs, so the line is not marked as changed for
  // nothing.
  auto setBooked = [&](bool value) {
    if (writable && o.BookedToIntrans->AsBoolean() != value) o.BookedToIntrans->SetAsBoolean(value);
  };
  _TTableINTrans& trans = *fINTransTable;
  TzvTableState state(trans);
  state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber);
  const bool found = trans.Findkey({Variant(Origin()), o.POJournalFixedNumber->AsVariant(),
                                    Variant(static_cast<int32_t>(LineFixedSeqNumber()))});
  const int32_t type = o.LineInputType->AsInteger();
  int32_t itemClass = 0;
  if (type == kItemLine) {
    InItemObject& item = GetInitemsobj();
    // An item line must match an item card before anything is written, as its class decides
    // whether it has stock at all. This applies when deleting as well.
    if (!SameCode(item.ItemCode, o.InputCode->AsString()))
      throw Exception(POJournalLinePostText("Finn ekki vörunúmer %s", 3040835, {o.InputCode->AsString()}));
    itemClass = item.ItemClass->AsInteger();
  }
  trans.AllowNegativeInventory = AllowNegativeInventory;
  // Cost lines, account lines and service items keep no stock. A row can still be found if the
  // line was an ordinary item line earlier, and it is then deleted.
  if (deleting || type == kCostLine || type == kAccountLine || itemClass == _cbServiceItem) {
    setBooked(false);
    if (found) trans.Delete();
    return;
  }
  if (type != kItemLine) return;
  // An open receipt's line enters stock only when booking is asked for. A line already in stock
  // skips this exit, so its row follows later edits even with BookToInTrans off.
  if (!found && !IsPostedTable && !BookToInTrans) {
    setBooked(false);
    return;
  }
  setBooked(true);
  POrderJournalHeadObject& h = HeadObj();
  const int32_t debCred = h.DebCred->AsInteger();
  // Prices are taken from goods coming in: any quantity when debCred is 0, or a negative one when
  // it is 1, such as -3 on a credit receipt. With stock held at item cost, an open receipt leaves
  // the card alone.
  const bool mayTouchCard = (IsPostedTable || db.GetGeCtrlNumber(kPojStockAtItemCost) == 0) && !DoNoUpdateItemPrice &&
                            (debCred == 0 || (debCred == 1 && o.Quantity->AsFloat() < 0));
  // The card is skipped if either price is zero or a later purchase has already set newer prices.
  // The scan for later rows comes last because it is the costly test, and it reads through
  // fIntransTableLookup so that the row found above stays current for WriteStockRow.
  if (mayTouchCard && NotZero(o.PurchasePrice->AsFloat()) && NotZero(o.CostPrice->AsFloat()) && !HasLaterTransactions())
    UpdateItemCard(h);
  // The vendor row is updated on posting even when later transactions exist; that test guards the
  // item card alone.
  if (mayTouchCard && IsPostedTable && NotZero(o.PurchasePrice->AsFloat())) UpdateItemVendor(h);
  WriteStockRow(h, found);
}

void _TTablePOrderJournalLine::DeleteInTransactions() {
  if (IsPostedTable) return;
  POrderJournalLineObject& o = Obj();
  _TTableINTrans& trans = *fINTransTable;
  TzvTableState state(trans);
  state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber);
  // A line with no stock row is no error: the booked flag is still cleared below.
  if (trans.Findkey({Variant(_cbPOJournal), o.POJournalFixedNumber->AsVariant(),
                     Variant(static_cast<int32_t>(LineFixedSeqNumber()))}))
    trans.Delete();
  if ((State() == dsEdit || State() == dsInsert) && o.BookedToIntrans->AsBoolean()) o.BookedToIntrans->SetAsBoolean(false);
}

void _TTablePOrderJournalLine::CheckBookedToInventory() {
  POrderJournalLineObject& o = Obj();
  // Stops edits to an open line whose goods are already in stock, as stock and receipt would then
  // disagree. The booking process and callers that set AllowEditOnBookedToIntrans pass. Deletes
  // are checked separately in DoBeforeDelete.
  if (IsPostedTable || State() != dsEdit || !o.BookedToIntrans->AsBoolean() || InBookingProcess ||
      AllowEditOnBookedToIntrans)
    return;
  throw Exception(POJournalLinePostText("Þessi vörumóttökulína [%s,%s] er skráð inn á lager. Ekki má breyta henni.", 3019354,
                       {o.POJournalFixedNumber->AsString(), std::to_string(LineFixedSeqNumber())}));
}

// ==== descriptions, location

void _TTablePOrderJournalLine::FillDescriptions() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.InputCode->AsString(), vendor = o.Vendor->AsString(), text = o.Text->AsString();
  // Without a link between item and vendor nothing is filled in, the item card included.
  if (!ItemCodeVendorExists(db, item, vendor, false)) return;
  _TTableInItemVendor& rows = *fInItemVendorTable;
  rows.SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
  // The line's text goes only into descriptions that are empty, here and in the two places below,
  // so wording entered earlier is kept.
  if (rows.Findkey({Variant(item), Variant(vendor)}) && rows.Obj().VendorItemDescription->AsString().empty()) {
    rows.Edit();
    rows.Obj().VendorItemDescription->SetAsString(text);
    rows.Post();
  }
  _TTableINItems& items = *fTableINItems;
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (items.Findkey({Variant(item)}) && items.Obj().Description->AsString().empty()) {
    items.Edit();
    items.Obj().Description->SetAsString(text);
    items.Post();
  }
  if (VendorInventoryItemExists(db, vendor, item, false)) {
    _TTableAPVendorIn inventory(Database());
    inventory.Open();
    inventory.SetIndexNumber(_TTableAPVendorIn::kByVendorItemCode);
    if (inventory.Findkey({Variant(vendor), Variant(item)}) && inventory.Obj().ItemDescription->AsString().empty()) {
      inventory.Edit();
      inventory.Obj().ItemDescription->SetAsString(text);
      inventory.Post();
    }
  }
}

void _TTablePOrderJournalLine::UpdateItemLocation() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The location is written as it stands, so clearing it on the line clears it in stock too.
  const std::string location = FieldByNameZv("ItemLocationCode")->AsString();
  // With warehouses in use the location belongs to the item's row in the line's warehouse, and a
  // missing row is an error. Otherwise it goes on the item card, where a missing item is passed
  // over silently.
  if (InWarehouseVisible(db)) {
    _TTableInItemWarehouse& stock = *fInItemWarehouseTable;
    stock.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    if (!FindkeyLockedUntilTransactionEnds(stock, {o.InputCode->AsVariant(), o.Warehouse->AsVariant()}))
      throw Exception(POJournalLinePostText("Finn ekki birgðageymslu \"%s\" fyrir vörunúmer \"%s\"", 3018907,
                           {o.Warehouse->AsString(), o.InputCode->AsString()}));
    stock.Edit();
    stock.Obj().ItemLocationInWarehouse->SetAsString(location);
    stock.Post();
    return;
  }
  _TTableINItems& items = *fTableINItems;
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (!items.Findkey({o.InputCode->AsVariant()})) return;
  items.Edit();
  items.Obj().ItemLocationInWarehouse->SetAsString(location);
  items.Post();
}

// ==== post and delete

void _TTablePOrderJournalLine::InternalPost() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* memo = FieldByNameZv("MemoText");
  TzvField* location = FieldByNameZv("ItemLocationCode");
  // Both flags are read before any writing starts and reset only after the transaction has
  // finished, so a failed post leaves them set and a new try still writes memo and location.
  const bool memoChanged = memo->Modified();
  const bool locationChanged = location->Modified();
  RunInTransaction(Database(), [&] {
    // The receipt before the items (a new line's post has taken it already): an edit took its items
    // first and the receipt only as it moved its totals, the other way round from another user's
    // new line on the receipt.
    const THeadFirst head(*this);
    const int32_t debCred = HeadObj().DebCred->AsInteger();
    const bool itemLine = o.LineInputType->AsInteger() == kItemLine;
    const bool wasItemLine = State() == dsEdit && OldOf(*this, *o.LineInputType).ToInt32() == kItemLine;
    // The old and the new item are held in one call, before any stock row is touched. The old
    // codes must be read before the base post, while the line is still in edit.
    HoldItems({itemLine ? o.InputCode->AsString() : std::string(),
               wasItemLine ? OldOf(*this, *o.InputCode).ToString() : std::string()});
    if (State() == dsInsert) {
      SetExtraNumber(FieldByNameZv("OrginalPoFixedNumber")->AsInteger());
      if (itemLine) UpdateWarehouse(o.InputCode->AsString(), o.Warehouse->AsString(), o.Quantity->AsFloat(), debCred);
    } else if (State() == dsEdit) {
      // The old quantity went in under the DebCred of its day: a head turned since takes it back
      // under the old one, so the count stays what the lines would put in stock.
      if (wasItemLine)
        UpdateWarehouse(OldOf(*this, *o.InputCode).ToString(), OldOf(*this, *o.Warehouse).ToString(),
                        -OldOf(*this, *o.Quantity).ToDouble(), HeadDebCredBefore());
      // Taking back and adding are separate moves, so a changed item or warehouse shifts the count
      // between rows: going from 5 of one item to 8 of another takes 5 off the first row and puts
      // 8 on the second.
      if (itemLine) UpdateWarehouse(o.InputCode->AsString(), o.Warehouse->AsString(), o.Quantity->AsFloat(), debCred);
      // The flag was cleared in this edit, so the stock row goes now. If it stayed,
      // UpdateInTransactions below would find it and book the line again.
      if (!IsPostedTable && !o.BookedToIntrans->AsBoolean() && OldOf(*this, *o.BookedToIntrans).ToBool())
        DeleteInTransactions();
      const bool codeChanged = Changed(*this, *o.InputCode);
      // Serial numbers belong to the item they were entered for, so they go when the code changes
      // or the line stops being an item line.
      if (!itemLine || codeChanged)
        DeleteInSerialNumbers(db, Origin(), o.HeadId->AsInteger(), o.SequenceNumber->AsInteger(), Database());
      if (!IsPostedTable && itemLine && !codeChanged && Changed(*this, *o.Text)) FillDescriptions();
    }
    // Has to come before the base post: it can change BookedToIntrans on the line, and that value
    // is saved with the line's record.
    UpdateInTransactions(false);
    if (locationChanged) UpdateItemLocation();
    _BaseLineTable::InternalPost();
    if (memoChanged)
      InsertUpdateGeMemo(db, TableID(), o.HeadId->AsInteger(), static_cast<int32_t>(LineFixedSeqNumber()),
                         kPojLineMemoPage, memo->AsString(), _cbGEMemoPrintWithLine, Database());
  });
  memo->SetModified(false);
  location->SetModified(false);
  RecalcPriceNeeded = false;
}

void _TTablePOrderJournalLine::DoBeforeDelete() {
  POrderJournalLineObject& o = Obj();
  // The check runs ahead of the base class, so a refused delete has changed nothing. It uses the
  // same exceptions as CheckBookedToInventory.
  if (!IsPostedTable && !InBookingProcess && o.BookedToIntrans->AsBoolean() && !AllowEditOnBookedToIntrans)
    throw Exception(POJournalLinePostText("Þessi vörumóttökulína [%s,%s] er skráð inn á lager. Ekki má fella hana.", 3019353,
                         {o.POJournalFixedNumber->AsString(), std::to_string(LineFixedSeqNumber())}));
  _BaseLineTable::DoBeforeDelete();
}

void _TTablePOrderJournalLine::InternalDelete() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    // The receipt before the items: taken after them, a delete holding an item waited for the
    // receipt while another user's line posted to it held the receipt and waited for the item.
    const THeadFirst head(*this);
    const int32_t headId = o.HeadId->AsInteger();
    DeleteGeMemo(db, TableID(), headId, Database(), static_cast<int32_t>(LineFixedSeqNumber()), kPojLineMemoPage);
    const int32_t debCred = HeadObj().DebCred->AsInteger();
    const double quantity = o.Quantity->AsFloat();
    if (!IsPostedTable) {
      // Goods go out when the signs of receipt and quantity combine to a return: -2 with debCred
      // 0, or 2 with debCred 1. Then the credit form of the serial number delete is used; -2 with
      // debCred 1 counts as goods in.
      const bool credit = (debCred == 0 && quantity < 0) || (debCred != 0 && quantity >= 0);
      if (credit)
        DeleteCreditInSerialNumbers(db, _cbPOJournal, headId, o.SequenceNumber->AsInteger(), Database());
      else
        DeleteInSerialNumbers(db, _cbPOJournal, headId, o.SequenceNumber->AsInteger(), Database());
    }
    // A booked line's stock row goes first, as a stock row's delete takes the row before its item;
    // the item is then held (again) before its item-warehouse row.
    UpdateInTransactions(true);
    if (o.LineInputType->AsInteger() == kItemLine) {
      HoldItems({o.InputCode->AsString()});
      // The negated quantity undoes what the post added: a waiting 5 on a debit receipt is brought
      // down by 5. On a posted receipt the call returns without doing anything.
      UpdateWarehouse(o.InputCode->AsString(), o.Warehouse->AsString(), -quantity, debCred);
    }
    // The line itself goes last, since the steps above read its item, warehouse and numbers from
    // the current record.
    _BaseLineTable::InternalDelete();
  });
  RecalcPriceNeeded = false;
}

}  // namespace zv
