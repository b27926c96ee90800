// Writes through the tables, so that the batch's counters, the voters' log rows and the issues'
// sales-head groups agree with the records.
#include "tools/install/demo/or/fees_and_elections.h"

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_terms.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_link.h"
#include "tables/or/or_elections.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_subscriptions.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "tools/install/installation_maker.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// One row serves three places: the fee type, the member's fee and the batch line.
struct DemoFee {
  const char* Type;
  const char* Description;
  int32_t Interval, Months, Split;
  double Amount;
  bool Card;
};
// The order matters, since row i goes to member i. KORT alone is marked as a card fee, and that
// flag adds the card number to both the fee and its batch line.
constexpr DemoFee kFees[] = {
    {"MÁNGJ", "Mánaðargjald", _TTableORMemberFee::kMonthly, 1, 1, 1500, false},
    {"ÁRGJ", "Árgjald", _TTableORMemberFee::kYearly, 12, 1, 15000, false},
    {"KORT", "Árgjald með korti", _TTableORMemberFee::kYearly, 6, 2, 9000, true},
};

// The company's first customers (any kind), at most `count`.
std::vector<std::string> FirstCustomers(TzvDefaultDatabase& db, size_t count) {
  // Reads in the order of index 1 and stops at the count. A company with fewer customers gives a
  // shorter list, so the caller has to check the size.
  std::vector<std::string> numbers;
  _TTableARCustomer c(&db);
  c.Open();
  c.SetIndexNumber(1);
  for (c.First(); !c.Eof() && numbers.size() < count; c.Next()) numbers.push_back(_BOff(c.Obj().Number->AsString()));
  return numbers;
}

// The fee types must exist before AddFeesAndBatch, whose fees and lines quote them by code.
void AddFeeTypesAndSetUp(TzvDefaultDatabase& db) {
  _TTableORFeeType types(&db);
  types.Open();
  for (const DemoFee& f : kFees) {
    types.Insert();
    types.FieldByNameZv("Feetype")->SetAsString(f.Type);
    types.FieldByNameZv("Description")->SetAsString(f.Description);
    types.Post();
  }
  _TTableARPaymentModes modes(&db);
  modes.Open();
  _TTableORMemberFeeSetup setup(&db);
  setup.Open();
  // Every payment mode found gets a row of its own with the same claims type; without payment
  // modes no setup is written.
  for (modes.First(); !modes.Eof(); modes.Next()) {
    setup.Insert();
    setup.FieldByNameZv("PaymentMode")->SetAsString(modes.Obj().Code->AsString());
    setup.FieldByNameZv("MemberFeeType")->SetAsInteger(_cbORMFClaims);
    setup.Post();
  }
}

