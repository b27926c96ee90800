#include "tables/in/item_warehouse.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/stock_lookups.h"
#include "platform/file_system.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/sales_person.h"
#include "tables/in/in_items.h"
#include "tables/in/item_groups.h"
#include "tables/in/stock_services.h"
#include "tables/in/warehouses.h"
#include "tables/system/event_log_services.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

ZV_TABLE_CLASS(_TTableInItemWarehouse, kTzvTableClass);

namespace {

bool ItemWarehouseBlank(const std::string& text) { return BOff(text).empty(); }

// The calculated fields a plain table shows beside each row, with the item field each copies its
// label and decimals from (none for the table's own).
struct ItemWarehouseCalcOf {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* ItemField;
};
constexpr ItemWarehouseCalcOf kCalcFields[] = {
    {"ItemDescription", ftString, 41, "Description"},
    {"ItemDescription2", ftString, 41, "Description2"},
    {"ItemGroup", ftString, 7, "Group"},
    {"ItemUnitCode", ftString, 7, "UnitCode"},
    {"ItemUnitPrice1", ftFloat, 8, "UnitPrice1"},
    {"ItemUnitPrice1WithTax", ftFloat, 8, "UnitPrice1WithTax"},
    {"MinInventoryOnHand", ftFloat, 8, "MinInventOnHand"},
    {"MaxInventoryOnHand", ftFloat, 8, "MaxInventOnHand"},
    {"DefPurchaseQuantity", ftFloat, 8, "DefaultPurchaseQuantity"},
    {"SkipInPurchaseSuggestions", ftBoolean, 1, "SkipInPurchaseOrderSuggestions"},
    {"CostPrice", ftFloat, 8, "CostPrice"},
    {"SumPrice", ftFloat, 8, nullptr},
    {"WarehouseName", ftString, 31, nullptr},
};

// Item groups whose stock the pharmacy system follows whatever the group's own switches say.
constexpr const char* kPharmacyGroups[] = {"Lyf", "Lausas", "Laus-t"};

// A switch of the item group (false when the group or the field does not exist).
bool GroupFlag(TzvTable& groups, const char* field) {
  TzvField* f = groups.FieldByNameZv(field);
  return f != nullptr && f->AsBoolean();
}

// The read-only warehouse table a stock-row table shows names from, made and opened on first use.
_TTableInWarehouse& ItemWarehouseNames(std::unique_ptr<_TTableInWarehouse>& warehouses, TzvDatabase* database) {
  if (!warehouses) {
    warehouses = std::make_unique<_TTableInWarehouse>(database);
    warehouses->SetOpenMode(omREADONLY);
  }
  if (!warehouses->Active()) warehouses->Open();
  return *warehouses;
}

// Whether `shared` (positioned on it) holds the row of the record's item, warehouse and variation
// groups: a variation's row is held once as an item's is, and is taken by another user in the
// rule's words, not the unique key's status.
bool ItemWarehouseRowExists(TzvTable& shared, InItemWarehouseObject& o) {
  shared.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  return shared.Findkey({Variant(o.ItemCode->AsString()), Variant(o.Warehouse->AsString()),
                         Variant(o.SubGroup1->AsString()), Variant(o.SubGroup2->AsString()),
                         Variant(o.SubGroup3->AsString()), Variant(o.SubGroup4->AsString())});
}

}  // namespace

_TTableInItemWarehouse::_TTableInItemWarehouse(TzvDatabase* database)
    : TzvRecordTable(database, kInItemWarehouseLayout) {
  for (const ItemWarehouseCalcOf& c : kCalcFields) {
    std::string label = c.Name;
    if (std::string(c.Name) == "SumPrice") label = zvFormatString("Samtals verð", {}, 3023023);
    if (std::string(c.Name) == "WarehouseName") label = zvFormatString("Nafn Bg.", {}, 3049168);
    AddLookupField(c.Name, label, c.Type, c.Size, nullptr, false, 0, c.Type == ftFloat ? 2 : 0);
  }
}

