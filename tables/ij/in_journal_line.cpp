/*
 * Keeps the lines of inventory journals and turns them into stock rows. Opening a line table
 * caches company settings and links the InputQuantity field to the quantity the user really types,
 * while the lookup fields are filled from the item found by Initemsobj. Posting a line may also
 * write its warehouse location back to the item, and deleting one removes its stock rows first,
 * both inside one transaction that takes the head before the items. AssignTo fills a stock row
 * from a line and its head, and AssignObjValues fills a line from another journal's line. Much of
 * the behaviour depends on the journal kind, which comes from the linked head or, without one,
 * from InventoryCode.
 */
#include "tables/ij/in_journal_line.h"

#include <cstring>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/variations.h"
#include "tables/base/base_transaction.h"
#include "tables/base/document_headers.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/ij/in_journal_head.h"
#include "tables/in/batch_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_warehouse.h"
#include "tables/ip/item_price_calc.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_INJLINE_FIELDS(ZV_FIELD_DECL)};
// This key is index 0, the one the constructor names as the sequence number index, so its position
// in the list matters.
constexpr TzvKeyDecl kKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};


// Company settings the line reads when it opens.
constexpr int32_t kJournalInputVendorInfo = 55;       // "IN-JOURNALINPUTVENDORINFO"
constexpr int32_t kEditPriceOnInput = 24591;          // "IN-ININPUTEDITPRICE"
constexpr int32_t kBatchInputType = 24677;            // "IN-BATCHINPUTTYPE"

// The variation kind of a line's variation rows, by journal kind.
constexpr int32_t kVariationTypeOfKind[] = {7, 8, 9, 10};

// A fabrication batch is named in the line text of journals made by a bill-of-material process.
constexpr const char* kFromBomJournal = "FROM-BOM-JOURNAL";

struct CalcOf {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Label;
  int TextNumber;
};
constexpr CalcOf kCalcFields[] = {
    {"LocationInWarehouse", ftString, 41, "Staðsetning", 3031515},
    {"LocationInToWarehouse", ftString, 41, "Staðsetning til", 3031516},
    {"ItemDescription", ftString, 41, "Vörulýsing", 3034473},
    {"ItemDescription2", ftString, 41, "Vörulýsing 2", 3034474},
    {"ItemGroup", ftString, 7, "Vöruflokkur", 3037441},
    {"ItemUseBatch", ftBoolean, 1, "Nota Lotur", 3037442},
    {"GroupName", ftString, 21, "Yfirhópur", 3045500},
    {"SubGroupName", ftString, 21, "Undirhópur", 3045501},
    {"Author", ftString, 31, "Höfundur", 3045502},
};

// Gives null both for a field that does not exist and for one that is switched off, so callers can
// skip the work of filling it with a single test.
TzvField* ActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

