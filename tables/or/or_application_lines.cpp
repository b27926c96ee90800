/*
 * Keeps a grant application's status and total in step with its payment lines, and guards the
 * codes and lines that may not be stored or deleted. A line table linked to a head follows it
 * through the head's scroll handler; posting or deleting a payment line then changes the head and
 * the line in one transaction, the head first. The status is worked out by walking the other
 * stored lines on a second, private table, so the record being edited is not moved. Validation
 * gathers its messages and raises them together, and a denial code remembers having passed it
 * until its next post.
 */
#include "tables/or/or_application_lines.h"

#include <functional>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/fund_lookups.h"
#include "lookups/grant_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/or_application_services.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grants.h"
#include "tables/or/or_head_from_line.h"
#include "tables/or/or_member_tables.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kORApplicationLinesLineFields[] = {ZV_ORAPPLICATIONLINE_FIELDS(ZV_FIELD_DECL)};
// The position of an entry is its index number: kByHeadIdSequenceNumber (0) and kByLineId (1)
// count on this order, so a new key belongs at the end.
constexpr TzvKeyDecl kORApplicationLinesLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {"Member", "PaymentDate"}},
};
constexpr TzvFieldDecl kSubLineFields[] = {ZV_ORAPPLICATIONSUBGROUPLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSubLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {AutoInc("LineId")}},
};
constexpr TzvFieldDecl kSubGroupFields[] = {ZV_ORAPPLICATIONSUBGROUPS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSubGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ApplSupgroup")}},
};
constexpr TzvFieldDecl kDenialFields[] = {ZV_ORGRANTDENIALCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDenialKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("DenialCode")}},
};

// True for an empty string as well as one of spaces only; a tab or other white space counts as
// text.
bool ORApplicationLinesBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Statuses the lines never change: in process, denied, expired, invalid, unfinished.
bool StatusKept(int32_t status) {
  return status == _cbORApInProgress || status == _cbORApRejected || status == _cbORApExpired ||
         status == _cbOrAPInvalid || status == _cbORAPNotFinished;
}

// The value the field had when the record was read; 0 for a new record.
double OldAmount(TzvTable& t, TzvField& f) {
  // A new record has no earlier values, so its amounts count as 0 and its marks as not set.
  // Boolean and whole number fields are read through here too, as 0 or another number, which the
  // callers compare or cast back.
  if (t.State() != dsEdit) return 0;
  const std::vector<Variant> old = t.OldFieldValues();
  const int n = t.FieldNumber(f);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)].ToDouble() : 0;
}

// The head's fields the lines show, each under "Head" + its name, with its kind.
struct HeadColumn {
  // Must be the name of a field in the head table, since captions and values are fetched from
  // there by it.
  const char* Name;
  TFieldType Type;
  int Size;
  int ComboKey;
};
// This one list drives the creation, captions, switching on and off, and filling of the head
// columns, so they cannot drift apart. The kind also picks the conversion when a value is copied:
// dates go over as whole numbers.
constexpr HeadColumn kHeadColumns[] = {
    {"Purpose", ftString, 21, 0},        {"Description", ftString, 61, 0},   {"ApplicationNumber", ftInteger, 4, 0},
    {"Status", ftInteger, 4, 421},       {"ManagedBy", ftInteger, 4, 422},   {"ApplicationDate", ftDate, 4, 0},
    {"DateOfMeeting", ftDate, 4, 0},     {"DenialCode", ftString, 5, 0},     {"TotalAmount", ftFloat, 8, 0},
    {"NeedDocuments", ftBoolean, 1, 0},
};
// "Purpose" becomes "HeadPurpose", which keeps the head's Description apart from columns of the
// line itself.
std::string HeadColumnName(const HeadColumn& c) { return std::string("Head") + c.Name; }

// Opens the table on the first call and hands back the same one afterwards. DoNotCalcFields is set
// before Open so that the table is without lookups from its first record on.
template <class T>
T& OpenPrivate(std::unique_ptr<T>& table, TzvDatabase* database) {
  if (!table) {
    table = std::make_unique<T>(database);
    table->DoNotCalcFields = true;
    table->Open();
  }
  return *table;
}