std::unique_ptr<_TTableInItemWarehouse> _TTableInItemWarehouse::CreateLinkedTable(_TTableINItems& items) {
  // A linked table is made without the calculated fields: the card shows the item itself.
  auto table = std::unique_ptr<_TTableInItemWarehouse>(new _TTableInItemWarehouse(items.Database()));
  table->fItems = &items;
  table->fLinked = true;
  return table;
}

_TTableInItemWarehouse::~_TTableInItemWarehouse() = default;

_TTableINItems& _TTableInItemWarehouse::Items() {
  // A table made by class (from the registry) gets its database after construction: its own item
  // table is made on first use.
  if (fItems == nullptr) {
    fOwnItems = std::make_unique<_TTableINItems>(Database());
    // Only the item's own fields are read through it: its stock figures would be computed on
    // every item sought and never looked at.
    fOwnItems->DoNotCalcFields = true;
    fItems = fOwnItems.get();
  }
  if (!fItems->Active()) fItems->Open();
  return *fItems;
}

InItemObject& _TTableInItemWarehouse::GetItemsObject() {
  Items();
  InItemObject& item = fItems->Obj();
  if (fLinked) return item;
  const std::string code = Obj().ItemCode->AsString();
  if (StringMin(item.ItemCode->AsString(), code) != 0) {
    fItems->SetIndexNumber(_TTableINItems::kByItemCode);
    fItems->Findkey({Variant(code)});
  }
  return item;
}

void _TTableInItemWarehouse::InternalOpen() {
  // The warehouse table is opened when a warehouse name is first shown (ItemWarehouseNames):
  // most tables of stock rows are opened to write a row or two and show none.
  TzvRecordTable::InternalOpen();
}

void _TTableInItemWarehouse::DoAfterOpen() {
  TzvRecordTable::DoAfterOpen();
  if (fLinked) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  Items();
  for (const ItemWarehouseCalcOf& c : kCalcFields) {
    if (c.ItemField == nullptr) continue;
    TzvField* mine = FieldByNameZv(c.Name);
    TzvField* theirs = fItems->FieldByNameZv(c.ItemField);
    if (mine == nullptr || theirs == nullptr) continue;
    mine->SetDisplayLabel(theirs->DisplayLabel());
    if (c.Type == ftFloat) mine->Decimals = theirs->Decimals;
  }
  if (!UserLockedSalesperson(db)) {
    ClearSystemFilter();
    return;
  }
  if (!fSalesPersons) {
    fSalesPersons = std::make_unique<_TTableGeSalesPerson>(Database());
    fSalesPersons->SetOpenMode(omREADONLY);
    fSalesPersons->Open();
  }
  fSalesPersons->SetIndexNumber(_TTableGeSalesPerson::kByNumber);
  if (!fSalesPersons->Findkey({Variant(SalesPersonsNumber(db, ""))})) return;
  const std::string warehouse = fSalesPersons->Obj().Warehouse->AsString();
  if (warehouse.empty()) return;
  ClearSystemFilter();
  SystemFilter(Obj().Warehouse, Variant(warehouse), _Eq, false);
  SetSystemFiltered(true);
}

