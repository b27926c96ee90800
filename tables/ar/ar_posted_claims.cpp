/*
 * Defines the tables of bank claims: heads and lines, each in a plain and a posted form, and the
 * payments made on claims. A posted class is the plain class with another layout and IsPostedTable
 * set, so both forms share their behaviour. Lines follow their head through a chained AfterScroll
 * handler, and deleting a head removes its memos and lines in the same transaction. Lookup columns
 * are filled from helper tables that are opened at first need and then kept. Deleting a payment
 * sets the status of the posted head anew, and two free functions reset statuses by claim number.
 */
#include "tables/ar/ar_posted_claims.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_trans.h"
#include "tables/ar/ar_claim_account.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/memo_services.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr TzvFieldDecl kHeadFields[] = {ZV_ARPBSHEA_FIELDS(ZV_FIELD_DECL)};
// A key's place in the list, counted from zero, is its index number: UpdateClaimStatus passes 3 to
// walk by ClaimNumber. A key put in between would shift the numbers after it, so add new ones at
// the end.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {"Customer", "ClaimDate"}},
    {kDup, {AltCollate("CName"), "ClaimDate"}},
    {kDup, {"ClaimNumber"}},
    {kDup, {AltCollate("PaymentMode")}},
    {kDup, {"ClaimBatchID", "RecordId"}},
    {kDup, {"ClaimNumber", "ClaimDate", "BankNumber"}},
    {kDup, {"ClaimStatus", "ClaimNumber"}},
    {kDup, {"ClaimDate", "ClaimOwnerNewId", "ClaimNumber"}},
    {kDup, {"DateDue", "ClaimOwnerNewId", "ClaimNumber"}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_ARPBSLIN_FIELDS(ZV_FIELD_DECL)};
// The first key does not allow duplicates, so a sequence number occurs once within a head. The
// line constructor names this key by its number, 0.
constexpr TzvKeyDecl kARPostedClaimsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kDup, {"Customer", "ARTransactionRecordId"}},
};

constexpr TzvFieldDecl kPaidFields[] = {ZV_ARBSPCLM_FIELDS(ZV_FIELD_DECL)};
// Place matters here too: UpdatePaidClaim passes 1 for ClaimNumber.
constexpr TzvKeyDecl kPaidKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {"ClaimNumber"}},
    {kDup, {"PaymentDate"}},
    {kDup, {"CSSNumber", "ClaimNumber"}},
    {kDup, {AltCollate("Reference")}},
    {kDup, {"TotalAmount"}},
    {kDup, {"PostedToJournal"}},
    {kDup, {"ClaimNumber", "ClaimDate", "BankNumber"}},
    {kDup, {"ClaimDate", "ClaimNumber"}},
};


// The bank's error text of a claim is kept as page 0 of this memo sub-key of the head.
constexpr int32_t kErrorMemoMiscId = 500;
constexpr int32_t kErrorMemoPageId = 0;

// Walks the range of the claim number on `index` (whose key `visit` never changes), calling
// `visit` on each row; the range is cancelled however the walk ends.
template <class F>
void ForClaim(TzvTable& t, int index, int32_t claimNumber, F&& visit) {
  // The index must be chosen before the range, as the range's value is matched against the key of
  // the current index. The same value at both ends leaves just the rows of this claim number.
  t.SetIndexNumber(index);
  TzvTableState restore(t);
  restore.Range({Variant(claimNumber)}, {Variant(claimNumber)});
  // Next goes on from the current key, so a visit that changed that key could make the walk skip
  // rows or meet them twice.
  for (t.First(); !t.Eof(); t.Next()) visit(t);
}

}  // namespace

ZV_TABLE_CLASS(_TTableARBankServicePayedClaims, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARBankServiceHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARBankServiceLine, kTzvTableClass);
// The posted classes name the plain ones as their parent, in step with the C++ inheritance.
ZV_TABLE_CLASS(_TTableARPostedBankServiceHead, k_TTableARBankServiceHeadClass);
ZV_TABLE_CLASS(_TTableARPostedBankServiceLine, k_TTableARBankServiceLineClass);

// With constinit the layout is complete before any code runs, so the order in which source files
// are initialised cannot matter.
constinit const TzvTableLayout kARBankServiceHeadLayout{
    .PhysicalName = "ARBSHEAD", .TableId = IDTABLEARBANKSYSTEMHEAD, .DisplayName = "Kröfur",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARBankServiceHeadClass};