// Hooks a line table into the head's scroll event and stores the handler found there in kept, so
// that several followers form a chain. Unlinking the old head comes first and puts its handler
// back. A null head only unlinks, and linking the same head again changes nothing.
template <class Lines>
void Link(Lines& lines, _TTableORApplicationHead*& current, TzvTable::TzvTableEvent& kept,
          _TTableORApplicationHead* head, void (_TTableORApplicationHead::*tell)(Lines*)) {
  if (head == current) return;
  if (current != nullptr) {
    (current->*tell)(nullptr);
    current->InternalAfterScroll = kept;
    kept = nullptr;
  }
  current = head;
  if (head == nullptr) return;
  (head->*tell)(&lines);
  // The handler refers to the line table and to its kept member rather than copying them, so it
  // must be taken off the head before the line table goes; the destructors do so.
  kept = head->InternalAfterScroll;
  head->InternalAfterScroll = [&lines, head, &kept](TzvTable& t) {
    // A closed line table is passed over, but the handler that was there before is still called
    // below, so the rest of the chain hears of the scroll.
    if (lines.Active()) {
      const int32_t id = head->Obj().RecordId->AsInteger();
      lines.SetIndexNumber(Lines::kByHeadIdSequenceNumber);
      // Only the first part of the key is given, with the same value at both ends: the range holds
      // all lines of that one head, in SequenceNumber order.
      lines.SetRange({Variant(id)}, {Variant(id)});
      lines.First();
    }
    if (kept) kept(t);
  };
}

}  // namespace

ZV_TABLE_CLASS(_TTableORApplicationLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORApplicationSubGroupLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORApplicationSubGroups, kTzvTableClass);
ZV_TABLE_CLASS(_TTableOrGrantDenial, kTzvTableClass);

// A payment line is a line of its application, which takes it with it.
constexpr TzvReferenceDecl kORApplicationLineReferences[] = {
    {"HeadId", IDTABLEORAPPLICATIONHEAD, _TTableORApplicationHead::kByRecordId, {}, true}};

// constinit makes the layouts part of the program's constant data, so they are complete before any
// start-up code could build a table from them.
constinit const TzvTableLayout kORApplicationLineLayout{
    .PhysicalName = "ORAPLINE", .TableId = IDTABLEORAPPLICATIONLINE, .DisplayName = "Greiðslulínur styrkumsókna",
    .Fields = kORApplicationLinesLineFields, .Keys = kORApplicationLinesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORApplicationLineClass, .References = kORApplicationLineReferences};
constinit const TzvTableLayout kORApplicationSubGroupLineLayout{
    .PhysicalName = "ORAPSUBL", .TableId = IDTABLEORAPPLICATIONSUBGROUPLINE,
    .DisplayName = "Sundurliðunarlínur styrkumsókna", .Fields = kSubLineFields, .Keys = kSubLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableORApplicationSubGroupLineClass};
constinit const TzvTableLayout kORApplicationSubGroupsLayout{
    .PhysicalName = "ORASUBGR", .TableId = IDTABLEORAPPLICATIONSUBGROUPS, .DisplayName = "Sundurliðun styrkumsókna",
    .Fields = kSubGroupFields, .Keys = kSubGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORApplicationSubGroupsClass};
constinit const TzvTableLayout kORGrantDenialCodeLayout{
    .PhysicalName = "ORGRANTD", .TableId = IDTABLEORGRANTDENIAL, .DisplayName = "Synjunarkódar",
    .Fields = kDenialFields, .Keys = kDenialKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrGrantDenialClass};

_TTableORApplicationLine::_TTableORApplicationLine(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationLineLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  // Index 0 is (HeadId, SequenceNumber), the key that carries the sequence number within a head.
  SetSeqNumberIndexNumer(0);
}
// Takes the handler off the head while the members it refers to still exist. fHead is a plain
// pointer, so a head still linked at this moment has to be alive.
_TTableORApplicationLine::~_TTableORApplicationLine() { LinkMaster(nullptr); }

