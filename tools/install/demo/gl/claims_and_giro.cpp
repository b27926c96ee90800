// Writes through the tables, so that posted copies, statuses and derived fields agree.
#include "tools/install/demo/gl/claims_and_giro.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/company_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_bank_account.h"
#include "tools/install/demo/gl/budgets_bank_and_fixed_assets.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Builds one company's claim data in dependency order: settings and number series first, then
// service ids and registers, then records resting on open ledger entries. Open invoices are
// grouped by customer, and each group becomes one prepared claim under a shared batch, whose
// record id every claim head carries. The first two claims are then moved to the posted tables and
// given a bank payment, which sets their final status. Steps hand over record ids rather than open
// tables, so each record must be posted before the next step looks it up. A company without open
// invoices gets the settings and registers but no claims.
constexpr int32_t kSetClaimBank = 16641;      // string AR-BANKSERVICESYSTEMBANKNUMBER
constexpr int32_t kSetFinanceCharge = 16642;  // AR-BSSFINANCECHARGE, in hundredths
constexpr int32_t kClaimNumberSeries = 2;     // AR-BSSNUMBER
// A claim gets the first status when it is sent; the payment loop at the end then replaces it with
// one of the other two.
constexpr int32_t kClaimSent = 3, kClaimFullyPaid = 4, kClaimPartlyPaid = 5;

// Identity numbers with valid check digits, one per demo company.
constexpr const char* kCompanySSNumbers[] = {"5501692829", "4403921219"};

// Opens a new table object for each record, so no position or half-made edit carries over from one
// call to the next. The fill function sets fields and nothing more, since inserting and posting
// are done here.
template <class T, class Fill>
void Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// Copies the record's fields after its header (from the first after RecordModified).
void CopyBody(TzvTable& from, TzvTable& to) {
  // Relies on field order: everything up to and including RecordModified is skipped, so the target
  // keeps its own record id and stamps. Later fields are matched by name, and one the target lacks
  // is passed over.
  bool after = false;
  const TzvFieldList& list = from.zvFieldList();
  for (int i = 0; i < list.Count(); ++i) {
    TzvField* f = list.Fields(i);
    if (after) {
      if (TzvField* t = to.FieldByNameZv(f->FieldName())) t->SetAsVariant(f->AsVariant());
    } else if (f->FieldName() == "RecordModified") {
      after = true;
    }
  }
}

void FillSetUp(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // The shared company table is edited without a search here, so this lookup has to come first. If
  // it finds nothing, the identity number is skipped but the claim settings below are still
  // written.
  if (CompanyExists(db, db.Company(), false)) {
    TzvTable& company = db.SharedTable(IDTABLECOMPANY);
    company.Edit();
    // The remainder keeps the index inside the two-element array: company 0 takes the first
    // number, company 1 the second, and company 2 the first again.
    company.FieldByNameZv("SSNumber")->SetAsString(kCompanySSNumbers[context.CompanyIndex % 2]);
    company.Post();
  }
  db.SetGeCtrlString(kSetClaimBank, kDemoClaimBank);
  db.SetGeCtrlNumber(kSetFinanceCharge, 95000);
  // Must precede the making of claims, as MakeDemoClaim draws its claim numbers from this series.
  SetGeNumbers(db, kClaimNumberSeries, 1000);
}

// Two service ids on the ledger demo's bank account; the record id of the first.
void FillBankServiceIds(TzvDefaultDatabase& db) {
  _TTableGLBankAccount accounts(&db);
  accounts.Open();
  std::string account;
  // Stops at the first match, because a filled account ends the loop. The record id is kept as
  // text, since the service id refers to the bank account by that id and not by its account
  // number.
  for (accounts.First(); !accounts.Eof() && account.empty(); accounts.Next())
    if (accounts.Obj().BankAccount->AsString() == kDemoBankAccount)
      account = std::to_string(accounts.Obj().RecordId->AsInteger());
  // Without the bank account there is nothing to refer to, so no service ids are written. The step
  // that creates the account therefore has to run earlier.
  if (account.empty()) return;
  for (const auto& [id, text] : {std::pair{kDemoClaimOwnerId, "Innheimtukröfur"}, std::pair{"IB2", "Félagsgjöld"}})
    Write<_TTableARBankServiceID>(db, [&](ARBankServiceIDObject& o) {
      o.ID->SetAsString(id);
      o.Description->SetAsString(text);
      o.BankAccount->SetAsString(account);
      o.BankNumber->SetAsString(kDemoClaimBank);
      o.CalculateFinanceCharge->SetAsBoolean(true);
    });
}

