#include "tables/rc/rc_reports.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/field_counts.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/lock_until_commit.h"
#include "engine/other_user_refusals.h"
#include "tables/base/record_cascades.h"
#include "tables/rc/rc_barcodes.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCustomerFields[] = {ZV_REDMCUST_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCustomerKeys[] = {{0, {AutoInc("RecordId")}},
                                        {kdModifiable, {AltCollate("Number")}},
                                        {kdDuplicates | kdModifiable, {AltCollate("Email")}},
                                        {kdDuplicates | kdModifiable, {AltCollate("PhoneMobile")}}};
constexpr TzvFieldDecl kWebUserFields[] = {ZV_REDMWEB_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kWebUserKeys[] = {{0, {AutoInc("RecordId")}},
                                       {kdDuplicates | kdModifiable, {AltCollate("CustomerNumber")}},
                                       {kdDuplicates | kdModifiable, {"User"}},
                                       {kdDuplicates | kdModifiable, {"Password"}},
                                       {kdDuplicates | kdModifiable, {"User", "Password"}}};
constexpr TzvFieldDecl kHeadFields[] = {ZV_REDMHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {{0, {AutoInc("RecordId")}},
                                    {kdDuplicates | kdModifiable, {AltCollate("CustomerNumber"), AltCollate("Period")}},
                                    {kdDuplicates | kdModifiable, {AltCollate("Email")}},
                                    {kdDuplicates | kdModifiable, {AltCollate("PhoneMobile")}},
                                    {kdDuplicates | kdModifiable, {"GuidValue"}},
                                    {kdDuplicates | kdModifiable, {"ReportType", AltCollate("Period")}},
                                    {kdDuplicates | kdModifiable, {"Invoiced", AltCollate("Period")}},
                                    {kdDuplicates | kdModifiable, {"Deleted", AltCollate("Period")}},
                                    {kdDuplicates | kdModifiable, {AltCollate("Period")}},
                                    {kdDuplicates | kdModifiable, {"ReportNo"}}};
constexpr TzvFieldDecl kLineFields[] = {ZV_REDMLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {{kdModifiable, {"HeadId", "SequenceNumber"}},
                                    {kdDuplicates | kdModifiable, {AltCollate("Barcode"), "RecordCreated"}},
                                    {kdDuplicates | kdModifiable, {"Quantity", AltCollate("Barcode")}},
                                    {kdDuplicates | kdModifiable, {"Quantity", "RecordCreated"}},
                                    {kdDuplicates | kdModifiable, {"NotValid", "RecordCreated"}},
                                    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Barcode")}}};
constexpr TzvFieldDecl kPeriodFields[] = {ZV_REDMPERI_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPeriodKeys[] = {{0, {AutoInc("RecordId")}},
                                      {kdModifiable, {AltCollate("Period")}},
                                      {kdDuplicates | kdModifiable, {"DateFrom"}},
                                      {kdDuplicates | kdModifiable, {"DateTo"}},
                                      {kdDuplicates | kdModifiable, {"Open", "DateFrom"}},
                                      {kdDuplicates | kdModifiable, {AltCollate("Period")}}};
constexpr TzvFieldDecl kSumFields[] = {ZV_REDMSUM_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSumKeys[] = {{0, {AutoInc("RecordId")}},
                                   {kdModifiable, {AltCollate("Barcode"), AltCollate("Period"), "TotalType"}},
                                   {kdDuplicates | kdModifiable, {AltCollate("Period"), "TotalType"}},
                                   {kdDuplicates | kdModifiable, {AltCollate("Period"), AltCollate("Barcode")}},
                                   {kdDuplicates | kdModifiable, {"TotalType", AltCollate("Period")}},
                                   {kdDuplicates | kdModifiable, {"TotalType", AltCollate("Barcode")}}};

// The value a field had when its record was read (for an edit), else its current value.
Variant StoredValue(TzvTable& t, TzvField* field) {
  if (t.State() != dsEdit) return field->AsVariant();
  const std::vector<Variant> old = t.OldFieldValues();
  const int n = t.FieldNumber(*field);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : field->AsVariant();
}

// Calls `each` with every line of the report (barcode, quantity), read on a table of its own.
template <class F>
void ForEachLine(TzvDatabase* db, int32_t headId, F&& each) {
  TzvTable lines(db);
  lines.UseLayout(kGeReDMLineLayout);
  lines.Open();
  lines.SetIndexNumber(_TTableGeReDMLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  for (lines.First(); !lines.Eof(); lines.Next())
    each(lines.FieldByNameZv("Barcode")->AsString(), lines.FieldByNameZv("Quantity")->AsFloat());
}

// Takes the report's row lock until the transaction ends, waiting while another user changes the
// report or its lines, and reads it as stored into `place` (`reports` is a head table of the
// caller's, opened on first use). False when there is no such report. Every change of a report's
// running sums takes it first, so a line counts in the period its report has, and a report moved
// to another period walks lines that nobody changes meanwhile. A wait that runs out raises the
// refusal in words.
bool LockReport(std::unique_ptr<_TTableGeReDMHead>& reports, TzvDatabase* db, int32_t id, TReDMReportPlace& place) {
  if (!reports) {
    reports = std::make_unique<_TTableGeReDMHead>(db);
    reports->DoNotCalcFields = true;
  }
  if (!reports->Active()) reports->Open();
  reports->SetIndexNumber(_TTableGeReDMHead::kByRecordId);
  if (!FindkeyLockedUntilTransactionEnds(*reports, {Variant(id)})) return false;
  place.Period = reports->Obj().Period->AsString();
  place.Deleted = reports->Obj().Deleted->AsBoolean();
  return true;
}

[[noreturn]] void RaiseReportGone(int32_t id) {
  RaiseDeletedByAnotherUser(
      EzvDatabaseError("report " + std::to_string(id) + " is gone", rmstatus::InvalidRecordAddress));
}

// Quantities to add to the running sums, gathered per sum row and written in the rows' key order:
// two users whose changes meet on some of the same rows lock them in the same order, so neither
// holds a row the other waits for while it waits for one the other holds. Rows are told apart
// as their key tells them (barcode and period without regard to case).
class TSumChanges {
public:
  // A line's quantity where its report counts it: the line total of its period, and the deleted
  // total too while the report is marked deleted.
  void AddLine(const TReDMReportPlace& report, const std::string& barcode, double quantity) {
    Add(barcode, report.Period, kReDMLineTotal, quantity);
    if (report.Deleted) Add(barcode, report.Period, kReDMDeletedTotal, quantity);
  }
  void Add(const std::string& barcode, const std::string& period, int32_t totalType, double quantity) {
    TChange& c = fChanges[{UppercaseString(barcode), UppercaseString(period), totalType}];
    if (c.Barcode.empty() && c.Period.empty()) {
      c.Barcode = barcode;
      c.Period = period;
    }
    c.Quantity += quantity;
  }
  // Locks every row there is among them, in key order, until the transaction ends, and changes
  // nothing: for work that then adds to them a line at a time (a report's delete, a copy), which
  // would otherwise take them in the order of its lines.
  void LockRows(_TTableGeReDMSum& sums) const {
    HoldWhileARowIsMissing(sums, false);
    sums.SetIndexNumber(kReDMSumByBarcodePeriodType);
    for (const auto& [key, c] : fChanges)
      (void)FindkeyLockedUntilTransactionEnds(sums, {Variant(c.Barcode), Variant(c.Period), Variant(std::get<2>(key))});
  }
  // A row whose changes cancel out is left alone.
  void WriteTo(_TTableGeReDMSum& sums) const {
    HoldWhileARowIsMissing(sums, true);
    for (const auto& [key, c] : fChanges)
      if (c.Quantity != 0) sums.AddQuantity(c.Barcode, c.Period, std::get<2>(key), c.Quantity);
  }

private:
  // A row not there yet is made under the company's record (see _TTableGeReDMSum::AddQuantity),
  // taken here before the first row: taken between rows, it would be waited for while holding a
  // row that its holder may be waiting for.
  void HoldWhileARowIsMissing(_TTableGeReDMSum& sums, bool onlyChanged) const {
    TzvTableState state(sums);
    state.Index(kReDMSumByBarcodePeriodType);
    for (const auto& [key, c] : fChanges) {
      if (onlyChanged && c.Quantity == 0) continue;
      if (!sums.Findkey({Variant(c.Barcode), Variant(c.Period), Variant(std::get<2>(key))})) {
        HoldCompanyRecordUntilTransactionEnds(sums);
        return;
      }
    }
  }

  struct TChange {
    std::string Barcode, Period;
    double Quantity = 0;
  };
  std::map<std::tuple<std::string, std::string, int32_t>, TChange> fChanges;
};

// A line's barcode and quantity as stored, read on a table of its own (under its report's lock,
// so nobody changes it meanwhile); nothing when it is gone. A line's delete takes it out of the
// sums from here, not from the record its table read earlier: a delete takes the line as it
// stands when the delete begins (the table reads it again then), whatever another user made of
// it since it was shown.
std::optional<std::pair<std::string, double>> StoredLine(TzvDatabase* db, int32_t headId, int32_t sequence) {
  TzvTable lines(db);
  lines.UseLayout(kGeReDMLineLayout);
  lines.Open();
  lines.SetIndexNumber(_TTableGeReDMLine::kByHeadIdSequenceNumber);
  if (!lines.Findkey({Variant(headId), Variant(sequence)})) return std::nullopt;
  return std::pair{lines.FieldByNameZv("Barcode")->AsString(), lines.FieldByNameZv("Quantity")->AsFloat()};
}

constexpr const char* kBarcodeDescription = "BarcodeDescription";

// The active lookup field of that name, else none.
TzvField* ActiveLookup(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

// The barcode's description from the register (opened on first use); notRegistered for a
// non-empty barcode it does not hold.
std::string BarcodeDescription(TzvTable& owner, std::unique_ptr<_TTableGeReBarcodes>& barcodes,
                               const std::string& barcode, const std::string& notRegistered) {
  if (barcode.empty()) return {};
  if (!barcodes) {
    barcodes = std::make_unique<_TTableGeReBarcodes>(owner.Database());
    barcodes->Open();
  }
  barcodes->SetIndexNumber(kReByCode);
  return barcodes->Findkey({Variant(barcode)}) ? barcodes->Obj().Description->AsString() : notRegistered;
}

}  // namespace

constinit const TzvTableLayout kGeReDMCustomersLayout{
    .PhysicalName = "REDMCUST", .TableId = IDTABLEGEREDMCUSTOMER, .DisplayName = "Ábyrgðaraðilar skilagjalds",
    .Fields = kCustomerFields, .RecordLength = 351, .Keys = kCustomerKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReDMCustomersClass};
constinit const TzvTableLayout kGeReDMWEBUsersLayout{
    .PhysicalName = "REDMWEB", .TableId = IDTABLEGEREDMWEBUSERS, .DisplayName = "Vefnotendur ábyrgðaraðila",
    .Fields = kWebUserFields, .RecordLength = 453, .Keys = kWebUserKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReDMWEBUsersClass};
constinit const TzvTableLayout kGeReDMHeadLayout{
    .PhysicalName = "REDMHEAD", .TableId = IDTABLEGEREDMHEAD, .DisplayName = "Skilagjaldsskýrslur",
    .Fields = kHeadFields, .RecordLength = 474, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReDMHeadClass};
constinit const TzvTableLayout kGeReDMLineLayout{
    .PhysicalName = "REDMLINE", .TableId = IDTABLEGEREDMLINE, .DisplayName = "Línur skilagjaldsskýrslna",
    .Fields = kLineFields, .RecordLength = 217, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReDMLineClass};
constinit const TzvTableLayout kGeReDMPeriodLayout{
    .PhysicalName = "REDMPERI", .TableId = IDTABLEGEREDMPERIOD, .DisplayName = "Skýrslutímabil skilagjalds",
    .Fields = kPeriodFields, .RecordLength = 290, .Keys = kPeriodKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReDMPeriodClass};
constinit const TzvTableLayout kGeReDMSumLayout{
    .PhysicalName = "REDMSUM", .TableId = IDTABLEGEREDMSUM, .DisplayName = "Samtölur skilagjaldsskýrslna",
    .Fields = kSumFields, .RecordLength = 265, .Keys = kSumKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReDMSumClass};

ZV_TABLE_CLASS(_TTableGeReDMCustomers, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeReDMWEBUsers, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeReDMHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableGeReDMLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableGeReDMPeriod, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeReDMSum, kTzvTableClass);

// ==== parties, web users, periods, sums

_TTableGeReDMCustomers::_TTableGeReDMCustomers(TzvDatabase* database)
    : TzvRecordTable(database, kGeReDMCustomersLayout) {
  UseDefaultRec = true;
}

void _TTableGeReDMCustomers::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Number->Viewid = IDTABLEARCUSTOMERS;
  fObj->Email->Viewid = kViewEmail;
}

void _TTableGeReDMCustomers::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CustomerName", "Nafn", ftString, 31, nullptr, false, 0, 0);
}

void _TTableGeReDMCustomers::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (TzvField* name = ActiveLookup(*this, "CustomerName"))
    name->SetAsString(ARCustomerName(GetDefaultDatabase(*this), Obj().Number->AsString()));
}

void _TTableGeReDMCustomers::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeReDMCustomersObject& o = Obj();
  if (&field != o.Number) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!CustomerExists(db, o.Number->AsString(), false)) return;
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  o.Email->SetAsString(customers.FieldByNameZv("Email")->AsString());
  o.PhoneMobile->SetAsString(customers.FieldByNameZv("PhoneMobile")->AsString());
}

void _TTableGeReDMCustomers::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeReDMCustomersObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  if (!ARCustomerExists(db, o.Number->AsString(), false)) fail("Skuldunautur er ekki til.", o.Number);
  if (const std::string email = o.Email->AsString(); !email.empty() && !ValidEmailAddress(email))
    fail("Netfang er ekki á réttu formi.", o.Email);
  ThrowValidateMessageIfNeeded(messages, first);
}

_TTableGeReDMWEBUsers::_TTableGeReDMWEBUsers(TzvDatabase* database) : TzvRecordTable(database, kGeReDMWEBUsersLayout) {
  UseDefaultRec = true;
}

void _TTableGeReDMWEBUsers::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Password->SecretValue = true;
}

