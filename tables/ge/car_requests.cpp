/*
 * Keeps corrective-action records, requests and locations: their file layouts, the checks before a
 * save and the writes themselves. The three corrective-action stages share one field list, one key
 * list and the open stage's code, so a record's stage is simply the table that holds it. Long
 * texts lie outside the rows, in memo pages found by table id, record id and misc id; a lookup
 * loads them into calculated fields and a post writes back the edited ones. A memo page needs its
 * row's RecordId, so posts write the row first and its texts second, inside one transaction. For
 * locations, Validate leaves a note that InternalPost takes up, and the unique code is then asked
 * about again under a lock.
 */
#include "tables/ge/car_requests.h"

#include <functional>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_ports.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// One list serves all three stage layouts, so a field added here changes three files at once. The
// shared shape is what lets MoveTo assign a whole record from one stage to another.
constexpr TzvFieldDecl kCARFields[] = {ZV_GECARENTRY_FIELDS(ZV_FIELD_DECL)};
// A key's position is its index number, 0 for RecordId up to 4 for ItemCode, so a key put in
// between would shift the numbers that callers use.
constexpr TzvKeyDecl kCARKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CARNumber"}},
    {kdDuplicates | kdModifiable, {"Customer"}},
    {kdDuplicates | kdModifiable, {"Supplier"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

constexpr TzvFieldDecl kRequestFields[] = {ZV_GEREQUEST_FIELDS(ZV_FIELD_DECL)};
// RequestType leads index 1, so the rows of one type lie together and a RequestId is sought within
// its type.
constexpr TzvKeyDecl kRequestKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RequestType", AltCollate("RequestId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber")}},
    {kdDuplicates | kdModifiable, {"Worker"}},
};

constexpr TzvFieldDecl kLocationFields[] = {ZV_GELOCATION_FIELDS(ZV_FIELD_DECL)};
// The Code key allows duplicates, so the index itself refuses no second row with the same code.
// Uniqueness rests on TakenRefusal and on the locked write in InternalPost.
constexpr TzvKeyDecl kLocationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code")}},
};

}  // namespace

constinit const TzvTableLayout kGeCAROpenLayout{
    .PhysicalName = "GECAR001", .TableId = IDTABLEGECAROPENED, .DisplayName = "Frávik - opin",
    .Fields = kCARFields, .Keys = kCARKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCARSystemItemsOpenClass};
constinit const TzvTableLayout kGeCARProcessedLayout{
    .PhysicalName = "GECAR002", .TableId = IDTABLEGECARPROCESSED, .DisplayName = "Frávik - í vinnslu",
    .Fields = kCARFields, .Keys = kCARKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCARSystemItemsProcessedClass};
constinit const TzvTableLayout kGeCARCompletedLayout{
    .PhysicalName = "GECAR003", .TableId = IDTABLEGECARCLOSED, .DisplayName = "Frávik - lokið",
    .Fields = kCARFields, .Keys = kCARKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCARSystemItemsCompletedClass};
constinit const TzvTableLayout kGeRequestLayout{
    .PhysicalName = "GEREQUES", .TableId = IDTABLEGEREQUEST, .DisplayName = "Beiðnir",
    .Fields = kRequestFields, .Keys = kRequestKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeRequestClass};
constinit const TzvTableLayout kGeLocationLayout{
    .PhysicalName = "GELOC", .TableId = IDTABLEGELOCATIONS, .DisplayName = "Staðsetningar",
    .Fields = kLocationFields, .Keys = kLocationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGELocationClass};

ZV_TABLE_CLASS(_TTableGeCARSystemItemsOpen, kTzvTableClass);
// The second argument names the parent table class and has to agree with the C++ base: the
// processed and completed stages derive from the open one.
ZV_TABLE_CLASS(_TTableGeCARSystemItemsProcessed, k_TTableGeCARSystemItemsOpenClass);
ZV_TABLE_CLASS(_TTableGeCARSystemItemsCompleted, k_TTableGeCARSystemItemsOpenClass);
ZV_TABLE_CLASS(_TTableGeRequest, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGELocation, kTzvTableClass);