void FillRegisters(TzvDefaultDatabase& db) {
  for (const auto& [id, text] : {std::pair{"HEILD", "Heildsala"}, std::pair{"SMA", "Smásala"}})
    Write<_TTableARGroup>(db, [&](ARGroupObject& o) {
      o.GroupId->SetAsString(id);
      o.Description->SetAsString(text);
    });
  Write<_TTableARPayerGroup>(db, [](ARPayerGroupObject& o) {
    o.GroupId->SetAsString("STETT");
    o.Description->SetAsString("Stéttarfélag greiðir helming");
    o.PayerSharePercent->SetAsFloat(50);
  });
  for (const auto& [code, text] : {std::pair{"FOB", "Frítt um borð"}, std::pair{"CIF", "Kostnaður, trygging, farmgjald"}})
    Write<_TTableARDeliveryTerms>(db, [&](ARDeliveryTermsObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(text);
    });
  for (const auto& [code, text] : {std::pair{"POST", "Pósturinn"}, std::pair{"SOTT", "Sótt"}})
    Write<_TTableARDeliveryModes>(db, [&](ARDeliveryModesObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(text);
    });
  // The rates are dated in the year before the machine's date. The two periods meet without gap or
  // overlap: a run in 2025 gives 12.25 up to 30 June 2024 and 11.5 from 1 July 2024.
  const int year = DateYear(MachineDate()) - 1;
  const struct {
    uint32_t From, To;
    double Rate;
  } rates[] = {{PackDate(year, 1, 1), PackDate(year, 6, 30), 12.25}, {PackDate(year, 7, 1), PackDate(year, 12, 31), 11.5}};
  for (const auto& r : rates)
    Write<_TTableARInterestTermDate>(db, [&](ARInterestTermDateObject& o) {
      o.Code->SetAsString("DRV");
      o.InterestDateFrom->SetAsDate(r.From);
      o.InterestDateTo->SetAsDate(r.To);
      o.Rate->SetAsFloat(r.Rate);
    });
  // Pairs of claim amount and fee, in rising order. The fee at amount 0 equals the 95000
  // hundredths stored in the set-up, that is 950.
  const std::pair<double, double> fees[] = {{0, 950}, {10000, 1900}, {50000, 3500}};
  for (const auto& [from, fee] : fees)
    Write<_TTableARBSFinanceCharge>(db, [&](ARBSFinanceChargeObject& o) {
      o.ClaimAmount->SetAsFloat(from);
      o.Description->SetAsString("Seinna vanskilagjald");
      o.FinanceChargeAmount->SetAsFloat(fee);
    });
}

void FillItemReceivers(TzvDefaultDatabase& db, const std::string& customer) {
  const struct {
    const char* Number;
    const char* Name;
    const char* Ean;
  } receivers[] = {{"V1", "Vöruhús Sundahöfn", "5690000000017"}, {"V2", "Verslun Laugavegi", "5690000000024"}};
  for (const auto& r : receivers)
    Write<_TTableARItemReceiver>(db, [&](ARItemReceiverObject& o) {
      o.Customer->SetAsString(customer);
      o.Number->SetAsString(r.Number);
      o.Name->SetAsString(r.Name);
      o.EANNumber->SetAsString(r.Ean);
    });
}

// A giro slip of the customer's entry.
void FillGiro(TzvDefaultDatabase& db, const std::string& customer, int32_t entry) {
  _TTableARTrans entries(&db);
  entries.Open();
  entries.SetIndexNumber(0);
  // The entry is sought by record id through index 0. If it is gone no slip is written; otherwise
  // the slip takes its dates and amount from the entry, so the two agree.
  if (!entries.Findkey({Variant(entry)})) return;
  Write<_TTableARGiroHead>(db, [&](ARGiroHeadObject& o) {
    o.Customer->SetAsString(customer);
    o.GiroNumber->SetAsInteger(1);
    o.GiroDate->SetAsDate(entries.Obj().JournalDate->AsDate());
    o.DateDue->SetAsDate(entries.Obj().DueDate->AsDate());
    o.Amount->SetAsFloat(entries.Obj().Amount->AsFloat());
  });
}

}  // namespace