_TTableGeReDMPeriod::_TTableGeReDMPeriod(TzvDatabase* database) : TzvRecordTable(database, kGeReDMPeriodLayout) {
  UseDefaultRec = true;
}

_TTableGeReDMSum::_TTableGeReDMSum(TzvDatabase* database) : TzvRecordTable(database, kGeReDMSumLayout) {
  UseDefaultRec = true;
}

_TTableGeReDMSum::~_TTableGeReDMSum() = default;

void _TTableGeReDMSum::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kBarcodeDescription, "Strikamerki - lýsing", ftString, 51, nullptr, false, 0, 0);
}

void _TTableGeReDMSum::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (TzvField* f = ActiveLookup(*this, kBarcodeDescription))
    f->SetAsString(BarcodeDescription(*this, fTableGeReBarcodes, Obj().Barcode->AsString(), ""));
}

void _TTableGeReDMSum::AddQuantity(const std::string& barcode, const std::string& period, int32_t totalType,
                                   double quantity) {
  RunInTransaction(Database(), [&] {
    TzvTableState state(*this);
    state.Index(kReDMSumByBarcodePeriodType);
    GeReDMSumObject& o = Obj();
    const std::vector<Variant> key{Variant(barcode), Variant(period), Variant(totalType)};
    // Locked until the transaction ends: two users adding to one sum both count. A row not there
    // yet is made while this user holds the company's record until the transaction ends: neither
    // its period nor its barcode is sure to have a row to hold instead. Another user making it
    // too waits, and then finds it made and adds to it.
    bool there = FindkeyLockedUntilTransactionEnds(*this, key);
    if (!there) {
      HoldCompanyRecordUntilTransactionEnds(*this);
      there = FindkeyLockedUntilTransactionEnds(*this, key);
    }
    if (there) {
      Edit();
      o.Quantity->SetAsFloat(o.Quantity->AsFloat() + quantity);
    } else {
      Insert();
      o.Barcode->SetAsString(barcode);
      o.Period->SetAsString(period);
      o.TotalType->SetAsInteger(totalType);
      o.Quantity->SetAsFloat(quantity);
    }
    Post();
  });
}