void _TTableInItemWarehouse::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (fLinked || !ActivateLookupFields) return;
  InItemWarehouseObject& o = Obj();
  InItemObject& item = GetItemsObject();
  auto set = [&](const char* name, auto&& fill) {
    TzvField* f = FieldByNameZv(name);
    if (f != nullptr && f->Active()) fill(*f);
  };
  auto orItem = [](double own, double ofItem) { return own != 0 ? own : ofItem; };
  set("ItemDescription", [&](TzvField& f) { f.SetAsString(item.Description->AsString()); });
  set("ItemDescription2", [&](TzvField& f) { f.SetAsString(item.Description2->AsString()); });
  set("ItemGroup", [&](TzvField& f) { f.SetAsString(item.Group->AsString()); });
  set("ItemUnitCode", [&](TzvField& f) { f.SetAsString(item.UnitCode->AsString()); });
  set("ItemUnitPrice1", [&](TzvField& f) { f.SetAsFloat(item.UnitPrice1->AsFloat()); });
  set("ItemUnitPrice1WithTax", [&](TzvField& f) { f.SetAsFloat(item.UnitPrice1WithTax->AsFloat()); });
  set("MinInventoryOnHand",
      [&](TzvField& f) { f.SetAsFloat(orItem(o.MinInventOnHand->AsFloat(), item.MinInventOnHand->AsFloat())); });
  set("MaxInventoryOnHand",
      [&](TzvField& f) { f.SetAsFloat(orItem(o.MaxInventOnHand->AsFloat(), item.MaxInventOnHand->AsFloat())); });
  set("DefPurchaseQuantity", [&](TzvField& f) {
    f.SetAsFloat(orItem(o.DefaultPurchaseQuantity->AsFloat(), item.DefaultPurchaseQuantity->AsFloat()));
  });
  set("SkipInPurchaseSuggestions", [&](TzvField& f) {
    f.SetAsBoolean(o.SkipInPurchaseOrderSuggestions->AsBoolean() || item.SkipInPurchaseOrderSuggestions->AsBoolean());
  });
  set("CostPrice", [&](TzvField& f) { f.SetAsFloat(item.CostPrice->AsFloat()); });
  set("SumPrice", [&](TzvField& f) { f.SetAsFloat(o.Quantity->AsFloat() * item.CostPrice->AsFloat()); });
  set("WarehouseName", [&](TzvField& f) {
    std::string name;
    if (InWarehouseVisible(GetDefaultDatabase(*this))) {
      _TTableInWarehouse& warehouses = ItemWarehouseNames(fWarehouses, Database());
      warehouses.SetIndexNumber(_TTableInWarehouse::kByCode);
      if (warehouses.Findkey({Variant(o.Warehouse->AsString())})) name = warehouses.Obj().Name->AsString();
    }
    f.SetAsString(name);
  });
}

void _TTableInItemWarehouse::ClearFixedFieldsBeforeInsert(bool clearHeadId) {
  TzvRecordTable::ClearFixedFieldsBeforeInsert(clearHeadId);
  InItemWarehouseObject& o = Obj();
  // A copied row starts with no stock: every figure the stock transactions and the expected-
  // quantity operations keep belongs to the row it was copied from, the undispatched sales orders
  // included, or the copy would show orders that no transaction ever booked to it.
  for (TzvField* f : {o.Quantity, o.QuantityOnBackOrders, o.QuantityPoOrders, o.NumberOfPackages, o.NetWeight,
                      o.QuantityInPoJournals, o.QuantityWOP, o.QuantityBookedInPoJournals, o.BomItemsInBackOrders,
                      o.QuantityWOPPending, o.QuantityUndispatchedSalesOrder, o.MinInventOnHand, o.MaxInventOnHand})
    f->SetAsFloat(0);
  o.ItemLocationInWarehouse->SetAsString("");
}

void _TTableInItemWarehouse::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemWarehouseObject& o = Obj();
  std::string messages;
  const std::string warehouse = o.Warehouse->AsString();
  if (ItemWarehouseBlank(warehouse)) {
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn birgðageymslu.", {}, 3011148), o.Warehouse, messages);
  } else if (!InWarehouseExists(db, warehouse, false)) {
    ThrowOrAddValidateMessage(zvFormatString("Tiltekin birgðageymsla finnst ekki.", {}, 3045751), o.Warehouse,
                              messages);
  } else if (TzvTable& shared = db.SharedTable(IDTABLEINITEMWAREHOUSE); ItemWarehouseRowExists(shared, o)) {
    const int32_t ownId = State() == dsInsert ? 0 : o.RecordId->AsInteger();
    if (shared.FieldByNameZv("RecordId")->AsInteger() != ownId)
      ThrowOrAddValidateMessage(
          zvFormatString("Færsla fyrir þessa vöru er þegar til fyrir valda birgðageymslu", {}, 3045752), o.Warehouse,
          messages);
  }
  ThrowValidateMessageIfNeeded(messages, o.Warehouse);
}

