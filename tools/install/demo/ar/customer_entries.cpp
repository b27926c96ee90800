/*
 * Fills one company's customer ledger with drawn entries, then with invoices that are paid in full
 * and settled, and last with an interest note, contacts, a workplace and a vehicle. DemoCustomers
 * picks the customers that the later steps share. Entries go through PostEntry, whose Posted
 * result carries the id, date and amount on to Settle and to the interest note. The customers must
 * have been written beforehand; without any, the fill leaves the company as it is. The data follow
 * from the order of the Draw calls, so a draw added or moved changes what comes after it.
 */
#include "tools/install/demo/ar/customer_entries.h"

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_interest.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/ar/ar_vehicles.h"
#include "tools/install/demo/ar/periods_taxes_and_persons.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// The kinds of entry the demo draws, with the share of each in hundredths.
struct Kind {
  // Least and Most bound the amount before the sign, Most itself not being reached. Sign is 1 for
  // what the customer owes and -1 for what lowers the debt.
  int32_t Origin, RecordType, Share, Least, Most, Sign;
  const char* Text;
};
// The shares add up to 100, the range of the roll in FillLedger; with a smaller sum, rolls left
// over would count as invoices. FillLedger also takes the invoice and the payment by position, as
// kKinds[0] and kKinds[2], so new kinds belong at the end.
constexpr Kind kKinds[] = {
    {3, 2, 55, 5000, 500000, 1, "Reikningur"},
    {3, 3, 8, 1000, 50000, -1, "Kreditreikningur"},
    {1, 1, 32, 5000, 300000, -1, "Innborgun"},
    {4, 5, 5, 100, 5000, 1, "Vextir"},
};
constexpr const char* kDim1[] = {"", "01", "02", "03"};
// The empty text stands twice, so about half of the drawn entries have no second dimension. Both
// lists are drawn from with Draw(4) and must keep four items.
constexpr const char* kDim2[] = {"", "", "P1", "P2"};

// Returns up to eight numbers of customers with record type 0, in the order of the table's index
// 1. The list may be shorter, or empty.
std::vector<std::string> DemoCustomers(TzvDefaultDatabase& db) {
  _TTableARCustomer t(&db);
  t.Open();
  t.SetIndexNumber(1);
  std::vector<std::string> numbers;
  for (t.First(); !t.Eof() && numbers.size() < 8; t.Next())
    // The demo person's twin customer is the one the demo shows being deleted: it keeps no entries.
    if (t.Obj().RecType->AsInteger() == 0 && _BOff_(t.Obj().Number->AsString()) != kDemoPersonNumber)
      numbers.push_back(t.Obj().Number->AsString());
  return numbers;
}

struct Posted {
  int32_t Id;
  std::string Customer;
  uint32_t Date;
  double Amount;
};

// Posts one entry through the open table t. headId also gives the number in the text, as in
// "Reikningur 20001", and for origin 3 the invoice number. The record id is read after Post, while
// the table still stands on the new row.
Posted PostEntry(_TTableARTrans& t, const std::string& customer, uint32_t date, const Kind& k, double amount,
                 int32_t headId, const char* dim1, const char* dim2) {
  t.Insert();
  ARTransObject& o = t.Obj();
  o.Origin->SetAsInteger(k.Origin);
  o.HeadId->SetAsInteger(headId);
  o.Customer->SetAsString(customer);
  o.JournalDate->SetAsDate(date);
  o.Text->SetAsString(std::string(k.Text) + " " + std::to_string(headId));
  if (k.Origin == 3) o.InvoiceNumber->SetAsString(std::to_string(headId));
  o.ARRecordType->SetAsInteger(k.RecordType);
  o.Amount->SetAsFloat(amount);
  o.Dim1->SetAsString(dim1);
  o.Dim2->SetAsString(dim2);
  t.Post();
  return {o.RecordId->AsInteger(), customer, date, amount};
}

