/*
 * Keeps the table of grant applications: its fields, keys and calculated columns, the rules
 * applied during editing, and the work around post and delete. A change of fund or grant goes
 * through DoFieldChange, which may renew the application number, loads the grant's attachments and
 * purposes and passes the codes on to the lines. Validate sets fRulesValidated, which InternalPost
 * uses up: it repeats the unfinished-application check under a lock and writes the record, the web
 * message and its marker in one transaction. InternalDelete first asks
 * ORApplicationHead_CanDelete.
 */
#include "tables/or/or_applications.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/fund_lookups.h"
#include "lookups/general_record_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/file_links.h"
#include "tables/ge/general_records.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grants.h"
#include "tables/or/or_head_from_line.h"
#include "tables/or/or_member_tables.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kORApplicationsFields[] = {ZV_ORAPPLICATIONHEAD_FIELDS(ZV_FIELD_DECL)};
// Keys are chosen by their place in this list, through constants such as kByNumber, so the order
// must stay in step with those constants. Only RecordId is unique. ApplicationNumber allows
// duplicates, which lets several applications stand with number 0 until they get one.
constexpr TzvKeyDecl kORApplicationsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Member", "ApplicationDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("FundCode"), "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"ApplicationDate", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("FundCode"), AltCollate("Grant")}},
    {kdDuplicates | kdModifiable, {"DateOfMeeting", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Status", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Member", AltCollate("FundCode"), AltCollate("Grant")}},
    {kdDuplicates | kdModifiable, {AltCollate("DenialCode"), "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"ManagedBy", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"Status", "Member", AltCollate("FundCode")}},
};

// These numbers are part of the stored keys: 202 finds the web message among the record's memos
// and 300 the marker row of the application. With another value the rows already stored would no
// longer be found.
constexpr int32_t kWebMemoMisc = 202, kWebMarkerSequence = 300;
constexpr const char* kWebMemo = "MemoForCommunication";
// Entry n belongs to AttachmentText and AttachmentData n + 1, so the order matters.
constexpr const char* kNeedAttachment[] = {"NeedAttachment1", "NeedAttachment2", "NeedAttachment3", "NeedAttachment4"};
constexpr const char* kHasLinkFiles = "_HasLinkFiles";
// What the posted grant payments of the application paid; the last is worked out of the others.
constexpr const char* kPaidColumns[] = {"PaymentAmount", "TaxAmount", "PersonalAllowanceAmount", "MembershipFee",
                                        "DiffAmount"};

bool ORApplicationsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The table's column of the name (its calculated columns too) is there and switched on.
bool ActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active();
}


// The number the application had when read, when the edit gives it another while grant payments,
// open or posted, name it by that number (they would be left naming none); else 0.
int32_t RenumberedWithPayments(TzvTable& heads, TzvField& number) {
  // A new record has no earlier number that a payment could name, so only an edit is checked.
  if (heads.State() != dsEdit) return 0;
  const std::vector<Variant> old = heads.OldFieldValues();
  const int n = heads.FieldNumber(number);
  // Without a usable old value there is nothing to compare, and the change is let through.
  if (n < 0 || n >= static_cast<int>(old.size()) || old[static_cast<size_t>(n)].IsEmptyOrNull()) return 0;
  const int32_t was = old[static_cast<size_t>(n)].ToInt32();
  if (was == 0 || was == number.AsInteger()) return 0;
  // Both payment tables are searched with the same key number. If number 120 is changed to 130 and
  // a line in either table names 120, the result is 120, which the caller shows in its message.
  for (const TzvTableClass cls : {&k_TTableORGrantPaymentLineClass, &k_TTableORGrantPostedPaymentLineClass}) {
    std::unique_ptr<TzvTable> payments;
    CreateOpenTable(heads.Database(), cls, payments);
    payments->DoNotCalcFields = true;
    payments->SetIndexNumber(_TTableORGrantPaymentLine::kByApplicationNumber);
    if (payments->Findkey({Variant(was)})) return was;
  }
  return 0;
}
}  // namespace

ZV_TABLE_CLASS(_TTableORApplicationHead, kTzvTableClass);

// An application names its grant by fund and grant; the grant's delete is refused while
// applications name it.
constexpr TzvReferenceDecl kORApplicationHeadReferences[] = {
    {"Grant", IDTABLEORGRANT, _TTableORGrant::kByFundGrant, {"FundCode", "Grant"}}};

constinit const TzvTableLayout kORApplicationHeadLayout{
    .PhysicalName = "ORAPHEAD", .TableId = IDTABLEORAPPLICATIONHEAD, .DisplayName = "Styrkumsóknir",
    .Fields = kORApplicationsFields, .Keys = kORApplicationsKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableORApplicationHeadClass,
    .References = kORApplicationHeadReferences};

