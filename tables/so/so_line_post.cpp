// The sales line's post and delete: each one transaction that writes, besides the line, its stock
// transaction, the stock an order reserves, the sales totals of posted invoice lines, the line's
// extended values, the item's location, the line's memo, the production of an item produced at
// sale (so_line_fabricate.cpp) and the fee line. A failure anywhere rolls all of it back.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/variations.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/bom_helpers.h"
#include "tables/in/extra_fees.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_ports.h"
#include "tables/so/so_line_extended.h"
#include "tables/so/so_settings.h"
#include "tables/so/so_totals.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// While this setting is 0, InternalUpdateBalance leaves the sales totals alone.
constexpr int32_t kSoNewInvoiceLook = 25868;              // "SO-NEWINVOICELOOK"

// The stock row's transaction code: a settlement's row carries the return code, every other line's
// the sale code.
constexpr int32_t kTransactionSale = 4;
constexpr int32_t kTransactionReturn = 7;
constexpr int32_t kSOLinePostLineMemoAction = 1;

// Settlements and their reversals count the other way round.
bool Settles(const SOHeadObject* head) {
  // A line without a sales head counts as an ordinary sale, so its stock row goes out with a
  // negative quantity.
  if (head == nullptr) return false;
  const int32_t kind = head->TypeOfSalesOrder->AsInteger();
  return kind == _cbAfreikningur || kind == _cbBakfaerdurAfreikningur;
}

// The value a field held when the record was read.
Variant OldOf(TzvTable& table, TzvField* field) {
  // A new record had nothing before.
  if (table.State() == dsInsert) return Variant();
  // Outside insert and edit nothing has changed, so the present value is also the old one.
  if (table.State() != dsEdit) return field->AsVariant();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(*field);
  // A field with no place among the stored values gives its present value, so a comparison of old
  // and new finds no change.
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : field->AsVariant();
}

// A table that lacks the field counts as unmodified. UpdateItemLocation relies on this: once the
// answer is true, it may fetch the field by name without a null check.
bool ModifiedCalc(TzvTable& table, const char* name) {
  TzvField* f = table.FieldByNameZv(name);
  return f != nullptr && f->Modified();
}

}  // namespace

// Takes the master the line is attached to, or else asks GetMasterTable for one. The result is
// null for a standalone line and for a master that is not a sales head, so callers must test it
// before use.
SOHeadObject* _TTableSoLine::HeadObj() {
  if (IsStandalone) return nullptr;
  auto* head = dynamic_cast<_TTableSoHead*>(MasterTable() ? MasterTable() : GetMasterTable());
  return head != nullptr ? &head->Obj() : nullptr;
}

// The stock transaction table is a companion kept in fInTransTable. It gets the line's negative
// stock permission when it is made; later changes reach it through SetAllowNegativeInventory.
_TTableINTrans& _TTableSoLine::InTransTable() {
  return OpenCompanion(fInTransTable, [&] {
    auto trans = std::make_unique<_TTableINTrans>(Database());
    trans->AllowNegativeInventory = fAllowNegativeInventory;
    return trans;
  });
}

void _TTableSoLine::SetAllowNegativeInventory(bool value) {
  fAllowNegativeInventory = value;
  // The companion took its copy of the flag when it was made, so a change has to be passed on. If
  // it does not exist yet, InTransTable hands it the new value later.
  if (fInTransTable) fInTransTable->AllowNegativeInventory = value;
}

void _TTableSoLine::SetVariationTransTypeOfSalesType() {
  // Only the low seven bits name the type here: 0x81, for instance, is looked up as 1. A type that
  // matches no case leaves the variations' transaction type as it was.
  const int32_t type = Obj().SalesType->AsInteger() & 0x7F;
  switch (type) {
    case _cbSOSalesOrder:
      SetVariationTransType(dynamic_cast<_TTableSoPostedLine*>(this) ? _invTransTypeNV : _invTransTypeSoOrder);
      break;
    case _cbSOBackOrder:
      SetVariationTransType(IsPostedTable ? _invTransTypeNV : _invTransTypeSoBackorder);
      break;
    case _cbSOQuotation: SetVariationTransType(_invTransTypeQuotation); break;
    case _cbSORecurringOrder: SetVariationTransType(_invTransTypeSORecurringOrder); break;
    case _cbSOProject: SetVariationTransType(_invTransTypeSOProject); break;
    case _cbSOzvPosInvoice: SetVariationTransType(_invTransTypeSOzvPosInvoice); break;
    case _cbSOUndispatchedSalesOrder: SetVariationTransType(_invTransSOUndispatchedSalesOrder); break;
    case _cbSOPrescription: SetVariationTransType(_invTransSOPrescription); break;
    default: break;
  }
}

// Chooses the origin under which the line's stock row is keyed. kNoInTransOrigin means the line
// keeps no stock row through this table: InternalUpdateInTrans then writes nothing, and
// StockAllowsQuantity does not count the line's old quantity as already taken.
int32_t _TTableSoLine::InTransOrigin() {
  const SOHeadObject* head = HeadObj();
  const int32_t headOrigin = head != nullptr ? head->Origin->AsInteger() : -1;
  if (TableID() == IDTABLESOPOSTEDLINE) return headOrigin == _cbOriginJob ? kNoInTransOrigin : fInTransOrigin;
  // The line's own type is tested before the head's origin, so an undispatched or prescription
  // line under a job head still gets the origin of its type. Lines of the posted table never come
  // this far.
  const int32_t type = Obj().SalesType->AsInteger();
  if (type == _cbSOUndispatchedSalesOrder) return _cbInUndispatchedSalesOrder;
  if (type == _cbSOPrescription) return _cbInPrescription;
  if (headOrigin == _cbOriginJob) return IsPostedTable ? kNoInTransOrigin : _cbPjInvoice;
  return fInTransOrigin;
}

