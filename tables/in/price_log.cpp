/*
 * Compares an item's field values as they were read with those now being posted and turns the
 * differences into history rows. The old values are held in a small helper object; each of the
 * three price sets is tested against it, and a changed set that may be seen gets a row filled from
 * the old values and posted at once. The state object carries the source of the change and the
 * purchase terms in, and its terms are cleared as soon as one set has been through the insert.
 */
#include "tables/in/price_log.h"

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "tables/in/in_items.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPriceLogFields[] = {ZV_INPRTRAN_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPriceLogKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), "DateChanged", "PriceType"}},
};

// The values of an item being edited as they were read, by field name.
class OldItemValues {
public:
  explicit OldItemValues(_TTableINItems& items) : fItems(items), fValues(items.OldFieldValues()) {}
  // Index gives -1 for a field that is not in the item's list; the cast turns that into a huge
  // index, so at() raises std::out_of_range instead of reading another field's value.
  const Variant& Old(TzvField* f) const { return fValues.at(static_cast<size_t>(Index(f))); }
  double OldFloat(TzvField* f) const { return Old(f).IsEmptyOrNull() ? 0 : Old(f).ToDouble(); }
  std::string OldText(TzvField* f) const { return Old(f).IsEmptyOrNull() ? std::string() : Old(f).ToString(); }
  bool Changed(TzvField* f) const { return !(Old(f) == f->GetAsVariant()); }

private:
  int Index(TzvField* f) const {
    TzvFieldList& fields = fItems.zvFieldList();
    for (int i = 0; i < fields.Count(); ++i)
      if (fields.Fields(i) == f) return i;
    return -1;
  }
  _TTableINItems& fItems;
  std::vector<Variant> fValues;
};

}  // namespace

ZV_TABLE_CLASS(_TTableInPriceTran, kTzvTableClass);

constinit const TzvTableLayout kInPriceTranLayout{
    .PhysicalName = "INPRTRAN", .TableId = IDTABLEINPRTRAN, .DisplayName = "Verðbreytingar",
    .Fields = kPriceLogFields, .Keys = kPriceLogKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInPriceTranClass};

_TTableInPriceTran::_TTableInPriceTran(TzvDatabase* database) : TzvRecordTable(database, kInPriceTranLayout) {}

void _TTableInPriceTran::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InPriceTranObject& o = Obj();
  for (TzvField* f : {o.Price, o.Vat, o.VatRation, o.PriceWithVat, o.Margin, o.MarginRatio, o.Profit, o.ProfitRatio,
                      o.CostPrice, o.Exchange, o.NOTUSED_ForeignPrice, o.PurchasePrice, o.PurchaseDiscountRation,
                      o.TransferCost, o.Purchasefactor})
    f->FieldOptions = foSumKindAVG;
}

void LogPriceChange(_TTableINItems& items, _TTableInPriceTran& log, TzvPriceLogState& state) {
  InItemObject& item = items.Obj();
  const OldItemValues old(items);
  struct PriceSet {
    TzvField *Price, *WithTax, *Margin, *MarginRatio, *ProfitRatio;
  };
  const PriceSet sets[] = {
      {item.UnitPrice1, item.UnitPrice1WithTax, item.Margin1, item.MarginRatio1, item.ProfitRatio1},
      {item.UnitPrice2, item.UnitPrice2WithTax, item.Margin2, item.MarginRatio2, item.ProfitRatio2},
      {item.UnitPrice3, item.UnitPrice3WithTax, item.Margin3, item.MarginRatio3, item.ProfitRatio3},
  };
  bool allSets = false;
  for (TzvField* f : {item.CostPrice, item.PurchasePrice, item.CurrencyCode, item.Exchange, item.Purchasefactor})
    allSets = allSets || old.Changed(f);
  TzvDatabase* database = items.Database();
  for (int n = 1; n <= 3; ++n) {
    const PriceSet& set = sets[n - 1];
    bool changed = allSets;
    for (TzvField* f : {set.Price, set.WithTax, set.Margin, set.MarginRatio, set.ProfitRatio})
      changed = changed || old.Changed(f);
    if (!changed) continue;
    // Price sets count from 1 for the visibility callback but from 0 in PriceType. A hidden set is
    // skipped before the reset at the end of the loop, so the purchase terms pass on to the next
    // set.
    if (database != nullptr && database->OnPriceVisible && !database->OnPriceVisible(n)) continue;
    const double price = old.OldFloat(set.Price);
    const double withTax = old.OldFloat(set.WithTax);
    const double profitRatio = old.OldFloat(set.ProfitRatio);
    InPriceTranObject& row = log.Obj();
    log.Insert();
    try {
      row.Origin->SetAsInteger(state.PriceChange.Origin);
      if (state.PriceChange.Origin == kPriceChangeFromReceipt) row.POJournalFixedNumber->SetAsInteger(state.PriceChange.LinkId);
      row.ItemCode->SetAsString(item.ItemCode->AsString());
      row.DateChanged->SetAsDateTime(LocalNow());
      row.PriceType->SetAsInteger(n - 1);
      row.Price->SetAsFloat(price);
      row.Vat->SetAsFloat(withTax - price);
      // An old price of 100 with 124 including tax gives Vat 24 and VatRation 24; a zero price
      // gives 0 rather than a division by zero.
      row.VatRation->SetAsFloat(IsZero(price) ? 0 : (withTax / price - 1) * 100);
      row.PriceWithVat->SetAsFloat(withTax);
      row.Margin->SetAsFloat(old.OldFloat(set.Margin));
      row.MarginRatio->SetAsFloat(old.OldFloat(set.MarginRatio));
      // Profit is taken from the price, not from the cost: 100 at a ProfitRatio of 25 gives 25.
      row.Profit->SetAsFloat(price * (profitRatio / 100));
      row.ProfitRatio->SetAsFloat(profitRatio);
      // A zero cost price is not written, so the field keeps what the insert gave it.
      if (const double cost = old.OldFloat(item.CostPrice); cost != 0) row.CostPrice->SetAsFloat(cost);
      row.CurrencyCode->SetAsString(old.OldText(item.CurrencyCode));
      row.Exchange->SetAsFloat(old.OldFloat(item.Exchange));
      row.PurchasePrice->SetAsFloat(old.OldFloat(item.PurchasePrice));
      row.PurchaseDiscountRation->SetAsFloat(state.PurchaseDiscountRation);
      row.TransferCost->SetAsFloat(state.TransferCost);
      row.Purchasefactor->SetAsFloat(old.OldFloat(item.Purchasefactor));
      log.Post();
    } catch (const EzvDatabaseError& e) {
      // Cancelling takes the log out of insert state, so the next price set can start a row of its
      // own. After a duplicate key the loop simply goes on.
      if (log.State() == dsInsert) log.Cancel();
      if (e.ErrorNumber != rmstatus::DuplicateKey) throw;
    } catch (...) {
      // Errors of other types must not leave a half-filled row behind either before they reach the
      // caller.
      if (log.State() == dsInsert) log.Cancel();
      throw;
    }
    // Only the first logged price set carries the purchase terms of the post.
    state.PurchaseDiscountRation = 0;
    state.TransferCost = 0;
  }
}

}  // namespace zv