// ==== report heads

_TTableGeReDMHead::_TTableGeReDMHead(TzvDatabase* database) : TzvRecordTable(database, kGeReDMHeadLayout) {}

void _TTableGeReDMHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->CustomerNumber->Viewid = IDTABLEGEREDMCUSTOMER;
  fObj->Period->Viewid = IDTABLEGEREDMPERIOD;
  fObj->Email->Viewid = kViewEmail;
}

void _TTableGeReDMHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().GuidValue->SetAsString(CreateNewGUID());
}

void _TTableGeReDMHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeReDMHeadObject& o = Obj();
  if (&field != o.CustomerNumber) return;
  _TTableGeReDMCustomers parties(Database());
  parties.Open();
  parties.SetIndexNumber(kReDMByNumber);
  if (!parties.Findkey({Variant(o.CustomerNumber->AsString())})) return;
  o.Email->SetAsString(parties.Obj().Email->AsString());
  o.PhoneMobile->SetAsString(parties.Obj().PhoneMobile->AsString());
}

void _TTableGeReDMHead::InternalPost() {
  RunInTransaction(Database(), [&] {
    GeReDMHeadObject& o = Obj();
    if (State() == dsEdit) {
      // Under the report's lock its lines cannot change while they are walked. They move from
      // where the report was when read for this edit: the record is written only when the edit
      // changed it, and then only if nobody changed it since the read (else the post fails on the
      // changed record and its moves are undone).
      const int32_t id = o.RecordId->AsInteger();
      TReDMReportPlace locked;
      if (!LockReport(fLockedReport, Database(), id, locked)) RaiseReportGone(id);
      const TReDMReportPlace was{StoredValue(*this, o.Period).ToString(), StoredValue(*this, o.Deleted).ToBool()};
      const TReDMReportPlace now{o.Period->AsString(), o.Deleted->AsBoolean()};
      if (was.Deleted != now.Deleted || was.Period != now.Period) {
        TSumChanges changes;
        ForEachLine(Database(), id, [&](const std::string& barcode, double quantity) {
          changes.AddLine(was, barcode, -quantity);
          changes.AddLine(now, barcode, quantity);
        });
        _TTableGeReDMSum sums(Database());
        sums.Open();
        changes.WriteTo(sums);
      }
    }
    _BaseHeadTable::InternalPost();
  });
}