constinit const TzvTableLayout kARBankServiceLineLayout{
    .PhysicalName = "ARBSLINE", .TableId = IDTABLEARBANKSYSTEMLINE, .DisplayName = "Kröfulínur",
    .Fields = kLineFields, .Keys = kARPostedClaimsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARBankServiceLineClass};
// Shares the field and key lists with the plain head. A change to either list reaches both
// physical tables, and one set of index numbers serves both.
constinit const TzvTableLayout kARPostedBankServiceHeadLayout{
    .PhysicalName = "ARPBSHEA", .TableId = IDTABLEARPOSTEDBANKSYSTEMHEAD, .DisplayName = "Bókaðar kröfur",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARPostedBankServiceHeadClass};
constinit const TzvTableLayout kARPostedBankServiceLineLayout{
    .PhysicalName = "ARPBSLIN", .TableId = IDTABLEARPOSTEDBANKSYSTEMLINE,
    .DisplayName = "Línur bókaðra krafna", .Fields = kLineFields, .Keys = kARPostedClaimsLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARPostedBankServiceLineClass};

// ---- the head

_TTableARBankServiceHead::_TTableARBankServiceHead(TzvDatabase* database)
    : TzvRecordTable(database, kARBankServiceHeadLayout) {}

// The line table holds a pointer to this head and a handler on it. Unlinking here keeps it from
// using a head that is gone; the line's destructor unlinks as well, so either may be destroyed
// first.
_TTableARBankServiceHead::~_TTableARBankServiceHead() {
  if (fTableARBankServiceLine != nullptr) fTableARBankServiceLine->LinkMaster(nullptr);
}

void _TTableARBankServiceHead::DoCreateFields() {
  // The base call comes first because it creates the fields that are given their lookup tables
  // below.
  TzvRecordTable::DoCreateFields();
  ARBankServiceHeadObject& o = Obj();
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.CZipCode->Viewid = IDTABLEPOSTCODES;
  o.CCountryCode->Viewid = IDTABLECOUNTRY;
  o.BankNumber->Viewid = IDTABLEBANKS;
  o.ClaimOwnerNewId->Viewid = IDTABLEARBANKSERVICEID;
  o.PaymentMode->Viewid = IDTABLEARPAYMENTMODES;
}

void _TTableARBankServiceHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The key is 12 characters (bank 4, ledger 2, claim 6): 13 with the terminator, or it is cut.
  AddLookupField("Account", zvFormatString("Lykill", {}, 3024193), ftString, 13, nullptr, false, 0, 0);
  AddLookupField("ClaimBatch", zvFormatString("Kröfubunki", {}, 3024194), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("InvoiceNumber", zvFormatString("Reikningsnúmer", {}, 3024915), ftInteger, 4, nullptr, false, 0,
                 0);
  AddLookupField("ClaimBatchType", zvFormatString("Tegund kröfubunka", {}, 3030135), ftInteger, 4, nullptr, false,
                 498, 0);
  AddLookupField("ErrorTextPreview", "ErrorTextPreview", ftString, 2001, nullptr, false, 0, 0);
  AddLookupField("ErrorText", "ErrorText", ftString, 2001, nullptr, false, 0, 0);
}