// The 1-based position of the first `c` in the text, 0 when there is none.
size_t PositionOf(const std::string& text, char c) {
  const size_t at = text.find(c);
  return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

ZV_TABLE_CLASS(_TTableInJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableInPostedJournalLine, k_TTableInJournalLineClass);

constinit const TzvTableLayout kInJournalLineLayout{
    .PhysicalName = "INJLINE", .TableId = IDTABLEINJOURNALLINE, .DisplayName = "Birgðabókarlínur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInJournalLineClass};
constinit const TzvTableLayout kInPostedJournalLineLayout{
    .PhysicalName = "INPJLINE", .TableId = IDTABLEINPOSTEDJOURNALLINE, .DisplayName = "Uppfærðar birgðabókarlínur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPostedJournalLineClass};

_TTableInJournalLine::_TTableInJournalLine(TzvDatabase* database)
    : TzvRecordTable(database, kInJournalLineLayout) {
  SetSeqNumberIndexNumer(0);
  SetMasterVariationTableId(IDTABLEINJOURNALHEAD);
  ChangeLogEntryNameField = "Text";
}

_TTableInJournalLine::~_TTableInJournalLine() = default;

// The head class must match the line table: posted lines look for a posted head, open lines for an
// open one. The result is null when the master found is not an inventory journal head.
_TTableInJournalHead* _TTableInJournalLine::GetMasterTable() {
  TzvTableClass headClass = IsPostedTable ? &k_TTableInPostedJournalHeadClass : &k_TTableInJournalHeadClass;
  return dynamic_cast<_TTableInJournalHead*>(GetMaster(headClass));
}

// A standalone table without an active master answers its own InventoryCode, and so does a table
// whose head cannot be found. Otherwise the linked head decides, whatever InventoryCode holds.
int32_t _TTableInJournalLine::HeadKind() {
  if (IsStandalone && !MasterActive()) return InventoryCode;
  _TTableInJournalHead* head = GetMasterTable();
  return head != nullptr ? head->Obj().InventoryCode->AsInteger() : InventoryCode;
}

bool _TTableInJournalLine::IsCountingTable() {
  if (IsStandalone && !MasterActive()) return InventoryCode == _cbInventoryCount;
  return HeadKind() == _cbInventoryCount;
}

// Only open stock movement journals ask for this check; posted lines and the other three kinds
// answer false.
bool _TTableInJournalLine::CheckQuantityOnSerials() {
  return !IsPostedTable && HeadKind() == _cbInventory;
}

// Which columns are shown is decided by InventoryCode and not by the linked head, so it must be
// set before the fields are created. A later change of kind does not show or hide columns by
// itself.
void _TTableInJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.Warehouse->Viewid = IDTABLEINITEMWAREHOUSE;
  o.ToWarehouse->Viewid = IDTABLEINITEMWAREHOUSE;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  o.Vendor->StringRJust = true;
  o.BatchNumber->Viewid = IDTABLEINBATCHNUMBERS;
  o.BatchExpiryDate->Viewid = IDTABLEINBATCHNUMBERS;
  o.BatchExpiryDate->SubViewid = kBatchLookupByExpiryDate;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  const bool unitCodes = InItemUnitCodesVisible(db);
  o.UnitCode->Viewid = unitCodes ? IDTABLEINITEMUNITCODELINK : IDTABLEINUNITS;
  if (!unitCodes) HideField(o.UnitCode);

  for (TzvField* f : {o.Qantity, o.CountedQuantity, o.InventOnHand, o.UnitVolume}) SetQuantityDecimals(db, f);
  for (TzvField* f : {o.NumberOfPackages, o.CountedPackages, o.InventOnHandPackages})
    SetNumberOfPackagesDecimals(db, f);
  SetNetWeightDecimals(db, o.NetWeight);
  SetPurchaseDecimals(db, o.PurchasePrice);
  SetCostPriceDecimals(db, o.CostPrice, false);
  SetAmountDecimals(db, o.TotalCostPrice, false);
  SetExchangeDecimals(o.Exchange);
  for (TzvField* f : {o.Price1, o.Price2, o.Price3, o.VendorPrice}) SetUnitPriceDecimals(db, f, false);
  for (TzvField* f : {o.ProfitRatio1, o.ProfitRatio2, o.ProfitRatio3, o.VendorDiscount}) SetPercentDecimals(f);

  // The receiving warehouse shows only when warehouses are in use and the journal is a transfer.
  if (!InWarehouseVisible(db)) {
    HideField(o.Warehouse);
    HideField(o.ToWarehouse);
  } else if (InventoryCode != _cbTransfer) {
    HideField(o.ToWarehouse);
  }
  if (InventoryCode != _cbTransfer) HideField(o.TransferStatus);
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  if (!InUseBatch(db)) {
    HideField(o.BatchNumber);
    HideField(o.BatchExpiryDate);
  }
  if (!CostPriceChangeIsEnabled(db)) o.CostPrice->SetSystemState(sfsReadOnly);
  // In a count without unit codes the package fields stand in for the plain quantities, so they
  // borrow those labels, and NumberOfPackages is labelled as the difference.
  if (InventoryCode == _cbInventoryCount && !unitCodes) {
    o.InventOnHandPackages->SetDisplayLabel(o.InventOnHand->DisplayLabel());
    o.CountedPackages->SetDisplayLabel(o.CountedQuantity->DisplayLabel());
    o.NumberOfPackages->SetDisplayLabel(zvFormatString("Mismunur", {}, 3034472));
  }

  // The variation rows of a line follow its item, warehouse, date and quantities.
  SetItemCodeField(o.ItemCode);
  SetDateField(o.JournalDate);
  SetCountedDateField(o.JournalDate);
  SetWareHouseField(o.Warehouse);
  SetQuantityField(o.Qantity);
  SetNumberOfPackagesField(o.NumberOfPackages);
  SetNetWeightField(o.NetWeight);
  SetCountedQuantityField(o.CountedQuantity);
  // The constructor has set the open head's table id, but IsPostedTable may have changed since
  // then, so the id is chosen again here.
  SetMasterVariationTableId(IsPostedTable ? IDTABLEINPOSTEDJOURNALHEAD : IDTABLEINJOURNALHEAD);
}

void _TTableInJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // InputQuantity is created apart from the array because SetInputAndDisplayFields gives it the
  // label and decimals of the quantity it mirrors.
  AddLookupField("InputQuantity", "InputQuantity", ftFloat, 8, nullptr, false, 0, 2);
  for (const CalcOf& c : kCalcFields)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0, 0);
}

