/*
 * Posts invoices for the demo customers through the customer ledger and builds on them: a
 * collection letter per collection customer, three chained statements, then a member's records,
 * attributes and a sample. One open ledger table and one running head id pass from the collections
 * to the statements, so the ids continue and do not repeat within the step. PostInvoice hands back
 * what the later lines quote, which is why each invoice is posted before the letter or statement
 * that shows it. It runs for CompanyIndex 0 alone, with the ledger dates counted from 1 February
 * of last year.
 */
#include "tools/install/demo/or/collections_and_statements.h"

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_collections.h"
#include "tables/ar/ar_statements.h"
#include "tables/ar/ar_trans.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_services.h"
#include "tables/or/or_member_tables.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// What the collection and statement lines quote from a posted ledger entry, kept so that the entry
// need not be read again. Id is the entry's RecordId and Date a packed date, as IncDay takes it.
struct Invoice {
  int32_t Id;
  uint32_t Date;
  double Amount;
  std::string Number;
};

// The table must be open. The head id doubles as the invoice number and goes into the text, so the
// caller passes a fresh one each time. RecordId is read after Post, from the row just written.
Invoice PostInvoice(_TTableARTrans& t, const std::string& customer, uint32_t date, double amount, int32_t headId) {
  t.Insert();
  ARTransObject& o = t.Obj();
  o.Origin->SetAsInteger(3);
  o.ARRecordType->SetAsInteger(2);
  o.HeadId->SetAsInteger(headId);
  o.Customer->SetAsString(customer);
  o.JournalDate->SetAsDate(date);
  // An invoice of 1 February falls due on 3 March, or on 2 March in a leap year.
  o.DueDate->SetAsDate(IncDay(date, 30));
  o.Text->SetAsString("Reikningur " + std::to_string(headId));
  o.InvoiceNumber->SetAsString(std::to_string(headId));
  o.Amount->SetAsFloat(amount);
  t.Post();
  return {o.RecordId->AsInteger(), date, amount, std::to_string(headId)};
}

// Nothing is paid on these invoices, so the total and due amounts are equal on the head and on the
// lines. The counter moves by two per customer: the letters use 90001 to 90004 and FillStatements
// goes on from 90005.
void FillCollections(TzvDefaultDatabase& db, _TTableARTrans& entries, uint32_t first, int32_t& headId) {
  _TTableARCollection heads(&db);
  _TTableARCollectionLine lines(&db);
  heads.Open();
  // The head is posted with its totals already summed from the invoices, so the lines have nothing
  // to add to it.
  lines.SkipRefreshHead = true;
  lines.Open();
  for (const char* customer : kDemoCollectionCustomers) {
    std::vector<Invoice> open;
    // Gives 24000 on the first day and 35000 forty days later, a letter total of 59000. The
    // increment of headId also moves the caller's counter, since it is a reference.
    for (int i = 0; i < 2; ++i)
      open.push_back(PostInvoice(entries, customer, IncDay(first, 40 * i), 24000 + 11000 * i, headId++));
    double total = 0;
    for (const Invoice& inv : open) total += inv.Amount;
    heads.Insert();
    ARCollectionObject& h = heads.Obj();
    h.Customer->SetAsString(customer);
    // Day 120 lies past both due dates, which are day 30 and day 70.
    h.CollectionDate->SetAsDate(IncDay(first, 120));
    h.CollectionCode->SetAsString("1");
    h.AmountTotal->SetAsFloat(total);
    h.AmountTotalDue->SetAsFloat(total);
    // The invoices were added oldest first, so the front one has the oldest date; another order
    // above would break this.
    h.OldestDebtDate->SetAsDate(open.front().Date);
    heads.Post();
    // The lines link to the head by this id, so the head has to be posted before them.
    const int32_t head = h.RecordId->AsInteger();
    for (const Invoice& inv : open) {
      lines.Insert();
      ARCollectionLineObject& l = lines.Obj();
      l.HeadId->SetAsInteger(head);
      l.Customer->SetAsString(customer);
      l.ARTransactionRecordId->SetAsInteger(inv.Id);
      l.Text->SetAsString("Reikningur " + inv.Number);
      l.Amount->SetAsFloat(inv.Amount);
      l.AmountDue->SetAsFloat(inv.Amount);
      l.CurAmount->SetAsFloat(inv.Amount);
      l.CurAmountDue->SetAsFloat(inv.Amount);
      l.Date->SetAsDate(inv.Date);
      l.InvoiceNumber->SetAsString(inv.Number);
      lines.Post();
    }
  }
}