// Keeps one stock row for the line, keyed by origin, head id and line identifier. The row is
// looked up first and then edited, inserted or deleted, so posting a line again rewrites its row
// instead of adding a second one. InternalPost calls this after the base post, when the identifier
// must be in place.
void _TTableSoLine::InternalUpdateInTrans(bool deleting) {
  SOLineObject& o = Obj();
  const int32_t type = o.SalesType->AsInteger();
  if (IsChildCompany && type == _cbSOUndispatchedSalesOrder) return;
  if (type != _cbSOSalesOrder && type != _cbSOzvPosInvoice && type != _cbSOUndispatchedSalesOrder && type != _cbSOPrescription) return;
  if (type == _cbSOPrescription && IsPostedTable) return;
  // The identifier is the last part of the stock row's key. With 0 in it, lines of one head would
  // meet on the same row, so the post is stopped instead.
  if (o.LineIdentifier->AsInteger() == 0 && !IsPostedTable)
    DbError("%s", {"InternalUpdateInTrans - LineIdentifier er 0"}, dberr::FieldValueInvalid, o.LineIdentifier);
  _TTableINTrans& trans = InTransTable();
  TzvTableState state(trans);
  state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber);
  const int32_t origin = InTransOrigin();
  if (origin == kNoInTransOrigin) return;
  const Variant headId(o.HeadId->AsInteger()), lineId(o.LineIdentifier->AsInteger());
  // A project journal's stock rows share the origin of the prescriptions' old rows: only the
  // line's own (its customer and item) is taken away.
  if (type == _cbSOPrescription && trans.Findkey({Variant(_cbPjJournal), headId, lineId}) &&
      StringMin(trans.Obj().Customer->AsString(), o.Customer->AsString()) == 0 &&
      StringMin(trans.Obj().ItemCode->AsString(), o.ItemCode->AsString()) == 0)
    trans.Delete();
  const bool found = trans.Findkey({Variant(origin), headId, lineId});
  // A line that never had a stock row is deleted without complaint.
  if (deleting) {
    if (found) trans.Delete();
    return;
  }
  SOHeadObject* head = HeadObj();
  // Lines under a head of this origin are written with negative stock allowed, whatever
  // fAllowNegativeInventory says.
  if (head != nullptr && head->Origin->AsInteger() == _cbOriginzvPosInvoice) trans.AllowNegativeInventory = true;
  if (found)
    trans.Edit();
  else
    trans.Insert();
  const bool settles = Settles(head);
  // Stock rows count from the warehouse's side: a sale of 5 is written as -5, a settlement of 5 as
  // +5. Weight, packages and cost amount follow the same sign.
  const double sign = settles ? 1 : -1;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InTransObject& t = trans.Obj();
  // The stock row is to carry the line's creator, modifier and times, so the table's own stamping
  // is off while they are copied and the row is posted. The exit handler turns it on again, also
  // when the post throws, since the companion is used for later lines.
  trans.TakeStampRecordsOff();
  TzvTableState stamps;
  stamps.OnExit([&] { trans.SetStampRecordsOn(); });
  t.RecordCreator->SetAsString(o.RecordCreator->AsString());
  t.RecordCreated->SetAsVariant(o.RecordCreated->AsVariant());
  t.RecordModifier->SetAsString(o.RecordModifier->AsString());
  t.RecordModified->SetAsVariant(o.RecordModified->AsVariant());
  t.Origin->SetAsInteger(origin);
  t.HeadId->SetAsInteger(o.HeadId->AsInteger());
  t.SequenceNumber->SetAsInteger(o.LineIdentifier->AsInteger());
  t.ItemCode->SetAsString(o.ItemCode->AsString());
  t.Warehouse->SetAsString(o.Warehouse->AsString());
  t.Dim1->SetAsString(o.Dim1->AsString());
  t.Dim2->SetAsString(o.Dim2->AsString());
  t.Dim3->SetAsString(o.Dim3->AsString());
  t.JournalDate->SetAsVariant(o.InvoiceDate->AsVariant());
  t.Vendor->SetAsString("");
  t.Customer->SetAsString(o.Customer->AsString());
  t.Voucher->SetAsString("");
  t.TransactionCode->SetAsInteger(settles ? kTransactionReturn : kTransactionSale);
  t.JournalHType->SetAsInteger(0);
  trans.SetSerialNumbers(SerialNumbers());
  trans.SetVariationsActive(true);
  trans.SetVariation(Variations());
  // The quantity of a sale is negated further down, and its variations have to agree with it. They
  // are set as the line has them, fetched back, turned and set again; a settlement's stay as they
  // are.
  if (!settles)
    if (std::unique_ptr<TVariationCollection> turned = trans.GetVariation()) {
      turned->ChangeVariationItemsSign();
      trans.SetVariation(*turned);
    }
  t.Quantity->SetAsFloat(sign * o.Quantity->AsFloat());
  t.NetWeight->SetAsFloat(sign * o.NetWeight->AsFloat());
  t.NumberOfPackages->SetAsFloat(sign * o.NumberOfPackages->AsFloat());
  t.PurchasePrice->SetAsFloat(0);
  t.CurrencyCode->SetAsString(o.CurrencyCode->AsString());
  t.Exchange->SetAsFloat(o.Exchange->AsFloat());
  t.CostPrice->SetAsFloat(o.CostPrice->AsFloat());
  // Uses the signed quantity set above, so the order matters: 5 sold at a cost price of 12.34
  // gives -61.70.
  t.CostAmount->SetAsFloat(RoundNumber(t.CostPrice->AsFloat() * t.Quantity->AsFloat(), 2));
  // The sales amount keeps the line's own sign, unlike the quantity, and is rounded to the
  // company's decimals. On a settlement this field is not written.
  if (!settles)
    t.SalesAmount->SetAsFloat(RoundNumber(o.NetAmount->AsFloat(), static_cast<int16_t>(CompanyDecimals(db))));
  t.InventOnHand->SetAsFloat(0);
  t.Text->SetAsString(o.ItemDescription->AsString());
  // A line with no reference of its own takes the head's; without a head it stays empty.
  const std::string reference = BOff(o.Reference->AsString()).empty() && head != nullptr
                                    ? head->Reference->AsString()
                                    : o.Reference->AsString();
  t.Reference->SetAsString(reference);
  t.FabricationNumber->SetAsInteger(o.FabricationNumber->AsInteger());
  t.BatchNumber->SetAsString(o.BatchNumber->AsString());
  t.BatchExpiryDate->SetAsVariant(o.BatchExpiryDate->AsVariant());
  trans.Post();
}