// The fees of the members and their batch; answers the fees' batch keys.
void AddFeesAndBatch(TzvDemoContext& context, const std::vector<std::string>& members) {
  TzvDefaultDatabase& db = context.Database;
  const uint32_t today = MachineDate();
  // Runs parallel to members and kFees: keys[i] belongs to the fee of members[i] made from
  // kFees[i], and the batch loop below relies on that.
  std::vector<int32_t> keys;
  _TTableORMemberFee fees(&db);
  fees.Open();
  // Stops at the shorter of the two lists, so neither index can run past its end.
  for (size_t i = 0; i < std::size(kFees) && i < members.size(); ++i) {
    const DemoFee& f = kFees[i];
    fees.Insert();
    ORMemberFeeObject& o = fees.Obj();
    o.Member->SetAsString(members[i]);
    o.Feetype->SetAsString(f.Type);
    o.Description->SetAsString(f.Description);
    o.DateFrom->SetAsDate(PackDayMounthYear(1, 1, DateYear(today)));
    o.RateIntervalType->SetAsInteger(f.Interval);
    o.RateMonth->SetAsInteger(f.Months);
    o.RateSplit->SetAsInteger(f.Split);
    o.Amount->SetAsFloat(f.Amount);
    if (f.Card) {
      o.CreditCardNumber->SetAsString(kDemoFeeCardNumber);
      // Counted from today's year, so the card is not expired when the demo is made, whatever the
      // year.
      o.CreditCardExpDate->SetAsDate(PackDayMounthYear(1, 12, DateYear(today) + 2));
      o.CreditCardName->SetAsString("Korthafi");
    }
    fees.Post();
    // Nothing above sets the batch key, so the table supplies it; it is read back once the fee is
    // posted.
    keys.push_back(o.BatchKey->AsInteger());
  }

  // The first line is collected by a claim the bank reported paid.
  int32_t paidClaim = 0;
  {
    // With no paid claims in the table the number stays 0, and the first batch line is then posted
    // with 0.
    _TTableARBankServicePayedClaims paid(&db);
    paid.Open();
    paid.First();
    if (!paid.Eof()) paidClaim = paid.Obj().ClaimNumber->AsInteger();
  }
  _TTableORMemberFeeTransHead batches(&db);
  batches.Open();
  batches.Insert();
  batches.Obj().ADate->SetAsDate(today);
  batches.Obj().DueDate->SetAsDate(today);
  batches.Obj().Description->SetAsString("Félagsgjöld");
  batches.Post();
  // The batch must be posted by now, as its id goes into each line.
  const int32_t batch = batches.Obj().RecordId->AsInteger();
  _TTableORMemberFeeTrans lines(&db);
  lines.Open();
  // The lines are entered with the batch as their master, and the link is taken off again after
  // the last one.
  lines.LinkMaster(&batches);
  for (size_t i = 0; i < keys.size(); ++i) {
    lines.Insert();
    ORMemberFeeTransObject& l = lines.Obj();
    l.HeadId->SetAsInteger(batch);
    l.BatchKey->SetAsInteger(keys[i]);
    l.Member->SetAsString(members[i]);
    l.PayerType->SetAsInteger(_TTableORMemberFee::kPayerMember);
    l.Payer->SetAsString(members[i]);
    l.ADate->SetAsDate(today);
    l.DateDue->SetAsDate(today);
    l.Feetype->SetAsString(kFees[i].Type);
    // The draw moves the amount in steps of 10, so a draw of 3 turns 1500 into 1530. A line may
    // therefore differ from the amount on its fee.
    l.Amount->SetAsFloat(kFees[i].Amount + 10 * static_cast<double>(context.Draw(10)));
    if (i == 0) l.ClaimNumber->SetAsInteger(paidClaim);
    if (kFees[i].Card) l.CreditCardNumber->SetAsString(kDemoFeeCardNumber);
    lines.Post();
  }
  // Drops the lines' reference to the batch table before either table goes out of scope.
  lines.LinkMaster(nullptr);
}