void _TTableGeReDMHead::InternalDeleteLines() {
  if (DetailActive()) return;
  TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableGeReDMLineClass,
                          _TTableGeReDMLine::kByHeadIdSequenceNumber, {Variant(Obj().RecordId->AsInteger())}, this);
}

void _TTableGeReDMHead::InternalDelete() {
  RunInTransaction(Database(), [&] {
    // Held first, as a line's change holds it: no line is added to or moved in the report while
    // its lines are taken out of the sums.
    const int32_t id = Obj().RecordId->AsInteger();
    TReDMReportPlace stored;
    if (!LockReport(fLockedReport, Database(), id, stored)) RaiseReportGone(id);
    TSumChanges taken;
    ForEachLine(Database(), id, [&](const std::string& barcode, double quantity) {
      taken.AddLine(stored, barcode, -quantity);
    });
    _TTableGeReDMSum sums(Database());
    sums.Open();
    taken.LockRows(sums);
    InternalDeleteLines();
    _BaseHeadTable::InternalDelete();
  });
}

void _TTableGeReDMHead::CountMovedLine(int32_t from, int32_t to) {
  if (from == to) return;
  GeReDMHeadObject& o = Obj();
  const int32_t id = o.RecordId->AsInteger();
  if (id == from) {
    AddToCount(*o.LineCounter, -1);
  } else if (id == to) {
    AddToCount(*o.LineCounter, 1);
    SetLineNextSeqNumber(LineNextSeqNumber() + 1);
  }
}