_TTableORApplicationHead::_TTableORApplicationHead(TzvDatabase* database)
    : TzvRecordTable(database, kORApplicationHeadLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}

// The line tables are not owned here and can outlive the head. Unlinking them keeps them from
// holding a pointer to a master that no longer exists.
_TTableORApplicationHead::~_TTableORApplicationHead() {
  if (fLines != nullptr) fLines->LinkMaster(nullptr);
  if (fSubLines != nullptr) fSubLines->LinkMaster(nullptr);
}

// Only declares the columns; DoOnLookupfields fills those that are switched on. The names are
// repeated there, in kPaidColumns and in kNeedAttachment, so a name has to be changed in all these
// places together.
void _TTableORApplicationHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("_", "");
  struct Column {
    const char* Name;
    const char* Label;
    TFieldType Type;
    int Size;
  };
  static constexpr Column kColumns[] = {
      {"GrantDescription", "Lýsing styrks", ftString, 41},
      {"FundDescription", "Lýsing sjóðs", ftString, 61},
      {"NeedDocuments", "Vantar fylgiskjöl", ftBoolean, 0},
      {"NeedAttachmentData", "Þarf fylgigögn", ftBoolean, 0},
      {"NeedAttachment1", "Vantar fylgiskjal 1", ftBoolean, 0},
      {"NeedAttachment2", "Vantar fylgiskjal 2", ftBoolean, 0},
      {"NeedAttachment3", "Vantar fylgiskjal 3", ftBoolean, 0},
      {"NeedAttachment4", "Vantar fylgiskjal 4", ftBoolean, 0},
      {"TaxAmount", "Staðgreiðsla", ftFloat, 0},
      {"PersonalAllowanceAmount", "Persónuafsláttur", ftFloat, 0},
      {"MembershipFee", "Félagsgjald", ftFloat, 0},
      {"PaymentAmount", "Greiðsluupphæð", ftFloat, 0},
      {"DiffAmount", "Mismunur", ftFloat, 0},
      {"MemberShip", "Aðildarfélag", ftString, 11},
      {"CostAmount", "Kostnaður", ftFloat, 0},
      {"TotalAmountWithCost", "Samtals upphæð", ftFloat, 0},
      {"FirstPaymentDate", "Greiðsludagur", ftDate, 0},
      {"MemoForCommunication", "Skilaboð til vefsíðu", ftString, 2001},
  };
  for (const Column& c : kColumns) AddLookupField(c.Name, zvFormatString(c.Label, {}, 0), c.Type, c.Size, nullptr, false, 0, 0);
}

void _TTableORApplicationHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  ORApplicationHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // No fund is chosen yet, so the number is drawn with an empty fund code. With
  // AssignApplicationNumberOnPost the number stays open until InternalPost.
  if (!AssignApplicationNumberOnPost) o.ApplicationNumber->SetAsInteger(GetNextApplicationNumber(db, ""));
  o.ApplicationDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
  // Both marks start as passed.
  o.RuleOK->SetAsBoolean(true);
  o.MembershipOK->SetAsBoolean(true);
}

