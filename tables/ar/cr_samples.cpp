/*
 * Keeps CRM samples as a head table and a line table that work as a pair. ActiveMaster ties them:
 * the head's scroll handler then ranges the lines to its sample, and a line inserted or deleted
 * calls back into the head to change Count inside the line's own transaction. The selection text
 * is a lookup column, read from the memo store when a head is shown and written back by the head's
 * post. Deletes take the dependent rows first and the record itself last. Head and lines hold
 * plain pointers to each other, so either destructor unties the pair.
 */
#include "tables/ar/cr_samples.h"

#include "engine/field_counts.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/range_walk.h"
#include "tables/base/higher_modules.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCRSamplesHeadFields[] = {ZV_CRSAMPLEHEAD_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number given to SetIndexNumber, so the header's kBy
// constants and the order here must change together. Sample lacks the duplicates flag that
// Description and CampaignId carry.
constexpr TzvKeyDecl kCRSamplesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Sample")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("CampaignId")}},
};
constexpr TzvFieldDecl kCRSamplesLineFields[] = {ZV_CRSAMPLELINE_FIELDS(ZV_FIELD_DECL)};
// Also numbered by position. Index 3 starts with the sample and finds a party within it; index 4
// starts with the party, so a range on MemberType and Member reaches its lines in whatever samples
// hold them.
constexpr TzvKeyDecl kCRSamplesLineKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"SampleRecordId", "LineId"}},
    {kdModifiable, {"SampleRecordId", "RecordId"}},
    {kdDuplicates | kdModifiable, {"SampleRecordId", "MemberType", AltCollate("Member")}},
    {kdDuplicates | kdModifiable, {"MemberType", AltCollate("Member"), "SampleRecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Member"), "MemberType", "SampleRecordId"}},
    {kdDuplicates | kdModifiable, {"SampleRecordId", AltCollate("FamilyNumber")}},
};

// The selection text is the sample's memo under this sub-key.
constexpr int32_t kSelectionMiscId = 0;
constexpr int32_t kSelectionPageId = 500;
// Registers a line's Member is described from, by its MemberType.
constexpr int32_t kMemberByTypeView = 13568;

}  // namespace

constinit const TzvTableLayout kCRSampleHeadLayout{
    .PhysicalName = "CRSAMPHE", .TableId = IDTABLECRSAMPLEHEAD, .DisplayName = "Úrtök",
    .Fields = kCRSamplesHeadFields, .RecordLength = 505, .Keys = kCRSamplesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRSampleHeadClass};
constinit const TzvTableLayout kCRSampleLineLayout{
    .PhysicalName = "CRSAMPLI", .TableId = IDTABLECRSAMPLELINE, .DisplayName = "Úrtakslínur",
    .Fields = kCRSamplesLineFields, .RecordLength = 389, .Keys = kCRSamplesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRSampleLineClass};

ZV_TABLE_CLASS(_TTableCRSampleHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCRSampleLine, kTzvTableClass);

void DeleteCRSampleActionLogg(TzvTable& table, int32_t sampleRecordId, int32_t lineRecordId) {
  _TTableGeActionLogg log(table.Database());
  log.Open();
  log.SetIndexNumber(_TTableGeActionLogg::kByLinkTypeLinkIdActionDate);
  const Variant kind(static_cast<int>(_cbGeActionLoggLinkTypeCRM));
  TzvTableState restore(log);
  restore.Range({kind, Variant(sampleRecordId)}, {kind, Variant(sampleRecordId)});
  for (log.First(); !log.Eof();) {
    // Next is called only when the row stays. After a delete the loop tests the row the table then
    // stands on; a Next there would skip it.
    if (log.Obj().LinkLineId->AsInteger() == lineRecordId) log.Delete();
    else log.Next();
  }
}

// ---- the head

_TTableCRSampleHead::_TTableCRSampleHead(TzvDatabase* d) : TzvRecordTable(d, kCRSampleHeadLayout) {}

// The line table would otherwise keep a pointer to a head that is gone. ActiveMaster calls back
// into this head to clear fLineDetail, which still works here because the destructor body runs
// before the members are destroyed.
_TTableCRSampleHead::~_TTableCRSampleHead() {
  if (fLineDetail) fLineDetail->ActiveMaster(nullptr);
}