void _TTableGeReDMHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  auto* reportLine = dynamic_cast<_TTableGeReDMLine*>(&line);
  if (deleting || reportLine == nullptr || line.State() != dsEdit) return;
  TzvField* headId = reportLine->Obj().HeadId;
  CountMovedLine(StoredValue(line, headId).ToInt32(), headId->AsInteger());
}

int32_t _TTableGeReDMHead::CopyReport() { return CopyFromTo(kReDMCopyReport, 1); }
int32_t _TTableGeReDMHead::ReverseReport() { return CopyFromTo(kReDMReversalReport, -1); }

int32_t _TTableGeReDMHead::CopyFromTo(int32_t reportType, int32_t sign) {
  GeReDMHeadObject& o = Obj();
  const int32_t sourceId = o.RecordId->AsInteger();
  _TTableGeReDMHead head(Database());
  head.Open();
  _TTableGeReDMLine source(Database());
  source.Open();
  _TTableGeReDMLine copy(Database());
  copy.Open();
  int32_t newId = 0;
  RunInTransaction(Database(), [&] {
    // The source's lines are copied as they stand under its lock, taken before any sum is.
    TReDMReportPlace stored;
    if (!LockReport(fLockedReport, Database(), sourceId, stored)) RaiseReportGone(sourceId);
    TSumChanges added;
    ForEachLine(Database(), sourceId, [&](const std::string& barcode, double quantity) {
      added.AddLine({o.Period->AsString(), false}, barcode, quantity * sign);
    });
    _TTableGeReDMSum sums(Database());
    sums.Open();
    added.LockRows(sums);
    GeReDMHeadObject& h = head.Obj();
    head.Insert();
    for (auto [to, from] : {std::pair{h.CustomerNumber, o.CustomerNumber}, {h.Period, o.Period}, {h.Email, o.Email},
                            {h.PhoneMobile, o.PhoneMobile}, {h.Notification, o.Notification}})
      to->SetAsString(from->AsString());
    h.ReportType->SetAsInteger(reportType);
    (reportType == kReDMReversalReport ? h.ReversalRecordId : h.CopyRecordId)->SetAsInteger(sourceId);
    head.Post();
    newId = h.RecordId->AsInteger();
    copy.ActiveMaster(&head);
    source.SetIndexNumber(_TTableGeReDMLine::kByHeadIdSequenceNumber);
    source.SetRange({Variant(sourceId)}, {Variant(sourceId)});
    for (source.First(); !source.Eof(); source.Next()) {
      copy.Insert();
      copy.Obj().HeadId->SetAsInteger(newId);
      copy.Obj().Barcode->SetAsString(source.Obj().Barcode->AsString());
      copy.Obj().Quantity->SetAsFloat(source.Obj().Quantity->AsFloat() * sign);
      copy.Post();
    }
    copy.ActiveMaster(nullptr);
    Edit();
    if (reportType == kReDMReversalReport) o.ReversalRecordId->SetAsInteger(newId);
    Post();
  });
  return newId;
}

