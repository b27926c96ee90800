/*
 * Draws random invoices, credit notes and payments into the vendor ledger for at most six existing
 * vendors, then writes the settlements, interest note, payment batches and requests that build on
 * them. PostEntry stores each drawn row and returns a Posted, which carries the row's id and
 * signed amount on to Settle, FillInterest and FillPaymentBatches. Only the separately made paid
 * groups reach Settle, so the invoices kept for interest and for payment batches stay unsettled.
 * One ledger table object is shared by the steps, and Settle leaves it on index 0.
 */
#include "tools/install/demo/ap/vendor_entries.h"

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "vocabulary/combo_values.h"
#include "tables/ap/ap_interest_notes.h"
#include "tables/ap/ap_interest_terms.h"
#include "tables/ap/ap_payment_head.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/ap/ap_requests.h"
#include "tables/ap/ap_settled.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The kinds of entry the demo draws, with the share of each in hundredths. A vendor's invoice is
// a credit to the vendor, its payment a debit.
struct Kind {
  // Amounts are drawn from Least up to but not including Most, and Sign then gives them the
  // ledger's sign.
  int32_t Origin, RecordType, Share, Least, Most, Sign;
  const char* Text;
};
// The shares add up to 100, so a roll of 0 to 99 lands on one of these rows. The order counts too:
// the code below takes index 0 as the invoice and index 2 as the payment.
constexpr Kind kKinds[] = {
    {9, 3, 60, 5000, 400000, -1, "Reikningur"},
    {9, 2, 8, 1000, 40000, 1, "Kreditreikningur"},
    {10, 4, 32, 5000, 300000, 1, "Greiðsla"},
};
// Indexed with Draw(3), so the number of elements and that argument must change together.
constexpr const char* kDim1[] = {"", "01", "02"};

// Returns the first six vendor numbers at most, in the order of index 1, and an empty list when
// the company has no vendors. The first one matters to the caller: its invoices are the ones
// charged interest.
std::vector<std::string> DemoVendors(TzvDefaultDatabase& db) {
  _TTableAPVendor t(&db);
  t.Open();
  t.SetIndexNumber(1);
  std::vector<std::string> numbers;
  for (t.First(); !t.Eof() && numbers.size() < 6; t.Next()) numbers.push_back(t.Obj().Number->AsString());
  return numbers;
}

// What later steps need to know of a stored entry. Amount keeps the ledger's sign, so an invoice
// of 80000 is held as -80000 and the interest and payment steps negate it.
struct Posted {
  int32_t Id;
  std::string Vendor;
  uint32_t Date;
  double Amount;
  std::string Invoice;
};

// Inserts one ledger row and hands back its key data. The head id is also the visible number, so
// id 50001 gives a text ending in 50001 and, for an invoice, the number R-50001.
Posted PostEntry(_TTableAPTrans& t, const std::string& vendor, uint32_t date, const Kind& k, double amount,
                 int32_t headId, const char* dim1) {
  t.Insert();
  APTransObject& o = t.Obj();
  o.Origin->SetAsInteger(k.Origin);
  o.HeadId->SetAsInteger(headId);
  o.Vendor->SetAsString(vendor);
  o.JournalDate->SetAsDate(date);
  o.Text->SetAsString(std::string(k.Text) + " " + std::to_string(headId));
  // Origin 9 covers both invoices and credit notes, so both get a number; payments have origin 10
  // and get none here.
  if (k.Origin == 9) o.InvoiceNumber->SetAsString("R-" + std::to_string(headId));
  o.APRecordType->SetAsInteger(k.RecordType);
  o.Amount->SetAsFloat(amount);
  o.Dim1->SetAsString(dim1);
  t.Post();
  // The id is read from the row after Post, and Settle finds the row again by it.
  return {o.RecordId->AsInteger(), vendor, date, amount, o.InvoiceNumber->AsString()};
}