// Settles the entries wholly against each other under one settlement of the first entry's id, as
// the settlement engine writes it: each entry settled by its whole amount, one row each.
void Settle(TzvDefaultDatabase& db, _TTableARTrans& t, const std::vector<Posted>& entries) {
  _TTableARSettled rows(&db);
  rows.Open();
  const int32_t id = entries.front().Id;
  // The flag stays up while posted entries are edited and comes down at the end, because
  // FillLedger goes on posting new entries through the same table. Index 0 is chosen for the
  // search by record id below.
  t.fIsSettling = true;
  t.SetIndexNumber(0);
  for (const Posted& e : entries) {
    // An entry that isn't found gets neither the settled fields nor a settlement row.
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
    // The first entry links to the last, and the others link to the first. For an invoice A paid
    // by B and C that gives A to C, B to A and C to A; for a pair, the two link to each other.
    rows.LinkToRecordId()->SetAsInteger(entries.front().Id == e.Id ? entries.back().Id : entries.front().Id);
    rows.SettlementAmount()->SetAsFloat(e.Amount);
    rows.SettlementCurAmount()->SetAsFloat(e.Amount);
    rows.Customer()->SetAsString(e.Customer);
    // The callers list the invoice first and its payments by date, so each row bears the date of
    // the last payment, when the invoice became fully paid.
    rows.JournalDate()->SetAsDate(entries.back().Date);
    rows.Post();
  }
  t.fIsSettling = false;
}

void FillLedger(TzvDemoContext& context, const std::vector<std::string>& customers) {
  TzvDefaultDatabase& db = context.Database;
  const uint32_t today = MachineDate();
  // From 1 January of last year, so the span is at least 365 days, and days - 40 further down
  // stays well above zero.
  const uint32_t first = PackDate(DateYear(today) - 1, 1, 1);
  const int days = NumberOfDays(first, today);
  _TTableARTrans t(&db);
  t.Open();
  const int count = 300 + static_cast<int>(context.Draw(201));
  // One counter for entries of all kinds, raised before use: the first entry gets 20001, and the
  // settled invoices and their payments carry on from where the loop stops.
  int32_t invoice = 20000;
  std::vector<Posted> interest;
  for (int i = 0; i < count; ++i) {
    // The roll walks down the shares. A roll of 60 passes the 55 of invoices, leaves 5, and falls
    // within the 8 of credit notes; a roll of 70 leaves 15, then 7, and becomes a payment.
    uint32_t roll = context.Draw(100);
    const Kind* k = &kKinds[0];
    for (const Kind& kind : kKinds) {
      if (roll < static_cast<uint32_t>(kind.Share)) {
        k = &kind;
        break;
      }
      roll -= static_cast<uint32_t>(kind.Share);
    }
    const std::string& customer = customers[context.Draw(static_cast<uint32_t>(customers.size()))];
    const uint32_t date = IncDay(first, static_cast<int>(context.Draw(static_cast<uint32_t>(days))));
    // For an invoice this gives 5000 to 499999, for a payment -5000 to -299999, in whole numbers.
    const double amount = k->Sign * static_cast<double>(k->Least + context.Draw(static_cast<uint32_t>(k->Most - k->Least)));
    // The dimensions drawn in a fixed order, the second first, as demos have always drawn them.
    const char* dim2 = kDim2[context.Draw(4)];
    const char* dim1 = kDim1[context.Draw(4)];
    const Posted p = PostEntry(t, customer, date, *k, amount, ++invoice, dim1, dim2);
    // Keeps at most two interest entries, of the first customer alone, for the interest note at
    // the end.
    if (k->RecordType == 5 && interest.size() < 2 && customer == customers.front()) interest.push_back(p);
  }
  // Invoices paid in full, some in one payment and some in two.
  for (int i = 0; i < 12; ++i) {
    const std::string& customer = customers[static_cast<size_t>(i) % customers.size()];
    // Stopping 40 days short of today leaves room for the latest payment, 30 days after the
    // invoice, so no payment is dated in the future.
    const uint32_t date = IncDay(first, static_cast<int>(context.Draw(static_cast<uint32_t>(days - 40))));
    // Whole thousands from 10000 to 99000, so that half of it is exact and two halves cancel the
    // invoice to zero.
    const double amount = 10000 + 1000 * static_cast<double>(context.Draw(90));
    std::vector<Posted> group{PostEntry(t, customer, date, kKinds[0], amount, ++invoice, "01", "")};
    // Rounds 0, 3, 6 and 9 are paid in two halves after 10 and 30 days, the other eight in one
    // payment after 20 days.
    if (i % 3 == 0) {
      group.push_back(PostEntry(t, customer, IncDay(date, 10), kKinds[2], -amount / 2, ++invoice, "01", ""));
      group.push_back(PostEntry(t, customer, IncDay(date, 30), kKinds[2], -amount / 2, ++invoice, "01", ""));
    } else {
      group.push_back(PostEntry(t, customer, IncDay(date, 20), kKinds[2], -amount, ++invoice, "01", ""));
    }
    Settle(db, t, group);
  }
  // One interest note on the first customer's interest entries.
  if (interest.empty()) return;
  _TTableARInterestHead head(&db);
  head.Open();
  head.Insert();
  head.Obj().Customer->SetAsString(customers.front());
  head.Obj().CName->SetAsString("Vaxtareikningur");
  head.Obj().InterestNoteNumber->SetAsInteger(1);
  head.Obj().InterestStartDate->SetAsDate(first);
  head.Obj().InterestEndDate->SetAsDate(today);
  double total = 0;
  for (const Posted& p : interest) total += p.Amount;
  head.Obj().InterestAmount->SetAsFloat(total);
  // The head is posted before its lines, which take its record id as their HeadId. Its amount is
  // the sum of the same entries the lines list.
  head.Post();
  _TTableARInterestLine lines(&db);
  lines.Open();
  int32_t sequence = 0;
  for (const Posted& p : interest) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
    lines.Obj().SequenceNumber->SetAsInteger(++sequence);
    lines.Obj().Customer->SetAsString(p.Customer);
    lines.Obj().ARTransactionRecordId->SetAsInteger(p.Id);
    lines.Obj().InterestAmount->SetAsFloat(p.Amount);
    lines.Obj().CurAmount->SetAsFloat(p.Amount);
    lines.Obj().TotalInterestDays->SetAsInteger(30);
    lines.Post();
  }
}