void _TTableGeReDMHead::ValidateLinesBeforeDisplay() {
  _TTableGeReDMLine lines(Database());
  lines.Open();
  lines.SetIndexNumber(_TTableGeReDMLine::kByHeadIdSequenceNumber);
  const int32_t id = Obj().RecordId->AsInteger();
  lines.SetRange({Variant(id)}, {Variant(id)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    lines.Edit();
    lines.Validate(nullptr);
    lines.Post();
  }
}

// ==== report lines

_TTableGeReDMLine::_TTableGeReDMLine(TzvDatabase* database) : TzvRecordTable(database, kGeReDMLineLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableGeReDMLine::~_TTableGeReDMLine() = default;

void _TTableGeReDMLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Barcode->Viewid = IDTABLEGEREBARCODES;
}

void _TTableGeReDMLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kBarcodeDescription, zvFormatString("Strikamerki - lýsing", {}, 3048597), ftString, 51, nullptr,
                 false, 0, 0);
}

void _TTableGeReDMLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (TzvField* f = ActiveLookup(*this, kBarcodeDescription))
    f->SetAsString(BarcodeDescription(*this, fTableGeReBarcodes, Obj().Barcode->AsString(),
                                      zvFormatString("-- Ekki á skrá --", {}, 3048598)));
}

_TTableGeReDMHead* _TTableGeReDMLine::GetMasterTable() {
  return dynamic_cast<_TTableGeReDMHead*>(GetMaster(&k_TTableGeReDMHeadClass));
}