void _TTableORApplicationHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ORApplicationHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Example with fund numbering on: moving application 12 from fund A to fund B sets its number to
  // 0. If B lacks the grant, the grant is cleared and the number stays 0; choosing a grant of B
  // then draws the next number of B, unless numbers are assigned on post.
  if (&field == o.FundCode || &field == o.Grant) {
    const std::string fund = o.FundCode->AsString();
    // The number is dropped only when one filled-in fund replaces another. The first choice of a
    // fund on a new record, or a change of the grant alone, keeps the number it has.
    if (!ORApplicationsBlank(fund) && !ORApplicationsBlank(fLastFundCode) && StringMin(fund, fLastFundCode) != 0 &&
        o.ApplicationNumber->AsInteger() != 0 && db.GetGeCtrlNumber(setting::kUseFundApplicationNumber) != 0)
      o.ApplicationNumber->SetAsInteger(0);
    // Remembered at once, so that the next change is compared with this fund and not with an older
    // one.
    fLastFundCode = fund;
    LoadGrantsFields();
    const bool grantExists = ORGrantExists(db, fund, o.Grant->AsString(), false);
    // The shared grant table is read only after the lookup has found the grant; for an unknown
    // grant the period is not used.
    fUsePeriod = grantExists && db.SharedTable(IDTABLEORGRANT).FieldByNameZv("UsePeriod")->AsBoolean();
    if (grantExists && o.ApplicationNumber->AsInteger() == 0 && !AssignApplicationNumberOnPost)
      o.ApplicationNumber->SetAsInteger(GetNextApplicationNumber(db, fund));
    if (&field == o.FundCode && !grantExists) o.Grant->SetAsString("");
    // A grant without a period must not keep the dates entered for an earlier grant.
    if (!fUsePeriod) {
      o.PeriodFrom->SetAsInteger(0);
      o.PeriodTo->SetAsInteger(0);
    }
    UpdateLines();
  } else if (&field == o.Member) {
    UpdateLines();
  } else if (&field == o.ApplicationDate) {
    const uint32_t date = static_cast<uint32_t>(o.ApplicationDate->AsInteger());
    // Only empty ends of the period are filled. An application date of 15 March gives 1 March to
    // 31 March, while a date the user has entered stays as it is.
    if (fUsePeriod && date != 0) {
      if (o.PeriodFrom->AsInteger() == 0) o.PeriodFrom->SetAsInteger(static_cast<int32_t>(FirstDayOfMonth(date)));
      if (o.PeriodTo->AsInteger() == 0) o.PeriodTo->SetAsInteger(static_cast<int32_t>(LastDayOfMonth(date)));
    }
  } else if (&field == o.Status) {
    const int32_t status = o.Status->AsInteger();
    // A reason for denial belongs only to a rejected or an unfinished application; any other
    // status removes it.
    if (status != _cbORApRejected && status != _cbORAPNotFinished) o.DenialCode->SetAsString("");
  } else if (&field == o.ManagedBy) {
    // The meeting date has meaning only while a meeting handles the application, so another way of
    // handling clears it.
    if (o.ManagedBy->AsInteger() != _cbORMeeting) o.DateOfMeeting->SetAsInteger(0);
  }
}

// Takes over the fund of the record just reached, so that DoFieldChange does not compare a later
// change with the fund of the record left behind. Loops over many heads switch this off through
// SetDisableDoAfterScroll to save the grant lookup on each row.
void _TTableORApplicationHead::DoAfterScroll() {
  TzvRecordTable::DoAfterScroll();
  if (DisableDoAfterScroll() || !Active() || IsEmpty() || fObj->RecordId->AsInteger() == 0) return;
  fLastFundCode = fObj->FundCode->AsString();
  LoadGrantsFields();
}

// Brings over what the grant asks for. In browse state only the purpose list is rebuilt; the
// record's own fields are written only while it is being edited or inserted, since this also runs
// on a mere scroll.
void _TTableORApplicationHead::LoadGrantsFields() {
  ORApplicationHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool editing = State() == dsEdit || State() == dsInsert;
  const int32_t status = o.Status->AsInteger();
  TzvField* texts[] = {o.AttachmentText1, o.AttachmentText2, o.AttachmentText3, o.AttachmentText4};
  TzvField* data[] = {o.AttachmentData1, o.AttachmentData2, o.AttachmentData3, o.AttachmentData4};
  // From partly paid onwards the texts and the purpose stay as they were, so a later change to the
  // grant does not alter a settled application. Invalid and unfinished applications are named
  // apart because they may still change whatever the order of the status values. Applications from
  // another system keep what they came with.
  if (!o.FromOtherSystem->AsBoolean() && (status < _cbORApPartlyPaid || status == _cbOrAPInvalid || status == _cbORAPNotFinished)) {
    if (ORGrantExists(db, o.FundCode->AsString(), o.Grant->AsString(), false)) {
      TzvTable& grant = db.SharedTable(IDTABLEORGRANT);
      if (editing)
        for (int n = 0; n < 4; ++n) texts[n]->SetAsString(grant.FieldByNameZv("Attachment" + std::to_string(n + 1))->AsString());
      // The list starts with a dash as its first entry. A grant with the purposes Nám and Tæki
      // gives -;Nám;Tæki; and blank purposes are left out.
      fPurposes = "-;";
      for (int n = 1; n <= 8; ++n)
        if (const std::string p = grant.FieldByNameZv("Purpose" + std::to_string(n))->AsString(); !ORApplicationsBlank(p)) fPurposes += p + ";";
    } else {
      if (editing)
        for (TzvField* t : texts) t->SetAsString("");
      fPurposes.clear();
    }
    // Only the purpose's occurrence in the list is asked, as the list is kept as one text.
    if (editing && (fPurposes.empty() || fPurposes.find(o.Purpose->AsString()) == std::string::npos))
      o.Purpose->SetAsString("");
  }
  // Done for any status, also where the texts above were left alone: a received mark without a
  // text would describe an attachment nobody asked for.
  if (editing)
    for (int n = 0; n < 4; ++n)
      if (ORApplicationsBlank(texts[n]->AsString())) data[n]->SetAsBoolean(false);
}