// Three statements a month apart, each showing two new invoices, printed the day they are dated.
void FillStatements(TzvDefaultDatabase& db, _TTableARTrans& entries, uint32_t first, int32_t& headId) {
  _TTableARStatementHead heads(&db);
  _TTableARStatementLine lines(&db);
  _TTableARStatementHeadExtra extras(&db);
  heads.Open();
  lines.Open();
  extras.Open();
  // Carries the end balance of one statement into the beginning balance of the next: the ends are
  // 42500, 95000 and 157500.
  double balance = 0;
  for (int32_t number = 1; number <= 3; ++number) {
    // Statements fall on days 30, 60 and 90. Their invoices are dated 20 and 10 days earlier, so
    // days 10 and 20, 40 and 50, 70 and 80 never overlap.
    const uint32_t date = IncDay(first, 30 * number);
    std::vector<Invoice> shown;
    for (int i = 0; i < 2; ++i)
      shown.push_back(PostInvoice(entries, kDemoStatementCustomer, IncDay(date, -20 + 10 * i),
                                  15000 + 5000 * number + 2500 * i, headId++));
    // Taken before the new invoices are added, so that balance minus begin is the sum of this
    // statement's invoices alone.
    const double begin = balance;
    for (const Invoice& inv : shown) balance += inv.Amount;
    heads.Insert();
    ARStatementHeadObject& h = heads.Obj();
    h.Customer->SetAsString(kDemoStatementCustomer);
    h.CName->SetAsString("Ragnheiður Magnúsdóttir");
    h.CAddress1->SetAsString("Bankastræti 1");
    h.CZipCode->SetAsString("101");
    h.CSSNumber->SetAsString(kDemoStatementCustomer);
    h.StatementNumber->SetAsInteger(number);
    h.StatementDate->SetAsDate(date);
    h.BeginingBalance->SetAsFloat(begin);
    h.EndBalance->SetAsFloat(balance);
    // The two invoices shown are 20 and 10 days old on the statement date, so their whole sum
    // belongs here.
    h.Aging0130->SetAsFloat(balance - begin);
    h.TotalAging->SetAsFloat(balance);
    h.TotalInvoices->SetAsFloat(balance - begin);
    h.Printed->SetAsBoolean(true);
    // Half a day is added to the date, which makes the printing time noon.
    h.PrintedDate->SetAsDateTime(PervasiveDateToDate(date) + 0.5);
    heads.Post();
    const int32_t head = h.RecordId->AsInteger();
    // Findkey below searches by record id, so the ledger must stand on the index that goes with
    // that key.
    entries.SetIndexNumber(0);
    for (const Invoice& inv : shown) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(head);
      lines.Obj().Customer->SetAsString(kDemoStatementCustomer);
      lines.Obj().ARTransactionRecordId->SetAsInteger(inv.Id);
      lines.Post();
      // The entry remembers the statement that showed it.
      if (!entries.Findkey({Variant(inv.Id)})) continue;
      // Reached only when the entry was found; a miss skips the stamp, but its statement line is
      // already posted.
      entries.Edit();
      entries.Obj().StatementNumber->SetAsInteger(number);
      entries.Post();
    }
    extras.Insert();
    extras.Obj().ARSRHeadRecId->SetAsInteger(head);
    extras.Obj().CurrencyCode->SetAsString("ISK");
    extras.Obj().BeginingBalance->SetAsFloat(begin);
    extras.Obj().EndBalance->SetAsFloat(balance);
    extras.Obj().TotalInvoices->SetAsFloat(balance - begin);
    extras.Post();
  }
}