void _TTableORApplicationLine::LinkMaster(_TTableORApplicationHead* head) {
  Link(*this, fHead, fHeadAfterScroll, head, &_TTableORApplicationHead::LinkLineDetail);
}

// Does the same ranging as the scroll handler, for a caller that needs it without a scroll, such
// as after opening the lines. Without a linked head or an open table it does nothing.
void _TTableORApplicationLine::AfterMasterScroll() {
  if (fHead == nullptr || !Active()) return;
  const int32_t id = fHead->Obj().RecordId->AsInteger();
  SetIndexNumber(kByHeadIdSequenceNumber);
  SetRange({Variant(id)}, {Variant(id)});
  First();
}

// A linked head is returned wherever it stands, and the private one is returned even when HeadId
// finds no record. A caller that means to write must therefore compare RecordId with HeadId first,
// as StatusFromLines does.
_TTableORApplicationHead& _TTableORApplicationLine::GetMasterTable() {
  if (fHead != nullptr) return *fHead;
  if (!fMyHead) {
    fMyHead = std::make_unique<_TTableORApplicationHead>(Database());
    fMyHead->SetDisableDoAfterScroll(true);
    fMyHead->Open();
  }
  fMyHead->Findkey({Variant(fObj->HeadId->AsInteger())});
  return *fMyHead;
}

void _TTableORApplicationLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fHead == nullptr) return;
  const ORApplicationHeadObject& h = fHead->Obj();
  fObj->HeadId->SetAsInteger(h.RecordId->AsInteger());
  fObj->Member->SetAsString(h.Member->AsString());
  fObj->FundCode->SetAsString(h.FundCode->AsString());
  fObj->Grant->SetAsString(h.Grant->AsString());
  // Only the accepted status approves the new line; a line added to an application that is already
  // partly paid starts out unapproved.
  fObj->PaymentApproved->SetAsBoolean(h.Status->AsInteger() == _cbORApAccepted);
}

void _TTableORApplicationLine::DoFieldChange(TzvField& field) { TzvRecordTable::DoFieldChange(field); }

void _TTableORApplicationLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("_", "");
  AddLookupField("MemberAge", "MemberAge", ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("Age", "Age", ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("CareerAge", "CareerAge", ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("FundName", "FundName", ftString, 31, nullptr, false, 0, 0);
  AddLookupField("GrantName", "GrantName", ftString, 31, nullptr, false, 0, 0);
  for (const HeadColumn& c : kHeadColumns) {
    const std::string name = HeadColumnName(c);
    AddLookupField(name, name, c.Type, c.Size, nullptr, false, c.ComboKey, 0);
  }
  AddLookupField("PaidByUser", zvFormatString("Greitt af", {}, 0), ftString, 21, nullptr, false, 0, 0);
}

void _TTableORApplicationLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ORApplicationLineObject& o = *fObj;
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTMember, o.Member->AsString(), "");
  // These reads happen for each record looked up, so they wait until ActiveHeadFields has asked
  // for them. A head, fund or grant that is not found leaves its columns unwritten here.
  if (fHeadFields) {
    _TTableORApplicationHead& heads = CreateORApplicationHeadTable();
    heads.SetIndexNumber(_TTableORApplicationHead::kByRecordId);
    if (heads.Findkey({Variant(o.HeadId->AsInteger())})) {
      for (const HeadColumn& c : kHeadColumns) {
        TzvField* shown = FieldByNameZv(HeadColumnName(c));
        // The need for documents is asked of the head table's own method, not copied from its
        // field. The choice goes by kind, so another Boolean column in the list would show the
        // same answer.
        if (c.Type == ftBoolean) {
          shown->SetAsBoolean(heads.NeedsDocuments());
          continue;
        }
        TzvField* value = heads.FieldByNameZv(c.Name);
        if (c.Type == ftString)
          shown->SetAsString(value->AsString());
        else if (c.Type == ftFloat)
          shown->SetAsFloat(value->AsFloat());
        else
          shown->SetAsInteger(value->AsInteger());
      }
    }
    _TTableOrFund& funds = CreateOrFund();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    if (funds.Findkey({Variant(o.FundCode->AsString())}))
      FieldByNameZv("FundName")->SetAsString(funds.Obj().Name->AsString());
    _TTableORGrant& grants = CreateORGrantTable();
    grants.SetIndexNumber(_TTableORGrant::kByFundGrant);
    if (grants.Findkey({Variant(o.FundCode->AsString()), Variant(o.Grant->AsString())}))
      FieldByNameZv("GrantName")->SetAsString(grants.Obj().Description->AsString());
  }
  // A line not stored yet has LineId 0 and no payment can name it, so the payments are read only
  // for a stored line and a column that is switched on.
  if (TzvField* paidBy = FieldByNameZv("PaidByUser"); paidBy->Active() && o.LineId->AsInteger() != 0)
    paidBy->SetAsString(ORApplicationLinePaidAmounts(GetDefaultDatabase(*this), o.LineId->AsInteger()).PaidByUser);
}

