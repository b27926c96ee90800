// The item-variation base: reading and writing the variation rows of a record, and deliveries.
#include "tables/base/variation_base.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dataset/variant.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "vocabulary/setting_keys.h"

namespace zv {

const TzvTableClassInfo k_TBaseVariationTableClass{"_TBaseVariationTable", &k_TTableBaseSerialClass,
                                                   nullptr};

namespace {

// Settings the purchase-order delivery reads.
constexpr int32_t kPoTransfer = 17433;                        // "PO-TRANSFER"
constexpr int32_t kInStrictSerialChecking = 24757;            // "IN-STRICTSERIALCHECKING"

// Puts the line break before the second and later messages only, so an empty text still means "no
// message".
void AddLine(std::string& text, const std::string& message) {
  if (!text.empty()) text += '\n';
  text += message;
}

std::string Two(double x) { return FormatNumber(x, 2, false); }

}  // namespace

_TBaseVariationTable::_TBaseVariationTable(TzvDatabase* database) : _TTableBaseSerial(database) {}

_TBaseVariationTable::~_TBaseVariationTable() = default;

void _TBaseVariationTable::DoCreateCalcFields() {
  _TTableBaseSerial::DoCreateCalcFields();
  // DoCreateFields asks the same question; a table not based on variations gets neither the fields
  // nor the pointers to them.
  if (!TableIsBasedOnVariations()) return;
  AddLookupField("VariationString", zvFormatString("Afbrigði", {}, 3022118), ftString, 101, nullptr,
                 false, 0, 0);
  AddLookupField("VariationTotalQuantity", zvFormatString("Magn afbrigða", {}, 3026724), ftFloat, 8,
                 nullptr, false, 0, 0);
  AddLookupField("VariationQuantityMismatch", zvFormatString("Magn afb. mismunur", {}, 3038346),
                 ftBoolean, 1, nullptr, false, 0, 0);
}

void _TBaseVariationTable::DoCreateFields() {
  _TTableBaseSerial::DoCreateFields();
  // Creating the fields switches the variations on again, whatever was set before.
  fVariationsActive = true;
  // Reset before the early return, so no pointer into an earlier field list survives.
  fVariationString = fVariationTotalQuantity = fVariationQuantityMismatch = nullptr;
  if (!TableIsBasedOnVariations()) return;
  fVariationString = FieldByNameZv("VariationString");
  fVariationTotalQuantity = FieldByNameZv("VariationTotalQuantity");
  fVariationQuantityMismatch = FieldByNameZv("VariationQuantityMismatch");
  // Reading the variation rows of every record costs a look-up per record; only a table object
  // that shows the fields switches them on.
  for (TzvField* f : {fVariationString, fVariationTotalQuantity, fVariationQuantityMismatch})
    if (f) f->SetActive(false);
  if (fVariationTotalQuantity)
    if (auto* db = dynamic_cast<TzvDefaultDatabase*>(Database()))
      fVariationTotalQuantity->Decimals = db->GetGeCtrlNumber(setting::kInQuantityDecimals);
  TzvField* key = nullptr;
  // A table with a HeadId is a line table and needs FixedFiller for its line number; another table
  // needs its RecordId. Failing here is better than storing variation rows under a wrong key
  // later.
  if (FieldByNameZv("HeadId")) {
    key = FieldByNameZv("FixedFiller");
    if (!key) throw Exception("Need FixedFiller-field for _TBaseVariationTable");
  } else {
    key = FieldByNameZv("RecordId");
    if (!key) throw Exception("Need RecordId-Field for _TBaseVariationTable");
  }
  // The row key must stay readable whatever a caller switches off.
  key->OnActivate = [](TzvField& f) {
    // The test also ends the recursion: when SetActive(true) calls the handler again, the field is
    // active and nothing more happens.
    if (!f.Active()) f.SetActive(true);
  };
}

void _TBaseVariationTable::SetAllFields(bool value) {
  _TTableBaseSerial::SetAllFields(value);
  if (value) return;
  // RecordId comes first because it is a complete key: once found, the loop stops. Without it,
  // HeadId and FixedFiller are both needed and both stay on.
  for (const char* name : {"RecordId", "HeadId", "FixedFiller"}) {
    if (TzvField* f = FieldByNameZv(name)) {
      f->SetActive(true);
      if (std::strcmp(name, "RecordId") == 0) break;
    }
  }
}

void _TBaseVariationTable::CreateTableInvariation() {
  if (!fTableINVariationTrans || !fTableINVariationTrans->Active()) {
    gBaseOpenVariationLedger(Database(), fTableINVariationTrans, fVariationRow);
  }
  // A posted document's rows leave the stock to the document's own stock transactions.
  gBaseVariationRowsOfPostedDocument(*fTableINVariationTrans, IsPostedTable);
  // With id 0 the variation rows of different tables would share one key, so neither reading nor
  // writing may go on.
  if (fMasterVariationTableId == 0) throw Exception("Need MasterVariationTableId for _TBaseVariationTable");
}

// Gives the second and third part of the key of the variation rows; the first is
// fMasterVariationTableId. A record with RecordId 512 yields (512, 0); a line with HeadId 40 and
// LineFixedSeqNumber 3 yields (40, 3). Reading and writing both use this method, so a change here
// cuts stored rows off from their records.
void _TBaseVariationTable::RowKey(int32_t& recordId, int32_t& lineId) {
  lineId = 0;
  if (fRecordId) {
    recordId = fRecordId->AsInteger();
    return;
  }
  recordId = fHeadId ? fHeadId->AsInteger() : 0;
  // The size is compared before the bytes are copied over the structure; a filler of another size
  // leaves the line number at 0.
  if (fFixedFiller && fFixedFiller->DataSize() == static_cast<int>(sizeof(TzvHeadLineFixedFillerRec))) {
    TzvHeadLineFixedFillerRec filler;
    std::vector<uint8_t> bytes = fFixedFiller->ReadBytes();
    std::memcpy(&filler, bytes.data(), sizeof filler);
    lineId = static_cast<int32_t>(filler.LineFixedSeqNumber);
  }
}

// Rebuilds fVariations from the stored rows of the current record, so changes not yet posted are
// lost. The collection is emptied before the item is checked, and therefore an item without
// variations ends with an empty one.
void _TBaseVariationTable::InternalGetVariation() {
  if (!VariationsActive()) return;
  fVariations.Clear();
  CreateTableInvariation();
  if (!ItemVariationLinked()) return;
  const bool counting = CountingMode();
  // In the stock transactions table a count keeps the on-hand figure stored in its rows; in other
  // tables the stock is loaded afresh.
  const bool stockTransactions = TableID() == gBaseStockTransactionsTableId();
  // A count shows every variation in stock, also those not counted yet.
  if (counting && !stockTransactions) LoadVariationInventOnHand(true);
  const TBaseVariationRowFields& row = fVariationRow;
  int32_t recordId, lineId;
  RowKey(recordId, lineId);
  // A negative line number never matches a row.
  if (lineId < 0) return;
  TzvTable& t = *fTableINVariationTrans;
  t.SetIndexNumber(fVariationRow.ByMasterRow);
  // A range left by an earlier use would hide rows from the search.
  t.CancelRange();
  t.FindNearest({Variant(fMasterVariationTableId), Variant(recordId), Variant(lineId)}, true);
  for (; !t.Eof(); t.Next()) {
    // The index keeps the rows of one key together, so the first row with another key ends the
    // reading. This also covers a search that found no row and stopped on the next higher key.
    if (row.MasterTableId->AsInteger() != fMasterVariationTableId ||
        row.MasterTableRecId->AsInteger() != recordId || row.MasterTableLineId->AsInteger() != lineId)
      break;
    if (counting) {
      double onHand = row.InventOnHand->AsFloat();
      if (!stockTransactions) {
        TVariationItem* loaded = fVariations.GetVariationItem(row.SubGroup1->AsString(), row.SubGroup2->AsString());
        // The stock just loaded replaces the figure stored in the row; a variation no longer among
        // it counts as 0 on hand.
        onHand = loaded ? loaded->InventOnHand() : 0;
      }
      fVariations.AddVariationItem(row.SubGroup1->AsString(), row.SubGroup2->AsString(),
                                   row.CountedQuantity->AsFloat(), 0, onHand, false);
    } else {
      fVariations.AddVariationItem(row.SubGroup1->AsString(), row.SubGroup2->AsString(),
                                   row.Quantity->AsFloat(), row.QuantityDelivered->AsFloat(),
                                   row.InventOnHand->AsFloat(), false);
    }
    fVariations.SetIsCountingVariation(counting);
  }
}

// Adds the stock of the item and warehouse to fVariations without emptying it first; a caller that
// wants a fresh start clears it beforehand. The flag matters only in counting: true lists the
// variations with quantity 0, false also proposes the stock as the counted quantity.
void _TBaseVariationTable::LoadVariationInventOnHand(bool justAssign) {
  if (!VariationsActive()) return;
  const bool counting = CountingMode();
  const std::string itemCode = ItemCodeField() ? ItemCodeField()->AsString() : std::string();
  const std::string warehouse = fWareHouseField ? fWareHouseField->AsString() : std::string();
  uint32_t date = 0;
  int32_t headId = 0;
  // A count is measured against the stock of its own date, or date 0 where there is no such field.
  // Otherwise the machine's date is used, together with the id of the record or its head.
  if (counting) {
    date = fCountedDateField ? fCountedDateField->AsDate() : 0;
  } else {
    date = MachineDate();
    if (fRecordId) headId = fRecordId->AsInteger();
    else if (fHeadId) headId = fHeadId->AsInteger();
  }
  std::unique_ptr<TVariationCollection> stock =
      gBaseVariationsOnHand(GetDefaultDatabase(*this), itemCode, warehouse, date, headId);
  for (int i = 0; i < stock->Count(); ++i) {
    const TVariationItem* v = stock->GetVariationItems(i);
    // With 12 on hand, a new count starts with quantity 12, while the call from
    // InternalGetVariation adds quantity 0. The on-hand figure is 12 both times.
    const double quantity = counting && !justAssign ? v->InventOnHand() : 0;
    fVariations.AddVariationItem(v->SubGroup1(), v->SubGroup2(), quantity, 0, v->InventOnHand(), false);
  }
}

// Replaces the stored rows as a whole: those under the record's key are deleted, then fVariations
// is written out anew. The collection must therefore be complete when this runs. InternalPost and
// InternalDelete call it inside a transaction, so a failure halfway brings the old rows back.
void _TBaseVariationTable::InternalUpdateVariations(bool deleting) {
  if (!VariationsActive()) return;
  CreateTableInvariation();
  const TBaseVariationRowFields& row = fVariationRow;
  int32_t recordId, lineId;
  RowKey(recordId, lineId);
  TzvTable& t = *fTableINVariationTrans;
  t.SetIndexNumber(fVariationRow.ByMasterRow);
  t.SetRange({Variant(fMasterVariationTableId), Variant(recordId), Variant(lineId)});
  // There is no Next here because deleting brings the following row under the cursor; stepping on
  // as well would skip every second row.
  for (t.First(); !t.Eof();) t.Delete();
  t.CancelRange();
  if (deleting) return;
  // A row refused half made (a sub-group past its field) is dropped, never posted by the next use
  // of the shared variation table.
  TzvTableState undo;
  undo.OnExit([&] { if (t.State() == dsInsert || t.State() == dsEdit) t.Cancel(); });
  const bool counting = CountingMode();
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    // An item is dropped only when all three figures are zero. A variation counted as 0 with 5 on
    // hand must be written, since it records a shortage of 5.
    if (IsZero(item->Quantity()) && IsZero(item->InventOnHand()) && IsZero(item->QuantityDelivered()))
      continue;
    t.Insert();
    row.MasterTableId->SetAsInteger(fMasterVariationTableId);
    row.MasterTableRecId->SetAsInteger(recordId);
    // A table with its own RecordId has no line number; RowKey returned 0 for it, and the column
    // is left alone.
    if (!fRecordId) row.MasterTableLineId->SetAsInteger(lineId);
    row.SubGroup1->SetAsString(item->SubGroup1());
    row.SubGroup2->SetAsString(item->SubGroup2());
    if (counting) {
      row.InventOnHand->SetAsFloat(item->InventOnHand());
      row.CountedQuantity->SetAsFloat(item->Quantity());
      // In a count the quantity is the correction to the stock: 10 counted with 12 on hand gives
      // -2.
      row.Quantity->SetAsFloat(item->Quantity() - item->InventOnHand());
    } else {
      row.Quantity->SetAsFloat(item->Quantity());
      row.QuantityDelivered->SetAsFloat(item->QuantityDelivered());
    }
    row.TransType->SetAsInteger(fVariationTransType);
    // Item, warehouse and the other values are copied from the owning record. They stay in step
    // with it because each post writes the rows again.
    if (ItemCodeField()) row.ItemCode->SetAsString(ItemCodeField()->AsString());
    if (fWareHouseField) row.Warehouse->SetAsString(fWareHouseField->AsString());
    if (fNumberOfPackagesField) row.NumberOfPackages->SetAsFloat(fNumberOfPackagesField->AsFloat());
    if (fNetWeightField) row.NetWeight->SetAsFloat(fNetWeightField->AsFloat());
    t.Post();
  }
  undo.KeepChanges();
}