// Makes InputQuantity mirror the given field. A null argument clears the remembered link but
// leaves a handler set earlier on another field in place.
void _TTableInJournalLine::SetInputAndDisplayFields(TzvField* quantityField) {
  // Linking the field to itself would make its change handler assign to the field that raised the
  // change, so this is refused.
  if (quantityField == fInputQuantity) throw Exception("InJLine:fInputQuantity = QuantityField");
  fQuantityLink = quantityField;
  if (fInputQuantity == nullptr || quantityField == nullptr) return;
  fInputQuantity->SetDisplayLabel(quantityField->DisplayLabel());
  fInputQuantity->Decimals = quantityField->Decimals;
  // Every change of the linked field shows in the input field without a reaction of its own.
  quantityField->OnChange = [this](TField& changed) {
    // Outside edit and insert nothing is copied here; DoOnLookupfields fills the input field when
    // a record is shown.
    if (fInputQuantity == nullptr || (State() != dsEdit && State() != dsInsert)) return;
    AssignValueNoChangeEvent(fInputQuantity, static_cast<TzvField&>(changed).AsVariant());
  };
}

void _TTableInJournalLine::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The item and warehouse tables are created on the first open and reused afterwards, opened
  // again only if they were closed.
  if (!fItems) fItems = std::make_unique<_TTableINItems>(Database());
  if (!fItems->Active()) fItems->Open();
  if (!fItemWarehouse) fItemWarehouse = std::make_unique<_TTableInItemWarehouse>(Database());
  if (!fItemWarehouse->Active()) fItemWarehouse->Open();
  // The settings are read once per open, so a setting changed while the table is open takes effect
  // at the next open.
  fVendorInfo = db.GetGeCtrlNumber(kJournalInputVendorInfo) == 1;
  fBatchOnlyInPurchase = db.GetGeCtrlNumber(setting::kInBatchUseOnlyInPurchasingGoods) == 1;
  fEditPriceOnInput = db.GetGeCtrlNumber(kEditPriceOnInput) == 1;
  fPrice2Visible = GetPriceVisible(db, 2);
  fPrice3Visible = GetPriceVisible(db, 3);
  fBatchInputType = db.GetGeCtrlNumber(kBatchInputType);
  fWarehouseVisible = InWarehouseVisible(db);
  fUnitCodesVisible = InItemUnitCodesVisible(db);
  // The fields of an earlier open are gone: link the new ones.
  fInputQuantity = FieldByNameZv("InputQuantity");
  fQuantityLink = nullptr;
  InJournalLineObject& o = *fObj;
  // With unit codes in use the user types packages, otherwise the plain quantity. The link must
  // come after the new fields exist, and the old link is cleared first because it pointed to a
  // field of the earlier open.
  SetInputAndDisplayFields(fUnitCodesVisible ? o.NumberOfPackages : o.Qantity);
  if (TzvField* f = FieldByNameZv("LocationInWarehouse")) f->RecordModifiedOnChange = true;
  if (TzvField* f = FieldByNameZv("LocationInToWarehouse"); f && !fWarehouseVisible) HideField(f);
  for (const char* hidden : {"GroupName", "SubGroupName", "Author"})
    if (TzvField* f = FieldByNameZv(hidden)) {
      // These three are switched off as well as hidden, and DoOnLookupfields does not fill them.
      f->SetActive(false);
      HideField(f);
    }
}

// The stock row table is opened at first need, so a line table that never deletes does not pay for
// it.
_TTableINTrans& _TTableInJournalLine::StockRows() {
  if (!fStockRows) fStockRows = std::make_unique<_TTableINTrans>(Database());
  if (!fStockRows->Active()) fStockRows->Open();
  return *fStockRows;
}