namespace {

// The five texts of a corrective-action record: field, label, its text number and memo misc id.
struct CARText {
  const char* Field;
  const char* Label;
  int32_t LabelNumber;
  int32_t MiscId;
};
// Row i belongs to slot i of fTexts, so fTexts[2] is CORRECTIVE_ACTION with misc id 102. Saved
// texts are found by misc id, and a changed number would leave them behind. The count 5 is also
// written out in the arrays and loops of the class, so a further text means changing those as
// well.
constexpr CARText kCARTexts[5] = {
    {"DESCRIPTION_OF_ISSUE", "Description of issue", 3039650, 100},
    {"ROOT_CAUSE_DETAILS", "Root cause details", 3039651, 101},
    {"CORRECTIVE_ACTION", "Corrective action", 3039652, 102},
    {"PREVENTATIVE_ACTION", "Preventative action", 3039653, 103},
    {"INVESTIGATION_FINDINGS", "Investigation findings", 3039654, 104},
};
// Saved request descriptions are found by this number, so it must stay as it is.
constexpr int32_t kRequestMiscId = 200;
constexpr int32_t kCARNumberSeries = 79;
// Company setting "PJ-JOBREQUESTAUTONUMBERING" and the control string holding the last number.
constexpr int32_t kJobRequestNumbering = 157, kJobRequestNumber = 97;
// The stage tells MoveTo which date to set, not which table to write. The caller must pass a
// target table that matches it.
constexpr int kStageOpen = 0, kStageProcessed = 1, kStageCompleted = 2;

constexpr TzvLookupCaption kLocation{"Staðsetning", 3039895};

// A text of a record's memo page 0 shown as a calculated field: filled while active and then
// marked unchanged, so that only the user's edits are written back.
void ShowMemoText(TzvDefaultDatabase& db, TzvField* field, int32_t tableId, int32_t recordId, int32_t miscId) {
  // An inactive field is passed over before the memo is read, so a hidden text costs no read.
  if (field == nullptr || !field->Active()) return;
  field->SetAsString(GetGeMemo(db, tableId, recordId, miscId, 0));
  field->SetModified(false);
}

// The name comes as a function rather than a string, so the register is searched only when the
// column is active. The modified flag is cleared because the name is derived and no edit of the
// user's.
void ShowName(TzvField* field, const std::function<std::string()>& name) {
  if (field != nullptr && field->Active()) {
    field->SetAsString(name());
    field->SetModified(false);
  }
}

}  // namespace

// ---- corrective-action records

_TTableGeCARSystemItemsOpen::_TTableGeCARSystemItemsOpen(TzvDatabase* database)
    : TzvRecordTable(database, kGeCAROpenLayout) {
  Construct();
}

_TTableGeCARSystemItemsOpen::_TTableGeCARSystemItemsOpen(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  Construct();
}

// Called by both constructors, so each stage gets the same five text columns. They are added under
// the names in kCARTexts, by which DoCreateFields finds them again.
void _TTableGeCARSystemItemsOpen::Construct() {
  UseDefaultRec = true;
  for (const CARText& t : kCARTexts)
    AddLookupField(t.Field, zvFormatString(t.Label, {}, t.LabelNumber), ftString, 2001, nullptr, false, 0, 0);
}