// Keeps the warehouse's back order quantity in step with the line by taking off what the old
// record added and adding what the new one needs. It compares with the stored values, so
// InternalPost calls it before the base post.
void _TTableSoLine::InternalUpdateForBackOrder(bool deleting) {
  SOLineObject& o = Obj();
  if (o.SalesType->AsInteger() != _cbSOBackOrder || IsPostedTable) return;
  _TTableINTrans& trans = InTransTable();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.ItemCode->AsString(), warehouse = o.Warehouse->AsString();
  const double quantity = o.Quantity->AsFloat();
  const bool insert = State() == dsInsert;
  if (db.GetGeCtrlNumber(kSoBackorderUseDeliveryFields) != 0) {
    // With the delivery fields in use, a line counts as reserved only while its status is other
    // than _cbDelReady.
    const bool counts = o.DeliveryStatus->AsInteger() != _cbDelReady;
    if (deleting) {
      if (counts) trans.UpdateWarehouseTableForBackOrder(item, warehouse, -quantity);
      return;
    }
    // The old record is taken off in full under its own item and warehouse, if its old status
    // counted. A line of 10 raised to 12 gives -10 and then +12; one of 10 that becomes ready
    // gives only the -10.
    if (!insert && OldOf(*this, o.DeliveryStatus).ToInt64() != _cbDelReady)
      trans.UpdateWarehouseTableForBackOrder(OldOf(*this, o.ItemCode).ToString(),
                                             OldOf(*this, o.Warehouse).ToString(),
                                             -OldOf(*this, o.Quantity).ToDouble());
    if (counts) trans.UpdateWarehouseTableForBackOrder(item, warehouse, quantity);
    return;
  }
  if (deleting) {
    trans.UpdateWarehouseTableForBackOrder(item, warehouse, -quantity);
  } else if (insert) {
    trans.UpdateWarehouseTableForBackOrder(item, warehouse, quantity);
  } else {
    const std::string oldItem = OldOf(*this, o.ItemCode).ToString();
    const std::string oldWarehouse = OldOf(*this, o.Warehouse).ToString();
    const double oldQuantity = OldOf(*this, o.Quantity).ToDouble();
    // On the same item and warehouse only the difference is posted: from 10 to 12 adds 2. If
    // either has changed, the old place gives back its 10 and the new one takes the whole 12.
    if (StringMin(oldItem, item) == 0 && StringMin(oldWarehouse, warehouse) == 0) {
      trans.UpdateWarehouseTableForBackOrder(item, warehouse, quantity - oldQuantity);
    } else {
      trans.UpdateWarehouseTableForBackOrder(oldItem, oldWarehouse, -oldQuantity);
      trans.UpdateWarehouseTableForBackOrder(item, warehouse, quantity);
    }
  }
}

// Brings the sales totals in line with a posted invoice line. A post adds the new values and takes
// off the old ones, so it has to run while the old values can still be read; a delete takes off
// the current ones.
void _TTableSoLine::InternalUpdateBalance(bool deleting) {
  SOLineObject& o = Obj();
  if (TableID() != IDTABLESOPOSTEDLINE || GetDefaultDatabase(*this).GetGeCtrlNumber(kSoNewInvoiceLook) == 0) return;
  auto counts = [](const Variant& type, const Variant& status) {
    return SaleCountsInSalesTotals(type.ToInt64(), status.ToInt64());
  };
  // Type and status together decide whether a line counts, so an edit may bring a line into the
  // totals, take it out of them or move it within them.
  const bool countsNow = counts(o.SalesType->AsVariant(), o.DeliveryStatus->AsVariant());
  // The old record counted only when its own type and status did: a line that was delivered
  // (status 1) added nothing to take off.
  const bool countedBefore = !deleting && State() == dsEdit &&
                             counts(OldOf(*this, o.SalesType), OldOf(*this, o.DeliveryStatus));
  if (!countsNow && !countedBefore) return;
  OpenCompanion(fTotalsTable, [&] { return std::make_unique<_TTableSOTotals>(Database()); });
  // The value argument chooses between current and old for every field, key fields included, so
  // one call never mixes the two records. The sign goes on the amounts and the quantity; cost
  // price, unit price and discount percent are passed as they are.
  auto post = [&](auto value, double sign) {
    fTotalsTable->UpdateBalance(static_cast<uint32_t>(value(o.InvoiceDate).ToInt64()), value(o.ItemCode).ToString(),
                                value(o.Warehouse).ToString(), value(o.Customer).ToString(),
                                value(o.SalesPerson).ToString(), sign * value(o.NetAmount).ToDouble(),
                                sign * value(o.NetAmountWithTax).ToDouble(), sign * value(o.Discount).ToDouble(),
                                sign * value(o.Quantity).ToDouble(), value(o.CostPrice).ToDouble(),
                                value(o.UnitPrice).ToDouble(), value(o.DiscountPercent).ToDouble(), deleting);
  };
  auto current = [](TzvField* f) { return f->AsVariant(); };
  auto old = [this](TzvField* f) { return OldOf(*this, f); };
  // The items whose totals this post adds to are held first, in one order for every user: two
  // users selling an item at once add to its rows in turn, and the first sale of a row by two users
  // at once is made by one and added to by the other.
  {
    std::vector<std::string> items;
    if (countsNow) items.push_back(o.ItemCode->AsString());
    if (countedBefore) items.push_back(old(o.ItemCode).ToString());
    OpenCompanion(fHeldItemsTable, [&] { return std::make_unique<_TTableINItems>(Database()); });
    HoldItemRows(*fHeldItemsTable, std::move(items));
  }
  // countsNow needs no test here: countedBefore is false on a delete, so a line that does not
  // count has already returned above.
  if (deleting) {
    post(current, -1);
    return;
  }
  // A net amount edited from 1000 to 1200 posts +1200 here and then -1000 for the old record,
  // which leaves 200 more if the key is the same.
  if (countsNow) post(current, 1);
  // An edit moves the sale from its old key to its new one.
  if (countedBefore) post(old, -1);
}