void _TBaseVariationTable::DoFieldChange(TzvField& field) {
  _TTableBaseSerial::DoFieldChange(field);
  // Only a new record is refilled; in an edit the counts already entered are kept when one of
  // these fields changes.
  if (!VariationsActive() || !CountingMode() || State() != dsInsert) return;
  // A new count starts again from the stock of the item, warehouse and date now chosen.
  if (&field == fWareHouseField || &field == ItemCodeField() || &field == fCountedDateField) {
    fVariations.Clear();
    LoadVariationInventOnHand(false);
  }
}

void _TBaseVariationTable::DoOnLookupfields() {
  _TTableBaseSerial::DoOnLookupfields();
  if (!VariationsActive()) return;
  const bool show = (fVariationString && fVariationString->Active()) ||
                    (fVariationTotalQuantity && fVariationTotalQuantity->Active()) ||
                    (fVariationQuantityMismatch && fVariationQuantityMismatch->Active());
  // Leaves before any variation row is read, which spares the look-up for tables that do not show
  // the fields.
  if (!show) return;
  // While a record is edited or inserted its variations are the pending change and are shown as
  // they stand.
  if (!RecordPending()) InternalGetVariation();
  if (fVariationString) {
    std::string text = fVariations.GetAsString();
    // Backorders show the delivered variations on a second line, if there are any.
    if (fVariationTransType == _invTransTypeSoBackorder) {
      const std::string delivered = fVariations.GetDeliveredAsString();
      if (!delivered.empty()) text += "\n" + delivered;
    }
    fVariationString->SetAsString(text);
  }
  const double sum = fVariations.QuantitySum();
  if (fVariationTotalQuantity) fVariationTotalQuantity->SetAsFloat(sum);
  // Variations of 3 and 4 against a quantity of 8 set the flag, because 7 - 8 is not zero. Without
  // a quantity field the flag is not written.
  if (fVariationQuantityMismatch && fQuantityField)
    fVariationQuantityMismatch->SetAsBoolean(NotZero(sum - fQuantityField->AsFloat()));
}