// The fields must exist before this is called, because opening the three tables sets captions on
// them. Opening first also means the columns have their captions by the time they are switched on.
void _TTableORApplicationLine::ActiveHeadFields() {
  CreateORApplicationHeadTable();
  CreateORGrantTable();
  CreateOrFund();
  fHeadFields = true;
  FieldByNameZv("FundName")->SetActive(true);
  FieldByNameZv("GrantName")->SetActive(true);
  for (const HeadColumn& c : kHeadColumns) FieldByNameZv(HeadColumnName(c))->SetActive(true);
}

_TTableORApplicationHead& _TTableORApplicationLine::CreateORApplicationHeadTable() {
  // Once the table is open the captions are left alone, so one changed later by a caller is not
  // overwritten by the next lookup.
  if (fHeadLookup) return *fHeadLookup;
  _TTableORApplicationHead& heads = OpenPrivate(fHeadLookup, Database());
  heads.SetDisableDoAfterScroll(true);
  for (const HeadColumn& c : kHeadColumns)
    FieldByNameZv(HeadColumnName(c))->SetDisplayLabel(heads.FieldByNameZv(c.Name)->DisplayLabel());
  return heads;
}

// A second table over the same records lets StatusFromLines walk the other lines while this one
// stays on the record being posted, with its edits intact.
_TTableORApplicationLine& _TTableORApplicationLine::CreateORApplicationLineLookupTable() {
  return OpenPrivate(fLineLookup, Database());
}

_TTableORGrant& _TTableORApplicationLine::CreateORGrantTable() {
  if (fGrants) return *fGrants;
  _TTableORGrant& grants = OpenPrivate(fGrants, Database());
  FieldByNameZv("GrantName")->SetDisplayLabel(grants.Obj().Description->DisplayLabel());
  return grants;
}

_TTableOrFund& _TTableORApplicationLine::CreateOrFund() {
  if (fFunds) return *fFunds;
  _TTableOrFund& funds = OpenPrivate(fFunds, Database());
  FieldByNameZv("FundName")->SetDisplayLabel(funds.Obj().Name->DisplayLabel());
  return funds;
}