void _TTableCRSampleHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("SelectionText", zvFormatString("Vallýsing", {}, 3021240), ftString, 2001, nullptr, false, 0, 0);
}

void _TTableCRSampleHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Editing the text alone is a change of the sample, to be posted.
  if (TzvField* text = FieldByNameZv("SelectionText")) text->RecordModifiedOnChange = true;
}

void _TTableCRSampleHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* text = FieldByNameZv("SelectionText");
  // The memo is fetched only when the column is in use, which spares a memo read for each head
  // scrolled past.
  if (!text->Active()) return;
  text->SetAsString(GetGeMemo(GetDefaultDatabase(*this), IDTABLECRSAMPLEHEAD, fObj->RecordId->AsInteger(),
                              kSelectionMiscId, kSelectionPageId));
  // Loading the text is no edit. InternalPost writes the memo when this flag is set, so leaving it
  // on would rewrite the memo at each post of the head.
  text->SetModified(false);
}

// The flag and the text are taken before the record is posted, so nothing the post does to the
// lookup column can lose them. Record and memo share one transaction: if the memo fails, the head
// is not stored either.
void _TTableCRSampleHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* text = FieldByNameZv("SelectionText");
  const bool textChanged = text->Modified();
  const std::string selection = text->AsString();
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    if (!textChanged) return;
    // Read after the post, because a new sample gets its automatic RecordId there and the memo is
    // keyed by it.
    const int32_t recordId = fObj->RecordId->AsInteger();
    // A text of nothing but blanks, tabs and line breaks counts as empty and removes the memo
    // instead of storing it.
    if (selection.find_first_not_of(" \t\r\n") == std::string::npos)
      DeleteGeMemo(db, IDTABLECRSAMPLEHEAD, recordId, Database(), kSelectionMiscId, kSelectionPageId);
    else
      InsertUpdateGeMemo(db, IDTABLECRSAMPLEHEAD, recordId, kSelectionMiscId, kSelectionPageId, selection, 0,
                         Database());
  });
}

void _TTableCRSampleHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  // A separate line table with no master: its deletes leave Count alone, so they start no edit of
  // the head in the middle of the head's own delete.
  _TTableCRSampleLine lines(Database());
  lines.Open();
  RunInTransaction(Database(), [&] {
    lines.SetIndexNumber(_TTableCRSampleLine::kBySampleRecordIdLineId);
    lines.SetRange({Variant(recordId)}, {Variant(recordId)});
    DeleteRange(lines, [] {});
    DeleteCRSampleActionLogg(*this, recordId, 0);
    DeleteGeMemo(db, IDTABLECRSAMPLEHEAD, recordId, Database(), kSelectionMiscId, kSelectionPageId);
    TzvRecordTable::InternalDelete();
  });
}

void _TTableCRSampleHead::SetSkipInActive(bool value) {
  // The earlier condition is dropped first, so each call starts from an empty filter whichever
  // value came before.
  ClearSystemFilter();
  if (value) SystemFilter(fObj->InActive, Variant(false), _Eq, false);
  SetSystemFiltered(value);
}

// Pairs with PostFromLine; the caller changes Count between the two. A browsed head is put in edit
// here and is back in browse after the post. A head already being edited or inserted is only
// marked, and its pending changes are stored along with Count before editing resumes.
void _TTableCRSampleHead::EditFromLine() {
  // A head posting on its own account is left alone; fInLinePost lets the call through when
  // PostFromLine began the post.
  if (InPostProcess() && !fInLinePost) return;
  if (State() == dsEdit || State() == dsInsert) {
    fWasInEdit = true;
    return;
  }
  Edit();
}

void _TTableCRSampleHead::PostFromLine() {
  if (InPostProcess()) return;
  fInLinePost = true;
  {
    // The flag is cleared on leaving this block even when Post raises, and it is off again before
    // the Edit below.
    TzvTableState restore;
    restore.OnExit([&] { fInLinePost = false; });
    Post();
  }
  if (fWasInEdit) {
    fWasInEdit = false;
    Edit();
  }
}

// ---- the lines