void _TBaseVariationTable::InternalCancel() {
  _TTableBaseSerial::InternalCancel();
  // Reads the stored rows again, which throws away the variations changed during the cancelled
  // edit.
  InternalGetVariation();
}

void _TBaseVariationTable::InternalEdit() {
  _TTableBaseSerial::InternalEdit();
  // The edit must start with the stored variations loaded: a post deletes the rows and writes back
  // what the collection holds, so an edit that never touched the variations would otherwise lose
  // them.
  InternalGetVariation();
}

void _TBaseVariationTable::InternalInsert() {
  _TTableBaseSerial::InternalInsert();
  // Without this the new record would be posted with the variations of the record shown before.
  fVariations.Clear();
}

void _TBaseVariationTable::InternalPost() {
  if (!VariationsActive()) {
    _TTableBaseSerial::InternalPost();
    return;
  }
  // The record goes first, since a new record may have its key only after the post and the
  // variation rows are stored under it. One transaction keeps a record from being saved without
  // its rows.
  RunInTransaction(Database(), [&] {
    _TTableBaseSerial::InternalPost();
    InternalUpdateVariations(false);
  });
}

void _TBaseVariationTable::InternalDelete() {
  if (!VariationsActive()) {
    _TTableBaseSerial::InternalDelete();
    return;
  }
  RunInTransaction(Database(), [&] {
    // The rows go first, while the record is still current and RowKey can read its key.
    InternalUpdateVariations(true);
    _TTableBaseSerial::InternalDelete();
  });
}