// Finds the item of the current line and answers the record of the shared item table. The
// reference is to that table's current row, so a later call for another line changes what it
// shows. When no item is found the same object is still returned, so callers cannot tell a missing
// item from the result alone.
InItemObject& _TTableInJournalLine::Initemsobj() {
  if (!fItems || !fItems->Active()) throw Exception("Error _TTableSoLine.GetInitemsobj");
  InJournalLineObject& o = *fObj;
  const std::string code = o.ItemCode->AsString();
  // The item table is often on the right row already, and then no seek is made. An empty code does
  // not take this shortcut.
  if (StringMin(fItems->Obj().ItemCode->AsString(), code) == 0 && !code.empty()) return fItems->Obj();
  // Barcodes and aliases are accepted only while the line is being edited or inserted; when
  // browsing, the stored code must match an item code directly.
  const bool lookupBarcode = State() == dsEdit || State() == dsInsert;
  // The destructor switches the barcode lookup off on every way out, including an exception, so
  // later seeks on the same table are not affected.
  struct BarcodeOff {
    _TTableINItems& items;
    ~BarcodeOff() { items.SetLookupInBarcode(false); }
  } off{*fItems};
  fItems->SetLookupInBarcode(lookupBarcode);
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  bool found = fItems->Findkey({Variant(code)});
  // The alias is tried only after the item code and barcode have failed. The index is set back
  // afterwards so that the next seek by item code works.
  if (!found && !code.empty() && lookupBarcode) {
    fItems->SetIndexNumber(_TTableINItems::kByAliasItemCode);
    found = fItems->Findkey({Variant(code)});
    fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  }
  // When an alias or barcode was typed, the line keeps the item's real code. It is written without
  // the change event, so the correction does not start the item code reactions again.
  if (found && lookupBarcode) {
    const std::string itemCode = fItems->Obj().ItemCode->AsString();
    if (!itemCode.empty() && StringMin(itemCode, code) != 0) AssignValueNoChangeEvent(o.ItemCode, Variant(itemCode));
  }
  return fItems->Obj();
}

void _TTableInJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  InJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (fInputQuantity != nullptr && fQuantityLink != nullptr) fInputQuantity->SetAsFloat(fQuantityLink->AsFloat());
  if (TzvField* f = ActiveField(*this, "LocationInWarehouse")) {
    f->SetAsString(ItemLocation(db, o.ItemCode->AsString(), o.Warehouse->AsString()));
    // InternalPost takes a modified location as one typed by the user, so the mark is cleared
    // after filling it here. Otherwise each post would write the location back to the item.
    f->SetModified(false);
  }
  if (TzvField* f = ActiveField(*this, "LocationInToWarehouse"))
    f->SetAsString(ItemLocation(db, o.ItemCode->AsString(), o.ToWarehouse->AsString()));
  TzvField* description = ActiveField(*this, "ItemDescription");
  TzvField* description2 = ActiveField(*this, "ItemDescription2");
  TzvField* group = ActiveField(*this, "ItemGroup");
  TzvField* useBatch = ActiveField(*this, "ItemUseBatch");
  // The item is looked up only if at least one of the four fields is active, and once for all of
  // them.
  if (description || description2 || group || useBatch) {
    InItemObject& item = Initemsobj();
    if (description) description->SetAsString(item.Description->AsString());
    if (description2) description2->SetAsString(item.Description2->AsString());
    if (group) group->SetAsString(item.Group->AsString());
    if (useBatch) useBatch->SetAsBoolean(item.UseBatchStock->AsBoolean());
  }
}

void _TTableInJournalLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  // Only a line being inserted takes the head's warehouses; an existing line keeps its own when
  // the head is refreshed.
  if (State() != dsInsert) return;
  auto* journal = dynamic_cast<_TTableInJournalHead*>(&head);
  if (journal == nullptr) return;
  fObj->Warehouse->SetAsString(journal->Obj().Warehouse->AsString());
  fObj->ToWarehouse->SetAsString(journal->Obj().ToWareHouse->AsString());
}

bool _TTableInJournalLine::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  const int32_t status = fObj->TransferStatus->AsInteger();
  if (status == _cbINJLineNone) return true;
  errorText = zvFormatString("Einungis má fella línur með stöðu \"%s\". Þessi lína er með stöðu \"%s\"",
                             {GetComboValuesByKey(kComboKeyINJLineTransferStatus, _cbINJLineNone),
                              GetComboValuesByKey(kComboKeyINJLineTransferStatus, status)},
                             3031267);
  return false;
}

