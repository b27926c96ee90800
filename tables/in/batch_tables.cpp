/*
 * Implements the batch register, the batch stock table and an in-memory list that spreads a
 * quantity over batches. The two tables serve each other: the register sums stock rows for its
 * InventInBatch field, and a stock row copies expiry date and closed flag from the register. Each
 * creates its helper of the other kind on first use and turns calculated fields off in it, so the
 * look-ups can't call each other without end. A register row is checked twice, by Validate, which
 * gathers messages, and by DoBeforePost, which stops at the first failure. The helpers keep their
 * cursor and index between calls, so methods choose the index before searching and cancel the
 * ranges they set.
 */
#include "tables/in/batch_tables.h"

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "facade/default_database.h"
#include "tables/in/in_items.h"

namespace zv {

namespace {

// The same field list builds the record object in the header, so a field added there reaches both
// the layout and the object.
constexpr TzvFieldDecl kBatchFields[] = {ZV_INBATCHNUMBER_FIELDS(ZV_FIELD_DECL)};
// Stock postings find a batch by number first (2); the sale suggestions walk an item's batches by
// expiry (3); a document that knows number and expiry date asks 9. The indexes between keep the
// register's other orders (by date, by description) for its lists.
constexpr TzvKeyDecl kBatchKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), AltCollate("BatchNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("BatchNumber"), AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "ExpiryDate"}},
    {kdDuplicates | kdModifiable, {"ExpiryDate"}},
    {kdDuplicates | kdModifiable, {"ProductionDate"}},
    {kdDuplicates | kdModifiable, {"LastSalesDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "Closed", "ExpiryDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("BatchNumber"), AltCollate("ItemCode"), "ExpiryDate"}},
};

constexpr TzvFieldDecl kBatchStockFields[] = {ZV_INITEMBATCHWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
// A key's position in this array is its index number: kByItemCodeBatchNumberWarehouse = 1 means
// the second entry. Inserting a key above it would make searches by that constant use another
// order.
constexpr TzvKeyDecl kBatchStockKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), AltCollate("BatchNumber"), AltCollate("Warehouse")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Warehouse"), AltCollate("BatchNumber")}},
};

bool BatchTablesBlank(const std::string& text) { return BOff(text).empty(); }

// A missing field and an inactive one both give null, so the look-up code can skip its table reads
// with one test.
TzvField* BatchTablesActiveField(TzvTable& table, const char* name) {
  TzvField* f = table.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

}  // namespace

// constinit makes the compiler reject a layout that would need run-time initialisation, so other
// static objects can use it at start-up in any order.
constinit const TzvTableLayout kInBatchNumberLayout{
    .PhysicalName = "INBATCH", .TableId = IDTABLEINBATCHNUMBERS, .DisplayName = "Lotur",
    .Fields = kBatchFields, .Keys = kBatchKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInBatchNumberClass};
constinit const TzvTableLayout kInItemBatchWarehouseLayout{
    .PhysicalName = "INITBHWH", .TableId = IDTABLEINITEMBATCHWAREHOUSE, .DisplayName = "Lotur í birgðageymslum",
    .Fields = kBatchStockFields, .Keys = kBatchStockKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInItemBatchWarehouseClass};

ZV_TABLE_CLASS(_TTableInBatchNumber, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInItemBatchWarehouse, kTzvTableClass);

// ---- batch register

_TTableInBatchNumber::_TTableInBatchNumber(TzvDatabase* database) : TzvRecordTable(database, kInBatchNumberLayout) {
  // DoOnLookupfields finds this field by the same literal name; renaming it here alone would leave
  // it unfilled.
  AddLookupField("InventInBatch", zvFormatString("Magn í lotu", {}, 3018382), ftFloat, 8, nullptr, false, 0, 2);
}

// Defined here because the header only forward-declares _TTableINItems, and unique_ptr needs the
// complete type to delete it.
_TTableInBatchNumber::~_TTableInBatchNumber() = default;

void _TTableInBatchNumber::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().ItemCode->Viewid = IDTABLEINITEMS;
}