// Works downwards: the ballot, its questions with their options, then the voters with their
// answers. The ids of the questions and options are collected while they are posted, because the
// answers refer to them. The voters are entered as having voted already.
void AddBallot(TzvDefaultDatabase& db, const std::vector<std::string>& voters) {
  const TDateTime now = LocalNow();
  _TTableORElectionBallot ballots(&db);
  ballots.Open();
  ballots.Insert();
  ballots.Obj().Title->SetAsString(kDemoBallotTitle);
  // A TDateTime counts days, so the ballot runs from yesterday until 30 days from now, and the
  // votes stamped with the same now fall inside it.
  ballots.Obj().DateFrom->SetAsDateTime(now - 1);
  ballots.Obj().DateTo->SetAsDateTime(now + 30);
  ballots.Obj().Status->SetAsInteger(kORBallotOpen);
  ballots.FieldByNameZv("Terms")->SetAsString("Hver félagi greiðir eitt atkvæði í hverjum lið.");
  ballots.Post();
  // Kept as text because the questions, voters and links all store the ballot id as a string.
  const std::string ballot = std::to_string(ballots.Obj().RecordId->AsInteger());

  struct Question {
    const char* Title;
    std::vector<const char*> Options;
  };
  const Question questions[] = {{"Formaður", {"Anna Jónsdóttir", "Bjarni Pálsson"}},
                                {"Hækkun félagsgjalds", {"Já", "Nei", "Skila auðu"}}};
  // Pairs each question's record id with the line ids of its options, in the order the options
  // were posted.
  std::vector<std::pair<int32_t, std::vector<int32_t>>> asked;
  _TTableORElectionHead heads(&db);
  heads.Open();
  _TTableORElectionLine options(&db);
  options.Open();
  // The options are given no head id of their own below; the active master ties each to the
  // question posted last. Each question must therefore be posted before its options.
  options.ActiveMaster(&heads);
  int sequence = 0;
  for (const Question& q : questions) {
    heads.Insert();
    heads.Obj().BallotId->SetAsString(ballot);
    heads.Obj().HeadSequence->SetAsInteger(++sequence);
    heads.Obj().Title->SetAsString(q.Title);
    heads.Post();
    std::vector<int32_t> ids;
    for (const char* answer : q.Options) {
      options.Insert();
      options.Obj().Answer->SetAsString(answer);
      options.Post();
      ids.push_back(options.Obj().LineId->AsInteger());
    }
    asked.emplace_back(heads.Obj().RecordId->AsInteger(), ids);
  }
  options.ActiveMaster(nullptr);

  _TTableORElectionVoter voterTable(&db);
  voterTable.Open();
  _TTableORElectionAnswer answers(&db);
  answers.Open();
  _TTableORElectionVoterAnswerLink links(&db);
  links.Open();
  // Ends at the shorter of the voters and the salts, so each voter has a salt.
  for (size_t v = 0; v < voters.size() && v < std::size(kDemoVoterSalts); ++v) {
    voterTable.Insert();
    voterTable.Obj().BallotId->SetAsString(ballot);
    voterTable.Obj().Number->SetAsString(voters[v]);
    voterTable.Obj().VoterType->SetAsInteger(kORElectionMemberVoters);
    // The same salt goes into the hash below. If the two differed, the hash could not be formed
    // again from the voter's row.
    voterTable.Obj().VoterSalt->SetAsFloat(kDemoVoterSalts[v]);
    voterTable.Obj().HasVoted->SetAsBoolean(true);
    voterTable.Obj().VotingDate->SetAsDateTime(now);
    voterTable.Post();
    const std::string hash = HashValue(voters[v], kDemoVoterSalts[v]);
    for (const auto& [question, ids] : asked) {
      answers.Insert();
      answers.Obj().QuestionId->SetAsInteger(question);
      // Spreads the votes over the options: voters 0, 1 and 2 choose options 0, 1 and 0 of the
      // two-option question and 0, 1 and 2 of the other.
      answers.Obj().AnswerId->SetAsInteger(ids[v % ids.size()]);
      answers.Post();
      // The link joins an answer to the voter's hash instead of the number, and the answer row
      // itself holds no voter. It needs the answer's record id, so the answer is posted first.
      links.Insert();
      links.Obj().AnswerId->SetAsInteger(answers.Obj().RecordId->AsInteger());
      links.Obj().BallotId->SetAsString(ballot);
      links.Obj().VoterHash->SetAsString(hash);
      links.Post();
    }
  }
}

