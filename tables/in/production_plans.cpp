/*
 * Defines four linked tables of production planning: plan heads, their lines, and two kinds of
 * sub-row under a line, for sales and for final products. Lines hang on the head by HeadId and
 * sub-rows on the line by LineId, and the deletes of heads and lines use these keys to take
 * dependent rows along. DoCreateFields opens private item and bill tables, which DoOnLookupfields
 * reads to fill the display columns, so fields must be created before a row's columns are
 * calculated. A changed item code fetches fresh figures through InBomProductionPlanInfo. A final
 * product table can also hook itself to a line table's scrolling and then shows the current line's
 * rows.
 */
#include "tables/in/production_plans.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/stock_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/bom_head.h"
#include "tables/in/in_items.h"
#include "tables/in/production_queries.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kProductionPlansHeadFields[] = {ZV_INPRODUCTIONPLANHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kProductionPlansHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ProductionPlan")}},
};
constexpr TzvFieldDecl kProductionPlansLineFields[] = {ZV_INPRODUCTIONPLANLINE_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number: the constructor names index 0 for sequence
// numbers, so (HeadId, SequenceNumber) must stay first. The item key allows duplicates, so one
// item may stand on several lines of the same plan.
constexpr TzvKeyDecl kProductionPlansLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "HeadId"}},
};
constexpr TzvFieldDecl kSalesFields[] = {ZV_INPRODUCTIONPLANSALESLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kFinalFields[] = {ZV_INPRODUCTIONPLANFINALPRODUCT_FIELDS(ZV_FIELD_DECL)};
// Shared by the sales and final product tables, so both field lists must hold LineId,
// SequenceNumber, Id and ItemCode. Both constructors name index 0 for sequence numbers, and
// AfterMasterScroll sets its range on LineId, the first part of that key.
constexpr TzvKeyDecl kSubLineKeys[] = {
    {kdModifiable, {"LineId", "SequenceNumber"}},
    {0, {AutoInc("Id")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

// The name must be a field of the table, because the result is dereferenced at once. Put is the
// one to use for columns that may be absent.
TzvField& ProductionPlansF(TzvTable& t, const char* name) { return *t.FieldByNameZv(name); }
// A code is blank when nothing but spaces is left.
bool BlankCode(const std::string& s) { return BOff(s).empty(); }

// Sets a calculated column when it is switched on.
void Put(TzvTable& t, const char* name, double value) {
  // A column the table lacks is passed over just like one that is switched off, so callers need no
  // test of their own. A misspelt name therefore gives no error here, only a column that stays
  // unfilled.
  TzvField* f = t.FieldByNameZv(name);
  if (f != nullptr && f->Active()) f->SetAsFloat(value);
}
void Put(TzvTable& t, const char* name, const std::string& value) {
  TzvField* f = t.FieldByNameZv(name);
  if (f != nullptr && f->Active()) f->SetAsString(value);
}

// The private read-only items table of a plan table, on the item (index 1); false when the
// table is not open yet raises, a missing item answers false.
bool FindItem(TzvTable& owner, std::unique_ptr<TzvTable>& items, const std::string& itemCode) {
  // Stops a calculation that runs before DoCreateFields has opened the items table, instead of
  // letting it pass for a missing item.
  if (!items) throw Exception(owner.TableName() + ": items asked for before the table is open");
  if (itemCode.empty()) return false;
  // When the items table already stands on this item the search is skipped, which saves a read
  // when the same item is asked for again. Eof and IsEmpty are tested first because without a
  // current row there is no code to compare.
  if (!items->Eof() && !items->IsEmpty() && StringMin(ProductionPlansF(*items, "ItemCode").AsString(), itemCode) == 0) return true;
  items->SetIndexNumber(_TTableINItems::kByItemCode);
  return items->Findkey({Variant(itemCode)});
}

// Opens the table once and keeps it: a later call leaves the held table and its position alone. It
// is opened on the owner's own database.
void OpenItems(TzvTable& owner, std::unique_ptr<TzvTable>& items) {
  if (!items) CreateOpenTable(owner.Database(), items, IDTABLEINITEMS);
}

// The plan line, sales line and final product tables all get these three columns, and
// FillItemColumns writes to them by the same names.
void AddItemColumns(TzvTable& t) {
  t.AddLookupField("ItemDescription", zvFormatString("Vörulýsing", {}, 3034473), ftString, 41, nullptr, false, 0, 0);
  t.AddLookupField("ItemDescription2", zvFormatString("Vörulýsing 2", {}, 3034474), ftString, 41, nullptr, false, 0,
                   0);
  t.AddLookupField("ItemGroup", zvFormatString("Vöruflokkur", {}, 3037441), ftString, 7, nullptr, false, 0, 0);
}

// Fills the item's texts; answers the item's UnitVolume (0 without the item).
double FillItemColumns(TzvTable& t, std::unique_ptr<TzvTable>& items, const std::string& itemCode) {
  // The texts are written as empty when the item is not found, so nothing from the previously
  // calculated row stays visible.
  const bool found = FindItem(t, items, itemCode);
  Put(t, "ItemDescription", found ? ProductionPlansF(*items, "Description").AsString() : std::string());
  Put(t, "ItemDescription2", found ? ProductionPlansF(*items, "Description2").AsString() : std::string());
  Put(t, "ItemGroup", found ? ProductionPlansF(*items, "Group").AsString() : std::string());
  // A missing item and an item without a volume both answer 0, so callers cannot tell them apart
  // and must treat both alike.
  return found ? ProductionPlansF(*items, "UnitVolume").AsFloat() : 0.0;
}

// The message of a plan row whose item has no bill of materials.
std::string NoBillMessage(int32_t textNumber, const std::string& itemCode) {
  // Plan lines pass 3045447 and get the first wording; sales lines and final products pass 3045449
  // and get the second.
  const char* text = textNumber == 3045447 ? "Vörunúmer %s er ekki með uppskrift." : "Vara %s á sér enga uppskrift.";
  return zvFormatString(text, {itemCode}, textNumber);
}

// Does nothing when the item has a bill. Otherwise it adds or raises the message, and first keeps
// the earliest failing field, so a later failure in the same validation does not replace it.
void CheckItemHasBill(TzvTable& t, TzvField* itemCode, int32_t textNumber, std::string& messages, TzvField*& first) {
  if (InBOMItemCodeExists(GetDefaultDatabase(t), itemCode->AsString(), false)) return;
  if (first == nullptr) first = itemCode;
  t.ThrowOrAddValidateMessage(NoBillMessage(textNumber, itemCode->AsString()), itemCode, messages);
}

void ProductionPlansSetQuantityDecimals(TzvTable& t, std::initializer_list<TzvField*> fields) {
  for (TzvField* f : fields) SetQuantityDecimals(GetDefaultDatabase(t), f);
}

}  // namespace

ZV_TABLE_CLASS(_TTableINProductionPlanHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableINProductionPlanLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableINProductionPlanSalesLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINProductionPlanFinalProduct, kTzvTableClass);

// constinit has the layouts initialized at compile time, so a static object elsewhere can use them
// without depending on the order in which files are initialized.
constinit const TzvTableLayout kINProductionPlanHeadLayout{
    .PhysicalName = "INBOMPPH", .TableId = IDTABLEINPRODUCTIONPLANHEAD, .DisplayName = "Framleiðsluáætlanir",
    .Fields = kProductionPlansHeadFields, .Keys = kProductionPlansHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINProductionPlanHeadClass};
constinit const TzvTableLayout kINProductionPlanLineLayout{
    .PhysicalName = "INBOMPPL", .TableId = IDTABLEINPRODUCTIONPLANLINE, .DisplayName = "Línur framleiðsluáætlana",
    .Fields = kProductionPlansLineFields, .Keys = kProductionPlansLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINProductionPlanLineClass};
constinit const TzvTableLayout kINProductionPlanSalesLineLayout{
    .PhysicalName = "INBOMPSL", .TableId = IDTABLEINPRODUCTIONPLANSALESLINE,
    .DisplayName = "Sala framleiðsluáætlana", .Fields = kSalesFields, .Keys = kSubLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableINProductionPlanSalesLineClass};
constinit const TzvTableLayout kINProductionPlanFinalProductLayout{
    .PhysicalName = "INBOMPPF", .TableId = IDTABLEINPRODUCTIONPLANFINALPRODUCT,
    .DisplayName = "Fullunnar vörur framleiðsluáætlana", .Fields = kFinalFields, .Keys = kSubLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableINProductionPlanFinalProductClass};

// ---- head

_TTableINProductionPlanHead::_TTableINProductionPlanHead(TzvDatabase* database)
    : TzvRecordTable(database, kINProductionPlanHeadLayout) {}

// When messages are collected rather than raised at once, both tests run before the closing call,
// so a head with neither code nor description reports the two together, with the code as the first
// failing field. A value of spaces alone counts as blank.
void _TTableINProductionPlanHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  INProductionPlanHeadObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  if (BlankCode(o.ProductionPlan->AsString()))
    fail(o.ProductionPlan, zvFormatString("Fylla þarf út %s", {o.ProductionPlan->DisplayLabel()}, 3045250));
  if (BlankCode(o.Description->AsString())) fail(o.Description, zvFormatString("Lýsingu má ekki vanta", {}, 3000787));
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableINProductionPlanHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id is read before anything is deleted, since the memo and line deletes both need it and
  // the head's own row goes last.
  const int32_t headId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, IDTABLEINPRODUCTIONPLANHEAD, headId, Database());
    // Lines that are open as this table's detail are not deleted here; only when no detail is
    // active are they removed by HeadId.
    if (!DetailActive())
      TableDeleteTransactions(db, &k_TTableINProductionPlanLineClass,
                              _TTableINProductionPlanLine::kByHeadIdSequenceNumber, {Variant(headId)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- line

_TTableINProductionPlanLine::_TTableINProductionPlanLine(TzvDatabase* database)
    : TzvRecordTable(database, kINProductionPlanLineLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableINProductionPlanLine::~_TTableINProductionPlanLine() = default;

void _TTableINProductionPlanLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddItemColumns(*this);
  // DoOnLookupfields fills these three by name, so a rename has to be made in both places.
  AddLookupField("AmountProduced", zvFormatString("Einingafjöldi", {}, 3046156), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("UnitRatio", zvFormatString("Eininga hlutfall", {}, 3046157), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("Need", zvFormatString("Vöntun", {}, 3046158), ftFloat, 8, nullptr, false, 0, 0);
}

void _TTableINProductionPlanLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INProductionPlanLineObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINBOMHEAD;
  o.ItemCode->SubViewid = IDTABLEINITEMS;
  ProductionPlansSetQuantityDecimals(*this, {o.QuantityInStock, o.QuantitySold, o.LastPlanQuantity, o.PlanQuantity});
  OpenItems(*this, fItems);
  // DoOnLookupfields raises an exception when this table or the items table is not open, so both
  // are opened here, and only once.
  if (!fBOMHead) CreateOpenTable(Database(), fBOMHead, IDTABLEINBOMHEAD);
}

void _TTableINProductionPlanLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  INProductionPlanLineObject& o = Obj();
  // Only a change of the item code leads to a write, and the field written is a different one, so
  // the write cannot set off this work again.
  if (&field != o.ItemCode) return;
  double inStock = 0, sold = 0, lastPlan = 0;
  InBomProductionPlanInfo(GetDefaultDatabase(*this), o.HeadId->AsInteger(), o.ItemCode->AsString(), inStock, sold,
                          lastPlan);
  // The line keeps its own sales and last plan: only the stock follows the item.
  o.QuantityInStock->SetAsFloat(inStock);
}

void _TTableINProductionPlanLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  INProductionPlanLineObject& o = Obj();
  const std::string item = o.ItemCode->AsString();
  FillItemColumns(*this, fItems, item);
  if (!fBOMHead) throw Exception("Uppskrift framleiðsluáætlunar er lesin áður en skráin er opnuð.");
  // The bill of the produced item, or failing that a bill numbered like the item.
  bool found = false;
  // An empty item code skips both searches and counts as having no bill. The index is switched
  // before each search, because the same value is looked up first as a produced item and then as a
  // bill number.
  if (!item.empty()) {
    fBOMHead->SetIndexNumber(_TTableInBOMHead::kByItemCode);
    found = fBOMHead->Findkey({Variant(item)});
    if (!found) {
      fBOMHead->SetIndexNumber(_TTableInBOMHead::kByNumber);
      found = fBOMHead->Findkey({Variant(item)});
    }
  }
  const double amountProduced = found ? ProductionPlansF(*fBOMHead, "AmountProduced").AsFloat() : 0.0;
  const double plan = o.PlanQuantity->AsFloat();
  Put(*this, "AmountProduced", amountProduced);
  // The ratio tells how many times the bill must be run: a plan of 250 with a bill that yields 100
  // gives 2.5. Without a bill, or with a yield of 0, it is 0, which avoids a division by zero.
  Put(*this, "UnitRatio", IsZero(amountProduced) ? 0.0 : plan / amountProduced);
  // The column is tested here rather than through Put, because arguments are evaluated before a
  // call: Put would have ProductionPlanNeed worked out even when the column is switched off.
  TzvField* need = FieldByNameZv("Need");
  if (need != nullptr && need->Active()) need->SetAsFloat(ProductionPlanNeed(GetDefaultDatabase(*this), item, plan));
}

void _TTableINProductionPlanLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  INProductionPlanLineObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  CheckItemHasBill(*this, o.ItemCode, 3045447, messages, first);
  // A plan of 0 is accepted; only a negative quantity is refused. If the item check failed as
  // well, first already points at the item code and stays there.
  if (o.PlanQuantity->AsFloat() < 0) {
    if (first == nullptr) first = o.PlanQuantity;
    ThrowOrAddValidateMessage(zvFormatString("Áætlað magn má ekki vera minna en 0.", {}, 3045448), o.PlanQuantity,
                              messages);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableINProductionPlanLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t lineId = Obj().LineId->AsInteger();
  // Both kinds of sub-row go before the line itself, in one transaction, so that no sub-row is
  // left with a LineId that no longer exists. Unlike the head's delete, this one does not ask
  // whether a detail is active.
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableINProductionPlanSalesLineClass,
                            _TTableINProductionPlanSalesLine::kByLineIdSequenceNumber, {Variant(lineId)});
    TableDeleteTransactions(db, &k_TTableINProductionPlanFinalProductClass,
                            _TTableINProductionPlanFinalProduct::kByLineIdSequenceNumber, {Variant(lineId)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- sales line

_TTableINProductionPlanSalesLine::_TTableINProductionPlanSalesLine(TzvDatabase* database)
    : TzvRecordTable(database, kINProductionPlanSalesLineLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableINProductionPlanSalesLine::~_TTableINProductionPlanSalesLine() = default;

void _TTableINProductionPlanSalesLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddItemColumns(*this);
  AddLookupField("ItemLitres", zvFormatString("Lítrar", {}, 3046222), ftFloat, 8, nullptr, false, 0, 0);
}

void _TTableINProductionPlanSalesLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INProductionPlanSalesLineObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  ProductionPlansSetQuantityDecimals(*this, {o.QuantityInStock, o.QuantitySold});
  OpenItems(*this, fItems);
}

void _TTableINProductionPlanSalesLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  const double volume = FillItemColumns(*this, fItems, Obj().ItemCode->AsString());
  // Volume times quantity sold: 24 pieces of 0.5 litres show 12. An item without a volume shows 0
  // here, whereas the final product table counts such an item as one litre a piece.
  Put(*this, "ItemLitres", volume * Obj().QuantitySold->AsFloat());
}

void _TTableINProductionPlanSalesLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TzvField* first = nullptr;
  CheckItemHasBill(*this, Obj().ItemCode, 3045449, messages, first);
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- final product

_TTableINProductionPlanFinalProduct::_TTableINProductionPlanFinalProduct(TzvDatabase* database)
    : TzvRecordTable(database, kINProductionPlanFinalProductLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableINProductionPlanFinalProduct::~_TTableINProductionPlanFinalProduct() {
  // The handler installed by LinkMaster holds a pointer to this object, so it must be taken off
  // before the object goes. The linked line table must still exist at this point, or have been
  // unlinked first with LinkMaster(nullptr).
  if (fMaster != nullptr) fMaster->AfterScroll = std::move(fSavedAfterScroll);
}

// Passing null only unlinks. Because the old link is undone first, linking the same table twice
// saves that table's own handler and not the one installed here. If two final product tables link
// to one line table, the second saves and calls the first's handler, so they must be unlinked in
// reverse order.
void _TTableINProductionPlanFinalProduct::LinkMaster(_TTableINProductionPlanLine* tableHead) {
  // Unhook from the line table linked before, giving it back its own handler.
  if (fMaster != nullptr) {
    fMaster->AfterScroll = std::move(fSavedAfterScroll);
    fSavedAfterScroll = nullptr;
    fMaster = nullptr;
  }
  if (tableHead == nullptr) return;
  fMaster = tableHead;
  fSavedAfterScroll = tableHead->AfterScroll;
  // Linking sets no range by itself; the rows are narrowed to the current line the next time the
  // line table scrolls.
  tableHead->AfterScroll = [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); };
}

void _TTableINProductionPlanFinalProduct::AfterMasterScroll(TDataSet& dataSet) {
  if (fMaster != nullptr && Active()) {
    // The range is given as a LineId alone, so the index that starts with LineId must be chosen
    // before SetRange. First then moves to the line's first final product.
    SetIndexNumber(kByLineIdSequenceNumber);
    SetRange({Variant(fMaster->Obj().LineId->AsInteger())});
    First();
  }
  // The line table's earlier handler is called even when this table is closed, so linking never
  // silences it. It runs last, when the final products already follow the new line.
  if (fSavedAfterScroll) fSavedAfterScroll(dataSet);
}

void _TTableINProductionPlanFinalProduct::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddItemColumns(*this);
  struct Column {
    const char* Name;
    const char* Label;
    int32_t TextNumber;
  };
  // A new litre column needs a row here and a matching Put in DoOnLookupfields.
  static constexpr Column kColumns[] = {
      {"Litres", "Lítrafjöldi", 3046159},
      {"InStockInLitres", "Lagermagn ltr.", 3046160},
      {"AmountSoldInLitres", "Selt magn ltr.", 3046161},
      {"PlannedQuantityInLitres", "Áætlað magn ltr.", 3046162},
      {"LastPlannedQuantityInLitres", "Síðasta magn áætlað ltr.", 3046163},
  };
  for (const Column& c : kColumns)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), ftFloat, 8, nullptr, false, 0, 0);
}