// Returns the one stock helper shared by the sum and the batch searches. It is reopened if closed,
// and the index is set on each call because SetRange and Findkey depend on it.
_TTableInItemBatchWarehouse& _TTableInBatchNumber::StockTable() {
  if (!fStock) {
    fStock = std::make_unique<_TTableInItemBatchWarehouse>(Database());
    // Only the quantities are read: the stock rows' own look-ups back into the register are off.
    fStock->DoNotCalcFields = true;
  }
  if (!fStock->Active()) {
    fStock->SetOpenMode(omREADONLY);
    fStock->Open();
  }
  fStock->SetIndexNumber(_TTableInItemBatchWarehouse::kByItemCodeBatchNumberWarehouse);
  return *fStock;
}

// Reports through fail so that several errors can be gathered; the final call gets the first
// failing field along with the collected text. The duplicate search needs both key parts, so a
// blank item or batch number switches it off, while an unknown item does not.
void _TTableInBatchNumber::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InBatchNumberObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string item = o.ItemCode->AsString();
  const std::string batch = o.BatchNumber->AsString();
  bool checkDuplicate = true;
  if (BatchTablesBlank(item)) {
    fail(o.ItemCode, zvFormatString("Slá verður inn vörunúmer.", {}, 3012293));
    checkDuplicate = false;
  } else {
    // The shared table may have been left on another index by other users, so the index is chosen
    // right before the search.
    TzvTable& items = GetDefaultDatabase(*this).SharedTable(IDTABLEINITEMS);
    items.SetIndexNumber(_TTableINItems::kByItemCode);
    if (!items.Findkey({Variant(item)}))
      fail(o.ItemCode, zvFormatString("Innslegið vörunúmer er ekki til.", {}, 3012294));
  }
  if (BatchTablesBlank(batch)) {
    fail(o.BatchNumber, zvFormatString("Slá verður inn lotunúmer.", {}, 3012295));
    checkDuplicate = false;
  }
  if (checkDuplicate) {
    TzvTable& shared = GetDefaultDatabase(*this).SharedTable(IDTABLEINBATCHNUMBERS);
    shared.SetIndexNumber(_TTableInBatchNumber::kByItemCodeBatchNumber);
    // A new row has no stored id, so 0 is compared and a found row with any other id is a
    // duplicate. When row 57 is edited, finding row 57 itself passes, but finding row 60 fails.
    const int32_t ownId = State() == dsInsert ? 0 : o.RecordId->AsInteger();
    if (shared.Findkey({Variant(item), Variant(batch)}) && shared.FieldByNameZv("RecordId")->AsInteger() != ownId)
      fail(o.ItemCode, zvFormatString("Þegar er til færsla fyrir tiltekið vörunúmer fyrir tiltekið lotunúmer", {},
                                      3045817));
  }
  if (o.ExpiryDate->AsDate() == 0) fail(o.ExpiryDate, zvFormatString("Fylla þarf inn fyringardag.", {}, 3012296));
  ThrowValidateMessageIfNeeded(messages, first);
}