void _TTableGeCARSystemItemsOpen::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GECAREntryObject& o = Obj();
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.Customer->StringRJust = true;
  o.Supplier->Viewid = IDTABLEAPVENDORS;
  o.Supplier->StringRJust = true;
  o.ItemCode->Viewid = IDTABLEINITEMS;
  for (TzvField* f : {o.Warehouse, o.WarehouseReturnTo, o.WarehouseRemoveFrom}) f->Viewid = IDTABLEINWAREHOUSE;
  o.AssignedUserId->Viewid = IDTABLEGEEMPLOYEES;
  o.ZipCode->Viewid = IDTABLEPOSTCODES;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  for (TzvField* f : {o.QuantitySupplied, o.QuantityRejected, o.DefectiveQuantity})
    f->Decimals = CompanyQuantityDecimals(db);
  const int32_t amountDecimals = CompanyAmountDecimals(db, false, "Amount decimals of corrective actions");
  for (TzvField* f : {o.CreditAmountExclVAT, o.DebetAmountExclVAT}) f->Decimals = amountDecimals;
  // The field pointers are kept so that showing and posting need no search by name. A field that
  // is not found stays null, and the users of fTexts test for that. The flag lets an edit of a
  // text alone count as a change of the record, although the text is no stored field of the row.
  for (int i = 0; i < 5; ++i) {
    fTexts[i] = FieldByNameZv(kCARTexts[i].Field);
    if (fTexts[i] != nullptr) fTexts[i]->RecordModifiedOnChange = true;
  }
}

void _TTableGeCARSystemItemsOpen::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  // TableID() is the id of the stage at hand, so the inherited code reads the memo pages of its
  // own table and never those of another stage's record with the same RecordId.
  for (int i = 0; i < 5; ++i) ShowMemoText(db, fTexts[i], TableID(), recordId, kCARTexts[i].MiscId);
}

// Fills the descriptive fields that go with a code. They are stored in the row, so a later change
// in the register does not reach them until the code is set again. Customer and Supplier both
// write Name and Address, so the one changed last decides them. The fields set here match no
// branch themselves, so setting them starts no further round.
void _TTableGeCARSystemItemsOpen::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GECAREntryObject& o = Obj();
  if (&field == o.Customer) {
    // A customer that is missing leaves no address of another behind.
    TGeParty customer;
    gGeCustomerParty(db, o.Customer->AsString(), customer);
    o.Name->SetAsString(customer.Name);
    o.Address->SetAsString(customer.Address1);
    o.Address2->SetAsString(customer.Address2);
    o.Address3->SetAsString(customer.Address3);
    o.Address4->SetAsString(customer.Address4);
  } else if (&field == o.Supplier) {
    TGeParty vendor;
    gGeVendorParty(db, o.Supplier->AsString(), vendor);
    o.Name->SetAsString(vendor.Name);
    o.Address->SetAsString(vendor.Address1);
  } else if (&field == o.ItemCode) {
    o.ItemDescription->SetAsString(ItemCodeName(db, o.ItemCode->AsString()));
  } else if (&field == o.AssignedUserId) {
    o.AssignedUserName->SetAsString(EmployeeName(db, o.AssignedUserId->AsString()));
  }
}

void _TTableGeCARSystemItemsOpen::DoBeforePost() {
  TzvRecordTable::DoBeforePost();
  // Only an insert in the open stage draws a number, and only when none is there. A record
  // numbered 41 that comes back through MoveToOpen is also an insert in the open table, but it
  // carries 41 and keeps it.
  if (State() == dsInsert && TableID() == IDTABLEGECAROPENED && Obj().CARNumber->AsInteger() == 0)
    Obj().CARNumber->SetAsInteger(GetNextGeNumbers(GetDefaultDatabase(*this), kCARNumberSeries));
}

// A party the record's type calls for and that is still empty is marked, so the check sees it.
void _TTableGeCARSystemItemsOpen::StateChanged() {
  TzvRecordTable::StateChanged();
  // The state can change before the record object exists, so fObj is tested before Obj() is used.
  // Outside insert and edit nothing may be marked as modified.
  if ((State() != dsInsert && State() != dsEdit) || !fObj) return;
  GECAREntryObject& o = Obj();
  const int32_t type = o.CARType->AsInteger();
  if ((type == _cbCarEntryCustomers || type == _cbCarEntryInternal) && o.Customer->AsString().empty())
    o.Customer->SetModified(true);
  if (type == _cbCarEntryVendors && o.Supplier->AsString().empty()) o.Supplier->SetModified(true);
}