void _TTableARBankServiceHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ARBankServiceHeadObject& o = Obj();
  // A lookup is worked out only when its field exists and is active, so a view without the column
  // does not pay for it.
  if (TzvField* f = FieldByNameZv("Account"); f && f->Active())
    f->SetAsString(GetClaimAccount(o.ClaimNumber->AsInteger(), o.BankNumber->AsString()));
  TzvField* batch = FieldByNameZv("ClaimBatch");
  TzvField* batchType = FieldByNameZv("ClaimBatchType");
  if ((batch && batch->Active()) || (batchType && batchType->Active())) {
    if (!fClaimBatches) {
      auto t = std::make_unique<_TTableARClaimBatch>(Database());
      t->Open();
      // The member is set only after Open has succeeded. If opening fails, it stays empty and the
      // next call tries again.
      fClaimBatches = std::move(t);
    }
    fClaimBatches->SetIndexNumber(_TTableARClaimBatch::kByRecordId);
    // One search serves both batch columns. A claim whose batch is not found shows an empty number
    // and type 0.
    const bool found = fClaimBatches->Findkey({Variant(o.ClaimBatchID->AsInteger())});
    if (batch && batch->Active())
      batch->SetAsString(found ? fClaimBatches->FieldByNameZv("BatchNumber")->AsString() : "");
    if (batchType && batchType->Active())
      batchType->SetAsInteger(found ? fClaimBatches->FieldByNameZv("BatchType")->AsInteger() : 0);
  }
  TzvField* preview = FieldByNameZv("ErrorTextPreview");
  TzvField* error = FieldByNameZv("ErrorText");
  if ((preview && preview->Active()) || (error && error->Active())) {
    // The memo is read once for both fields, under this table's id, so plain and posted heads with
    // equal record ids keep separate texts.
    const std::string text = GetGeMemo(GetDefaultDatabase(*this), TableID(), o.RecordId->AsInteger(),
                                       kErrorMemoMiscId, kErrorMemoPageId);
    if (preview && preview->Active()) preview->SetAsString(text);
    if (error && error->Active()) {
      error->RecordModifiedOnChange = true;
      error->SetAsString(text);
      // Filling the field must not count as an edit, since InternalPost writes the memo whenever
      // ErrorText is marked as modified. With the mark cleared, only a later change is stored.
      error->SetModified(false);
    }
  }
}

void _TTableARBankServiceHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  ARBankServiceHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The setting holds hundredths, so 150 becomes a charge of 1.5. Dividing by 100.0 and not by 100
  // keeps the decimals.
  o.FinanceCharge->SetAsFloat(db.GetGeCtrlNumber(setting::kArBssFinanceCharge) / 100.0);
  o.SecondFinanceCharge->SetAsFloat(db.GetGeCtrlNumber(setting::kArBssSecondFinanceCharge) / 100.0);
  o.SecondFinanceChargeDayCount->SetAsInteger(db.GetGeCtrlNumber(setting::kArBssSecondFinanceChargeDayCount));
  o.FinanceChargeDayCount->SetAsInteger(1);
  o.BankNumber->SetAsString(db.GetGeCtrlString(setting::kArBankServiceSystemBankNumber));
  o.ClaimLocation->SetAsInteger(0);
}

void _TTableARBankServiceHead::InternalPost() {
  TzvField* error = FieldByNameZv("ErrorText");
  // Without an edited error text there is no memo to write, and the plain post is enough.
  if (!error || !error->Modified()) {
    TzvRecordTable::InternalPost();
    return;
  }
  // Taken before the post, so the memo gets the edited text even if posting fills the lookup
  // fields again.
  const std::string text = error->AsString();
  RunInTransaction(Database(), [&] {
    // The record goes first because a new head gets its automatic RecordId by being posted, and
    // the memo is stored under that id. The transaction keeps the two together if the memo fails.
    TzvRecordTable::InternalPost();
    InsertUpdateGeMemo(GetDefaultDatabase(*this), TableID(), Obj().RecordId->AsInteger(), kErrorMemoMiscId,
                       kErrorMemoPageId, text, "", 0, Database());
  });
  // Cleared only after the transaction has gone through; when it throws, the mark remains and the
  // next post writes the memo again.
  error->SetModified(false);
}

void _TTableARBankServiceHead::InternalDelete() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  // Memos and lines are found by the head's record id, so the head itself goes last. A failure at
  // any step undoes them all, and no lines are left without a head.
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(GetDefaultDatabase(*this), TableID(), recordId, Database(), -1, -1);
    InternalDeleteLines();
    TzvRecordTable::InternalDelete();
  });
}