// Returns a copy that the caller owns, so changing it does not touch this table. Null means that
// variations are off or that there are none, and callers must test for it.
std::unique_ptr<TVariationCollection> _TBaseVariationTable::GetVariation() const {
  if (!(fVariationsActive && const_cast<_TBaseVariationTable*>(this)->TableIsBasedOnVariations()) ||
      fVariations.Count() == 0)
    return nullptr;
  auto copy = std::make_unique<TVariationCollection>();
  copy->AssignVariationCollection(&fVariations);
  return copy;
}

void _TBaseVariationTable::SetVariation(const TVariationCollection& collection) {
  // Replaces the pending variations in memory; they reach the variation table with the next post.
  if (VariationsActive()) fVariations.AssignVariationCollection(&collection);
}

TVariationItem* _TBaseVariationTable::AddVariation(const std::string& subGroup1,
                                                   const std::string& subGroup2, double quantity,
                                                   double delivered) {
  if (!VariationsActive()) return nullptr;
  // In a count the fourth argument is the stock on hand, not a delivery: quantity 10 and delivered
  // 12 mean 10 counted against 12 in stock.
  if (CountingMode()) return fVariations.AddVariationItem(subGroup1, subGroup2, quantity, 0, delivered, false);
  return fVariations.AddVariationItem(subGroup1, subGroup2, quantity, delivered, 0, false);
}