// The record and its changed texts are written together (one transaction, as a request's are), so
// a failing text write leaves the record as it was.
void _TTableGeCARSystemItemsOpen::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  bool changed[5] = {};
  std::string texts[5];
  // The flags and texts are taken before the row is written, so nothing the write does to the
  // calculated fields can lose them. A text the user has emptied counts as changed too and is
  // passed on as an empty string.
  for (int i = 0; i < 5; ++i) {
    changed[i] = fTexts[i] != nullptr && fTexts[i]->Active() && fTexts[i]->Modified();
    if (changed[i]) texts[i] = fTexts[i]->AsString();
  }
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    // RecordId is an auto-increment key, so a new row has its id only after the inherited post.
    // Read any earlier, the id would tie the texts to no row.
    const int32_t recordId = Obj().RecordId->AsInteger();
    // Only edited texts are written: a change to the root cause alone touches misc id 101 and
    // leaves the other four pages as they are.
    for (int i = 0; i < 5; ++i)
      if (changed[i]) InsertUpdateGeMemo(db, TableID(), recordId, kCARTexts[i].MiscId, 0, texts[i], 0, Database());
  });
}

void _TTableGeCARSystemItemsOpen::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id is read while the row is still current. The memo delete names no single misc id, unlike
  // that of a request, so all the texts of the record go with it.
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    TzvRecordTable::InternalDelete();
  });
}

// Works as insert, copy of texts and delete, in that order. The target must be open and on the
// same database as this table, as the callers arrange, or the transaction would not cover both
// sides.
void _TTableGeCARSystemItemsOpen::MoveTo(_TTableGeCARSystemItemsOpen& target, int stage) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    target.Insert();
    target.AssignValues(*this, -1);
    GECAREntryObject& t = target.Obj();
    // AssignValues brings the source's RecordId along. Zero makes the target table give the row an
    // id of its own, as ids are counted separately in each file.
    t.RecordId->SetAsInteger(0);
    // The dates not named for a stage stay as they were copied. A record going on to completed
    // gets today's DateCompleted and keeps its DateProcessed; one going back to open has
    // DateProcessed set to 0.
    if (stage == kStageProcessed) t.DateProcessed->SetAsDate(MachineDate());
    if (stage == kStageOpen) t.DateProcessed->SetAsDate(0);
    if (stage == kStageCompleted) t.DateCompleted->SetAsDate(MachineDate());
    // The post must come before the copy, because the texts are filed under the new RecordId that
    // the post gives the row.
    target.Post();
    CopyGeMemo(db, TableID(), recordId, -1, -1, target.TableID(), t.RecordId->AsInteger(), -1, Database(),
               Database(), "", false);
    // Comes last, since the delete also removes the memo pages under the old id. Done before the
    // copy, it would leave no texts to carry over.
    Delete();
  });
}

void _TTableGeCARSystemItemsOpen::MoveToProcessed() {
  _TTableGeCARSystemItemsProcessed target(Database());
  // MoveTo inserts into the target at once and does not open it.
  target.Open();
  MoveTo(target, kStageProcessed);
}

void _TTableGeCARSystemItemsProcessed::MoveToOpen() {
  _TTableGeCARSystemItemsOpen target(Database());
  target.Open();
  MoveTo(target, kStageOpen);
}

void _TTableGeCARSystemItemsProcessed::MoveToCompleted() {
  _TTableGeCARSystemItemsCompleted target(Database());
  target.Open();
  MoveTo(target, kStageCompleted);
}