void _TTableARBankServiceHead::InternalDeleteLines() {
  const std::vector<Variant> head{Variant(Obj().RecordId->AsInteger())};
  auto deleteAll = [&](_TTableARBankServiceLine& lines) {
    lines.SetIndexNumber(_TTableARBankServiceLine::kByHeadIdSequenceNumber);
    lines.SetRange(head, head);
    // Each delete takes the row out of the range, so the loop returns to the first remaining row
    // instead of stepping on, and ends when the range is empty.
    for (lines.First(); !lines.Eof(); lines.First()) lines.Delete();
  };
  // A linked and open line table is used for the deletion itself, so it does not go on showing
  // rows that another instance removed. It is left with its range on this head.
  if (fTableARBankServiceLine != nullptr && fTableARBankServiceLine->Active()) {
    deleteAll(*fTableARBankServiceLine);
    return;
  }
  std::unique_ptr<_TTableARBankServiceLine> lines;
  // The plain and posted line tables are separate and each counts HeadId by its own heads.
  // Choosing the wrong one would delete the lines of an unrelated claim.
  if (IsPostedTable)
    lines = std::make_unique<_TTableARPostedBankServiceLine>(Database());
  else
    lines = std::make_unique<_TTableARBankServiceLine>(Database());
  lines->Open();
  deleteAll(*lines);
}

_TTableARPostedBankServiceHead::_TTableARPostedBankServiceHead(TzvDatabase* database)
    : _TTableARBankServiceHead(database) {
  // The base constructor has already set the plain layout, so it is replaced here, before the
  // table can be opened.
  UseLayout(kARPostedBankServiceHeadLayout);
  IsPostedTable = true;
}

// ---- the line

_TTableARBankServiceLine::_TTableARBankServiceLine(TzvDatabase* database)
    : TzvRecordTable(database, kARBankServiceLineLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableARBankServiceLine::~_TTableARBankServiceLine() { LinkMaster(nullptr); }

void _TTableARBankServiceLine::LinkMaster(_TTableARBankServiceHead* head) {
  // Linking to the same head again, or unlinking when nothing is linked, changes nothing. The
  // line's destructor relies on this when the head was destroyed first.
  if (head == fTableARBankServiceHeadMaster) return;
  if (fTableARBankServiceHeadMaster != nullptr) {
    // The head gets its own handler back, so that it keeps working once the lines are gone.
    fTableARBankServiceHeadMaster->LinkLineDetail(nullptr);
    fTableARBankServiceHeadMaster->AfterScroll = fAfterScroll;
    fTableARBankServiceHeadMaster = nullptr;
    fAfterScroll = nullptr;
  }
  if (head == nullptr) return;
  // A head has one line table at a time. The earlier one must let go before AfterScroll is saved
  // below, or its handler would be kept in the chain and could be called after that table is gone.
  if (_TTableARBankServiceLine* other = head->LineDetail()) other->LinkMaster(nullptr);
  fTableARBankServiceHeadMaster = head;
  head->LinkLineDetail(this);
  fAfterScroll = head->AfterScroll;
  // The handler captures this line table, which is why the destructor has to unlink. The head's
  // earlier handler is kept in fAfterScroll and called from AfterMasterScroll.
  head->AfterScroll = [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); };
}

// Narrows the lines to the head's new row. When the lines are closed this is skipped, but the
// saved handler still runs.
void _TTableARBankServiceLine::AfterMasterScroll(TDataSet& dataSet) {
  if (fTableARBankServiceHeadMaster != nullptr && Active()) {
    const std::vector<Variant> head{Variant(fTableARBankServiceHeadMaster->Obj().RecordId->AsInteger())};
    SetIndexNumber(kByHeadIdSequenceNumber);
    SetRange(head, head);
    First();
  }
  // Called last, so that the head's own handler already sees the lines of the new row.
  if (fAfterScroll) fAfterScroll(dataSet);
}

void _TTableARBankServiceLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("InvoiceNumber", zvFormatString("Reikningsnúmer", {}, 3024916), ftInteger, 4, nullptr, false, 0,
                 0);
  AddLookupField("SettledType", zvFormatString("Jöfnun", {}, 3040329), ftInteger, 4, nullptr, false, 26, 0);
  AddLookupField("SettleAmount", zvFormatString("Jöfnuð upphæð", {}, 3040330), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("ARTransReference", zvFormatString("Tilvísun", {}, 3040331), ftString, 13, nullptr, false, 0, 0);
}