_TTableCRSampleLine::_TTableCRSampleLine(TzvDatabase* d)
    : TzvRecordTable(d, kCRSampleLineLayout),
      fCRMPerson(std::make_unique<TCRMPerson>(*this)),
      fCRMCustomer(std::make_unique<TCRMPerson>(*this)) {
  // Index 1 is (SampleRecordId, LineId), the index LineId is numbered along.
  SetSeqNumberIndexNumer(1);
  // Sample lines select members: both views show their member start and groups.
  fCRMPerson->HostRows = TCRMPerson::THostRows::kMembers;
  fCRMCustomer->HostRows = TCRMPerson::THostRows::kMembers;
}

_TTableCRSampleLine::~_TTableCRSampleLine() { ActiveMaster(nullptr); }

// The old head is untied before the new one is taken, and tying the same head again changes
// nothing. No range is set here: the lines follow from the head's next scroll, and until then the
// table keeps the range it had.
void _TTableCRSampleLine::ActiveMaster(_TTableCRSampleHead* master) {
  if (master == fMaster) return;
  if (fMaster) {
    fMaster->LinkLineDetail(nullptr);
    fMaster->InternalAfterScroll = nullptr;
    fMaster = nullptr;
  }
  if (master == nullptr) return;
  fMaster = master;
  master->LinkLineDetail(this);
  // The handler captures this table, so it must be taken off the head before the table goes; the
  // destructor does that through ActiveMaster(nullptr).
  master->InternalAfterScroll = [this](TzvTable& head) {
    const int32_t id = head.FieldByNameZv("RecordId")->AsInteger();
    SetIndexNumber(kBySampleRecordIdLineId);
    SetRange({Variant(id)}, {Variant(id)});
    First();
  };
}

void _TTableCRSampleLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  CRSampleLineObject& o = *fObj;
  o.Member->Viewid = kMemberByTypeView;
  // Right-justified like the customer numbers, so that the two compare alike. The text can
  // therefore hold padding, and the lookup strips it before testing for an empty customer.
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  fCRMPerson->DoCreateFields();
  fCRMCustomer->DoCreateFields();
}

void _TTableCRSampleLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("", "");
  fCRMCustomer->DoCreateCalcFields("Customer", zvFormatString("Skuldun.", {}, 3023022));
  AddLookupField("Sample", zvFormatString("Úrtak", {}, 3021935), ftString, 21, nullptr, false, 0, 0);
  AddLookupField("SampleDescription", zvFormatString("Úrtaklýsing", {}, 3021936), ftString, 61, nullptr, false, 0, 0);
  AddLookupField("SampleCampaignId", zvFormatString("Herferð", {}, 3021937), ftString, 21, nullptr, false, 0, 0);
  AddLookupField("MemberShipNumber", zvFormatString("Félaganúmer", {}, 3027195), ftString, 13, nullptr, false, 0, 0);
  // The number passed with each caption follows n: AppNeedAttachment3 takes 3027195 + 3 = 3027198.
  // Number 3027195 itself belongs to the membership column above.
  for (int n = 1; n <= 4; ++n)
    AddLookupField("AppNeedAttachment" + std::to_string(n),
                   zvFormatString("Vantar skjal " + std::to_string(n), {}, 3027195 + n), ftString, 2, nullptr, false, 0,
                   0);
}

TMemberRecords& _TTableCRSampleLine::MemberRecords() {
  if (!fMemberRecords) fMemberRecords = gMemberRecords(Database());
  return *fMemberRecords;
}

std::string _TTableCRSampleLine::MemberShipNumber() {
  return MemberRecords().LatestMembershipNumber(_BOff(fObj->Member->AsString()));
}

// Leaves the columns as they are for other party types, for application number 0 and for an
// application that is not found. With attachments 1 and 3 held, columns 2 and 4 get the "X".
void _TTableCRSampleLine::FillNeededAttachments() {
  TzvField* needs[4];
  bool any = false;
  for (int n = 0; n < 4; ++n) {
    needs[n] = FieldByNameZv("AppNeedAttachment" + std::to_string(n + 1));
    any = any || needs[n]->Active();
  }
  if (!any) return;
  const int32_t type = fObj->MemberType->AsInteger();
  const int32_t application = fObj->ApplicationNumber->AsInteger();
  if ((type != _cbCRMLTCustomers && type != _cbCRMLTMember) || application == 0) return;
  const std::optional<std::array<bool, 4>> held = MemberRecords().ApplicationAttachments(application);
  if (!held) return;
  for (int n = 0; n < 4; ++n)
    if (!(*held)[n]) needs[n]->SetAsString("X");
}