// Stores the four values that live in a row beside the line. The row exists only while at least
// one of them has a value: clearing the last one deletes it, and a line without any gets none.
// InternalPost clears the Modified marks this relies on once the transaction is through.
void _TTableSoLine::EditExtendedLine() {
  const char* const names[] = {"CustItemCode", "EDIOrderNumber", "UNDOrderNumber", "TheriakDoctor"};
  bool modified = false;
  for (const char* n : names) modified = modified || ModifiedCalc(*this, n);
  // When none of the four was touched the stored row is left alone, so an ordinary edit costs no
  // lookup here.
  if (!modified || !fExtendedTable) return;
  const std::string custItem = FieldByNameZv("CustItemCode")->AsString();
  const std::string ediOrder = FieldByNameZv("EDIOrderNumber")->AsString();
  const int32_t undOrder = FieldByNameZv("UNDOrderNumber")->AsInteger();
  const std::string doctor = FieldByNameZv("TheriakDoctor")->AsString();
  const bool empty = custItem.empty() && ediOrder.empty() && undOrder == 0 && doctor.empty();
  _TTableSoLineExtended& ext = *fExtendedTable;
  TzvTableState state(ext);
  state.Index(_TTableSoLineExtended::kByLine);
  // InternalDelete finds the row by this same pair, ExtendedRowHeadId and LineFixedSeqNumber. The
  // two places must change together, or deleted lines would leave their rows behind.
  const int32_t headId = ExtendedRowHeadId();
  const auto fixed = static_cast<int32_t>(LineFixedSeqNumber());
  if (ext.Findkey({Variant(headId), Variant(fixed)})) {
    if (empty) {
      ext.Delete();
      return;
    }
    ext.Edit();
  } else {
    if (empty) return;
    ext.Insert();
    ext.Obj().HeadId->SetAsInteger(headId);
    ext.Obj().SequenceNumber->SetAsInteger(fixed);
  }
  SOExtendedLineObject& x = ext.Obj();
  x.CustItemCode->SetAsString(custItem);
  x.EDIOrderNumber->SetAsString(ediOrder);
  x.UNDOrderNumber->SetAsInteger(undOrder);
  x.TheriakDoctor->SetAsString(doctor);
  ext.Post();
}

// Carries a location typed on the line over to the stock data: to the item's row in the line's
// warehouse when InWarehouseVisible says so, otherwise to the item itself.
void _TTableSoLine::UpdateItemLocation() {
  if (!ModifiedCalc(*this, "Location")) return;
  SOLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string location = FieldByNameZv("Location")->AsString();
  // Through tables of its own opened for writing, as the item's cost price: the line's item
  // companions are read-only unless setting 17467 is 1, and the record manager refused the line
  // for them. The item is held before its row in the warehouse, as every write of its rows is.
  OpenCompanion(fHeldItemsTable, [&] { return std::make_unique<_TTableINItems>(Database()); });
  HoldItemRows(*fHeldItemsTable, {o.ItemCode->AsString()});
  if (InWarehouseVisible(db)) {
    _TTableInItemWarehouse stock(Database());
    stock.Open();
    stock.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    // A missing warehouse row stops the whole post and rolls it back, whereas a missing item
    // further down is passed over without an error.
    if (!stock.Findkey({o.ItemCode->AsVariant(), o.Warehouse->AsVariant()}))
      throw Exception(zvFormatString("Finn ekki birgðageymslu \"%s\" fyrir vörunúmer \"%s\"",
                                     {o.Warehouse->AsString(), o.ItemCode->AsString()}, 3018907));
    stock.Edit();
    stock.FieldByNameZv("ItemLocationInWarehouse")->SetAsString(location);
    stock.Post();
    return;
  }
  _TTableINItems& items = *fHeldItemsTable;
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (!items.Findkey({o.ItemCode->AsVariant()})) return;
  items.Edit();
  items.Obj().ItemLocationInWarehouse->SetAsString(location);
  items.Post();
}

// When a project line is deleted, the project rows billed on it are released. Lines entered by
// hand are skipped. The rows are found by the line's sequence number, not by the line identifier
// that stock row and memo use.
void _TTableSoLine::InternalClearPjTransactons() {
  SOLineObject& o = Obj();
  if (o.SalesType->AsInteger() != _cbSOProject || o.IsPJManuallyEntered->AsBoolean()) return;
  const int32_t headId = o.HeadId->AsInteger();
  if (headId == 0) return;
  gReleaseBilledProjectRows(Database(), headId, o.SequenceNumber->AsInteger());
}