// Works out the head's status before the line is written: this line counts with the values in its
// fields, the others with their stored ones. With three lines, one stored as paid and this one
// just marked, count is 3 and paid is 2, giving partly paid; if the third is marked next, paid is
// 3 and the status is fully paid. bookedChanged means this line has just been booked, and then the
// status can only become closed.
void _TTableORApplicationLine::StatusFromLines(bool bookedChanged) {
  _TTableORApplicationHead& head = GetMasterTable();
  // A linked head may stand on another application, and a private one may not have found its
  // record; neither may receive this line's status.
  if (head.IsEmpty() || head.Obj().RecordId->AsInteger() != fObj->HeadId->AsInteger()) return;
  if (StatusKept(head.Obj().Status->AsInteger())) return;
  const int32_t headId = fObj->HeadId->AsInteger(), lineId = fObj->LineId->AsInteger();
  const bool paidNow = fObj->PaymentPaid->AsBoolean();
  int count = 0, paid = bookedChanged ? 0 : (paidNow ? 1 : 0);
  // Outside the booked case this line counts as booked only while it is paid, so taking the paid
  // mark off keeps the application from closing on a booked mark left on the line.
  int booked = bookedChanged ? 1 : (paidNow && fObj->PaymentBooked->AsBoolean() ? 1 : 0);
  bool thisStored = false;
  _TTableORApplicationLine& others = CreateORApplicationLineLookupTable();
  TzvTableState state(others);
  state.Index(_TTableORApplicationLine::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
  for (others.First(); !others.Eof(); others.Next()) {
    ++count;
    // The stored copy of this line still has the old marks, so it adds to count but not to paid or
    // booked. A new line has LineId 0 and matches none.
    if (lineId != 0 && others.Obj().LineId->AsInteger() == lineId) {
      thisStored = true;
      continue;
    }
    if (!bookedChanged && others.Obj().PaymentPaid->AsBoolean()) ++paid;
    if (others.Obj().PaymentBooked->AsBoolean()) ++booked;
  }
  // A line being inserted is one of the application's lines too.
  if (!thisStored) ++count;
  int32_t status;
  if (bookedChanged) {
    // Booking two lines out of three leaves the status as it was; only the last one closes the
    // application.
    if (booked != count) return;
    status = _cbORApClosed;
  } else if (booked == count) {
    status = _cbORApClosed;
  } else if (paid == count) {
    status = _cbORApFullyPaid;
  } else if (paid == 0) {
    status = _cbORApAccepted;
  } else {
    status = _cbORApPartlyPaid;
  }
  // A head someone is already editing is changed but left for them to post; otherwise it is edited
  // and posted here. Posting it regardless would end their edit early.
  const bool wasEditing = head.State() == dsEdit || head.State() == dsInsert;
  if (!wasEditing) head.Edit();
  head.Obj().Status->SetAsInteger(status);
  if (!wasEditing) head.Post();
}

// Gathers the failures so the user sees them together, and keeps the first failing field to go
// with the raised message.
void _TTableORApplicationLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORApplicationLineObject& o = *fObj;
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* f, const char* text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(f->DisplayLabel() + " " + zvFormatString(text, {}, 0), f, messages);
  };
  if (o.PaymentDate->AsInteger() == 0) fail(o.PaymentDate, "þarf að fylla út.");
  // The grant is looked for only within an existing fund, so an unknown fund gives one message and
  // not a second about its grant.
  if (ORFundExists(db, o.FundCode->AsString(), false)) {
    if (!ORGrantExists(db, o.FundCode->AsString(), o.Grant->AsString(), false)) fail(o.Grant, "er ekki til.");
  } else {
    fail(o.FundCode, "er ekki til.");
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

// The old values can be read only while the record is in edit, so the marks, the type and the
// amount are all compared before the base class writes the line, which comes last.
void _TTableORApplicationLine::InternalPost() {
  ORApplicationLineObject& o = *fObj;
  // The head's status follows the paid and booked marks when the line is written, in its
  // transaction: a change given up before the post leaves the application as it was.
  const bool wasPaid = OldAmount(*this, *o.PaymentPaid) != 0, wasBooked = OldAmount(*this, *o.PaymentBooked) != 0;
  // The paid mark counts when set and when cleared, the booked mark only when set. A new line
  // inserted as already paid counts as a change, since its old value is 0.
  const bool paidChanged = !InFixMode && wasPaid != o.PaymentPaid->AsBoolean();
  const bool booked = !InFixMode && !wasBooked && o.PaymentBooked->AsBoolean();
  RunInTransaction(Database(), [&] {
    TzvTableState locked;
    // The head is locked before its status and total are touched, as both are read, changed and
    // written back.
    if (fHead != nullptr) LockHeadRowFromLine(*fHead, false, locked);
    if (booked)
      StatusFromLines(true);
    else if (paidChanged)
      StatusFromLines(false);
    // The total is the sum of the general lines: a line whose type changes between general and
    // cost takes its stored amount out, or brings its amount in.
    const bool wasGeneral = State() == dsEdit && static_cast<int32_t>(OldAmount(*this, *o.TypeOfPayment)) == _cbORAPLineNormal;
    const bool isGeneral = o.TypeOfPayment->AsInteger() == _cbORAPLineNormal;
    // With the head in edit at 1000, a general line going from 100 to 150 gives 1000 - 100 + 150 =
    // 1050. If the same line becomes a cost line, only the 100 is taken out, leaving 900; a new
    // general line only adds. DoNotUpdateHead holds back the total but not the status.
    if (fHead != nullptr && (wasGeneral || isGeneral) && !DoNotUpdateHead) {
      fHead->EditFromLine();
      ORApplicationHeadObject& h = fHead->Obj();
      if (fHead->State() == dsEdit && wasGeneral)
        h.TotalAmount->SetAsFloat(h.TotalAmount->AsFloat() - OldAmount(*this, *o.PaymentAmount));
      if (isGeneral) h.TotalAmount->SetAsFloat(h.TotalAmount->AsFloat() + o.PaymentAmount->AsFloat());
      fHead->PostFromLine();
    }
    TzvRecordTable::InternalPost();
  });
}

// A line a grant payment was made of stays, whoever deletes it: the payment (and the yearly report
// read from it) names the line.
void _TTableORApplicationLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORApplicationLineObject& o = *fObj;
  // Asked before the transaction starts, so a refused delete has touched neither memos nor head.
  if (std::string refusal; !ORApplicationLine_CanDelete(db, o.LineId->AsInteger(), refusal)) throw Exception(refusal);
  RunInTransaction(Database(), [&] {
    TzvTableState locked;
    if (fHead != nullptr && !DoNotUpdateHead) LockHeadRowFromLine(*fHead, false, locked);
    // Memos are looked up by the line's id, so a line without one is skipped.
    if (o.LineId->AsInteger() != 0) DeleteGeMemo(db, TableID(), o.HeadId->AsInteger(), Database(), o.LineId->AsInteger(), -1);
    // Only general lines were ever added to the total, so only they are taken out: a total of 1050
    // less a line of 150 becomes 900.
    if (fHead != nullptr && o.TypeOfPayment->AsInteger() == _cbORAPLineNormal && !DoNotUpdateHead) {
      fHead->EditFromLine();
      ORApplicationHeadObject& h = fHead->Obj();
      h.TotalAmount->SetAsFloat(h.TotalAmount->AsFloat() - o.PaymentAmount->AsFloat());
      fHead->PostFromLine();
    }
    TzvRecordTable::InternalDelete();
  });
}