// Copies the head's member, fund and grant to its lines, and the member alone to the sub-group
// lines. A head without a record id has not been stored and so has no lines to update.
void _TTableORApplicationHead::UpdateLines() {
  const int32_t recordId = fObj->RecordId->AsInteger();
  if (recordId == 0) return;
  const std::string member = fObj->Member->AsString(), fund = fObj->FundCode->AsString(),
                    grant = fObj->Grant->AsString();
  {
    // own is declared before state, so it is destroyed after it and the table still exists when
    // state ends. Keep this order.
    std::unique_ptr<_TTableORApplicationLine> own;
    _TTableORApplicationLine* lines = LinesOfHead(own);
    TzvTableState state(*lines);
    // The walk uses head id and sequence number, which the edits below do not touch, so a posted
    // line keeps its place and Next goes on correctly. DoNotUpdateHead is on because the values
    // come from the head and must not be sent back to it line by line.
    state.Index(_TTableORApplicationLine::kByHeadIdSequenceNumber)
        .Range({Variant(recordId)}, {Variant(recordId)})
        .Switch(lines->DoNotUpdateHead, true);
    for (lines->First(); !lines->Eof(); lines->Next()) {
      lines->Edit();
      lines->Obj().Member->SetAsString(member);
      lines->Obj().FundCode->SetAsString(fund);
      lines->Obj().Grant->SetAsString(grant);
      lines->Post();
    }
  }
  std::unique_ptr<_TTableORApplicationSubGroupLine> own;
  _TTableORApplicationSubGroupLine* subs = fSubLines;
  // Uses the attached sub-group table when there is one, otherwise a table opened for this call
  // alone.
  if (subs == nullptr) {
    own = std::make_unique<_TTableORApplicationSubGroupLine>(Database());
    own->Open();
    subs = own.get();
  }
  TzvTableState state(*subs);
  state.Index(_TTableORApplicationSubGroupLine::kByHeadIdSequenceNumber)
      .Range({Variant(recordId)}, {Variant(recordId)});
  for (subs->First(); !subs->Eof(); subs->Next()) {
    subs->Edit();
    subs->Obj().Member->SetAsString(member);
    subs->Post();
  }
}

// Gives the attached line table when there is one, else opens a new one into own. The pointer
// returned is not the caller's to delete, and in the second case it is valid only as long as own
// lives.
_TTableORApplicationLine* _TTableORApplicationHead::LinesOfHead(std::unique_ptr<_TTableORApplicationLine>& own) {
  if (fLines != nullptr) return fLines;
  own = std::make_unique<_TTableORApplicationLine>(Database());
  own->Open();
  return own.get();
}

// Hands over fPosting, which InternalPost sets, together with the flag for a master already in
// edit mode, so that the helper can see what state the head is in when a line asks to change it.
void _TTableORApplicationHead::EditFromLine() { EditHeadFromLine(*this, fPosting, fMasterInEditMode); }

void _TTableORApplicationHead::PostFromLine() { PostHeadFromLine(*this, fPosting, fInLinePost, fMasterInEditMode); }