// Head "AB" counted in issues, three issues and two receivers of one customer's subscription.
void AddIssueSubscriptions(TzvDefaultDatabase& db, const std::string& customer) {
  // The setting is written before the first subscription row, so the head, the issues and the fee
  // are all posted under it.
  db.SetGeCtrlNumber(setting::kOrSubscriptionBuildType, 1);
  _TTableORFeeHead heads(&db);
  heads.Open();
  heads.Insert();
  heads.FieldByNameZv("Number")->SetAsString(kDemoFeeHead);
  heads.FieldByNameZv("Name")->SetAsString("Ársritið");
  // Issues are named by year and running number, so 202401 is the first issue of 2024. Both names
  // match issues made in the loop below.
  heads.FieldByNameZv("IssueLast")->SetAsString("202401");
  heads.FieldByNameZv("IssueNext")->SetAsString("202402");
  heads.Post();
  _TTableORFeeHeadIssue issues(&db);
  issues.Open();
  for (int n = 1; n <= 3; ++n) {
    issues.Insert();
    issues.FieldByNameZv("FeeHeadNumber")->SetAsString(kDemoFeeHead);
    issues.FieldByNameZv("Issue")->SetAsString("20240" + std::to_string(n));
    // The issues come four months apart: n of 1, 2 and 3 gives January, May and September.
    issues.FieldByNameZv("IssueDate")->SetAsDate(PackDayMounthYear(1, 4 * n - 3, 2024));
    issues.FieldByNameZv("UnitPrice")->SetAsFloat(2500);
    issues.Post();
  }
  _TTableORMemberFee fees(&db);
  fees.Open();
  // The fee table is told which head it works for before the row is inserted.
  fees.SetRunnedFromORFeeHeadNumber(kDemoFeeHead);
  fees.Insert();
  fees.Obj().Member->SetAsString(customer);
  fees.Obj().FeeHeadNumber->SetAsString(kDemoFeeHead);
  fees.Obj().Feetype->SetAsString(kDemoFeeHead);
  fees.Obj().PayerType->SetAsInteger(_TTableORMemberFee::kPayerCustomer);
  // Two copies, one for each of the two receivers linked below.
  fees.Obj().NumberOfCopies->SetAsInteger(2);
  fees.Post();
  const int32_t fee = fees.Obj().RecordId->AsInteger();
  _TTableGePerson persons(&db);
  persons.Open();
  _TTableGePersonLink links(&db);
  links.Open();
  // Set before the first insert, so that both links are written in this mode.
  links.SetUpdatingFromORMemberFee(true);
  const char* names[] = {"Bókasafn Hafnar", "Lesstofan"};
  // The second receiver's subscription ends with 202403, the last issue made above.
  const char* lastIssue[] = {"", "202403"};
  // Each receiver is a person and a link from the paying customer to that person. The person is
  // posted first because the link names its number; the link also carries the head and the record
  // id of the fee, which ties the receiver to this subscription.
  for (int i = 0; i < 2; ++i) {
    persons.Insert();
    persons.Obj().PersonType->SetAsInteger(_cbCRMLTSubscriptor);
    persons.Obj().Number->SetAsString(kDemoSubscribers[i]);
    persons.Obj().AliasNumber->SetAsString(kDemoSubscribers[i]);
    persons.Obj().FullName->SetAsString(names[i]);
    persons.Post();
    links.Insert();
    links.Obj().FromPersonType->SetAsInteger(_cbCRMLTCustomers);
    links.Obj().FromNumber->SetAsString(customer);
    links.Obj().ToPersonType->SetAsInteger(_cbCRMLTSubscriptor);
    links.Obj().ToNumber->SetAsString(kDemoSubscribers[i]);
    links.Obj().ExtraLinkNumber->SetAsString(kDemoFeeHead);
    links.Obj().ORMemFeeRecordId->SetAsInteger(fee);
    links.Obj().IssueFrom->SetAsString("202401");
    links.Obj().IssueTo->SetAsString(lastIssue[i]);
    links.Post();
  }
}

}  // namespace

void FillFeesAndElectionsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const std::vector<std::string> customers = FirstCustomers(db, 3);
  // The fees, the batch and the ballot are laid out for three customers. With fewer nothing is
  // written, and the election clock is not touched.
  if (customers.size() < 3) return;
  // The demo's voters are added inside the ballot's window by the local clock: no time server is
  // asked while an installation is made.
  SetElectionClock([] { return LocalNow(); });
  // The destructor puts the default clock back on every way out, also when the work below throws.
  // The object outlives the transaction, so the local clock holds until that has ended.
  struct Restore {
    ~Restore() { SetElectionClock(nullptr); }
  } restore;
  // The steps run in one transaction and in this order, since the fees need their types.
  RunInTransaction(&db, [&] {
    AddFeeTypesAndSetUp(db);
    AddFeesAndBatch(context, customers);
    AddBallot(db, customers);
    // Only the company with index 1 gets the issue subscription, paid by the first of the three
    // customers; the setting that counts in issues is changed there alone.
    if (context.CompanyIndex == 1) AddIssueSubscriptions(db, customers[0]);
  });
}

}  // namespace zv