// Needs at least one customer, since it uses the first and the last of the list. Up to three
// customers get both contacts, the first one the workplace with its divisions, and the last one
// the vehicle.
void FillPlaces(TzvDefaultDatabase& db, const std::vector<std::string>& customers) {
  struct Contact {
    const char* Number;
    const char* Name;
    const char* Title;
  };
  const Contact contacts[] = {{"1", "Guðrún Pálsdóttir", "Fjármálastjóri"}, {"2", "Ólafur Jónsson", "Innkaupastjóri"}};
  _TTableARContact c(&db);
  c.Open();
  for (size_t i = 0; i < customers.size() && i < 3; ++i)
    for (const Contact& x : contacts) {
      c.Insert();
      c.Obj().Customer->SetAsString(customers[i]);
      c.Obj().Number->SetAsString(x.Number);
      c.Obj().Name->SetAsString(x.Name);
      c.Obj().Title->SetAsString(x.Title);
      c.Post();
    }
  _TTableARWorkPlace w(&db);
  w.Open();
  w.Insert();
  w.Obj().Customer->SetAsString(customers.front());
  w.Obj().Number->SetAsString("1");
  w.Obj().Name->SetAsString("Aðalskrifstofa");
  w.Obj().Address1->SetAsString("Hafnargötu 4");
  w.Post();
  _TTableARWorkPlaceDivision d(&db);
  d.Open();
  const std::pair<const char*, const char*> divisions[] = {{"1", "Bókhald"}, {"2", "Verkstæði"}};
  for (auto [number, name] : divisions) {
    d.Insert();
    d.Obj().Customer->SetAsString(customers.front());
    // The number of the workplace posted above; with the customer it places the division.
    d.Obj().Workplace->SetAsString("1");
    d.Obj().Number->SetAsString(number);
    d.Obj().Name->SetAsString(name);
    d.Post();
  }
  _TTableARVehicle v(&db);
  v.Open();
  v.Insert();
  v.Obj().Customer->SetAsString(customers.back());
  v.Obj().VehicleType->SetAsString("Sendibifreið");
  v.Obj().RegistrationDate->SetAsDate(PackDate(2021, 5, 3));
  v.Post();
}

}  // namespace

// The way out on an empty list guards the steps below, which draw an index from the list and use
// its first and last items.
void FillReceivablesLedgerCompany(TzvDemoContext& context) {
  const std::vector<std::string> customers = DemoCustomers(context.Database);
  if (customers.empty()) return;
  FillLedger(context, customers);
  FillPlaces(context.Database, customers);
}

}  // namespace zv