// The text is filled in even when the answer is true, so a caller must go by the result. Only the
// paid mark is looked at here; InternalDelete checks for grant payments made of the line.
bool _TTableORApplicationLine::CanDelete(std::string& errorText) {
  errorText = zvFormatString("Færsla greidd", {}, 3024732);
  return !fObj->PaymentPaid->AsBoolean();
}

void _TTableORApplicationLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEGRBENEFICIARY;
  fObj->FundCode->Viewid = IDTABLEDOFUNDS;
  fObj->Grant->Viewid = IDTABLEORGRANT;
  fCRMPerson->DoCreateFields();
  // On another kind of database the cast gives null and the two amounts keep their default
  // decimals.
  if (auto* db = dynamic_cast<TzvDefaultDatabase*>(Database())) {
    SetAmountDecimals(*db, fObj->PaymentAmount, false);
    SetAmountDecimals(*db, FieldByNameZv("HeadTotalAmount"), false);
  }
  // Who paid costs a read of the grant payments a line, and the head's fields one of three
  // tables: each shown only once asked for.
  FieldByNameZv("PaidByUser")->SetActive(false);
  // Once ActiveHeadFields has been called the columns stay on, even if the fields are created
  // again.
  if (!fHeadFields) {
    FieldByNameZv("FundName")->SetActive(false);
    FieldByNameZv("GrantName")->SetActive(false);
    for (const HeadColumn& c : kHeadColumns) FieldByNameZv(HeadColumnName(c))->SetActive(false);
  }
}