// Opens a second table over the same lines, through which fee lines are written and deleted
// without moving this table from its record.
void _TTableSoLine::OpenExtraLineTable() {
  OpenCompanion(fTableSoLineExtra, [&] {
    // Made through the table's own class, so the companion is of the same kind as this table, also
    // in a derived one.
    std::unique_ptr<TzvTable> made = TableClass()->Create();
    auto* extra = dynamic_cast<_TTableSoLine*>(made.get());
    // The cast is checked while the first pointer still owns the table, so a table of the wrong
    // kind is destroyed when this throws. Only then does ownership pass to the typed pointer.
    if (extra == nullptr) throw Exception("Skrá aukalína verður ekki búin til fyrir skrána \"" + RegisterName() + "\".");
    (void)made.release();
    std::unique_ptr<_TTableSoLine> owned(extra);
    owned->SetDatabase(Database());
    owned->SetVariationsActive(false);
    return owned;
  });
}

// Deletes the fee lines numbered from fromSeq to toSeq under this head. With deleteOthers it takes
// every line in the range except this one. Nothing happens while fCreateExtraLine is off, which is
// how the companion is kept from looking for fee lines of its own.
void _TTableSoLine::DeleteExtraline(bool deleteOthers, int32_t fromSeq, int32_t toSeq) {
  if (!fCreateExtraLine) return;
  OpenExtraLineTable();
  _TTableSoLine& extra = *fTableSoLineExtra;
  _BaseHeadTable* head = MasterTable();
  const int32_t headId = Obj().HeadId->AsInteger();
  const int32_t own = Obj().SequenceNumber->AsInteger();
  TzvTableState state;
  // Runs on every way out, exceptions included: the companion lets go of the head before this
  // table becomes its active line table again.
  state.OnExit([&] {
    extra.fCreateExtraLine = true;
    extra.CancelRange();
    if (head != nullptr) {
      extra.ActiveMaster(nullptr);
      ActiveMaster(head);
    }
  });
  if (head != nullptr) extra.ActiveMaster(head);
  extra.SetIndexNumber(_TTableSoLine::kByHeadIdSequenceNumber);
  // Each delete below runs the companion's own InternalDelete. With the flag off its call to
  // DeleteExtraline returns at once, so one delete does not set off another.
  extra.fCreateExtraLine = false;
  extra.SetRange({Variant(headId), Variant(fromSeq)}, {Variant(headId), Variant(toSeq)});
  // The loop has no step of its own because a delete leaves the cursor on the following record;
  // calling Next after it as well would skip a line.
  for (extra.First(); !extra.Eof();) {
    const bool drop = (deleteOthers && extra.Obj().SequenceNumber->AsInteger() != own) ||
                      extra.Obj().LineType->AsInteger() == kFeeLine;
    fExtraLineWasDeleted = true;
    if (drop)
      extra.Delete();
    else
      extra.Next();
  }
}

// Writes the fee line at the sequence number right behind the item line, editing the fee line
// already there or inserting a new one. It goes through the companion's full post, so the fee line
// gets its own stock row like any other line.
void _TTableSoLine::WriteFeeLine(const std::string& feeItemCode, double fee, double unitsPerLine) {
  constexpr uint8_t kFeeLineFlag = 1;
  OpenExtraLineTable();
  _TTableSoLine& extra = *fTableSoLineExtra;
  SOLineObject& o = Obj();
  _BaseHeadTable* head = MasterTable();
  TzvTableState state;
  // With fCreateExtraLine off, the companion's post does not go on to make a fee line for the fee
  // line. With fFindNewPrices off, that post does not look for a new price in place of the fee set
  // here.
  state.Switch(fCreateExtraLine, false).Switch(extra.fCreateExtraLine, false).Switch(extra.fFindNewPrices, false);
  state.OnExit([&] {
    if (head != nullptr) {
      extra.ActiveMaster(nullptr);
      ActiveMaster(head);
    }
  });
  if (head != nullptr) extra.ActiveMaster(head);
  extra.SetIndexNumber(_TTableSoLine::kByHeadIdSequenceNumber);
  const int32_t headId = o.HeadId->AsInteger();
  const int32_t next = o.SequenceNumber->AsInteger() + 1;
  if (extra.Findkey({Variant(headId), Variant(next)})) {
    // An ordinary line right behind this one is left alone: no fee line then.
    if (extra.Obj().LineType->AsInteger() != kFeeLine) return;
    extra.Edit();
    fExtraLineWasChanged = true;
  } else {
    extra.Insert();
  }
  SOLineObject& f = extra.Obj();
  std::vector<uint8_t> filler = f.FixedFiller->ReadBytes();
  // The first filler byte marks the line as a fee line. The bytes are read first and written back
  // whole, so the others keep their values; a field without bytes is left alone.
  if (!filler.empty()) {
    filler[0] = kFeeLineFlag;
    f.FixedFiller->WriteBytes(filler.data());
  }
  f.HeadId->SetAsInteger(headId);
  f.SequenceNumber->SetAsInteger(next);
  f.LineType->SetAsInteger(kFeeLine);
  f.ItemCode->SetAsString(feeItemCode);
  f.Warehouse->SetAsString(o.Warehouse->AsString());
  f.UnitCode->SetAsString(o.UnitCode->AsString());
  f.INItemUnitCode->SetAsString(o.INItemUnitCode->AsString());
  f.DiscountPercent->SetAsFloat(0);
  // unitsPerLine is 1 for a plain fee item. For a bill that holds 2 of the charged component,
  // selling 3 gives a fee line of 6.
  f.Quantity->SetAsFloat(o.Quantity->AsFloat() * unitsPerLine);
  f.QuantityDelivered->SetAsFloat(o.QuantityDelivered->AsFloat());
  f.UnitPrice->SetAsFloat(fee);
  f.CostPrice->SetAsFloat(fee);
  // Amounts can only be worked out with a head; without one the fee line keeps the values set
  // above.
  if (SOHeadObject* h = extra.HeadObj())
    CalculateSalesLine(GetDefaultDatabase(*this), *h, f, extra.GetInitemsobj(), f.UnitPrice, false, _cltBasic, true);
  // A fee line without dimensions of its own (the fee item and its warehouse name none, or the
  // company keeps them hidden) books to its item line's: where sales lines must name a department,
  // it would otherwise be refused and the item line with it.
  TzvField* feeDims[] = {f.Dim1, f.Dim2, f.Dim3};
  TzvField* itemDims[] = {o.Dim1, o.Dim2, o.Dim3};
  for (int n = 0; n < 3; ++n)
    if (BOff(feeDims[n]->AsString()).empty()) feeDims[n]->SetAsString(itemDims[n]->AsString());
  extra.Validate(nullptr);
  extra.Post();
  fExtraLineWasPosted = true;
}