void _TTableInJournalLine::InternalPost() {
  InJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A line in local currency is stored with the local currency code and a rate of exactly 1. The
  // values are set without change events, so posting does not set off the reactions to a typed
  // currency.
  if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
    AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
  }
  RunInTransaction(Database(), [&] {
    if (MasterActive()) {
      const int32_t kind = HeadKind();
      // The kind is the index into the array: a transfer, kind 1, gives variation type 8. A kind
      // outside 0 to 3 leaves the type as it was, and the test also guards the array access.
      if (kind >= 0 && kind <= 3) SetVariationTransType(static_cast<TInVariatinTransType>(kVariationTypeOfKind[kind]));
    }
    TzvField* location = FieldByNameZv("LocationInWarehouse");
    // A location typed on the line is written into the item's row in the warehouse, or the item:
    // the head first, then the item, then its row, as every stock move takes them.
    const THeadFirst head(*this, location != nullptr && location->Modified());
    if (location != nullptr && location->Modified()) {
      const std::string item = o.ItemCode->AsString();
      const std::string warehouse = o.Warehouse->AsString();
      // The item rows are held before the warehouse row is touched, even when warehouses are in
      // use and only that row is written.
      HoldItemRows(*fItems, {item});
      // With warehouses in use a missing warehouse row raises, which stops the line's post as
      // well. Without them a missing item is passed over and the line is still posted.
      if (fWarehouseVisible) {
        fItemWarehouse->SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
        if (!fItemWarehouse->Findkey({Variant(item), Variant(warehouse)}))
          throw Exception(zvFormatString("Finn ekki birgðageymslu \"%s\" fyrir vörunúmer \"%s\"", {warehouse, item},
                                         3018907));
        fItemWarehouse->Edit();
        fItemWarehouse->FieldByNameZv("ItemLocationInWarehouse")->SetAsString(location->AsString());
        fItemWarehouse->Post();
      } else {
        fItems->SetIndexNumber(_TTableINItems::kByItemCode);
        if (fItems->Findkey({Variant(item)})) {
          fItems->Edit();
          fItems->Obj().ItemLocationInWarehouse->SetAsString(location->AsString());
          fItems->Post();
        }
      }
    }
    _BaseLineTable::InternalPost();
  });
  // Cleared only after the transaction has succeeded. If it fails, the location still counts as
  // typed and the next attempt writes it again.
  if (TzvField* location = FieldByNameZv("LocationInWarehouse")) location->SetModified(false);
}

void _TTableInJournalLine::InternalDelete() {
  InJournalLineObject& o = *fObj;
  // Read before anything is deleted, because the range of stock rows below is built from it.
  const int32_t headId = o.HeadId->AsInteger();
  RunInTransaction(Database(), [&] {
    // The head before the stock rows' items: taken after them, a delete holding an item waited
    // for the head while another user's post holding the head (a posted line written with its
    // stock rows) waited for the item.
    const THeadFirst head(*this);
    const int32_t kind = HeadKind();
    int32_t origin = 0, from = 0, to = 0;
    // Stock rows are found by origin, head and sequence number. A posted transfer line owns two
    // rows, so sequence number 10 removes 10 and 11, while other kinds remove just 10.
    if (IsPostedTable) {
      origin = _cbInJournal;
      from = o.SequenceNumber->AsInteger();
      to = kind == _cbTransfer ? from + 1 : from;
    } else {
      origin = _cbInOpenJournal;
      // Open lines are matched by their fixed sequence number instead of SequenceNumber. The
      // second row is included only for a transfer line whose status is _cbINJLineIn.
      from = static_cast<int32_t>(LineFixedSeqNumber());
      to = kind == _cbTransfer && o.TransferStatus->AsInteger() == _cbINJLineIn ? from + 1 : from;
    }
    _TTableINTrans& rows = StockRows();
    rows.SetIndexNumber(_TTableINTrans::kByOriginHeadIdSequenceNumber);
    {
      // The inner block ends the range on the stock table and restores its state before the line
      // itself is deleted.
      TzvTableState restore(rows);
      restore.Range({Variant(origin), Variant(headId), Variant(from)}, {Variant(origin), Variant(headId), Variant(to)});
      // There is no Next here: deleting a row brings the following one into its place, and calling
      // Next as well would skip rows.
      for (rows.First(); !rows.Eof();) rows.Delete();
    }
    _BaseLineTable::InternalDelete();
  });
}