// Walks the ledger once and collects record ids under each customer in order of first appearance.
// A customer is added just before its first entry is stored, so no returned list is empty and
// callers may take its front.
std::vector<std::pair<std::string, std::vector<int32_t>>> OpenDemoInvoices(TzvDefaultDatabase& db, size_t count) {
  std::vector<std::pair<std::string, std::vector<int32_t>>> open;
  _TTableARTrans t(&db);
  t.Open();
  t.SetIndexNumber(0);
  for (t.First(); !t.Eof(); t.Next()) {
    const ARTransObject& o = t.Obj();
    // Drops credits, zero amounts and entries with a settled type other than 0.
    if (o.Amount->AsFloat() <= 0 || o.SettledType->AsInteger() != 0) continue;
    const std::string customer = o.Customer->AsString();
    auto it = open.begin();
    while (it != open.end() && it->first != customer) ++it;
    if (it == open.end()) {
      // Skips the entry instead of ending the scan, because customers already collected may still
      // have a second entry further on.
      if (open.size() == count) continue;
      open.push_back({customer, {}});
      // Adding to the vector can invalidate the iterator, so it is set anew to the customer just
      // added.
      it = open.end() - 1;
    }
    if (it->second.size() < 2) it->second.push_back(o.RecordId->AsInteger());
  }
  return open;
}

// Goes through the entries twice: first for the total and dates the head needs, then for the
// lines, which need the posted head's record id. An entry that isn't found is skipped both times,
// so the head's amount still equals the sum of its lines.
int32_t MakeDemoClaim(TzvDefaultDatabase& db, const std::string& customer, const std::vector<int32_t>& entries,
                      int32_t batchId) {
  _TTableARTrans t(&db);
  t.Open();
  t.SetIndexNumber(0);
  _TTableARBankServiceHead head(&db);
  head.Open();
  head.Insert();
  ARBankServiceHeadObject& o = head.Obj();
  o.Customer->SetAsString(customer);
  // The customer's fields are read from the shared table without a search of their own, so they
  // depend on this lookup. For an unknown customer the name, address, identity number and payment
  // term are not set.
  if (CustomerExists(db, customer, false)) {
    TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
    o.CName->SetAsString(c.FieldByNameZv("Name")->AsString());
    o.CAddress1->SetAsString(c.FieldByNameZv("Address1")->AsString());
    o.CZipCode->SetAsString(c.FieldByNameZv("ZipCode")->AsString());
    o.CSSNumber->SetAsString(c.FieldByNameZv("SSNumber")->AsString());
    o.PaymentTerm->SetAsString(c.FieldByNameZv("PaymentTerm")->AsString());
  }
  o.ClaimNumber->SetAsInteger(GetNextGeNumbers(db, kClaimNumberSeries));
  o.ClaimOwnerNewId->SetAsString(kDemoClaimOwnerId);
  o.PaymentMode->SetAsString("IB");
  o.ClaimBatchID->SetAsInteger(batchId);
  o.CreatedDate->SetAsDateTime(LocalNow());
  double amount = 0;
  uint32_t date = 0, due = 0;
  for (int32_t entry : entries) {
    if (!t.Findkey({Variant(entry)})) continue;
    amount += t.Obj().Amount->AsFloat();
    // The claim takes the latest journal date and latest due date among its entries. Two entries
    // of 1000 and 2500 give one claim of 3500, due when the later one is.
    date = std::max(date, t.Obj().JournalDate->AsDate());
    due = std::max(due, t.Obj().DueDate->AsDate());
  }
  o.ClaimDate->SetAsDate(date);
  // A due date of 0 means no entry had one, and the claim then falls due on its claim date.
  o.DateDue->SetAsDate(due != 0 ? due : date);
  o.Amount->SetAsFloat(amount);
  o.BruttoAmount->SetAsFloat(amount);
  o.OutstandingAmount->SetAsFloat(amount);
  head.Post();
  // Read after the head is posted, as the lines below are tied to it by this id.
  const int32_t headId = o.RecordId->AsInteger();
  _TTableARBankServiceLine lines(&db);
  lines.Open();
  for (int32_t entry : entries) {
    if (!t.Findkey({Variant(entry)})) continue;
    lines.Insert();
    ARBankServiceLineObject& l = lines.Obj();
    l.HeadId->SetAsInteger(headId);
    l.Customer->SetAsString(customer);
    l.ARTransactionRecordId->SetAsInteger(entry);
    l.TransDate->SetAsDate(t.Obj().JournalDate->AsDate());
    l.Description->SetAsString(t.Obj().Text->AsString());
    l.Amount->SetAsFloat(t.Obj().Amount->AsFloat());
    lines.Post();
  }
  return headId;
}