// Fills the calculated columns of the current record. Each group tests whether its columns are
// switched on first, as this runs for record after record and the sums need a walk through other
// tables.
void _TTableORApplicationHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ORApplicationHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (ActiveField(*this, "GrantDescription"))
    FieldByNameZv("GrantDescription")->SetAsString(OrGrantName(db, o.FundCode->AsString(), o.Grant->AsString()));
  if (ActiveField(*this, "FundDescription"))
    FieldByNameZv("FundDescription")->SetAsString(DoFundName(db, o.FundCode->AsString()));
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTMember, o.Member->AsString(), "");
  if (ActiveField(*this, "MemberShip"))
    FieldByNameZv("MemberShip")->SetAsString(OrMembershipSubGroupFromSetup(db, o.Member->AsString(), "", false));
  TzvField* texts[] = {o.AttachmentText1, o.AttachmentText2, o.AttachmentText3, o.AttachmentText4};
  TzvField* data[] = {o.AttachmentData1, o.AttachmentData2, o.AttachmentData3, o.AttachmentData4};
  bool needDocuments = false, needData = false;
  for (int n = 0; n < 4; ++n) {
    // Without a text nothing is asked for, so a missing mark counts only beside a filled-in text.
    // One named and received attachment sets NeedAttachmentData but not NeedDocuments.
    const bool named = !ORApplicationsBlank(texts[n]->AsString()), missing = named && !data[n]->AsBoolean();
    needData = needData || named;
    needDocuments = needDocuments || missing;
    if (ActiveField(*this, kNeedAttachment[n])) FieldByNameZv(kNeedAttachment[n])->SetAsBoolean(missing);
  }
  if (ActiveField(*this, "NeedDocuments")) FieldByNameZv("NeedDocuments")->SetAsBoolean(needDocuments);
  if (ActiveField(*this, "NeedAttachmentData")) FieldByNameZv("NeedAttachmentData")->SetAsBoolean(needData);
  const int32_t recordId = o.RecordId->AsInteger();
  // The three columns share one pass over the lines, so the pass is made as soon as one of them is
  // shown.
  if (ActiveField(*this, "CostAmount") || ActiveField(*this, "TotalAmountWithCost") ||
      ActiveField(*this, "FirstPaymentDate")) {
    double cost = 0;
    int32_t firstPaid = 0;
    if (recordId != 0) {
      // Opened at the first need and kept for the following records. It is separate from the
      // attached line table, whose position must not move because a column is being worked out.
      if (!fLineLookup) {
        fLineLookup = std::make_unique<_TTableORApplicationLine>(Database());
        fLineLookup->DoNotCalcFields = true;
        fLineLookup->Open();
      }
      _TTableORApplicationLine& lines = *fLineLookup;
      TzvTableState state(lines);
      state.Index(_TTableORApplicationLine::kByHeadIdSequenceNumber).Range({Variant(recordId)}, {Variant(recordId)});
      for (lines.First(); !lines.Eof(); lines.Next()) {
        if (lines.Obj().TypeOfPayment->AsInteger() == _cbORAPLineCost) cost += lines.Obj().PaymentAmount->AsFloat();
        // Takes the first filled-in payment date in the order of the sequence numbers. Lines dated
        // none, 5 May and 2 May give 5 May.
        if (firstPaid == 0) firstPaid = lines.Obj().ActualPaymentDate->AsInteger();
      }
    }
    if (ActiveField(*this, "CostAmount")) FieldByNameZv("CostAmount")->SetAsFloat(cost);
    if (ActiveField(*this, "TotalAmountWithCost"))
      FieldByNameZv("TotalAmountWithCost")->SetAsFloat(o.TotalAmount->AsFloat() + cost);
    if (ActiveField(*this, "FirstPaymentDate")) FieldByNameZv("FirstPaymentDate")->SetAsInteger(firstPaid);
  }
  // DiffAmount is read with the others: alone it would show the total without the payments.
  if (std::any_of(std::begin(kPaidColumns), std::end(kPaidColumns), [&](const char* c) { return ActiveField(*this, c); })) {
    double grant = 0, tax = 0, allowance = 0, fee = 0;
    // An application still without a number is skipped, as a search for 0 would not point at this
    // application in particular. Its paid columns then show 0.
    if (const int32_t number = o.ApplicationNumber->AsInteger(); recordId != 0 && number != 0) {
      CreateTableORGrantPostedPaymentLine();
      _TTableORGrantPostedPaymentLine& paid = *fPostedPayments;
      TzvTableState state(paid);
      state.Index(_TTableORGrantPaymentLine::kByApplicationNumber).Range({Variant(number)}, {Variant(number)});
      for (paid.First(); !paid.Eof(); paid.Next()) {
        grant += paid.Obj().GrantAmount->AsFloat();
        tax += paid.Obj().TaxAmount->AsFloat();
        allowance += paid.Obj().PersonalAllowanceAmount->AsFloat();
        fee += paid.Obj().MembershipFee->AsFloat();
      }
    }
    const double payment = grant + tax + allowance;
    // The order must follow kPaidColumns. In the difference, tax and allowance cancel out against
    // the payment, leaving total + fee - grant: a total of 100000 with 60000 granted and no fee
    // gives 40000.
    const double values[] = {payment, tax, allowance, fee, o.TotalAmount->AsFloat() + tax + allowance + fee - payment};
    for (size_t n = 0; n < std::size(kPaidColumns); ++n)
      if (ActiveField(*this, kPaidColumns[n])) FieldByNameZv(kPaidColumns[n])->SetAsFloat(values[n]);
  }
  // fFileLinks exists only after OpenWithLinkFieldsField, so a table opened in the usual way skips
  // this. Only the presence of a link is asked, so the first row is enough.
  if (fFileLinks && ActiveField(*this, kHasLinkFiles)) {
    TzvTableState state(*fFileLinks);
    state.Index(_TTableGeFileLink::kByTableIdTableRecordIdMiscId).Range({Variant(TableID()), Variant(recordId)}, {Variant(TableID()), Variant(recordId)});
    fFileLinks->First();
    FieldByNameZv(kHasLinkFiles)->SetAsInteger(recordId != 0 && !fFileLinks->Eof() ? 1 : 0);
  }
  if (TzvField* memo = FieldByNameZv(kWebMemo); memo->Active()) {
    memo->SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, kWebMemoMisc, 0) : "");
    // Loading the text is not an edit. If the mark stayed set, InternalPost would store the memo
    // again and raise the web marker for a message nobody changed.
    memo->SetModified(false);
  }
}