// Fills a stock row from this line and its head without posting it. A head must be linked before
// the call, since the kind, journal type and user name are read from it.
void _TTableInJournalLine::AssignTo(InTransObject& t) {
  InJournalLineObject& o = *fObj;
  _TTableInJournalHead* head = GetMasterTable();
  InJournalHeadObject& h = head->Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t kind = h.InventoryCode->AsInteger();
  // The kind becomes the row's transaction code, so a value outside 0 to 3 is refused before any
  // field of the row is set.
  if (kind < 0 || kind > 3)
    DbError("%s",
            {zvFormatString("Ógilt gildi \"%s\" í svæðið \"%s\"",
                            {h.InventoryCode->AsString(), h.InventoryCode->DisplayLabel()}, 3040605)},
            dberr::FieldValueInvalid, h.InventoryCode);

  t.RecordCreator->SetAsString(o.RecordCreator->AsString());
  t.RecordCreated->SetAsVariant(o.RecordCreated->AsVariant());
  t.RecordModifier->SetAsString(o.RecordModifier->AsString());
  t.RecordModified->SetAsVariant(o.RecordModified->AsVariant());
  // The row gets the posted origin whichever line table it comes from, the same origin
  // InternalDelete searches for when a posted line goes.
  t.Origin->SetAsInteger(_cbInJournal);
  t.HeadId->SetAsInteger(o.HeadId->AsInteger());
  t.SequenceNumber->SetAsInteger(o.SequenceNumber->AsInteger());
  t.ItemCode->SetAsString(o.ItemCode->AsString());
  t.Warehouse->SetAsString(o.Warehouse->AsString());
  t.JournalDate->SetAsVariant(o.JournalDate->AsVariant());
  t.Vendor->SetAsString(o.Vendor->AsString());
  t.Customer->SetAsString("");
  t.Voucher->SetAsString("");
  t.TransactionCode->SetAsInteger(kind);
  t.JournalHType->SetAsInteger(h.JournalType->AsInteger());
  const double quantity = o.Qantity->AsFloat();
  const double costPrice = o.CostPrice->AsFloat();
  t.Quantity->SetAsFloat(quantity);
  t.PurchasePrice->SetAsFloat(o.PurchasePrice->AsFloat());
  t.CurrencyCode->SetAsString(o.CurrencyCode->AsString());
  t.Exchange->SetAsFloat(o.Exchange->AsFloat());
  t.CostPrice->SetAsFloat(costPrice);
  t.SalesAmount->SetAsFloat(0);
  t.InventOnHand->SetAsFloat(o.InventOnHand->AsFloat());
  t.Text->SetAsString(o.Text->AsString());
  t.Reference->SetAsString(o.Reference->AsString());
  t.Dim1->SetAsString(o.Dim1->AsString());
  t.Dim2->SetAsString(o.Dim2->AsString());
  t.Dim3->SetAsString(o.Dim3->AsString());
  t.NetWeight->SetAsFloat(o.NetWeight->AsFloat());
  t.UnitVolume->SetAsFloat(o.UnitVolume->AsFloat());
  t.NumberOfPackages->SetAsFloat(o.NumberOfPackages->AsFloat());
  t.CountedQuantity->SetAsFloat(o.CountedQuantity->AsFloat());
  t.VendorPrice->SetAsFloat(o.VendorPrice->AsFloat());
  t.VendorDiscount->SetAsFloat(o.VendorDiscount->AsFloat());
  t.BatchNumber->SetAsString(o.BatchNumber->AsString());
  t.BatchExpiryDate->SetAsVariant(o.BatchExpiryDate->AsVariant());

  if (kind == _cbInventory && h.JournalType->AsInteger() == 1 && h.UserName->AsString() == kFromBomJournal) {
    // The batch is the text between the brackets. For "[AB12]" the positions are 1 and 6, so four
    // characters are taken from offset 1, giving "AB12". Without a closing bracket its position is
    // 0, the test fails and no batch is set.
    const std::string text = o.Text->AsString();
    const size_t open = PositionOf(text, '['), close = PositionOf(text, ']');
    // A missing bracket has position 0: a text without "[" is read from its start.
    if (open < close) t.FabricationBatch->SetAsString(text.substr(open, close - open - 1));
  }

  // Only a negative quantity gets a type. For -5 in a stock movement, an undefined line type
  // becomes wastage, an adjusted one becomes undefined and other types are kept. A transfer line
  // with an undefined type stays undefined instead of becoming wastage, and a quantity of zero or
  // more is stored as undefined.
  const int32_t lineType = o.TypeOfInTransaction->AsInteger();
  int32_t type = _cbTOfInTtransNotDefined;
  if (quantity < 0) {
    if (lineType != _cbTOfInTtransNotDefined || kind == _cbTransfer)
      type = lineType == _cbTOfInTransAdjusted ? _cbTOfInTtransNotDefined : lineType;
    else
      type = _cbTOfInTtransWastage;
  }
  t.TypeOfInTransaction->SetAsInteger(type);
  // Last: the stock table keeps its cost amount unrounded while quantities and prices are typed.
  t.CostAmount->SetAsFloat(RoundNumber(costPrice * quantity, static_cast<int16_t>(SetAmountDecimals(db, nullptr, false))));
}