// The messages are the module's own English texts; the field reported is the last failing one's.
void _TTableGeCARSystemItemsOpen::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GECAREntryObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  // An empty code is refused before the register is asked, so each value gives at most one
  // message. The captions end in a blank because the parts are simply joined: "Warehouse ", "W1",
  // " " and "does not exist" give "Warehouse W1 does not exist".
  auto check = [&](const char* caption, TzvField* field, bool (*exists)(TzvDefaultDatabase&, const std::string&, bool)) {
    const std::string value = field->AsString();
    if (value.empty())
      fail(std::string(caption) + "must not be empty", field);
    else if (!exists(db, value, false))
      fail(std::string(caption) + value + " " + "does not exist", field);
  };
  // What is needed depends on the type. A customer record needs a customer and an item, an
  // internal one a customer but no item, a vendor record a supplier and an item. The warehouse and
  // both root cause fields are asked for whatever the type.
  const int32_t type = o.CARType->AsInteger();
  if (type == _cbCarEntryCustomers || type == _cbCarEntryInternal) check("Customer ", o.Customer, CustomerExists);
  if (type == _cbCarEntryVendors) check("Suppliear ", o.Supplier, VendorExists);
  if (type == _cbCarEntryCustomers || type == _cbCarEntryVendors) check("Itemcode ", o.ItemCode, ItemCodeExists);
  check("Warehouse ", o.Warehouse, WarehouseExists);
  if (o.RootCauseDepartment->AsInteger() == 0) fail("Root cause department must be entered", o.RootCauseDepartment);
  if (o.RootCauseCategory->AsInteger() == 0) fail("Root cause category must be entered", o.RootCauseCategory);
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTableGeCARSystemItemsProcessed::_TTableGeCARSystemItemsProcessed(TzvDatabase* database)
    : _TTableGeCARSystemItemsOpen(database, kGeCARProcessedLayout) {}

_TTableGeCARSystemItemsCompleted::_TTableGeCARSystemItemsCompleted(TzvDatabase* database)
    : _TTableGeCARSystemItemsOpen(database, kGeCARCompletedLayout) {}

// ---- requests

_TTableGeRequest::_TTableGeRequest(TzvDatabase* database) : TzvRecordTable(database, kGeRequestLayout) {
  AddLookupField("ExtraDesc", zvFormatString("Beiðnalýsing", {}, 3040302), ftString, 2001, nullptr, false, 0, 0);
  // Columns for the names behind the codes of a request. DoOnLookupfields finds them by these same
  // names and passes over a name it does not find, so a renamed column would stay empty without an
  // error.
  const struct {
    const char* name;
    const char* label;
    int32_t number;
  } names[] = {{"JobName", "Verkheiti", 3041121},
               {"SupervisorName", "Heiti umsjónarmanns", 3041122},
               {"PhaseName", "Verkþáttarheiti", 3041123},
               {"TaskName", "Verkliðaheiti", 3041124},
               {"WorkerName", "Heiti starfsmanns", 3041125}};
  for (const auto& n : names) AddLookupField(n.name, zvFormatString(n.label, {}, n.number), ftString, 31, nullptr, false, 0, 0);
}

void _TTableGeRequest::SetRequestType(uint8_t requestType) {
  fRequestType = requestType;
  // The labels sit on field objects, so on a closed table only the type is kept and InternalOpen
  // sets the labels later. The type governs labels, new rows and rules; no filter on the rows is
  // set here.
  if (Active()) RefreshLabels();
}

void _TTableGeRequest::InternalOpen() {
  TzvRecordTable::InternalOpen();
  RefreshLabels();
}

void _TTableGeRequest::RefreshLabels() {
  GeRequestObject& o = Obj();
  o.RequestId->SubViewid = fRequestType;
  SetDisplayName(GetComboValuesByKey(kComboKeyGeRequestType, fRequestType));
  const std::string shortText = GetComboValuesByKey(kComboKeyGeRequestType, fRequestType, true);
  // A type without a short text leaves the label of RequestId as it stands.
  if (!shortText.empty()) o.RequestId->SetDisplayLabel(shortText);
  if (TzvField* extra = FieldByNameZv("ExtraDesc"))
    extra->SetDisplayLabel(fRequestType == _cbRequestTypeJob ? zvFormatString("Verkbeiðnalýsing", {}, 3040301)
                                             : zvFormatString("Beiðnalýsing", {}, 3040302));
}