// Gives the same answer as the NeedDocuments column, but from the stored fields, so it works when
// the calculated columns are switched off.
bool _TTableORApplicationHead::NeedsDocuments() {
  ORApplicationHeadObject& o = *fObj;
  TzvField* texts[] = {o.AttachmentText1, o.AttachmentText2, o.AttachmentText3, o.AttachmentText4};
  TzvField* data[] = {o.AttachmentData1, o.AttachmentData2, o.AttachmentData3, o.AttachmentData4};
  for (int n = 0; n < 4; ++n)
    if (!ORApplicationsBlank(texts[n]->AsString()) && !data[n]->AsBoolean()) return true;
  return false;
}

void _TTableORApplicationHead::OpenWithLinkFieldsField() {
  // The column is added while the table is closed and becomes part of it on the Open that follows.
  // It is then switched on, as DoOnLookupfields fills only active columns.
  Close();
  AddLookupField(kHasLinkFiles, zvFormatString("TS?", {}, 0), ftInteger, 4, nullptr, false, 0, 0);
  Open();
  TzvField* links = FieldByNameZv(kHasLinkFiles);
  links->SetActive(true);
  links->FieldOptions = foFileLink;
  if (!fFileLinks) {
    fFileLinks = std::make_unique<_TTableGeFileLink>(Database());
    fFileLinks->DoNotCalcFields = true;
    fFileLinks->Open();
  }
}

// Opens the posted payment lines once; later calls keep the table already there. Calculated
// columns are off because only stored amounts are summed.
void _TTableORApplicationHead::CreateTableORGrantPostedPaymentLine() {
  if (fPostedPayments) return;
  fPostedPayments = std::make_unique<_TTableORGrantPostedPaymentLine>(Database());
  fPostedPayments->DoNotCalcFields = true;
  fPostedPayments->Open();
}

void _TTableORApplicationHead::Validate(std::vector<std::string>* warningMessage) {
  // Cleared first, so that a validation that throws leaves no mark from an earlier one. It is set
  // again only after the last check has passed.
  fRulesValidated = false;
  TzvRecordTable::Validate(warningMessage);
  if (const std::string refusal = UnfinishedRefusal(); !refusal.empty()) {
    std::string messages;
    ThrowOrAddValidateMessage(refusal, fObj->Status, messages);
    ThrowValidateMessageIfNeeded(messages, fObj->Status);
  }
  fRulesValidated = true;
}

// Gives the text that refuses a second unfinished application of the member in the fund, or an
// empty text when the post may go on. Validate and InternalPost both ask it, so the early message
// and the check under the lock follow one rule. The text begins with the label of the status
// field.
std::string _TTableORApplicationHead::UnfinishedRefusal() {
  ORApplicationHeadObject& o = *fObj;
  if (o.Status->AsInteger() != _cbORAPNotFinished ||
      !ORApplication_MemberHasUnfinishedApplicationForFund(GetDefaultDatabase(*this), o.Member->AsString(),
                                                           o.Status->AsInteger(), o.FundCode->AsString(),
                                                           o.RecordId->AsInteger()))
    return {};
  return o.Status->DisplayLabel() + " " + zvFormatString("Félagi á núþegar óklaraða umsókn fyrir þennan sjóð", {}, 0);
}