_TTableORApplicationSubGroupLine::_TTableORApplicationSubGroupLine(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationSubGroupLineLayout) {
  SetSeqNumberIndexNumer(0);
}
_TTableORApplicationSubGroupLine::~_TTableORApplicationSubGroupLine() { LinkMaster(nullptr); }

// Registers through its own slot in the head, so payment lines and subgroup lines can follow the
// same head at once.
void _TTableORApplicationSubGroupLine::LinkMaster(_TTableORApplicationHead* head) {
  Link(*this, fHead, fHeadAfterScroll, head, &_TTableORApplicationHead::LinkSubLDetail);
}

void _TTableORApplicationSubGroupLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fHead == nullptr) return;
  fObj->HeadId->SetAsInteger(fHead->Obj().RecordId->AsInteger());
  fObj->Member->SetAsString(fHead->Obj().Member->AsString());
}

void _TTableORApplicationSubGroupLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // Text already there is kept. Since the first group chosen fills the description, choosing
  // another group afterwards leaves the first one's name until the description is cleared.
  if (&field == fObj->ApplSupgroup && ORApplicationLinesBlank(fObj->Description->AsString()))
    fObj->Description->SetAsString(ORApplSupgroupName(GetDefaultDatabase(*this), fObj->ApplSupgroup->AsString()));
}

void _TTableORApplicationSubGroupLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORApplicationSubGroupLineObject& o = *fObj;
  std::string messages;
  TField* first = nullptr;
  if (!ORApplSupgroupExists(GetDefaultDatabase(*this), o.ApplSupgroup->AsString(), false)) {
    first = o.ApplSupgroup;
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" \"%s\" er ekki til.",
                                             {o.ApplSupgroup->DisplayLabel(), o.ApplSupgroup->AsString()}, 0),
                              o.ApplSupgroup, messages);
  }
  // Negative amounts pass; only zero is refused. This is checked even when the group is unknown,
  // so both messages can appear together.
  if (IsZero(o.Amount->AsFloat())) {
    if (first == nullptr) first = o.Amount;
    ThrowOrAddValidateMessage(o.Amount->DisplayLabel() + " " + zvFormatString("má ekki vera 0.", {}, 0), o.Amount,
                              messages);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableORApplicationSubGroupLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEGRBENEFICIARY;
  fObj->ApplSupgroup->Viewid = IDTABLEORAPPLICATIONSUBGROUPS;
}

_TTableORApplicationSubGroups::_TTableORApplicationSubGroups(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationSubGroupsLayout) {}

_TTableOrGrantDenial::_TTableOrGrantDenial(TzvDatabase* database) : TzvRecordTable(database, kORGrantDenialCodeLayout) {}

void _TTableORApplicationSubGroups::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  if (!ORApplicationLinesBlank(fObj->ApplSupgroup->AsString())) return;
  std::string messages;
  ThrowOrAddValidateMessage(zvFormatString("Fylla þarf út \"%s\".", {fObj->ApplSupgroup->DisplayLabel()}, 0),
                            fObj->ApplSupgroup, messages);
  ThrowValidateMessageIfNeeded(messages, fObj->ApplSupgroup);
}

void _TTableOrGrantDenial::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  const std::string code = _BOff_(fObj->DenialCode->AsString());
  std::string messages;
  if (code.empty())
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn kóda.", {}, 0), fObj->DenialCode, messages);
  else if (const std::string taken = TakenCodeRefusal(); !taken.empty())
    ThrowOrAddValidateMessage(taken, fObj->DenialCode, messages);
  ThrowValidateMessageIfNeeded(messages, fObj->DenialCode);
  // Reached only when no message was raised, so the flag stands for a record that passed.
  // InternalPost uses it up.
  fRulesValidated = true;
}