// Settles the entries wholly against each other under one settlement of the first entry's id, as
// the settlement engine writes it: each entry settled by its whole amount, one row each.
void Settle(TzvDefaultDatabase& db, _TTableAPTrans& t, const std::vector<Posted>& entries) {
  _TTableAPSettled rows(&db);
  rows.Open();
  // The list must hold at least one entry; the caller passes an invoice with one or two payments.
  const int32_t id = entries.front().Id;
  // Held on for all the edits below and cleared at the end, since the same table object goes on to
  // post ordinary entries.
  t.fIsSettling = true;
  // Findkey below searches by the record id alone, which is the key of index 0.
  t.SetIndexNumber(0);
  for (const Posted& e : entries) {
    // An entry that is not found gets neither the ledger edit nor a settlement row.
    if (!t.Findkey({Variant(e.Id)})) continue;
    t.Edit();
    t.Obj().SettleCurAmount->SetAsFloat(e.Amount);
    t.Obj().SettledType->SetAsInteger(2);
    t.Obj().SettledId->SetAsInteger(id);
    t.Post();
    rows.Insert();
    rows.SettlementId()->SetAsInteger(id);
    rows.GroupId()->SetAsInteger(id);
    rows.OriginId()->SetAsInteger(e.Id);
    // The first entry points to the last and the others point to the first. With invoice 1 and
    // payments 2 and 3, the links are 1 to 3, 2 to 1 and 3 to 1.
    rows.LinkToRecordId()->SetAsInteger(entries.front().Id == e.Id ? entries.back().Id : entries.front().Id);
    rows.SettlementAmount()->SetAsFloat(e.Amount);
    rows.SettlementCurAmount()->SetAsFloat(e.Amount);
    rows.Vendor()->SetAsString(e.Vendor);
    // The rows share the date of the last entry, the payment that completes the settlement.
    rows.JournalDate()->SetAsDate(entries.back().Date);
    rows.Post();
  }
  t.fIsSettling = false;
}

void FillInterest(TzvDefaultDatabase& db, const std::vector<Posted>& charged, uint32_t first, uint32_t today) {
  _TTableAPInterestTerm terms(&db);
  terms.Open();
  terms.Insert();
  terms.Obj().Code->SetAsString("DV");
  terms.Obj().Description->SetAsString("Dráttarvextir");
  terms.Obj().InterestTxt->SetAsString("Dráttarvextir af gjaldföllnum reikningum");
  terms.Obj().Rate->SetAsFloat(12.25);
  terms.Post();
  _TTableAPInterestTermDate rates(&db);
  rates.Open();
  const uint32_t middle = PackDate(DateYear(today), 1, 1);
  // The first range ends the day before the second begins, so the rates neither overlap nor leave
  // a gap. Run in 2027, it gives 12.25 for the whole of 2026 and 11.5 for the whole of 2027.
  for (auto [from, to, rate] : {std::tuple{first, IncDay(middle, -1), 12.25}, std::tuple{middle, PackDate(DateYear(today), 12, 31), 11.5}}) {
    rates.Insert();
    rates.Obj().Code->SetAsString("DV");
    rates.Obj().InterestDateFrom->SetAsDate(from);
    rates.Obj().InterestDateTo->SetAsDate(to);
    rates.Obj().Rate->SetAsFloat(rate);
    rates.Post();
  }
  // The term and its rates are written in any case; only the note needs invoices to charge.
  if (charged.empty()) return;
  _TTableAPInterestHead head(&db);
  head.Open();
  head.Insert();
  // The caller collects charged invoices from a single vendor, so the first entry's vendor holds
  // for the whole note.
  head.Obj().Vendor->SetAsString(charged.front().Vendor);
  head.Obj().VName->SetAsString("Vaxtanóta");
  head.Obj().InterestNoteNumber->SetAsInteger(1);
  head.Obj().InterestStartDate->SetAsDate(first);
  head.Obj().InterestEndDate->SetAsDate(today);
  head.Post();
  _TTableAPInterestLine lines(&db);
  lines.Open();
  lines.ActiveMaster(&head);
  double total = 0;
  for (const Posted& p : charged) {
    // Invoices are negative in the ledger, so the minus sign makes the interest positive: -120000
    // gives 1200, a flat one percent.
    const double interest = -p.Amount * 0.01;
    total += interest;
    lines.Insert();
    lines.Obj().Vendor->SetAsString(p.Vendor);
    lines.Obj().APTransactionRecordId->SetAsInteger(p.Id);
    lines.Obj().InterestAmount->SetAsFloat(interest);
    lines.Obj().CurAmount->SetAsFloat(interest);
    lines.Obj().TotalBaseCurAmount->SetAsFloat(-p.Amount);
    lines.Obj().TotalInterestDays->SetAsInteger(30);
    lines.Post();
  }
  lines.ActiveMaster(nullptr);
  // The total is known only once the lines are written, so the head is opened again to receive it.
  head.Edit();
  head.Obj().InterestAmount->SetAsFloat(total);
  head.Obj().CurAmount->SetAsFloat(total);
  head.Post();
}