void _TTableORApplicationHead::InternalPost() {
  TzvTableState posting;
  // True while the head is posted for its own sake and false when a line's post has brought it
  // here, so that EditFromLine and PostFromLine can pass the difference on to their helpers.
  posting.Switch(fPosting, !fInLinePost);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORApplicationHeadObject& o = *fObj;
  TzvField* memo = FieldByNameZv(kWebMemo);
  // The message is read before the write, because DoOnLookupfields puts the stored text back into
  // this column and clears its modified mark.
  const bool memoChanged = memo->Active() && memo->Modified();
  const std::string memoText = memo->AsString();
  // An attachment without a text cannot have been received, whatever was set after the load.
  TzvField* texts[] = {o.AttachmentText1, o.AttachmentText2, o.AttachmentText3, o.AttachmentText4};
  TzvField* data[] = {o.AttachmentData1, o.AttachmentData2, o.AttachmentData3, o.AttachmentData4};
  for (int n = 0; n < 4; ++n)
    if (ORApplicationsBlank(texts[n]->AsString())) data[n]->SetAsBoolean(false);
  // Payments find their application by its number and not by its record id, so a new number would
  // cut them off. This is checked before the transaction starts.
  if (const int32_t was = RenumberedWithPayments(*this, *o.ApplicationNumber); was != 0)
    throw Exception(zvFormatString("Ekki er hægt að breyta númeri umsóknar %s þar sem búið er að greiða af henni.",
                                   {std::to_string(was)}, 0));
  // One validation serves one post: the mark is taken and cleared in the same step, so a later
  // post without Validate does not rely on an old result.
  const bool validated = std::exchange(fRulesValidated, false);
  RunInTransaction(Database(), [&] {
    // Two users making unfinished applications of one member in one fund take turns here, so the
    // second one's check sees the first one's application.
    if (validated && o.Status->AsInteger() == _cbORAPNotFinished) {
      // The fund is put in upper case so that codes differing only in case share one lock. The
      // member and the fund together name it, so work on other members or funds does not wait.
      TKeyValueHold unfinished(*this, "unfinished " + _BOff_(o.Member->AsString()) + "/" +
                                          ISLUppercaseString(_BOff_(o.FundCode->AsString())));
      if (const std::string refusal = UnfinishedRefusal(); !refusal.empty()) RefuseAtTheWrite(*this, refusal, o.Status);
    }
    // The late number is drawn only when fund and grant are both filled in and no number is there
    // yet. Being inside the transaction, it is drawn as part of the same work as the write that
    // stores it.
    if (AssignApplicationNumberOnPost && !ORApplicationsBlank(o.FundCode->AsString()) && !ORApplicationsBlank(o.Grant->AsString()) &&
        o.ApplicationNumber->AsInteger() == 0)
      o.ApplicationNumber->SetAsInteger(GetNextApplicationNumber(db, o.FundCode->AsString()));
    // The record goes first, since a new one has no record id before this and the memo and the
    // marker are stored under that id.
    TzvRecordTable::InternalPost();
    if (!memoChanged) return;
    const int32_t recordId = o.RecordId->AsInteger();
    InsertUpdateGeMemo(db, TableID(), recordId, kWebMemoMisc, 0, memoText, 0, Database());
    // The web marker: the application's message waits to be fetched.
    _TTableGeMisc marker(Database());
    marker.Open();
    marker.SetIndexNumber(_TTableGeMisc::kByTableIdHeadRecordIdSequenceNumber);
    const int32_t today = static_cast<int32_t>(MachineDate());
    // Each application has one marker row. A second message reuses it and sets the mark and the
    // date anew, while member and fund are written only when the row is first made.
    if (marker.Findkey({Variant(TableID()), Variant(recordId), Variant(kWebMarkerSequence)})) {
      marker.Edit();
    } else {
      marker.Insert();
      marker.Obj().TableId->SetAsInteger(TableID());
      marker.Obj().HeadRecordId->SetAsInteger(recordId);
      marker.Obj().SequenceNumber->SetAsInteger(kWebMarkerSequence);
      marker.Obj().TheString1->SetAsString(o.Member->AsString());
      marker.Obj().TheString2->SetAsString(o.FundCode->AsString());
    }
    marker.Obj().TheBoolean->SetAsBoolean(false);
    marker.Obj().TheDate->SetAsInteger(today);
    marker.Post();
  });
}

bool _TTableORApplicationHead::CanDelete(std::string& errorText) {
  return ORApplicationHead_CanDelete(GetDefaultDatabase(*this), fObj->RecordId->AsInteger(), errorText);
}

// Asks for permission again, because a delete can arrive here without CanDelete having been
// called. The memos, links and lines go in the same transaction as the head, so a failure part of
// the way leaves none of them removed alone.
void _TTableORApplicationHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  std::string refusal;
  if (!ORApplicationHead_CanDelete(db, recordId, refusal)) throw Exception(refusal);
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    DeleteGeFileLink(db, TableID(), recordId, Database(), -1, -1);
    {
      std::unique_ptr<_TTableORApplicationLine> own;
      _TTableORApplicationLine* lines = LinesOfHead(own);
      TzvTableState state(*lines);
      // The head is about to go, so the lines must not write their changes back to it while they
      // are deleted.
      state.Index(_TTableORApplicationLine::kByHeadIdSequenceNumber)
          .Range({Variant(recordId)}, {Variant(recordId)})
          .Switch(lines->DoNotUpdateHead, true);
      for (lines->First(); !lines->Eof();) lines->Delete();
    }
    {
      std::unique_ptr<_TTableORApplicationSubGroupLine> own;
      _TTableORApplicationSubGroupLine* subs = fSubLines;
      if (subs == nullptr) {
        own = std::make_unique<_TTableORApplicationSubGroupLine>(Database());
        own->Open();
        subs = own.get();
      }
      TzvTableState state(*subs);
      state.Index(_TTableORApplicationSubGroupLine::kByHeadIdSequenceNumber)
          .Range({Variant(recordId)}, {Variant(recordId)});
      // Also without Next, for the same reason as the loop over the lines.
      for (subs->First(); !subs->Eof();) subs->Delete();
    }
    TzvRecordTable::InternalDelete();
  });
}