// Takes a delivery into the quantities. The delivered amounts of the given collection, if any, are
// added first; then each item's delivered amount moves into its quantity. Quantity 2 with 3
// delivered becomes 5 with 0 delivered.
void _TBaseVariationTable::DeliverVariation(const TVariationCollection* added) {
  if (!VariationsActive()) return;
  if (added) {
    TVariationCollection deliveredOnly;
    deliveredOnly.AssignVariationCollection(added);
    // Done on a copy because the caller's collection is const; with the quantities at zero only
    // the deliveries are added.
    for (int i = 0; i < deliveredOnly.Count(); ++i) deliveredOnly.GetVariationItems(i)->SetQuantity(0);
    fVariations.AddVariationCollection(&deliveredOnly);
  }
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    item->SetQuantity(item->Quantity() + item->QuantityDelivered());
    item->SetQuantityDelivered(0);
  }
}

// Turns each item into what remains after a delivery and proposes the remainder as the next one:
// quantity 10 with 4 delivered becomes 6 and 6. For purchase orders two settings change this:
// transfer 1 with the zero setting on gives 6 and 0, and transfer 2 gives 0 and 0.
void _TBaseVariationTable::AfterDeliverVariation() {
  if (!VariationsActive()) return;
  int32_t transfer = 0, zeroDelivered = 0;
  // For other tables both values stay 0, so neither branch in the loop applies.
  if (fMasterVariationTableId == gBasePurchaseOrderTableId()) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    transfer = db.GetGeCtrlNumber(kPoTransfer);
    zeroDelivered = db.GetGeCtrlNumber(setting::kPoDeliveredQuantityZeroOnPoOrder);
  }
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    item->SetQuantity(item->Quantity() - item->QuantityDelivered());
    // Reads the quantity already reduced on the line above, so these two steps cannot change
    // places.
    item->SetQuantityDelivered(item->Quantity());
    if (transfer == 1) {
      if (zeroDelivered != 0) item->SetQuantityDelivered(0);
    } else if (transfer == 2) {
      item->SetQuantity(0);
      item->SetQuantityDelivered(0);
    }
  }
}

// The posted document keeps what was delivered, not what was ordered: an item with quantity 10 and
// 4 delivered ends with 4 and 4.
void _TBaseVariationTable::PostedDeliverVariation(const TVariationCollection& variations) {
  if (!VariationsActive()) return;
  fVariations.AssignVariationCollection(&variations);
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    item->SetQuantity(item->QuantityDelivered());
  }
}