// An empty answer means the code is free. Only a new record is checked, because an edited one
// would find its own stored code.
std::string _TTableOrGrantDenial::TakenCodeRefusal() {
  const std::string code = _BOff_(fObj->DenialCode->AsString());
  if (State() != dsInsert || !OrGrantDenialCodeExists(GetDefaultDatabase(*this), code, false)) return {};
  return zvFormatString("Þegar er til kódi með þessu númeri.", {}, 0);
}

void _TTableOrGrantDenial::InternalPost() {
  // Cleared before anything is written, so one validation serves one post, even when that post
  // fails.
  const bool validated = std::exchange(fRulesValidated, false);
  if (State() != dsInsert) {
    TzvRecordTable::InternalPost();
    return;
  }
  // Another user may store the same code between Validate and this write, so the check is passed
  // along to be repeated under the lock. A post that was not validated passes no check and so is
  // not refused for a taken code here.
  WriteOnceUnderCodeLock(*this, _BOff_(fObj->DenialCode->AsString()),
                         validated ? std::function<std::string()>([this] { return TakenCodeRefusal(); }) : nullptr,
                         fObj->DenialCode, [this] { TzvRecordTable::InternalPost(); });
}

void _TTableOrGrantDenial::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->DenialCode->Viewid = IDTABLEORGRANTDENIAL;
  fObj->ReportNumber->Viewid = IDTABLEGEREPORTS;
}

bool ORApplicationLine_CanDelete(TzvDefaultDatabase& db, int32_t applicationLineId, std::string& errorText) {
  errorText.clear();
  // Open and posted payment lines are both searched, since posting a payment must not free its
  // application line. The same index number is used on both tables, so their key order has to
  // agree.
  for (TzvTable* payments : {&db.SharedTable(IDTABLEORGRANTPAYMENTLINE), &db.SharedTable(IDTABLEORGRANTPOSTEDPAYMENTLINE)}) {
    payments->SetIndexNumber(_TTableORGrantPaymentLine::kByApplicationLine);
    if (payments->Findkey({Variant(applicationLineId)})) {
      errorText = zvFormatString("Ekki er hægt að eyða umsóknarlínu þar sem búið er að búa til greiðslu fyrir hana.", {}, 0);
      return false;
    }
  }
  return true;
}

// Clears the text on success, so a message left from an earlier call is not shown by mistake.
bool OrGrantPaymentHead_CanDelete(TzvDefaultDatabase& db, int32_t paymentRecordId, std::string& errorText) {
  if (ORHasPayedGrantPayments(db, paymentRecordId)) {
    errorText = zvFormatString("Greiðslu má ekki fella því til eru greiddar línur.", {}, 0);
    return false;
  }
  errorText.clear();
  return true;
}

bool ORApplication_MemberHasUnfinishedApplicationForFund(TzvDefaultDatabase& db, const std::string& member,
                                                        int32_t status, const std::string& fund, int32_t recId) {
  TzvTable& heads = db.SharedTable(IDTABLEORAPPLICATIONHEAD);
  TzvTableState state(heads);
  // Member numbers are stored right-justified, so the number is brought to that form first;
  // unpadded it would match nothing.
  const std::vector<Variant> key{Variant(status), Variant(Rjust(_BOff_(member), kORMemberNumberWidth)), Variant(fund)};
  state.Index(_TTableORApplicationHead::kByStatusMemberFund).Range(key, key);
  // The range may hold the application recId itself, so the walk goes on past it: if it is the
  // only one the answer is false, and a second one makes it true. Only the one status passed in is
  // searched.
  for (heads.First(); !heads.Eof(); heads.Next())
    if (heads.FieldByNameZv("RecordId")->AsInteger() != recId) return true;
  return false;
}

}  // namespace zv