// A membership period and an open career for the customer who is also a member, two attributes
// for one customer, and a sample of the two.
void FillPersons(TzvDefaultDatabase& db) {
  _TTableORMemberShip periods(&db);
  periods.Open();
  periods.Insert();
  periods.Obj().Member->SetAsString(kDemoCustomerAndMember);
  periods.Obj().MembershipNumber->SetAsString(kDemoMembershipNumber);
  // PackDate takes year, month and day in that order.
  periods.Obj().DateFrom->SetAsDate(PackDate(1998, 9, 1));
  periods.Post();
  // The member works at a branch of the statements' customer: an open career there.
  _TTableARWorkPlace places(&db);
  places.Open();
  places.Insert();
  places.Obj().Customer->SetAsString(kDemoStatementCustomer);
  places.Obj().Number->SetAsString(kDemoMemberWorkplace);
  places.Obj().Name->SetAsString(kDemoMemberWorkplaceName);
  places.Post();
  // The career names the workplace by customer and number, so the workplace is posted first.
  _TTableORMemCareer careers(&db);
  careers.Open();
  careers.Insert();
  careers.Obj().Member->SetAsString(kDemoCustomerAndMember);
  careers.Obj().Company->SetAsString(kDemoStatementCustomer);
  careers.Obj().Workplace->SetAsString(kDemoMemberWorkplace);
  // No end date is set, which leaves the career open.
  careers.Obj().DateFrom->SetAsDate(PackDate(2015, 3, 1));
  careers.Obj().Description->SetAsString("Afgreiðsla");
  careers.Post();
  struct Attribute {
    const char* Code;
    const char* Description;
    std::vector<const char*> Values;
  };
  const Attribute attributes[] = {
      {"TÓMSTUNDIR", "Tómstundir", {"Golf", "Skák"}},
      {"FRÉTTABRÉF", "Fréttabréf", {"Já"}},
  };
  _TTableCRAttributeHead heads(&db);
  _TTableCRAttributeLine values(&db);
  _TTableCRAttributeLink links(&db);
  heads.Open();
  values.Open();
  links.Open();
  // Head, value and link are posted in that order because each needs the id of the one before. The
  // attributes give two heads, three values and three links, all to the same customer.
  for (const Attribute& a : attributes) {
    heads.Insert();
    heads.Obj().Attribute->SetAsString(a.Code);
    heads.Obj().Description->SetAsString(a.Description);
    heads.Obj().AttributeTypeInput->SetAsInteger(0);
    heads.Post();
    const int32_t head = heads.Obj().RecordId->AsInteger();
    for (const char* v : a.Values) {
      values.Insert();
      values.Obj().HeadId->SetAsInteger(head);
      values.Obj().ValueString->SetAsString(v);
      values.Post();
      const int32_t line = values.Obj().LineId->AsInteger();
      links.Insert();
      links.Obj().CRMLinkType->SetAsInteger(1);
      links.Obj().CRMNumber->SetAsString(kDemoAttributeCustomer);
      links.Obj().HeadId->SetAsInteger(head);
      links.Obj().LineId->SetAsInteger(line);
      links.Post();
    }
  }
  // The first number is both a customer and a member, so the number type has to say which is
  // meant: 11 for the member, 1 for the customer.
  const TSampleCollection sample{kDemoPersonSample, "Félagi og viðskiptavinur",
                                 {TSampleItem{.Number = kDemoCustomerAndMember, .NumberType = 11},
                                  TSampleItem{.Number = kDemoAttributeCustomer, .NumberType = 1}}};
  MakeCRMSample(db, &sample);
}

}  // namespace

void FillStatementsCompany(TzvDemoContext& context) {
  if (context.CompanyIndex != 0) return;
  TzvDefaultDatabase& db = context.Database;
  _TTableARTrans entries(&db);
  entries.Open();
  const uint32_t today = MachineDate();
  // With this start the latest date used, the collection date, is about 1 June of last year, so
  // every ledger date is in the past.
  const uint32_t first = PackDate(DateYear(today) - 1, 2, 1);
  int32_t headId = kDemoStatementsFirstHeadId;
  FillCollections(db, entries, first, headId);
  FillStatements(db, entries, first, headId);
  FillPersons(db);
}

}  // namespace zv