void _TTableInJournalLine::AssignTo(_TTableINTrans& trans) {
  AssignTo(trans.Obj());
  _TTableInJournalHead* head = GetMasterTable();
  // Serial numbers and variations are handed on only for stock movements; for the other kinds the
  // plain fields are all that is filled here.
  if (head->Obj().InventoryCode->AsInteger() != _cbInventory) return;
  trans.SetSerialNumbers(SerialNumbers());
  trans.SetVariationsActive(true);
  trans.SetVariation(Variations());
  std::vector<uint8_t> bytes = head->Obj().FixedFiller->ReadBytes();
  TzvHeadFixedFillerRec filler{};
  // The filler is copied only when it holds enough bytes for the whole record; a shorter one
  // leaves the record zeroed.
  if (bytes.size() >= sizeof filler) std::memcpy(&filler, bytes.data(), sizeof filler);
  if (filler.HeadType != kHeadTypePlain) {
    // For a head type other than plain the variation quantities change sign. GetVariation hands
    // over an object of its own, so the turned collection has to be set back on the row.
    if (std::unique_ptr<TVariationCollection> turned = trans.GetVariation()) {
      turned->ChangeVariationItemsSign();
      trans.SetVariation(*turned);
    }
  }
}

// Fills this line from another journal's line, which may come from the posted table. The line must
// be in insert or edit, and posting it is left to the caller. Without a source table, serial
// numbers and variations are not carried over.
void _TTableInJournalLine::AssignObjValues(InJournalLineObject& fromObj, InJournalHeadObject& currentHeadObj,
                                           _TTableInJournalLine* source) {
  InJournalLineObject& o = *fObj;
  AssignValues(fromObj, -1);
  // Links the line to the new head in place of the source's, without setting off change reactions.
  AssignValueNoChangeEvent(o.HeadId, Variant(currentHeadObj.RecordId->AsInteger()));
  InItemObject& item = Initemsobj();
  const bool counting = currentHeadObj.InventoryCode->AsInteger() == _cbInventoryCount;
  if (!BOff(item.Variation->AsString()).empty()) {
    // A copied count starts from the stock on hand: the variations are loaded afresh instead of
    // copied, and the counted packages become their sum.
    if (counting) {
      ClearVariation();
      LoadVariationInventOnHand(false);
      AssignValueNoChangeEvent(o.CountedPackages, Variant(Variations().CountingSum()));
    } else if (source != nullptr) {
      SetSerialNumbers(source->SerialNumbers());
      SetVariationsActive(true);
      SetVariation(source->Variations());
      // The package count is set to the sum of the copied variations so that the two agree, again
      // without a reaction.
      AssignValueNoChangeEvent(o.NumberOfPackages, Variant(Variations().QuantitySum()));
    }
    return;
  }
  // For an item without variations the counting reaction is run as if the counted packages had
  // just been typed.
  if (counting) DoFieldChange(*o.CountedPackages);
}

_TTableInPostedJournalLine::_TTableInPostedJournalLine(TzvDatabase* database) : _TTableInJournalLine(database) {
  UseLayout(kInPostedJournalLineLayout);
  SetTableDefFileName("INJLINE");
  IsPostedTable = true;
  // The base constructor has set the open head's table id, so variations of posted lines need this
  // replacement.
  SetMasterVariationTableId(IDTABLEINPOSTEDJOURNALHEAD);
}

}  // namespace zv