void _TTableGeRequest::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeRequestObject& o = Obj();
  for (TzvField* f : {o.Supervisor, o.Worker}) {
    f->StringRJust = true;
    f->Viewid = IDTABLEGEEMPLOYEES;
  }
  o.RequestId->Viewid = IDTABLEGEREQUEST;
  o.JobNumber->Viewid = IDTABLEPJJOB;
  o.PhaseId->Viewid = IDTABLEPJPHASES;
  o.TaskId->Viewid = IDTABLEPJTASKS;
  if (!PjPhasesVisible(db)) HideField(o.PhaseId);
  if (!PjTasksVisible(db)) HideField(o.TaskId);
  // Validate uses the same visibility tests, so a value left in a hidden dimension cannot stop a
  // save with a message about a field the user does not see.
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  if (TzvField* extra = FieldByNameZv("ExtraDesc")) extra->RecordModifiedOnChange = true;
}

void _TTableGeRequest::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // The type comes from the table, so SetRequestType has to be called before a row is inserted;
  // otherwise the row gets type 0.
  Obj().RequestType->SetAsInteger(fRequestType);
}

void _TTableGeRequest::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  // The number is drawn when the row is started, not when it is posted, so the user sees it while
  // filling in the request. An insert that is given up has therefore used a number, which the
  // caller can return through RestoreUnusedJobRequestNumber.
  if (fRequestType == _cbRequestTypeJob) Obj().RequestId->SetAsString(GetNextJobRequestNumber());
}

std::string _TTableGeRequest::GetNextJobRequestNumber() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (db.GetGeCtrlNumber(kJobRequestNumbering) == 0 || !db.GetGeCtrlStringExists(kJobRequestNumber)) return {};
  // The lock is on control string 97's own row: every process drawing a number waits for the
  // same row, reads the text the holder left and writes its own before letting go.
  return _BOff(NextControlStringNumber(db, kJobRequestNumber, 10, true));
}

void _TTableGeRequest::RestoreUnusedJobRequestNumber(const std::string& number) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (db.GetGeCtrlNumber(kJobRequestNumbering) == 0 || !db.GetGeCtrlStringExists(kJobRequestNumber)) return;
  // Only the newest number can go back. If control string 97 holds 120 and 120 is returned, it
  // becomes 119; if someone has drawn 121 meanwhile, 120 stays used, as counting back would hand
  // out 121 twice.
  RestoreSpecialVoucherNumber(db, kJobRequestNumber, number);
}

void _TTableGeRequest::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeRequestObject& o = Obj();
  // Requests of every type share one table, so the table id is fixed here, where the
  // corrective-action stages ask TableID().
  ShowMemoText(db, FieldByNameZv("ExtraDesc"), IDTABLEGEREQUEST, o.RecordId->AsInteger(), kRequestMiscId);
  ShowName(FieldByNameZv("JobName"), [&] { return JobName(db, o.JobNumber->AsString()); });
  ShowName(FieldByNameZv("SupervisorName"), [&] { return EmployeeName(db, o.Supervisor->AsString()); });
  ShowName(FieldByNameZv("PhaseName"), [&] { return PjPhaseName(db, o.PhaseId->AsString()); });
  ShowName(FieldByNameZv("TaskName"), [&] { return PjTaskName(db, o.TaskId->AsString()); });
  ShowName(FieldByNameZv("WorkerName"), [&] { return EmployeeName(db, o.Worker->AsString()); });
}