void _TTableCRSampleLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (fCRMPerson->Active()) {
    const int32_t type = fObj->MemberType->AsInteger();
    if (type == _cbCRMLTWorkPlace) {
      // A workplace is keyed by its owner; the owner's own columns come from the second view.
      const std::string customer = fObj->Customer->AsString();
      fCRMPerson->DoOnLookupfields(type, fObj->Member->AsString(), customer);
      if (fCRMCustomer->Active() && !_BOff(customer).empty())
        fCRMCustomer->DoOnLookupfields(_cbCRMLTCustomers, customer, "");
    } else {
      fCRMPerson->DoOnLookupfields(type, fObj->Member->AsString(), fObj->FamilyNumber->AsString());
    }
  }
  if (TzvField* membership = FieldByNameZv("MemberShipNumber"); membership->Active()) {
    const int32_t type = fObj->MemberType->AsInteger();
    membership->SetAsString(type == _cbCRMLTCustomers || type == _cbCRMLTMember ? MemberShipNumber() : "");
  }
  FillNeededAttachments();
  TzvField* sample = FieldByNameZv("Sample");
  TzvField* description = FieldByNameZv("SampleDescription");
  TzvField* campaign = FieldByNameZv("SampleCampaignId");
  if (!sample->Active() && !description->Active() && !campaign->Active()) return;
  // A head table of its own, not fMaster: seeking in the master would move its current record and
  // set off the scroll handler that ranges these lines.
  if (!fOwnHead) {
    fOwnHead = std::make_unique<_TTableCRSampleHead>(Database());
    fOwnHead->Open();
  }
  const int32_t id = fObj->SampleRecordId->AsInteger();
  fOwnHead->SetIndexNumber(_TTableCRSampleHead::kByRecordId);
  // The seek is skipped while the own head already stands on the sample, so a run of lines from
  // one sample needs one seek. When the sample is not found, the three columns are left untouched.
  if ((fOwnHead->IsEmpty() || fOwnHead->Obj().RecordId->AsInteger() != id) && !fOwnHead->Findkey({Variant(id)}))
    return;
  CRSampleHeadObject& h = fOwnHead->Obj();
  sample->SetAsString(h.Sample->AsString());
  description->SetAsString(h.Description->AsString());
  campaign->SetAsString(h.CampaignId->AsString());
}

void _TTableCRSampleLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  CRSampleLineObject& o = *fObj;
  // A number belongs to the register its type names, so a new type empties it. Code that fills a
  // line must therefore set MemberType before Member.
  if (&field == o.MemberType) o.Member->SetAsString("");
  else if (&field == o.Member) {
    const std::string member = o.Member->AsString();
    // Setting the stripped text comes back through this method, where text and stripped text are
    // now equal, so it ends there. Searches by Member rely on the stored number being stripped.
    if (const std::string trimmed = _BOff(member); trimmed != member) o.Member->SetAsString(trimmed);
  }
}

void _TTableCRSampleLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fMaster && fMaster->Active()) fObj->SampleRecordId->SetAsInteger(fMaster->Obj().RecordId->AsInteger());
}

void _TTableCRSampleLine::DeleteActionLogg() {
  DeleteCRSampleActionLogg(*this, fObj->SampleRecordId->AsInteger(), fObj->RecordId->AsInteger());
}

// Only an insert counts, and the state is read first because posting ends it. Count goes up before
// the line is written, in the same transaction, so a line that fails to post takes the raised
// Count back with it.
void _TTableCRSampleLine::InternalPost() {
  const bool inserting = State() == dsInsert;
  RunInTransaction(Database(), [&] {
    if (inserting && fMaster) {
      fMaster->EditFromLine();
      AddToCount(*fMaster->Obj().Count, 1);
      fMaster->PostFromLine();
    }
    TzvRecordTable::InternalPost();
  });
}

void _TTableCRSampleLine::InternalDelete() {
  RunInTransaction(Database(), [&] {
    // Done while the line is still the current record, since its SampleRecordId and RecordId
    // select the log rows.
    DeleteActionLogg();
    if (fMaster) {
      fMaster->EditFromLine();
      AddToCount(*fMaster->Obj().Count, -1);
      fMaster->PostFromLine();
    }
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
