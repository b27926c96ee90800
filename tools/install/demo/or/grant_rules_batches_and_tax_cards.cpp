// Writes through the tables, so that the batch's counters follow its lines; the fund and the
// member are those of the funds and remittances and the members steps; the tax cards run over
// this year.
#include "tools/install/demo/or/grant_rules_batches_and_tax_cards.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/member_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grant_rules.h"
#include "tables/or/or_tax_cards.h"
#include "tools/install/demo/or/funds_and_remittances.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {


// Sets up limits on grants, a payment batch and tax data for one member, and writes nothing in a
// company where he is missing. AddRule writes a rule head and one line for each grant the rule
// covers. The batch goes in as head, then payments, and then its first payment is reopened and
// marked paid; the yearly statement repeats that amount. The year is taken once from the machine
// date, and the dates written here are built from it.
void AddRule(TzvDefaultDatabase& db, int32_t type, double value, std::initializer_list<const char*> grants) {
  _TTableORGrantRuleHead rules(&db);
  rules.Open();
  _TTableORGrantRuleLine lines(&db);
  lines.Open();
  lines.LinkMaster(&rules);
  rules.Insert();
  ORGrantRuleHeadObject& r = rules.Obj();
  r.RuleType->SetAsInteger(type);
  r.RuleValue->SetAsFloat(value);
  r.IntervalType->SetAsInteger(0);
  r.Interval->SetAsInteger(365);
  // The head is posted before the lines, which name only fund and grant and get their rule through
  // the link.
  rules.ValidatePost();
  for (const char* grant : grants) {
    lines.Insert();
    lines.Obj().FundCode->SetAsString(kDemoSicknessFund);
    lines.Obj().Grant->SetAsString(grant);
    lines.Post();
  }
  lines.LinkMaster(nullptr);
}

}  // namespace

void FillGrantRulesBatchesAndTaxCardsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // The grants are paid to a member: a company without him has no grants.
  if (!ORMemberExists(db, kDemoGrantMember, false)) return;
  const int year = DateYear(MachineDate());
  RunInTransaction(&db, [&] {
    // The three payments below come to 50000, half of rule A's 100000, and the single G1 payment
    // stays under rule B's count of 2.
    AddRule(db, kGrantRuleAmountToDate, kDemoRuleAAmount, {kDemoGrantG1, kDemoGrantG2});
    AddRule(db, kGrantRuleCountToDate, kDemoRuleBCount, {kDemoGrantG1});

    // A batch of three payments, the first of them paid.
    _TTableORGrantPaymentHead batches(&db);
    batches.Open();
    _TTableORGrantPaymentLine payments(&db);
    payments.Open();
    // Linked before the batch is inserted; the link has to last until the first payment has been
    // marked paid.
    payments.LinkMaster(&batches);
    batches.Insert();
    batches.Obj().Description->SetAsString("Styrkgreiðslur");
    batches.Obj().FundCode->SetAsString(kDemoSicknessFund);
    batches.Obj().BatchNumber->SetAsInteger(1);
    batches.Post();
    // The counter picks both grant and day: 0 gives G1 on 1 February, 1 and 2 give G2 on 2 and 3
    // February.
    int n = 0;
    for (double amount : kDemoGrantPayments) {
      payments.Insert();
      ORGrantPaymentLineObject& p = payments.Obj();
      p.MemberNumber->SetAsString(kDemoGrantMember);
      p.FundCode->SetAsString(kDemoSicknessFund);
      p.Grant->SetAsString(n == 0 ? kDemoGrantG1 : kDemoGrantG2);
      p.PaymentDate->SetAsInteger(static_cast<int32_t>(PackDate(year, 2, 1 + n)));
      p.GrantAmount->SetAsFloat(amount);
      p.PaymentAmount->SetAsFloat(amount);
      payments.Post();
      ++n;
    }
    // The loop leaves the table on the last payment. With the link still set, First goes back to
    // the start of this batch, the 25000 of G1.
    payments.First();
    payments.Edit();
    payments.Obj().Status->SetAsInteger(kGrantPaymentPaid);
    payments.Obj().RecordPaid->SetAsBoolean(true);
    // Four days after the planned 1 February, which PaymentDate keeps.
    payments.Obj().ActualPaymentDate->SetAsInteger(static_cast<int32_t>(PackDate(year, 2, 5)));
    payments.Post();
    payments.LinkMaster(nullptr);

    // His card for the whole year, his spouse's for its first half.
    _TTableOrTaxCard cards(&db);
    cards.Open();
    cards.Insert();
    cards.Obj().Member->SetAsString(kDemoGrantMember);
    // No end date is set on this card, while the spouse's card is closed on 30 June.
    cards.Obj().DateFrom->SetAsInteger(static_cast<int32_t>(PackDate(year, 1, 1)));
    cards.Obj().Percent->SetAsFloat(100);
    cards.ValidatePost();
    _TTableOrTaxCardSpouse spouseCards(&db);
    spouseCards.Open();
    spouseCards.Insert();
    // The spouse's card is filed under the member's own number.
    spouseCards.Obj().Member->SetAsString(kDemoGrantMember);
    spouseCards.Obj().DateFrom->SetAsInteger(static_cast<int32_t>(PackDate(year, 1, 1)));
    spouseCards.Obj().DateTo->SetAsInteger(static_cast<int32_t>(PackDate(year, 6, 30)));
    spouseCards.Obj().Percent->SetAsFloat(50);
    spouseCards.ValidatePost();

    _TTableOrTaxCardAccumulate carried(&db);
    carried.Open();
    carried.Insert();
    carried.Obj().Member->SetAsString(kDemoGrantMember);
    // Year is written as text in this table and the next, so the number is turned into a string.
    carried.Obj().Year->SetAsString(std::to_string(year));
    carried.Obj().Amount->SetAsFloat(20000);
    carried.Obj().SpouseAmount->SetAsFloat(10000);
    carried.ValidatePost();

    _TTableORRsk201 statement(&db);
    statement.Open();
    statement.Insert();
    statement.Obj().Year->SetAsString(std::to_string(year));
    statement.Obj().Member->SetAsString(kDemoGrantMember);
    // Only the paid amount, 25000, is stated; the two unpaid payments are left out.
    statement.Obj().RSKField02->SetAsFloat(kDemoGrantPayments[0]);
    statement.ValidatePost();
  });
}

}  // namespace zv