// Gives the amount applied for, not the total, and 0 for a number that is not found, so 0 does not
// tell the two cases apart. The shared table is left on this index and record.
double GetORApplicationAmount(TzvDefaultDatabase& db, int32_t applicationNumber) {
  TzvTable& heads = db.SharedTable(IDTABLEORAPPLICATIONHEAD);
  heads.SetIndexNumber(_TTableORApplicationHead::kByNumber);
  return heads.Findkey({Variant(applicationNumber)}) ? heads.FieldByNameZv("ApplicationAmount")->AsFloat() : 0.0;
}

// Reads the stored record through a table of its own, so changes not yet posted do not count and
// the caller's position stays. A record that is not there may be deleted, as nothing stands in the
// way.
bool ORApplicationHead_CanDelete(TzvDefaultDatabase& db, int32_t applicationHeadId, std::string& errorText) {
  errorText.clear();
  _TTableORApplicationHead heads(&db);
  heads.SetDisableDoAfterScroll(true);
  heads.Open();
  if (!heads.Findkey({Variant(applicationHeadId)})) return true;
  ORApplicationHeadObject& o = heads.Obj();
  bool allowed = true;
  if (o.Status->AsInteger() == _cbORApClosed) {
    // Does not return yet: if the grant forbids deletion as well, its more exact text below
    // replaces this one.
    allowed = false;
    errorText = zvFormatString("Umsókn er lokið. Ekki er hægt að eyða þessari umsókn.", {}, 0);
  }
  const std::string fund = o.FundCode->AsString(), grant = o.Grant->AsString();
  if (ORGrantExists(db, fund, grant, false)) {
    TzvTable& grants = db.SharedTable(IDTABLEORGRANT);
    if (grants.FieldByNameZv("DeleteApplicationNotAllowed")->AsBoolean()) {
      errorText = zvFormatString("Ekki er leyfilegt að fella umsókn með styrktegundinni %s - %s",
                                 {grant, grants.FieldByNameZv("Description")->AsString()}, 0);
      return false;
    }
  }
  if (!allowed) return false;
  // Lines already paid out stay, as the grant payments made of them (which the yearly report
  // reads) point at them.
  _TTableORApplicationLine lines(&db);
  lines.Open();
  lines.SetIndexNumber(_TTableORApplicationLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(applicationHeadId)}, {Variant(applicationHeadId)});
  // Stops at the first line that may not be deleted and leaves that line's reason in errorText.
  for (lines.First(); !lines.Eof(); lines.Next())
    if (!ORApplicationLine_CanDelete(db, lines.Obj().LineId->AsInteger(), errorText)) return false;
  return true;
}

void _TTableORApplicationHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORApplicationHeadObject& o = *fObj;
  // Pads the member number on the left, which is the form the searches by member build with Rjust.
  o.Member->StringRJust = true;
  o.Member->Viewid = IDTABLEGRBENEFICIARY;
  o.FundCode->Viewid = IDTABLEDOFUNDS;
  o.Grant->Viewid = IDTABLEORGRANT;
  o.DenialCode->Viewid = IDTABLEORGRANTDENIAL;
  FieldByNameZv(kWebMemo)->SetVisible(false);
  // A changed message alone has to count as a change of the record, otherwise the post that stores
  // the memo and its marker might not take place.
  FieldByNameZv(kWebMemo)->RecordModifiedOnChange = true;
  fCRMPerson->DoCreateFields();
  // The number of decimals comes from the company's database. On a database of another kind, or
  // with none attached, the cast gives null and the amounts keep their default format.
  if (auto* db = dynamic_cast<TzvDefaultDatabase*>(Database())) {
    for (TzvField* f : {o.TotalAmount, o.ApplicationAmount}) SetAmountDecimals(*db, f, false);
    for (const char* name : kPaidColumns) SetAmountDecimals(*db, FieldByNameZv(name), false);
    for (const char* name : {"CostAmount", "TotalAmountWithCost"}) SetAmountDecimals(*db, FieldByNameZv(name), false);
  }
}

}  // namespace zv