std::string _TTableInItemWarehouse::Default(const std::string& itemCode) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string result = GetDefaultWareHouse(db);
  SetIndexNumber(kByItemCodeWarehouseSubGroup1);
  SetRange({Variant(itemCode)});
  int rows = 0;
  std::string only;
  for (First(); !Eof() && rows < 2; Next(), ++rows) only = Obj().Warehouse->AsString();
  CancelRange();
  if (rows == 1) return only;
  if (db.OnGetDefaultWarehouse) result = db.OnGetDefaultWarehouse();
  return result;
}

void _TTableInItemWarehouse::DoAfterPost() {
  // The message file replaces the engine's after-post step; it never fails the post that is
  // already written.
  try {
    WritePharmacyStockFile();
  } catch (...) {
  }
}

std::string PharmacyStockLine(double onHand, double purchasePrice, double priceWithTax, bool withPurchasePrice) {
  std::string line = EdiFormattedFloat(onHand, 1);
  if (withPurchasePrice) line += "|" + EdiFormattedFloat(purchasePrice, 1);
  return line + "|" + EdiFormattedFloat(priceWithTax, 1);
}

bool PharmacyFileCodeSafe(const std::string& code) {
  if (ItemWarehouseBlank(code)) return false;
  return code.find('/') == std::string::npos && code.find('\\') == std::string::npos &&
         code.find("..") == std::string::npos;
}

void _TTableInItemWarehouse::WritePharmacyStockFile() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemWarehouseObject& o = Obj();
  InItemObject& item = GetItemsObject();
  const std::string group = item.Group->AsString();
  bool qualifies = false;
  for (const char* g : kPharmacyGroups) qualifies = qualifies || StringMin(group, g) == 0;
  TzvTable& groups = db.SharedTable(IDTABLEINGROUPS);
  groups.SetIndexNumber(_TTableInGroup::kByGroupId);
  const bool groupFound = !group.empty() && groups.Findkey({Variant(group)});
  if (!qualifies) qualifies = groupFound && GroupFlag(groups, "SendInGroupToMedicor");
  if (!qualifies) return;
  const bool withPrices = groupFound && GroupFlag(groups, "SendToMedicorWithPrices");
  double purchasePrice = 0, priceWithTax = 0;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (items.Findkey({Variant(o.ItemCode->AsString())})) {
    purchasePrice = items.FieldByNameZv("PurchasePrice")->AsFloat();
    priceWithTax = items.FieldByNameZv("UnitPrice1WithTax")->AsFloat();
  }
  const std::string line = PharmacyStockLine(o.Quantity->AsFloat(), purchasePrice, priceWithTax, withPrices);
  const std::string alias = item.AliasItemCode->AsString();
  const std::string name = ItemWarehouseBlank(alias) ? o.ItemCode->AsString() : alias;
  const std::string warehouse = o.Warehouse->AsString();
  const std::string company = db.Company();
  // Typed codes name the folder and the file: one that could climb out of the messages folder
  // is refused (and noted), the post it follows stands.
  for (const std::string* code : {&warehouse, &name, &company}) {
    if (PharmacyFileCodeSafe(*code)) continue;
    Log(db, "Birgðaskrá fyrir lyfjakerfi ekki skrifuð: ógilt heiti \"" + *code + "\"", _cbzvLogError, 0);
    return;
  }
  namespace fs = std::filesystem;
  // The company's folder as it lies on disk, whatever its spelling there: found as its record files
  // are found, not made a second time beside them in another case.
  const fs::path folder =
      ResolvePathNoCase(FileInFolder(db.Directory(), "Company/" + company + "/Messages/Medicor/Out/" + warehouse));
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw Exception("Tókst ekki að stofna möppu " + folder.string());
  const fs::path target = folder / (name + ".zv");
  const fs::path temporary = folder / (name + ".zv.tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << line << "\r\n";
    if (!out) throw Exception("Tókst ekki að skrifa " + temporary.string());
  }
  fs::rename(temporary, target);
}

}  // namespace zv