void _TTableARBankServiceLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* invoice = FieldByNameZv("InvoiceNumber");
  TzvField* settled = FieldByNameZv("SettledType");
  TzvField* amount = FieldByNameZv("SettleAmount");
  TzvField* reference = FieldByNameZv("ARTransReference");
  auto on = [](TzvField* f) { return f != nullptr && f->Active(); };
  // Leaves before the transaction table is opened when none of its four columns is in use.
  if (!on(invoice) && !on(settled) && !on(amount) && !on(reference)) return;
  if (!fEntries) {
    auto t = std::make_unique<_TTableARTrans>(Database());
    t->Open();
    fEntries = std::move(t);
  }
  fEntries->SetIndexNumber(_TTableARTrans::kByRecordId);
  const bool found = fEntries->Findkey({Variant(Obj().ARTransactionRecordId->AsInteger())});
  int32_t number = 0;
  // The invoice number is kept as text in the transactions but shown as an integer: "1024" gives
  // 1024, while "A17" cannot be converted and gives 0. A missing transaction gives 0 too.
  if (found && !TryStrToInt(fEntries->FieldByNameZv("InvoiceNumber")->AsString(), number)) number = 0;
  if (on(invoice)) invoice->SetAsInteger(number);
  if (on(settled)) settled->SetAsInteger(found ? fEntries->FieldByNameZv("SettledType")->AsInteger() : 0);
  if (on(amount)) amount->SetAsFloat(found ? fEntries->FieldByNameZv("SettleCurAmount")->AsFloat() : 0);
  if (on(reference)) reference->SetAsString(found ? fEntries->FieldByNameZv("Reference")->AsString() : "");
}

_TTableARPostedBankServiceLine::_TTableARPostedBankServiceLine(TzvDatabase* database)
    : _TTableARBankServiceLine(database) {
  UseLayout(kARPostedBankServiceLineLayout);
  IsPostedTable = true;
}

constinit const TzvTableLayout kARBankServicePayedClaimsLayout{
    .PhysicalName = "ARBSPCLM", .TableId = IDTABLEARPAIDCLAIMS, .DisplayName = "Greiddar kröfur",
    .Fields = kPaidFields, .Keys = kPaidKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARBankServicePayedClaimsClass};

_TTableARBankServicePayedClaims::_TTableARBankServicePayedClaims(TzvDatabase* database)
    : TzvRecordTable(database, kARBankServicePayedClaimsLayout) {}

// Takes the charges and interest out of the total and adds the finance charge tax back. A total of
// 10700 with other charge 100, notice charge 250, finance charge 300, interest 100 and tax 50
// leaves 10000 paid on the capital.
double _TTableARBankServicePayedClaims::PaidOnCapital() {
  const ARBankServicePayedClaimsObject& o = Obj();
  return o.TotalAmount->AsFloat() - o.OtherCharge->AsFloat() - o.NoticeChargeAmount->AsFloat() -
         o.FinanceCharge->AsFloat() - o.InterestAmount->AsFloat() + o.FinanceChargeTax->AsFloat();
}

void _TTableARBankServicePayedClaims::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("PaidOnCapital", zvFormatString("Greitt inn á höfuðstól", {}, 3024195), ftFloat, 0, nullptr,
                 false, 0, 0);
  AddLookupField("ClaimPaymentMode", zvFormatString("Greiðslumáti", {}, 3024290), ftString, 5, nullptr, false, 0,
                 0);
}

void _TTableARBankServicePayedClaims::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // Filled without asking whether the field is active, as it needs nothing but this row; the
  // payment mode below needs a search in the posted heads.
  if (TzvField* f = FieldByNameZv("PaidOnCapital")) f->SetAsFloat(PaidOnCapital());
  if (TzvField* f = FieldByNameZv("ClaimPaymentMode"); f && f->Active()) {
    if (!fPostedHeads) {
      auto t = std::make_unique<_TTableARPostedBankServiceHead>(Database());
      t->Open();
      fPostedHeads = std::move(t);
    }
    // The first head of the number and date, whatever its bank.
    const ARBankServicePayedClaimsObject& o = Obj();
    const int32_t number = o.ClaimNumber->AsInteger();
    const int32_t date = o.ClaimDate->AsInteger();
    TzvTable& heads = *fPostedHeads;
    heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumberClaimDateBankNumber);
    // Only the first two parts of the three-part key are given, which leaves the bank number open.
    heads.SetRange({Variant(number), Variant(date)}, {Variant(number), Variant(date)});
    heads.First();
    // The value is read while the range still stands. An empty range means that no posted head has
    // this number and date, and the mode is blank.
    f->SetAsString(heads.Eof() ? "" : heads.FieldByNameZv("PaymentMode")->AsString());
    // The table is kept for the next row, so the range must not stay behind.
    heads.CancelRange();
  }
}