// One payment batch in each status the bank can report, each paying part of one open invoice;
// the lines are written under their batch so its total agrees.
void FillPaymentBatches(TzvDefaultDatabase& db, const std::vector<Posted>& open) {
  if (open.empty()) return;
  _TTableAPInvoicePaymentHead heads(&db);
  heads.Open();
  _TTableAPInvoicePaymentLine lines(&db);
  lines.Open();
  // Set once for the whole loop: the heads table stands on the batch just posted when a line is
  // inserted.
  lines.ActiveMaster(&heads);
  // Statuses run from 0 to 7. The caller keeps at most eight open invoices, one for each batch.
  constexpr int32_t kStatuses = 8;
  for (int32_t status = 0; status < kStatuses; ++status) {
    heads.Insert();
    APInvoicePaymentHeadObject& h = heads.Obj();
    h.Code->SetAsString("GR");
    h.Description->SetAsString("Bunki: " + GetComboValuesByKey(430, status));
    h.UserName->SetAsString(db.UserId());
    h.BatchStatus->SetAsInteger(status);
    // Status 0 has no batch number yet; the others run from B-1001 to B-1007.
    h.BatchNumber->SetAsString(status == 0 ? "" : "B-" + std::to_string(1000 + status));
    h.BankCode->SetAsString("0101");
    h.BankAccGroup->SetAsString("26");
    h.BankAccount->SetAsString("004411");
    heads.Post();
    // Batches never share an entry: a second line on the same entry would pay it twice.
    if (static_cast<size_t>(status) >= open.size()) continue;
    const Posted& p = open[static_cast<size_t>(status)];
    lines.Insert();
    APInvoicePaymentLineObject& l = lines.Obj();
    l.VendorNumber->SetAsString(p.Vendor);
    l.InvoiceNumber->SetAsString(p.Invoice);
    l.InvoiceDate->SetAsDate(p.Date);
    l.DueDate->SetAsDate(IncDay(p.Date, 30));
    l.CurAmountUnSettled->SetAsFloat(-p.Amount);
    l.CurInvoiceAmount->SetAsFloat(-p.Amount);
    // Even statuses pay the invoice in full and odd ones pay half. For an entry of -80000, status
    // 2 pays 80000 and status 3 pays 40000.
    l.CurPayAmount->SetAsFloat(status % 2 == 0 ? -p.Amount : -p.Amount / 2);
    l.OriginType->SetAsInteger(_cbAPPostedInvoice);
    l.OriginId->SetAsInteger(p.Id);
    lines.Post();
  }
  lines.ActiveMaster(nullptr);
}

// Three payment requests for the first vendors; the first is copied to the vendor ledger as the
// booking of a request does.
void FillRequests(TzvDefaultDatabase& db, _TTableAPTrans& ledger, const std::vector<std::string>& vendors,
                  uint32_t today) {
  _TTableAPRequestHead heads(&db);
  heads.Open();
  _TTableAPRequestLine lines(&db);
  lines.Open();
  const struct {
    const char* Invoice;
    const char* Text;
    int32_t Type;
    double Amounts[2];
  } requests[] = {
      {"B-101", "Vörukaup á lager", 0, {125000, 31000}},
      {"B-102", "Leiga á lyftara", 1, {48000, 0}},
      {"B-103", "Viðgerð á kæli", 2, {76500, 12000}},
  };
  for (size_t i = 0; i < std::size(requests); ++i) {
    const auto& r = requests[i];
    // The vendors are reused in turn when there are fewer than three; the list must not be empty,
    // which the caller has checked.
    const std::string& vendor = vendors[i % vendors.size()];
    const uint32_t date = IncDay(today, -7 * static_cast<int>(i + 1));
    heads.Insert();
    APRequestHeadObject& h = heads.Obj();
    h.Vendor->SetAsString(vendor);
    h.InvoiceNumber->SetAsString(r.Invoice);
    h.InvoiceDate->SetAsDate(date);
    h.DueDate->SetAsDate(IncDay(date, 30));
    h.Text->SetAsString(r.Text);
    h.RequestType->SetAsInteger(r.Type);
    h.Amount->SetAsFloat(r.Amounts[0] + r.Amounts[1]);
    heads.Post();
    // These lines are not tied to a master table, so each is given the head's id by hand.
    const int32_t headId = h.RecordId->AsInteger();
    int32_t sequence = 0;
    for (double amount : r.Amounts) {
      // A zero marks a request without a second line, so B-102 gets a single line of 48000.
      if (amount == 0) continue;
      lines.Insert();
      APRequestLineObject& l = lines.Obj();
      l.HeadId->SetAsInteger(headId);
      l.SequenceNumber->SetAsInteger(++sequence);
      l.Vendor->SetAsString(vendor);
      l.InvoiceNumber->SetAsString(r.Invoice);
      l.InvoiceDate->SetAsDate(date);
      l.DueDate->SetAsDate(IncDay(date, 30));
      l.Account->SetAsString(sequence == 1 ? "4000" : "4100");
      l.Text->SetAsString(r.Text);
      l.Amount->SetAsFloat(amount);
      lines.Post();
    }
    // Only the first request goes on to be booked.
    if (i != 0) continue;
    // The request booked: one vendor-ledger credit for the whole invoice.
    lines.SetRange({Variant(headId)}, {Variant(headId)});
    // The range leaves just this request's lines, and the first of them is the one AssignTo copies
    // into the ledger row.
    lines.First();
    ledger.Insert();
    lines.AssignTo(ledger.Obj());
    // Set after AssignTo so that the total replaces the copied line's amount: 125000 and 31000
    // become one credit of -156000.
    ledger.Obj().Amount->SetAsFloat(-(r.Amounts[0] + r.Amounts[1]));
    ledger.Obj().CurAmount->SetAsFloat(-(r.Amounts[0] + r.Amounts[1]));
    ledger.Obj().APRecordType->SetAsInteger(3);
    ledger.Post();
    lines.CancelRange();
    // The request is marked only after the ledger row is posted, because it stores that row's id.
    heads.Edit();
    heads.Obj().APTransactionId->SetAsInteger(ledger.Obj().RecordId->AsInteger());
    heads.Obj().Posted->SetAsBoolean(true);
    heads.Post();
  }
}

}  // namespace