// Works out whether the line carries a fee and hands it to WriteFeeLine, or removes a fee line
// that no longer applies. InternalPost calls it last inside its transaction, so a fee line that
// cannot be posted takes the item line back with it.
void _TTableSoLine::CreateExtraLine() {
  SOLineObject& o = Obj();
  // A fee line stops here, so it never gets a fee line of its own.
  if (!fCreateExtraLine || fNoCalc || o.LineType->AsInteger() == kFeeLine) return;
  InItemObject& item = GetInitemsobj();
  // The item companion may stand on another item than the line's. Comparing the codes keeps a fee
  // from being taken from the wrong item, and an empty code never counts as found.
  const bool itemFound = StringMin(item.ItemCode->AsString(), o.ItemCode->AsString()) == 0 &&
                         !o.ItemCode->AsString().empty();
  // Only a fee item, or a bill with a hotel-stay component (which may carry one), makes a fee line.
  std::string component;
  double perUnit = 0;
  // The bill is searched only when the item names no fee item itself. A component found here
  // therefore means that the fee item code below starts out empty and has to come from the
  // component.
  const bool feeItem =
      itemFound && (!item.ExtraFeeItemCode->AsString().empty() ||
                    (item.ItemClass->AsInteger() == _cbBOMItem &&
                     InGetFirstBOMLineItemCode(GetDefaultDatabase(*this), o.ItemCode->AsString(), _cbHotelStayItem,
                                               component, perUnit)));
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string feeItemCode = itemFound ? item.ExtraFeeItemCode->AsString() : std::string();
  std::string chargedItem = o.ItemCode->AsString();
  double unitsPerLine = 1;
  // A bill with a hotel-stay component charges the component's fee for its quantity in the bill.
  if (feeItem && !component.empty()) {
    chargedItem = component;
    unitsPerLine = perUnit;
    // The fee item is read from the shared item table that ItemCodeExists has just looked the
    // component up in, so nothing that moves that table may come in between. If the component does
    // not exist the code stays empty and no fee is charged.
    if (ItemCodeExists(db, component, false))
      feeItemCode = db.SharedTable(IDTABLEINITEMS).FieldByNameZv("ExtraFeeItemCode")->AsString();
  }
  SOHeadObject* head = HeadObj();
  // The fee is looked up for the charged item, the customer and the invoice date, where the head's
  // date goes before the line's.
  const double fee = feeItemCode.empty()
                         ? 0
                         : InExtraFeeAmount(db, chargedItem, o.Customer->AsString(),
                                            static_cast<uint32_t>((head ? head->InvoiceDate : o.InvoiceDate)->AsInteger()));
  if (feeItemCode.empty() || IsZero(fee)) {
    // An edit may have changed the item or customer so that the fee falls away, and the fee line
    // from the earlier post must then go. A new line has none yet.
    if (State() == dsEdit) {
      const int32_t next = o.SequenceNumber->AsInteger() + 1;
      DeleteExtraline(false, next, next);
    }
    return;
  }
  WriteFeeLine(feeItemCode, fee, unitsPerLine);
}