int32_t SendDemoClaim(TzvDefaultDatabase& db, int32_t headId) {
  _TTableARBankServiceHead head(&db);
  head.Open();
  head.SetIndexNumber(0);
  // An unknown id gives 0 and leaves both sets of tables untouched.
  if (!head.Findkey({Variant(headId)})) return 0;
  _TTableARPostedBankServiceHead posted(&db);
  posted.Open();
  posted.Insert();
  CopyBody(head, posted);
  // Status and posting marks are set after the copy, which would otherwise overwrite them with the
  // prepared claim's values.
  posted.Obj().ClaimStatus->SetAsInteger(kClaimSent);
  posted.Obj().Posted->SetAsBoolean(true);
  posted.Obj().PostedDate->SetAsDateTime(LocalNow());
  posted.Post();
  const int32_t postedId = posted.Obj().RecordId->AsInteger();
  _TTableARBankServiceLine lines(&db);
  lines.Open();
  _TTableARPostedBankServiceLine postedLines(&db);
  postedLines.Open();
  lines.SetIndexNumber(0);
  // The same id at both ends limits the loop to this claim's lines.
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    postedLines.Insert();
    CopyBody(lines, postedLines);
    // The copied line still carries the prepared head's id, so it is replaced with the posted one;
    // otherwise the line would point to a head that is deleted below.
    postedLines.Obj().HeadId->SetAsInteger(postedId);
    postedLines.Post();
  }
  lines.CancelRange();
  head.Delete();
  return postedId;
}

void FillClaimsAndGiroCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillSetUp(context);
  FillBankServiceIds(db);
  FillRegisters(db);
  const auto open = OpenDemoInvoices(db, 5);
  // Everything below takes the first customer or its first entry, so an empty list has to stop
  // here.
  if (open.empty()) return;
  FillItemReceivers(db, open.front().first);
  FillGiro(db, open.front().first, open.front().second.front());
  _TTableARClaimBatch batches(&db);
  batches.Open();
  batches.Insert();
  batches.Obj().BatchNumber->SetAsString("KB-" + db.Company() + "-1");
  batches.Obj().Description->SetAsString("Kröfur mánaðarins");
  batches.Obj().BankCode->SetAsString(kDemoClaimBank);
  batches.Obj().BatchType->SetAsInteger(1);
  // One claim is made for each customer in the list, so its size is the number of claims in the
  // batch.
  batches.Obj().ClaimCount->SetAsInteger(static_cast<int32_t>(open.size()));
  batches.Post();
  // The batch must be posted before the claims are made, since each head stores this id.
  const int32_t batchId = batches.Obj().RecordId->AsInteger();
  std::vector<int32_t> heads;
  for (const auto& [customer, entries] : open) heads.push_back(MakeDemoClaim(db, customer, entries, batchId));
  // The first two were sent; the bank paid the first in full and the second in part.
  _TTableARPostedBankServiceHead posted(&db);
  posted.Open();
  posted.SetIndexNumber(0);
  _TTableARBankServicePayedClaims paid(&db);
  paid.Open();
  for (size_t i = 0; i < 2 && i < heads.size(); ++i) {
    // Sending gives the claim a new record id, so the posted head is looked up by the returned id
    // and not by the prepared one. If it isn't found, no payment is written for that claim.
    if (!posted.Findkey({Variant(SendDemoClaim(db, heads[i]))})) continue;
    const ARBankServiceHeadObject& h = posted.Obj();
    const double amount = h.Amount->AsFloat();
    paid.Insert();
    ARBankServicePayedClaimsObject& p = paid.Obj();
    p.BankNumber->SetAsString(h.BankNumber->AsString());
    p.ClaimNumber->SetAsInteger(h.ClaimNumber->AsInteger());
    p.ClaimDate->SetAsDate(h.ClaimDate->AsDate());
    p.PaymentDate->SetAsDate(IncDay(h.DateDue->AsDate(), 3));
    p.CSSNumber->SetAsString(h.CSSNumber->AsString());
    // The part payment is half the claim rounded to a whole amount: a claim of 1001 gives 500.5,
    // stored as 501. The original amount beside it stays 1001.
    p.TotalAmount->SetAsFloat(i == 0 ? amount : std::round(amount / 2));
    p.OriginalAmount->SetAsFloat(amount);
    p.TypeOfPayment->SetAsInteger(i == 0 ? 0 : 1);
    p.ClaimOwnerNewId->SetAsString(kDemoClaimOwnerId);
    paid.Post();
    // The table still stands on the head found above, so the status change lands on the claim
    // whose payment was just written.
    posted.Edit();
    posted.Obj().ClaimStatus->SetAsInteger(i == 0 ? kClaimFullyPaid : kClaimPartlyPaid);
    posted.Post();
  }
}

}  // namespace zv