// Writes nothing when the company has no vendors, so the vendors must be made before this runs.
void FillPayablesLedgerCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const std::vector<std::string> vendors = DemoVendors(db);
  if (vendors.empty()) return;
  const uint32_t today = MachineDate();
  // Entries start on 1 January of last year, so the span is at least a year long whatever the day.
  const uint32_t first = PackDate(DateYear(today) - 1, 1, 1);
  const int days = NumberOfDays(first, today);
  _TTableAPTrans t(&db);
  t.Open();
  int32_t head = 50000;
  std::vector<Posted> charged, open;
  // These 180 entries, the 19 of the paid groups below and the one booked request make 200 ledger
  // rows.
  for (int i = 0; i < 180; ++i) {
    uint32_t roll = context.Draw(100);
    const Kind* k = &kKinds[0];
    for (const Kind& kind : kKinds) {
      if (roll < static_cast<uint32_t>(kind.Share)) {
        k = &kind;
        break;
      }
      // Taking off each share passed over turns the roll into an offset within the next kind. A
      // roll of 65 becomes 5 and is a credit note; 70 becomes 10, then 2, and is a payment.
      roll -= static_cast<uint32_t>(kind.Share);
    }
    const std::string& vendor = vendors[context.Draw(static_cast<uint32_t>(vendors.size()))];
    const uint32_t date = IncDay(first, static_cast<int>(context.Draw(static_cast<uint32_t>(days))));
    const double amount = k->Sign * static_cast<double>(k->Least + context.Draw(static_cast<uint32_t>(k->Most - k->Least)));
    const Posted p = PostEntry(t, vendor, date, *k, amount, ++head, kDim1[context.Draw(3)]);
    // Interest takes the first three invoices of the first vendor, and the batches take the first
    // eight of the other vendors, so no invoice is used by both. With a single vendor no batches
    // are made.
    if (k == &kKinds[0] && charged.size() < 3 && vendor == vendors.front()) charged.push_back(p);
    if (k == &kKinds[0] && open.size() < 8 && vendor != vendors.front()) open.push_back(p);
  }
  // Invoices paid in full, some in one payment and some in two.
  for (int i = 0; i < 8; ++i) {
    const std::string& vendor = vendors[static_cast<size_t>(i) % vendors.size()];
    // The last 40 days are left out so that a payment 30 days after the invoice does not fall in
    // the future.
    const uint32_t date = IncDay(first, static_cast<int>(context.Draw(static_cast<uint32_t>(days - 40))));
    const double amount = 10000 + 1000 * static_cast<double>(context.Draw(90));
    std::vector<Posted> group{PostEntry(t, vendor, date, kKinds[0], -amount, ++head, "01")};
    // Groups 0, 3 and 6 are paid in two halves and the other five in one sum; either way the group
    // adds up to zero, as settling each entry by its whole amount requires.
    if (i % 3 == 0) {
      group.push_back(PostEntry(t, vendor, IncDay(date, 10), kKinds[2], amount / 2, ++head, "01"));
      group.push_back(PostEntry(t, vendor, IncDay(date, 30), kKinds[2], amount / 2, ++head, "01"));
    } else {
      group.push_back(PostEntry(t, vendor, IncDay(date, 20), kKinds[2], amount, ++head, "01"));
    }
    Settle(db, t, group);
  }
  FillInterest(db, charged, first, today);
  FillPaymentBatches(db, open);
  FillRequests(db, t, vendors, today);
}

}  // namespace zv