// Returns the messages joined by line breaks, or an empty text when nothing is wrong. Serial
// numbers come first and may be turned into a warning; differences in the variations are always
// returned to the caller.
std::string _TBaseVariationTable::VariationValidateMessage(std::vector<std::string>* warnings,
                                                           bool checkDelivered, bool debitCredit,
                                                           bool allowXSerials) {
  std::string text;
  const TSerialNumberCollection& serials = SerialNumbers();
  if (SerialActive() && fQuantityField && CheckQuantityOnSerials()) {
    // The fraction is cut off and the sign dropped before comparing: both 3.7 and -3 call for
    // three serial numbers.
    const int32_t quantity = std::abs(static_cast<int32_t>(fQuantityField->AsFloat()));
    if (quantity != serials.Count())
      text = zvFormatString("Misræmi á fjölda [%s] og fjölda seríalnúmera [%s]!",
                            {std::to_string(quantity), std::to_string(serials.Count())}, 3039823);
    const std::string itemCode = ItemCodeField() ? ItemCodeField()->AsString() : std::string();
    for (int i = 0; i < serials.Count(); ++i) {
      const std::string& serial = serials.GetSerialNumberItem(i)->SerialNumber();
      if (StringMin(serial, "X") == 0) {
        if (!allowXSerials)
          AddLine(text, zvFormatString("Ekki er leyfilegt að skrá á seríalnúmer \"X\" vörunúmer \"%s\"",
                                       {itemCode}, 3040332));
        // An "X" skips the search for duplicates, so where it is allowed it may stand on several
        // rows. It still counts towards the number compared above.
        continue;
      }
      // Compares with later entries only, so each pair is met once. A serial number entered three
      // times forms three pairs and gives three messages.
      for (int j = i + 1; j < serials.Count(); ++j)
        if (StringMin(serial, serials.GetSerialNumberItem(j)->SerialNumber()) == 0)
          AddLine(text, zvFormatString("Ekki er leyfilegt að skrá sama seríalnúmer \"%s\" oftar en einu sinni",
                                       {serial}, 3040216));
    }
    // At this point the text holds only serial number messages. Unless the setting is on they are
    // handed over as one warning, or dropped when the caller gave no list, and the variation
    // checks start with an empty text.
    if (!text.empty() && GetDefaultDatabase(*this).GetGeCtrlNumber(kInStrictSerialChecking) == 0) {
      if (warnings) warnings->push_back(text);
      text.clear();
    }
  }
  if (!VariationsActive() || !fQuantityField || !ItemCodeField()) return text;
  const TItemCardFields* item = FindItemCard(ItemCodeField()->AsString());
  // An item without a card, or with no variation on its card, needs no variation rows, so the sums
  // are not compared.
  if (!item || item->Variation->AsString().empty()) return text;
  const double quantity = fQuantityField->AsFloat();
  const double sum = CountingMode() ? fVariations.QuantityFromCountingSum() : fVariations.CountingSum();
  // With debitCredit the two carry opposite signs and must cancel out: a sum of 5 matches a
  // quantity of -5. Otherwise 5 matches 5.
  if (!IsZero(debitCredit ? sum + quantity : sum - quantity))
    AddLine(text, zvFormatString("Mismunur á skráðum afbrigðum [%s] og magni [%s]",
                                 {Two(fVariations.QuantitySum()), Two(quantity)}, 3020753));
  if (checkDelivered && fQuantityDeliveredField) {
    const double deliveredSum = fVariations.QuantityDeliverdedSum();
    const double delivered = fQuantityDeliveredField->AsFloat();
    if (NotZero(deliveredSum - delivered))
      AddLine(text, zvFormatString("Mismunur á afhentum afbrigðum [%s] og afhentu magni [%s]",
                                   {Two(deliveredSum), Two(delivered)}, 3031619));
    for (int i = 0; i < fVariations.Count(); ++i) {
      TVariationItem* v = fVariations.GetVariationItems(i);
      const std::string prefix = "[" + v->SubGroup1() + "] ";
      // The product is negative only for opposite signs, such as 5 and -2; an item with nothing
      // delivered passes.
      if (v->Quantity() * v->QuantityDelivered() < 0) {
        AddLine(text, prefix + zvFormatString("Afhent afbrigði [%s] þarf að hafa sama tölugildi og afhen magn [%s]",
                                              {Two(v->QuantityDelivered()), Two(v->Quantity())}, 3031620));
        // The first item that fails ends the loop, so at most one such message is added.
        break;
      }
      // Absolute values make the rule hold for negative quantities too: -3 delivered of -5 passes,
      // -6 of -5 does not.
      if (std::fabs(v->QuantityDelivered()) > std::fabs(v->Quantity())) {
        AddLine(text, prefix + zvFormatString("Ekki má afhenda fleiri afbriðgi [%s] en afhent magn [%s]",
                                              {Two(v->QuantityDelivered()), Two(v->Quantity())}, 3031621));
        break;
      }
    }
  }
  return text;
}

}  // namespace zv