_TTableGeReDMSum& _TTableGeReDMLine::SumTable() {
  if (!fSumTable) {
    fSumTable = std::make_unique<_TTableGeReDMSum>(Database());
    fSumTable->Open();
  }
  return *fSumTable;
}

std::optional<TReDMReportPlace> _TTableGeReDMLine::PlaceOfReport(int32_t headId) {
  TReDMReportPlace place;
  const bool stored = LockReport(fLockedReport, Database(), headId, place);
  // A report in edit that the line posts with it (see _BaseLineTable::RefreshHead) is written
  // first, its stored lines moved to where it now counts: the line counts there too.
  _BaseHeadTable* master = MasterTable();
  if (master != nullptr && master->State() == dsEdit && !SkipRefreshHead && !master->UpdatingDetail() &&
      !master->InPostProcess() && !master->InDeleteProcess() && master->RecordIdField() != nullptr &&
      master->RecordIdField()->AsInteger() == headId) {
    if (auto* report = dynamic_cast<_TTableGeReDMHead*>(master))
      return TReDMReportPlace{report->Obj().Period->AsString(), report->Obj().Deleted->AsBoolean()};
  }
  if (!stored) return std::nullopt;
  return place;
}

void _TTableGeReDMLine::InternalLinesToSumUpdate(const std::string& barcode, const std::string& period,
                                                 int32_t totalType, double quantity) {
  SumTable().AddQuantity(barcode, period, totalType, quantity);
}

// A line of a report marked deleted counts in the deleted total too: its change moves both, or
// restoring the report would take out of the deleted total what was never put in. The reports
// it counts in are held first (both, by id, for a line moved to another report), then the sums.
void _TTableGeReDMLine::InternalPost() {
  RunInTransaction(Database(), [&] {
    GeReDMLineObject& o = Obj();
    GetMasterTable();
    const int32_t headId = o.HeadId->AsInteger();
    const int32_t oldHeadId = State() == dsEdit ? StoredValue(*this, o.HeadId).ToInt32() : headId;
    std::map<int32_t, TReDMReportPlace> places;
    for (const int32_t id : {std::min(headId, oldHeadId), std::max(headId, oldHeadId)}) {
      if (places.contains(id)) continue;
      const std::optional<TReDMReportPlace> place = PlaceOfReport(id);
      if (!place) RaiseReportGone(id);
      places[id] = *place;
    }
    TSumChanges changes;
    // An edit takes out the line as it read it: the record is written only when the edit changed
    // it, and then only if nobody changed it since the read (else the post fails and its moves
    // are undone).
    if (State() == dsEdit)
      changes.AddLine(places[oldHeadId], StoredValue(*this, o.Barcode).ToString(),
                      -StoredValue(*this, o.Quantity).ToDouble());
    changes.AddLine(places[headId], o.Barcode->AsString(), o.Quantity->AsFloat());
    changes.WriteTo(SumTable());
    if (oldHeadId != headId) MoveToReport(oldHeadId, headId);
    _BaseLineTable::InternalPost();
  });
}