// Posts the line with everything that hangs on it in one transaction. Steps that compare with the
// stored record or look at modified fields run before the base post; those keyed by the line
// identifier (stock row and memo) run after it, and the fee line comes last. Moving a step across
// the base post breaks one or the other.
void _TTableSoLine::InternalPost() {
  SOLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // These flags tell what this post alone did with the fee line, so results of an earlier post are
  // cleared first.
  fExtraLineWasPosted = fExtraLineWasDeleted = fExtraLineWasChanged = fDoPostBarcodeScannedLine = false;
  SOHeadObject* head = HeadObj();
  auto* soHead = dynamic_cast<_TTableSoHead*>(MasterTable());
  const bool pos = head != nullptr && head->Origin->AsInteger() == _cbOriginzvPosInvoice;
  // The delivered quantity is compared with the stored one here, before the base post, and a
  // change on a back order is marked on the head.
  if (o.SalesType->AsInteger() == _cbSOBackOrder && soHead != nullptr && soHead->SOIncReferenceOnQtyDelChangeActive &&
      NotZero(o.QuantityDelivered->AsFloat() - OldOf(*this, o.QuantityDelivered).ToDouble()))
    soHead->DoSOIncReferenceOnQtyDelChange = true;
  TzvField* memo = FieldByNameZv("MemoText");
  // Noted before the transaction, as is the insert state below, because both are needed after the
  // base post.
  const bool memoChanged = memo != nullptr && memo->Modified();
  const bool inserting = State() == dsInsert;
  RunInTransaction(Database(), [&] {
    // The head is held first, before the stock and items the line moves, and read as stored: the
    // line takes what another user changed on it since this user read it (its currency and rate
    // above all) and is priced by it.
    const THeadFirst held(*this);
    // Comes after the head is held and before anything is written, so a refusal for lack of stock
    // leaves nothing to undo but the locks.
    AskStockAgainAtTheWrite();
    if (held.Held() && !pos && !IsPostedTable && head != nullptr) AddFixedFieldsFromHead(*head);
    if (!pos && !fNoCalc && fCalcOnPost && !IsPostedTable && head != nullptr) {
      CalculateSalesLine(db, *head, o, GetInitemsobj(), nullptr, fFindNewPrices, _cltBasic, true);
      // The line follows its head's type. It is set without the change event, so the handling
      // meant for a user's entry does not run in the middle of the post.
      if (head->SalesType->AsInteger() != o.SalesType->AsInteger())
        AssignValueNoChangeEvent(o.SalesType, head->SalesType->AsVariant());
    }
    // With warehouses in use the user must name one and the post is refused; otherwise the default
    // warehouse is filled in, so that the stock steps below have one to work with.
    if (o.Warehouse->AsString().empty()) {
      if (db.GetGeCtrlNumber(setting::kInWarehouses) != 0)
        DbError("%s", {zvFormatString("Verður að skrá birgðageymslu á línu!", {}, 3031424) + o.SalesType->AsString()},
                dberr::FieldValueInvalid, o.Warehouse);
      AssignValueNoChangeEvent(o.Warehouse, Variant(GetDefaultWareHouse(db)));
    }
    // Has to follow the calculation above, which may have given the line its head's sales type.
    SetVariationTransTypeOfSalesType();
    InternalFabricate();
    InternalUpdateBalance(false);
    EditExtendedLine();
    // On a back order head the ordered quantity is set to the line's quantity at each post, before
    // the record is written.
    if (head != nullptr && head->SalesType->AsInteger() == _cbSOBackOrder)
      AssignValueNoChangeEvent(o.OrderedQuantity, Variant(o.Quantity->AsFloat()));
    UpdateItemLocation();
    InternalUpdateForBackOrder(false);
    _BaseLineTable::InternalPost();
    if (inserting) InternalUpdateFabricateItemsSeqNumber();
    // Stock row and memo are keyed by the identifier, so the last chance to stop a line without
    // one is here, before either is written.
    if (o.LineIdentifier->AsInteger() == 0 && !IsPostedTable)
      DbError("%s", {"InternalPost - LineIdentifier er 0"}, dberr::FieldValueInvalid, o.LineIdentifier);
    InternalUpdateInTrans(false);
    if (memoChanged)
      InsertUpdateGeMemo(db, TableID(), o.HeadId->AsInteger(), o.LineIdentifier->AsInteger(), kLineMemoPage,
                         memo->AsString(), kSOLinePostLineMemoAction, Database());
    if (!pos) CreateExtraLine();
  });
  // Reached only when the transaction went through. After a failure the marks stay, so a second
  // attempt still writes the memo, the location and the extended values.
  if (memoChanged) memo->SetModified(false);
  for (const char* n : {"Location", "CustItemCode", "EDIOrderNumber", "UNDOrderNumber", "TheriakDoctor"})
    if (TzvField* f = FieldByNameZv(n)) f->SetModified(false);
}

// Undoes in one transaction what the post wrote beside the line. The record itself goes last,
// because the steps before it read its type, item, quantity and keys.
void _TTableSoLine::InternalDelete() {
  SOLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Posted sales order lines can only be deleted in fix mode. The test stands before the
  // transaction, so nothing has been touched when it throws.
  if (IsPostedTable && o.SalesType->AsInteger() == _cbSOSalesOrder && !fFixMode)
    throw Exception("System error. Can not delete from Posted-SoLine!");
  RunInTransaction(Database(), [&] {
    // The head first, before the stock and items the delete moves (docs/lock-order.md).
    const THeadFirst held(*this, !MasterUpdating());
    SetVariationTransTypeOfSalesType();
    InternalUpdateBalance(true);
    InternalUpdateInTrans(true);
    InternalUpdateForBackOrder(true);
    if (o.LineIdentifier->AsInteger() == 0 && !IsPostedTable)
      DbError("%s", {"InternalDelete - LineIdentifier er 0"}, dberr::FieldValueInvalid, o.LineIdentifier);
    DeleteGeMemo(db, TableID(), o.HeadId->AsInteger(), Database(), o.LineIdentifier->AsInteger(), -1);
    InternalDeleteFabricateItems(o.FabricationNumber->AsInteger());
    InternalClearPjTransactons();
    if (fExtendedTable) {
      TzvTableState state(*fExtendedTable);
      state.Index(_TTableSoLineExtended::kByLine);
      if (fExtendedTable->Findkey({Variant(ExtendedRowHeadId()), Variant(static_cast<int32_t>(LineFixedSeqNumber()))}))
        fExtendedTable->Delete();
    }
    // A head deleting all its lines deletes the fee lines as lines of its own. A line deleted by
    // itself takes only its own fee line, the one right behind it: the lines after that may be
    // ordinary lines or delivery lines (numbered right behind their order line), and a fee line
    // never has a fee line of its own.
    const bool byItself = !MasterUpdating() && !(MasterTable() != nullptr && MasterTable()->InDeleteProcess());
    if (byItself && o.LineType->AsInteger() != kFeeLine) {
      const int32_t next = o.SequenceNumber->AsInteger() + 1;
      DeleteExtraline(false, next, next);
    }
    _BaseLineTable::InternalDelete();
  });
}

// For a posted line with serial numbers, both the line's serials and those of its stock row are
// updated, in one transaction. Other lines need only the base's part.
void _TTableSoLine::UpdateSerials() {
  if (TableID() != IDTABLESOPOSTEDLINE || !SerialActive()) {
    _BaseLineTable::UpdateSerials();
    return;
  }
  SOLineObject& o = Obj();
  RunInTransaction(Database(), [&] {
    _TTableINTrans& trans = InTransTable();
    // The stock table borrows this table's invoice number field for the length of the call. The
    // exit handler takes the pointer back, so the companion does not hold on to it afterwards.
    trans.SetInvoiceNumberField(o.InvoiceNumber);
    TzvTableState state(trans);
    state.OnExit([&] { trans.SetInvoiceNumberField(nullptr); });
    state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber);
    _BaseLineTable::UpdateSerials();
    if (!trans.Findkey({Variant(3), Variant(o.HeadId->AsInteger()), Variant(o.LineIdentifier->AsInteger())})) return;
    // The stock row's sign gives the direction: a sale of 5 is stored as -5 and marks its serials
    // as going out, while zero or more marks them as coming in.
    trans.SetIntransStatus(trans.Obj().Quantity->AsFloat() < 0 ? _cbINJLineOut : _cbINJLineIn);
    trans.SetSerialNumbers(SerialNumbers());
    trans.UpdateSerials();
  });
}

}  // namespace zv