void _TTableGeRequest::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeRequestObject& o = Obj();
  if (&field != o.JobNumber) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TGeRequestJob job;
  // A job that is not found leaves the dimensions as entered. One that is found overwrites all
  // three, also with empty values.
  if (!gGeRequestJob(db, o.JobNumber->AsString(), job)) return;
  o.Dim1->SetAsString(job.Dim1);
  o.Dim2->SetAsString(job.Dim2);
  o.Dim3->SetAsString(job.Dim3);
}

void _TTableGeRequest::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* extra = FieldByNameZv("ExtraDesc");
  // Taken before the row is written and saved after it, in the same order and for the same reasons
  // as the texts of a corrective-action record.
  const bool changed = extra != nullptr && extra->Active() && extra->Modified();
  const std::string text = changed ? extra->AsString() : std::string();
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    if (changed)
      InsertUpdateGeMemo(db, IDTABLEGEREQUEST, Obj().RecordId->AsInteger(), kRequestMiscId, 0, text, 0, Database());
  });
}

void _TTableGeRequest::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, IDTABLEGEREQUEST, recordId, Database(), kRequestMiscId, -1);
    TzvRecordTable::InternalDelete();
  });
}

bool _TTableGeRequest::CanDelete(std::string& errorText) {
  GeRequestObject& o = Obj();
  // The type stored in the row decides here, not the type the table is set to. Requests of other
  // types are let go without a look at the projects module.
  if (o.RequestType->AsInteger() != _cbRequestTypeJob) return true;
  if (!gGeRequestHasProjectRows(GetDefaultDatabase(*this), o.RequestId->AsString())) return true;
  errorText = zvFormatString("Verkbeiðnin er með verkhreyfingar og því má ekki fella hana!", {}, 3048025);
  return false;
}