// Does not rely on Validate having run. The base call comes last, so its work happens only when
// every check here has passed.
void _TTableInBatchNumber::DoBeforePost() {
  InBatchNumberObject& o = Obj();
  if (!fItems) fItems = std::make_unique<_TTableINItems>(Database());
  if (!fItems->Active()) fItems->Open();
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  const std::string item = o.ItemCode->AsString();
  const std::string batch = o.BatchNumber->AsString();
  auto raise = [](const std::string& text, TzvField* field) {
    throw EzvDatabaseError(text, dberr::FieldValueInvalid, field);
  };
  if (BatchTablesBlank(batch)) raise(zvFormatString("Slá verður inn lotunúmer fyrir vörunúmer \"%s\".", {item}, 3018376), nullptr);
  if (BatchTablesBlank(item)) raise(zvFormatString("Slá verður inn vörunúmer fyrir lotu \"%s\".", {batch}, 3018377), o.ItemCode);
  if (!fItems->Findkey({Variant(item)}))
    raise(zvFormatString("Innslegið vörunúmer \"%s\" fyrir lotunúmer \"%s\" er ekki til.", {item, batch}, 3018378),
          o.ItemCode);
  if (o.ExpiryDate->AsDate() == 0)
    raise(zvFormatString("Fylla þarf inn fyrningardag fyrir vörunúmer \"%s\" og lotunúmer \"%s\".", {item, batch},
                         3018379),
          o.ExpiryDate);
  if (State() == dsEdit) {
    // Switches the fields to their stored values for the three reads below. The exit handler is
    // registered at once so that the state is also put back if a read throws.
    TzvTableState oldValues;
    const TDataSetState saved = SetTempState(dsOldValue);
    oldValues.OnExit([this, saved] { RestoreState(saved); });
    const std::string oldItem = o.ItemCode->AsString();
    const std::string oldBatch = o.BatchNumber->AsString();
    const uint32_t oldExpiry = o.ExpiryDate->AsDate();
    // Must come before the comparisons: the new expiry date is read from the field again, and in
    // the old-value state it would be compared with itself.
    oldValues.Restore();
    if (oldExpiry != o.ExpiryDate->AsDate())
      raise(zvFormatString("Ekki má breyta fyrningardegi \"%s\" fyrir vörunúmer \"%s\"",
                           {FormattedDate(oldExpiry), oldItem}, 3013025),
            o.ExpiryDate);
    // An exact string comparison, so changing only the case, "ab1" to "AB1", also counts as a
    // change and is refused.
    if (oldItem != item) raise(zvFormatString("Ekki má breyta vörunúmeri \"%s\"", {oldItem}, 3013026), o.ItemCode);
    if (oldBatch != batch)
      raise(zvFormatString("Ekki má breyta lotunúmeri \"%s\" fyrir vörunúmer \"%s\"", {oldBatch, oldItem}, 3013027),
            o.BatchNumber);
  }
  TzvRecordTable::DoBeforePost();
}

void _TTableInBatchNumber::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* inBatch = BatchTablesActiveField(*this, "InventInBatch");
  if (inBatch == nullptr) return;
  _TTableInItemBatchWarehouse& stock = StockTable();
  // Two of the index's three parts select the batch's rows in every warehouse; adding Warehouse as
  // the third narrows the range to one.
  std::vector<Variant> key{Variant(Obj().ItemCode->AsString()), Variant(Obj().BatchNumber->AsString())};
  if (!Warehouse.empty()) key.emplace_back(Warehouse);
  double sum = 0;
  try {
    stock.SetRange(key);
    for (stock.First(); !stock.Eof(); stock.Next()) sum += stock.Obj().Quantity->AsFloat();
  } catch (...) {
    // A read that fails part-way still shows what was summed.
  }
  // Stands after the catch so that it also runs when reading failed. The helper is reused by the
  // Findkey calls elsewhere, which must not inherit this range.
  stock.CancelRange();
  inBatch->SetAsFloat(sum);
}

// Walks the item's batches in batch number order, so the whole range has to be read to find the
// earliest expiry. Only the best id and date are remembered, and the row is found again at the
// end.
bool _TTableInBatchNumber::OldestValidBatchNumberExists(const std::string& itemCode, const std::string& wareHouse,
                                                        uint32_t saleDate, double quantity, bool checkQuantity) {
  _TTableInItemBatchWarehouse& stock = StockTable();
  InBatchNumberObject& o = Obj();
  SetIndexNumber(kByItemCodeBatchNumber);
  SetRange({Variant(itemCode)});
  int32_t bestId = 0;
  uint32_t bestExpiry = 0;
  for (First(); !Eof(); Next()) {
    const uint32_t expiry = o.ExpiryDate->AsDate();
    if (expiry < saleDate || o.Closed->AsBoolean()) continue;
    // Skips the stock search for a batch that can't win. With sale date 100 and stocked, open
    // batches expiring 90, 130, 110 and 110, the first is too old, 130 is kept, 110 replaces it
    // and the second 110 is passed over.
    if (bestId != 0 && expiry >= bestExpiry) continue;
    if (!stock.Findkey({Variant(itemCode), Variant(o.BatchNumber->AsString()), Variant(wareHouse)})) continue;
    const double inStock = stock.Obj().Quantity->AsFloat();
    // The batch must cover the quantity alone; stocks are not added together. For quantity 5, a
    // stock of 4 is refused with checkQuantity and accepted without it.
    if (inStock <= 0.009 || (checkQuantity && inStock < quantity)) continue;
    bestId = o.RecordId->AsInteger();
    bestExpiry = expiry;
  }
  CancelRange();
  if (bestId == 0) return false;
  // The walk has run to the end of the range, so the chosen row is fetched by its id. Afterwards
  // the index is set back, leaving the table in the same order as when nothing was found.
  SetIndexNumber(kByRecordId);
  const bool found = Findkey({Variant(bestId)});
  SetIndexNumber(kByItemCodeBatchNumber);
  return found;
}