void _TTableGeReDMLine::MoveToReport(int32_t from, int32_t to) {
  // Both reports are held (PlaceOfReport): nobody adds a line to `to` or numbers one meanwhile.
  // The place after its last line is drawn on a handle of its own, so a line another user changed
  // since it was read is still refused by its update.
  StampSeqNumberAtEnd();
  _TTableGeReDMHead reports(Database());
  reports.DoNotCalcFields = true;
  reports.Open();
  reports.SetIndexNumber(_TTableGeReDMHead::kByRecordId);
  if (!reports.Findkey({Variant(to)})) RaiseReportGone(to);
  SetLineFixedSeqNumber(reports.LineNextSeqNumber());
  // The report posted with the line counts it itself, from what it holds then.
  _BaseHeadTable* master = SkipRefreshHead ? nullptr : MasterTable();
  const int32_t postedWithLine =
      master != nullptr && master->RecordIdField() != nullptr ? master->RecordIdField()->AsInteger() : 0;
  for (const int32_t id : {std::min(from, to), std::max(from, to)}) {
    if (id == postedWithLine) continue;
    if (!reports.Findkey({Variant(id)})) RaiseReportGone(id);
    reports.Edit();
    reports.CountMovedLine(from, to);
    reports.Post();
  }
}

void _TTableGeReDMLine::InternalDelete() {
  RunInTransaction(Database(), [&] {
    GeReDMLineObject& o = Obj();
    GetMasterTable();
    // A line whose report is gone counts nowhere: there is nothing to take it out of.
    const int32_t headId = o.HeadId->AsInteger();
    if (const std::optional<TReDMReportPlace> place = PlaceOfReport(headId)) {
      if (const auto stored = StoredLine(Database(), headId, o.SequenceNumber->AsInteger())) {
        TSumChanges changes;
        changes.AddLine(*place, stored->first, -stored->second);
        changes.WriteTo(SumTable());
      }
    }
    _BaseLineTable::InternalDelete();
  });
}

void _TTableGeReDMLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeReDMLineObject& o = Obj();
  o.BarcodeNotRegistered->SetAsBoolean(false);
  o.BorrowedFromCustomer->SetAsString("");
  o.NotValid->SetAsBoolean(false);
  const std::string barcode = o.Barcode->AsString();
  std::string messages;
  if (barcode.empty()) {
    ThrowOrAddValidateMessage(" Strikamerki má ekki vanta.", o.Barcode, messages);
    ThrowValidateMessageIfNeeded(messages, o.Barcode);
    return;
  }
  _TTableGeReBarcodes barcodes(Database());
  barcodes.Open();
  barcodes.SetIndexNumber(kReByCode);
  if (barcodes.Findkey({Variant(barcode)})) {
    const std::string owner = barcodes.Obj().Owner->AsString();
    if (owner != GetMasterTable()->Obj().CustomerNumber->AsString()) {
      if (warningMessage != nullptr) warningMessage->push_back(barcode + " Strikamerki tilheyrir öðrum ábyrgðaraðila.");
      o.BorrowedFromCustomer->SetAsString(owner.empty() ? "- Enginn -" : owner);
      o.NotValid->SetAsBoolean(true);
    }
  } else {
    if (warningMessage != nullptr) warningMessage->push_back(barcode + " Strikamerki ekki til á skrá.");
    o.BarcodeNotRegistered->SetAsBoolean(true);
    o.NotValid->SetAsBoolean(true);
  }
}

}  // namespace zv