// The field reported is the first failing rule's.
void _TTableGeRequest::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeRequestObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  if (BOff(o.RequestId->AsString()).empty())
    fail(zvFormatString("Númer beiðni má ekki vera tómt.", {}, 3039915), o.RequestId);
  const std::string dim1 = o.Dim1->AsString(), dim2 = o.Dim2->AsString(), dim3 = o.Dim3->AsString();
  // The order of the tests matters: a hidden or empty dimension ends the condition before the
  // register is searched. An empty dimension is thus allowed.
  if (Dim1Visible(db) && !dim1.empty() && !Dim1Exists(db, dim1, false))
    fail(zvFormatString("Deild %s er ekki til.", {dim1}, 3039916), o.Dim1);
  if (Dim2Visible(db) && !dim2.empty() && !Dim2Exists(db, dim2, false))
    fail(zvFormatString("Verkefni %s er ekki til.", {dim2}, 3039917), o.Dim2);
  if (Dim3Visible(db) && !dim3.empty() && !Dim3Exists(db, dim3, false))
    fail(zvFormatString("Viðfangsefni %s er ekki til.", {dim3}, 3039918), o.Dim3);
  const std::string supervisor = o.Supervisor->AsString(), worker = o.Worker->AsString();
  if (!supervisor.empty() && !GeEmployeeExists(db, supervisor, false))
    fail(zvFormatString("Umsjónarmaður %s finnst ekki í starfsmannaskrá.", {supervisor}, 3036604), o.Supervisor);
  if (!worker.empty() && !GeEmployeeExists(db, worker, false))
    fail(zvFormatString("Starfsmaður %s finnst ekki í starfsmannaskrá.", {worker}, 3036605), o.Worker);
  // Here the type of the table decides, not that of the row, so the job rules apply only after
  // SetRequestType has set the job type.
  if (fRequestType == _cbRequestTypeJob) {
    const std::string job = o.JobNumber->AsString(), phase = o.PhaseId->AsString(), task = o.TaskId->AsString();
    // The rules on phases and tasks need a job that exists, so an empty or unknown job number ends
    // the chain with its own message. The variable declared in the second condition is still in
    // scope in the last branch, which reads the job's settings from it.
    if (job.empty()) {
      fail(zvFormatString("Verknúmer má ekki vera tómt á verkbeiðni.", {}, 3040841), o.JobNumber);
    } else if (TGeRequestJob found; !gGeRequestJob(db, job, found)) {
      fail(zvFormatString("Verk %s er ekki til.", {job}, 3039919), o.JobNumber);
    } else {
      const bool phaseRequired = found.PhaseRequired;
      if (found.Finished)
        fail(zvFormatString("Verk %s er með stöðuna \"Lokið\", ekki hægt að stofna beiðni.", {job}, 3040842),
             o.JobNumber);
      if (phaseRequired && phase.empty())
        fail(zvFormatString("Verður að tilgreina verkþátt.", {}, 3040843), o.PhaseId);
      if (!phase.empty() && !PjPhaseExists(db, phase, false))
        fail(zvFormatString("Verkþáttur %s er ekki til.", {phase}, 3039920), o.PhaseId);
      if (!task.empty() && !PjTaskExists(db, task, false))
        fail(zvFormatString("Verkliður %s er ekki til.", {task}, 3039921), o.TaskId);
      // A job with linked phases accepts only those. With no phase given it reports 3040844, in
      // addition to 3040843 if the job itself also requires a phase; a phase that is not linked
      // gives 3040845.
      if (PjJob_HasPhasesLinked(db, job)) {
        if (phase.empty())
          fail(zvFormatString("Verður að tilgreina tengdan verkþátt.", {}, 3040844), o.PhaseId);
        else if (!PjJobPhaseLinkExists(db, job, phase, false))
          fail(zvFormatString("Verkþáttur %s er ekki tengdur verkinu.", {phase}, 3040845), o.PhaseId);
      }
    }
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

// ---- locations

_TTableGELocation::_TTableGELocation(TzvDatabase* database) : TzvRecordTable(database, kGeLocationLayout) {}

void _TTableGELocation::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GELocationObject& o = Obj();
  const std::string code = o.Code->AsString();
  std::string messages;
  // An empty code is reported as missing and not looked up, so the two messages never appear
  // together.
  if (BOff(code).empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn auðkenni", {}, 3045835), o.Code, messages);
  } else {
    if (const std::string taken = TakenRefusal(); !taken.empty()) ThrowOrAddValidateMessage(taken, o.Code, messages);
  }
  ThrowValidateMessageIfNeeded(messages, o.Code);
  // Reached only when no rule has thrown. The note tells InternalPost that this row was checked
  // and that its code has to be checked again under the lock.
  NoteRulesAsked();
}

std::string _TTableGELocation::TakenRefusal() {
  GELocationObject& o = Obj();
  const std::string code = o.Code->AsString();
  // The search runs on the shared locations table and not on this one, so the row being edited
  // stays current.
  TzvTable& locations = GetDefaultDatabase(*this).SharedTable(IDTABLEGELOCATIONS);
  // LookupExists comes first because the RecordId compared is that of the row it found. A row may
  // find itself: saving row 7 with its own code "A1" finds row 7 and is accepted, while another
  // row with "A1" finds row 7 under a different id and is refused.
  if (!LookupExists(locations, 1, code, false, kLocation) ||
      locations.FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger())
    return {};
  return zvFormatString("Þegar er til færsla fyrir tiltekið auðkenni (%s)", {code}, 3045836);
}

// Of two users adding one code at once, the later one meets the rule's words. The code sorts
// without regard to case, and so is it held.
void _TTableGELocation::InternalPost() {
  // Without the note from Validate the row goes straight to the inherited write, with no lock and
  // no second question.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // The lock is named after the code in upper case, so "north" and "North" wait for the same one.
  // The refusal is asked again inside it because another user may have saved the code after
  // Validate looked.
  WriteOnceUnderCodeLock(*this, ISLUppercaseString(_BOff_(Obj().Code->AsString())), [this] { return TakenRefusal(); },
                         Obj().Code, [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