// All three key parts are always given, so an empty warehouse is searched as such and does not
// mean every warehouse.
bool _TTableInBatchNumber::BatchNumberExistsInWarehouse(const std::string& itemCode, const std::string& batchNumber,
                                                        const std::string& wareHouse) {
  return StockTable().Findkey({Variant(itemCode), Variant(batchNumber), Variant(wareHouse)});
}

// ---- batch stock

_TTableInItemBatchWarehouse::_TTableInItemBatchWarehouse(TzvDatabase* database)
    : TzvRecordTable(database, kInItemBatchWarehouseLayout) {
  AddLookupField("ExpiryDate", "Fyrningardagur", ftDate, 4, nullptr, false, 0, 0);
  AddLookupField("ExpiryDateString", "Fyrningardagur", ftString, 11, nullptr, false, 0, 0);
  AddLookupField("Closed", "Lokuð", ftBoolean, 1, nullptr, false, 0, 0);
}

_TTableInItemBatchWarehouse::~_TTableInItemBatchWarehouse() = default;

// The register is opened only when a field that needs it is active, and then kept for later rows.
// On first opening, the active fields take their labels from the register in place of those given
// in the constructor.
void _TTableInItemBatchWarehouse::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* expiry = BatchTablesActiveField(*this, "ExpiryDate");
  TzvField* closed = BatchTablesActiveField(*this, "Closed");
  if (expiry == nullptr && closed == nullptr) return;
  if (!fBatches) {
    fBatches = std::make_unique<_TTableInBatchNumber>(Database());
    fBatches->DoNotCalcFields = true;
    fBatches->SetOpenMode(omREADONLY);
    fBatches->Open();
    if (expiry) expiry->SetDisplayLabel(fBatches->Obj().ExpiryDate->DisplayLabel());
    if (closed) closed->SetDisplayLabel(fBatches->Obj().Closed->DisplayLabel());
  }
  fBatches->SetIndexNumber(_TTableInBatchNumber::kByItemCodeBatchNumber);
  // A stock row without a matching batch leaves both fields as the base call left them.
  if (!fBatches->Findkey({Variant(Obj().ItemCode->AsString()), Variant(Obj().BatchNumber->AsString())})) return;
  if (expiry) expiry->SetAsDate(fBatches->Obj().ExpiryDate->AsDate());
  if (closed) closed->SetAsBoolean(fBatches->Obj().Closed->AsBoolean());
}

// ---- break-down list

TBatchBreakDownItem* TBatchBreakDownList::GetBatchBreakDownItem(const std::string& itemCode,
                                                                const std::string& batchNumber, uint32_t expiryDate) {
  // A linear scan in the order of adding. The returned pointer goes into the vector, so it must
  // not be kept across a call that appends a line.
  for (TBatchBreakDownItem& item : fItems)
    if (StringMin(item.ItemCode, itemCode) == 0 && StringMin(item.BatchNumber, batchNumber) == 0 &&
        item.ExpiryDate == expiryDate)
      return &item;
  return nullptr;
}

TBatchBreakDownItem& TBatchBreakDownList::AddBatchBreakDownItem(const std::string& itemCode,
                                                                const std::string& batchNumber, uint32_t expiryDate,
                                                                double quantity) {
  TBatchBreakDownItem* item = GetBatchBreakDownItem(itemCode, batchNumber, expiryDate);
  if (item == nullptr) item = &AddBatchBreakDownItem();
  item->ItemCode = itemCode;
  item->BatchNumber = batchNumber;
  item->ExpiryDate = expiryDate;
  // A new line starts at quantity 0, so the same addition serves both cases: adding 3 and then 2
  // to one batch gives a single line of 5.
  item->Quantity += quantity;
  return *item;
}

// The reference is valid only until the next append, which may move the lines.
TBatchBreakDownItem& TBatchBreakDownList::AddBatchBreakDownItem() { return fItems.emplace_back(); }

}  // namespace zv