void _TTableINProductionPlanFinalProduct::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INProductionPlanFinalProductObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.Id->SetViewHidden(true);
  o.Id->SetVisible(false);
  OpenItems(*this, fItems);
}

void _TTableINProductionPlanFinalProduct::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  INProductionPlanFinalProductObject& o = Obj();
  const double volume = FillItemColumns(*this, fItems, o.ItemCode->AsString());
  // An item without a volume is counted in pieces, though its own volume shows 0.
  const double factor = IsZero(volume) ? 1.0 : volume;
  Put(*this, "Litres", volume);
  Put(*this, "InStockInLitres", o.QuantityInStock->AsFloat() * factor);
  Put(*this, "AmountSoldInLitres", o.QuantitySold->AsFloat() * factor);
  // Planned litres are rounded to whole numbers while stock and sales keep their decimals: at 0.33
  // litres a piece, 10 planned show 3 but 10 in stock show 3.3. With no volume the factor is 1, so
  // 10 pieces show 10.
  Put(*this, "PlannedQuantityInLitres", RoundNumber(o.PlanQuantity->AsFloat() * factor, 0));
  Put(*this, "LastPlannedQuantityInLitres", RoundNumber(o.LastPlanQuantity->AsFloat() * factor, 0));
}

void _TTableINProductionPlanFinalProduct::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Gives a new row the current line's LineId, which keeps it within the range set by
  // AfterMasterScroll. Without a linked line table the LineId is left as the base class set it.
  if (fMaster != nullptr) Obj().LineId->SetAsInteger(fMaster->Obj().LineId->AsInteger());
}

void _TTableINProductionPlanFinalProduct::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  INProductionPlanFinalProductObject& o = Obj();
  // The plan's HeadId is taken from the linked line table, so without a link the figures cannot be
  // fetched and stay as they are.
  if (&field != o.ItemCode || fMaster == nullptr) return;
  double inStock = 0, sold = 0, lastPlan = 0;
  InBomProductionPlanInfo(GetDefaultDatabase(*this), fMaster->Obj().HeadId->AsInteger(), o.ItemCode->AsString(),
                          inStock, sold, lastPlan);
  // Unlike a plan line, a final product takes over all three figures, overwriting earlier sales
  // and last plan values. The planned quantity is not touched.
  o.QuantityInStock->SetAsFloat(inStock);
  o.QuantitySold->SetAsFloat(sold);
  o.LastPlanQuantity->SetAsFloat(lastPlan);
}

void _TTableINProductionPlanFinalProduct::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TzvField* first = nullptr;
  CheckItemHasBill(*this, Obj().ItemCode, 3045449, messages, first);
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableINProductionPlanFinalProduct::InternalPost() {
  // Whatever the base class writes while posting is kept within one transaction.
  RunInTransaction(Database(), [&] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
