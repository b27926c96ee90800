/*
 * Keeps the heads of inventory journals, with one class for the open table and a derived one for
 * the posted table. A new head gets its defaults when the record is created, a bulk number when it
 * is posted, and loses its checked and printed marks when one of its lines changes. Deleting
 * passes through CanDelete, which refuses posted journals and those with a transfer status, and
 * then InternalDelete, which clears memos, lines and head together. The derived class changes only
 * the layout and IsPostedTable, and the shared methods branch on that flag or on the table id.
 */
#include "tables/ij/in_journal_head.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_periods.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kINJournalHeadFields[] = {ZV_INJHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kINJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};

// The bulk-number counters of the kinds that have one.
constexpr int32_t kTransferBulkCounter = 69;   // "INWAREHOUSETRANSFERBULKID"
constexpr int32_t kInventoryBulkCounter = 70;  // "INWAREHOUSEINVENTORYBULKID"
constexpr int32_t kCountBulkCounter = 71;      // "INWAREHOUSEINVENTORYCOUNTBULKID"


// The value a field held when the record was read (its current value for a new record).
Variant StoredValue(TzvTable& table, TzvField* field) {
  // The old values are matched to the fields by position, so both lists must keep the same order.
  // A field beyond the end of the old values falls through to its current value, which makes a
  // comparison with it come out as unchanged.
  const std::vector<Variant> old = table.OldFieldValues();
  TzvFieldList& fields = table.zvFieldList();
  for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i)
    if (fields.Fields(i) == field) return old[static_cast<size_t>(i)];
  return field->AsVariant();
}

}  // namespace

ZV_TABLE_CLASS(_TTableInJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableInPostedJournalHead, k_TTableInJournalHeadClass);

constinit const TzvTableLayout kInJournalHeadLayout{
    .PhysicalName = "INJHEAD", .TableId = IDTABLEINJOURNALHEAD, .DisplayName = "Birgðabækur",
    .Fields = kINJournalHeadFields, .Keys = kINJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInJournalHeadClass};
// Both layouts use the same field and key arrays, so a field added to the macro changes the open
// and the posted table alike.
constinit const TzvTableLayout kInPostedJournalHeadLayout{
    .PhysicalName = "INPJHEAD", .TableId = IDTABLEINPOSTEDJOURNALHEAD, .DisplayName = "Uppfærðar birgðabækur",
    .Fields = kINJournalHeadFields, .Keys = kINJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPostedJournalHeadClass};

_TTableInJournalHead::_TTableInJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kInJournalHeadLayout) {
  ChangeLogEntryIDField = "RecordId";
  ChangeLogEntryNameField = "Description";
}

_TTableInJournalHead::~_TTableInJournalHead() = default;

void _TTableInJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InJournalHeadObject& o = *fObj;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
  o.ToWareHouse->Viewid = IDTABLEINWAREHOUSE;
  o.AccountPeriod->Viewid = IDTABLEGEACCOUNTPERIODS;
}

void _TTableInJournalHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  InJournalHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.InventoryCode->SetAsInteger(_cbInventory);
  o.JournalType->SetAsInteger(0);
  o.Status->SetAsInteger(0);
  o.UserName->SetAsString(db.UserId());
  o.CreatedDate->SetAsDateTime(LocalNow());
  o.AccountPeriod->SetAsString(GetDefaultAccountPeriod(db));
  // With warehouses hidden the user has no field to choose one in, so the default is filled in
  // here. Otherwise the warehouse stays as the base left it.
  if (!InWarehouseVisible(db)) o.Warehouse->SetAsString(GetDefaultWareHouse(db));
}

void _TTableInJournalHead::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // The line table is created once and kept over later opens. IsStandalone lets it work without a
  // linked head, taking its kind from its own InventoryCode.
  if (!fLines) {
    fLines = std::make_unique<_TTableInJournalLine>(Database());
    fLines->IsStandalone = true;
  }
  if (!fLines->Active()) fLines->Open();
}

// A check or a printout describes the lines as they were, so a line written or deleted makes both
// marks untrue.
void _TTableInJournalHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  fObj->Checked->SetAsBoolean(false);
  fObj->Printed->SetAsBoolean(false);
}

// Compares the two warehouses with the values held when the record was read, as new lines take
// their warehouses from the head.
bool _TTableInJournalHead::DetailNeedRefresh() {
  InJournalHeadObject& o = *fObj;
  return StoredValue(*this, o.Warehouse).ToString() != o.Warehouse->AsString() ||
         StoredValue(*this, o.ToWareHouse).ToString() != o.ToWareHouse->AsString();
}