namespace zv {

// Answers the question while the line is being entered and remembers that it was asked, so the
// post can ask again with the rows held. An outright refusal is not remembered; a warning is,
// since the user may go on past it.
bool _TTableSoLine::CheckLineQuantity(std::string& messageString, bool& isWarning, bool baseCheckOnly) {
  const bool allowed = StockAllowsQuantity(messageString, isWarning, baseCheckOnly);
  fStockAsked = allowed || isWarning;
  fStockAskedBaseOnly = baseCheckOnly;
  return allowed;
}

// Stock may have been sold between entry and post, so the check is repeated here once the items
// are held. The remembered flag is cleared as it is read, so each check at entry is repeated at
// most once, and a line never checked is not asked about.
void _TTableSoLine::AskStockAgainAtTheWrite() {
  if (!std::exchange(fStockAsked, false)) return;
  SOLineObject& o = Obj();
  std::vector<std::string> items{o.ItemCode->AsString()};
  // An edit that changes the item moves the stock of both, so both are held.
  if (State() == dsEdit) items.push_back(OldOf(*this, o.ItemCode).ToString());
  OpenCompanion(fHeldItemsTable, [&] { return std::make_unique<_TTableINItems>(Database()); });
  HoldItemRows(*fHeldItemsTable, std::move(items));
  std::string message;
  bool warning = false;
  // A warning does not stop the post; only a plain refusal does.
  if (!StockAllowsQuantity(message, warning, fStockAskedBaseOnly) && !warning) RefuseAtTheWrite(*this, message, o.Quantity);
}

// Gives one of three answers: true when the quantity may be sold, false with isWarning when the
// user may decide, and false without it when the line is refused. The message is empty on true.
bool _TTableSoLine::StockAllowsQuantity(std::string& messageString, bool& isWarning, bool baseCheckOnly) {
  constexpr int32_t kSettingWarnBelowMinimum = 93;     // "IN-WARNINGONNEGATIVEMININVITEM"
  messageString.clear();
  isWarning = false;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SOLineObject& o = Obj();
  SOHeadObject* head = HeadObj();
  // The head's type goes before the line's, which the post may not have brought into line yet.
  const int32_t salesType = head ? head->SalesType->AsInteger() : o.SalesType->AsInteger();
  const double quantity = o.Quantity->AsFloat();
  const Variant old = OldOf(*this, o.Quantity);
  const double oldQuantity = old.IsEmpty() ? 0 : old.ToDouble();
  if (!GreaterThanZero(quantity) || (State() == dsEdit && IsEqual(quantity, oldQuantity)) ||
      salesType == _cbSOQuotation || salesType == _cbSORecurringOrder || salesType == _cbSODistribution)
    return true;
  const std::string item = o.ItemCode->AsString();
  const std::string warehouse = o.Warehouse->AsString();
  // The stock holds what the stored line already took from the same item and warehouse; a new
  // line has taken nothing yet.
  double available = GetInventOnHand(db, item, warehouse);
  // With 3 on hand and a stored line of 5, raising it to 7 compares 7 with 3 + 5 = 8 and passes;
  // against the 3 alone it would fail. A line without a stock row has taken nothing, so nothing is
  // added back.
  if (State() == dsEdit && InTransOrigin() != kNoInTransOrigin && StringMin(OldOf(*this, o.ItemCode).ToString(), item) == 0 &&
      StringMin(OldOf(*this, o.Warehouse).ToString(), warehouse) == 0)
    available += oldQuantity;
  InItemObject& it = GetInitemsobj();
  if (IsGreater(quantity, available)) {
    // An item that permits negative stock gives a warning, or passes silently when the setting
    // says to skip it. With baseCheckOnly the item's permission is not consulted, and the shortage
    // is judged by sales type below.
    if (!baseCheckOnly && it.NegativeInventory->AsBoolean()) {
      if (db.GetGeCtrlNumber(setting::kInSkipWarningOnNegativeItem) != 0) return true;
      isWarning = true;
      messageString = zvFormatString("Magn á lager fer niður fyrir 0", {}, 3001109);
      return false;
    }
    messageString =
        zvFormatString("Ekki er til nægjanlegt magn á lager og negatífar birgðir eru ekki leyfðar", {}, 3000838);
    // A shortage refuses the five types listed, the same project and stock-taking sales a post
    // cannot let through; for the others, such as a back order, it is only a warning.
    isWarning = !(salesType == _cbSOSalesOrder || salesType == _cbSOProject || salesType == _cbSOzvPosInvoice ||
                  salesType == _cbSOUndispatchedSalesOrder || salesType == _cbSOPrescription);
    return false;
  }
  const double minimum = it.MinInventOnHand->AsFloat();
  // With 10 available and a minimum of 4, selling 7 leaves 3 and warns, while selling 6 leaves
  // exactly 4 and passes. Items without a minimum are not tested.
  if (GreaterThanZero(minimum) && available - quantity < minimum && db.GetGeCtrlNumber(kSettingWarnBelowMinimum) != 0) {
    isWarning = true;
    messageString = zvFormatString("Magn á lager fer niður fyrir lágmarkslager", {}, 3013879);
    return false;
  }
  return true;
}

}  // namespace zv