// A payment posted to the journal is refused with a text for the user; any other is left to the
// base class to decide. UpdatePaidClaim can take the posted mark off again.
bool _TTableARBankServicePayedClaims::CanDelete(std::string& errorText) {
  if (Obj().PostedToJournal->AsInteger() == _cbBSSPosted) {
    errorText = zvFormatString("Búið er að bóka viðkomandi færslu.", {}, 3024724);
    return false;
  }
  return TzvRecordTable::CanDelete(errorText);
}

void _TTableARBankServicePayedClaims::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const ARBankServicePayedClaimsObject& o = Obj();
  // The hash id and the claim key are copied now, because the row can no longer be read once it
  // has been deleted.
  const int32_t hashId = o.Md5HashID->AsInteger();
  const std::vector<Variant> claim{Variant(o.ClaimNumber->AsInteger()), Variant(o.ClaimDate->AsInteger()),
                                   Variant(o.BankNumber->AsString())};
  RunInTransaction(Database(), [&] {
    // Zero means that no hash is tied to the payment.
    if (hashId != 0) DeleteMD5Hash(db, hashId);
    TzvRecordTable::InternalDelete();
    // When no posted head matches the claim, the work ends after this search and the payment is
    // still deleted.
    _TTableARPostedBankServiceHead heads(Database());
    heads.Open();
    heads.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumberClaimDateBankNumber);
    // The claim's head is held before its payments are summed: two users deleting two payments
    // of it at once would each count the other's as left and leave a claim with none partly paid.
    if (!FindkeyLockedUntilTransactionEnds(heads, claim)) return;
    // A second instance is used so that the index and range of this table stay as they are. The
    // payment is already deleted at this point, so the sum covers only those that remain.
    _TTableARBankServicePayedClaims rest(Database());
    rest.Open();
    rest.SetIndexNumber(_TTableARBankServicePayedClaims::kByClaimNumberClaimDateBankNumber);
    rest.SetRange(claim, claim);
    double paid = 0;
    for (rest.First(); !rest.Eof(); rest.Next()) paid += rest.PaidOnCapital();
    rest.CancelRange();
    heads.Edit();
    // With payments of 4000 and 6000, deleting the first leaves 6000 and the claim is partly paid;
    // deleting the second as well leaves zero and it is back to sent. IsZero is used because the
    // sum is a floating-point number.
    heads.Obj().ClaimStatus->SetAsInteger(IsZero(paid) ? _cbIOBSCsSent : _cbIOBSCsPartlyPaid);
    heads.Post();
  });
}

// Turns cancelled posted heads of this claim number back to sent and leaves other statuses alone.
// The number can occur on several heads, and each cancelled one is changed. ClaimStatus is not
// part of index 3, so the edit does not disturb the walk.
void UpdateClaimStatus(TzvDefaultDatabase& db, int32_t claimNumber) {
  ForClaim(db.SharedTable(&k_TTableARPostedBankServiceHeadClass), 3, claimNumber, [](TzvTable& t) {
    TzvField* status = t.FieldByNameZv("ClaimStatus");
    if (status->AsInteger() != _cbIOBSCsCancelled) return;
    t.Edit();
    status->SetAsInteger(_cbIOBSCsSent);
    t.Post();
  });
}

// Takes the posted mark off the claim's payments that belong to the given journal date, after
// which CanDelete no longer refuses them for being posted.
void UpdatePaidClaim(TzvDefaultDatabase& db, int32_t claimNumber, uint32_t journalDate) {
  ForClaim(db.SharedTable(&k_TTableARBankServicePayedClaimsClass), 1, claimNumber, [&](TzvTable& t) {
    TzvField* posted = t.FieldByNameZv("PostedToJournal");
    // Either date is enough: a payment made on a Friday and booked on the Monday is matched by
    // both days.
    const bool onDate =
        t.FieldByNameZv("PaymentDate")->AsDate() == journalDate || t.FieldByNameZv("BookingDate")->AsDate() == journalDate;
    if (!onDate || posted->AsInteger() != _cbBSSPosted) return;
    t.Edit();
    posted->SetAsInteger(_cbBSSNotPosted);
    t.Post();
  });
}

}  // namespace zv