bool _TTableInJournalHead::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  if (IsPostedTable) {
    errorText = zvFormatString("Ekki má eyða uppfærðri birgðadagbók", {}, 3039667);
    return false;
  }
  const int32_t status = fObj->TransferStatus->AsInteger();
  if (status != _cbINJHeadNone) {
    errorText = zvFormatString("Aðeins má fella dagbækur með stöðu \"%s\". Þessi dagbók er með stöðu \"%s\".",
                               {GetComboValuesByKey(kComboKeyINJHeadTransferStatus, _cbINJHeadNone),
                                GetComboValuesByKey(kComboKeyINJHeadTransferStatus, status)},
                               3031283);
    return false;
  }
  return true;
}

void _TTableInJournalHead::InternalPost() {
  InJournalHeadObject& o = *fObj;
  // An insert draws a number even when BulkId is already filled, which is how a copied journal
  // gets its own number instead of keeping the source's. An edit draws one only while BulkId is 0.
  const bool draw = State() == dsInsert || (State() == dsEdit && o.BulkId->AsInteger() == 0);
  if (draw && !IsPostedTable) {
    int32_t counter = 0;
    switch (o.InventoryCode->AsInteger()) {
      case _cbInventory: counter = kInventoryBulkCounter; break;
      case _cbTransfer: counter = kTransferBulkCounter; break;
      case _cbInventoryCount: counter = kCountBulkCounter; break;
      default: break;
    }
    // A transfer takes the next number of counter 69. A bill-of-material journal matches no case,
    // so its counter stays 0 and BulkId is written as 0.
    o.BulkId->SetAsInteger(counter != 0 ? GetNextGeNumbers(GetDefaultDatabase(*this), counter) : 0);
  }
  _BaseHeadTable::InternalPost();
}

void _TTableInJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  // Memos, lines and head go in one transaction, so a failure in one step leaves the journal
  // whole.
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    // The lines are removed here only when no detail table is active. The line class follows the
    // table id because the posted heads inherit this method.
    if (!DetailActive()) {
      TzvTableClass lineClass = TableID() == IDTABLEINPOSTEDJOURNALHEAD ? &k_TTableInPostedJournalLineClass
                                                                         : &k_TTableInJournalLineClass;
      TableDeleteTransactions(db, lineClass, _BaseLineTable::kByHeadIdSequenceNumber, {Variant(recordId)}, this);
    }
    _BaseHeadTable::InternalDelete();
  });
}

void _TTableInJournalHead::AssignObjValues(InJournalHeadObject& fromObj, bool zeroTotals) {
  AssignValues(fromObj, -1);
  if (!zeroTotals) return;
  InJournalHeadObject& o = *fObj;
  o.Posted->SetAsBoolean(false);
  o.Checked->SetAsBoolean(false);
  o.CreatedDate->SetAsDateTime(LocalNow());
  o.UserName->SetAsString(GetDefaultDatabase(*this).UserId());
}

void _TTableInJournalHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InJournalHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* last = nullptr;
  // Remembers the last failing field, so that the gathered messages can be raised on it at the
  // end.
  auto fail = [&](TzvField* field, const std::string& text) {
    last = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  if (BOff(o.Description->AsString()).empty())
    fail(o.Description, zvFormatString("Lýsingu má ekki vanta", {}, 3000787));
  const std::string period = o.AccountPeriod->AsString();
  if (BOff(period).empty()) fail(o.AccountPeriod, zvFormatString("Bókhaldstímabil má ekki vanta", {}, 3000788));
  // The closed check reads the current row of the shared period table, so it relies on
  // AccountPeriodExists having just found the period there. Keep the two tests in this order, with
  // no other use of that table between them.
  if (!AccountPeriodExists(db, period, false))
    fail(o.AccountPeriod, zvFormatString("Innslegið bókhaldstímabil er ekki til", {}, 3000789));
  else if (db.SharedTable(IDTABLEGEACCOUNTPERIODS).FieldByNameZv("PeriodClosed")->AsBoolean())
    fail(o.AccountPeriod, zvFormatString("Bókhaldstímabil er lokað", {}, 3000803));
  ThrowValidateMessageIfNeeded(messages, last);
}

_TTableInPostedJournalHead::_TTableInPostedJournalHead(TzvDatabase* database) : _TTableInJournalHead(database) {
  // The base constructor has already set up the open layout, so the posted one must replace it
  // here, before the table is opened.
  UseLayout(kInPostedJournalHeadLayout);
  SetTableDefFileName("INJHEAD");
  IsPostedTable = true;
}

}  // namespace zv
