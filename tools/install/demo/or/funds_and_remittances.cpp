// Writes through the tables, so that counters, member logs, careers and memberships agree.
#include "tools/install/demo/or/funds_and_remittances.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/or/or_fund_payments.h"
#include "tables/or/or_fund_transactions.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_tables.h"
#include "tables/system/company.h"
#include "tools/install/demo/or/careers_journals_and_meetings.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

// Gives each demo company its fund groups and three funds, and builds a chain of remittance data
// on them in the first company. The funds have a transaction of their own; the second one goes
// from the union and workplace through an open journal and six posted ones to ledger rows, a
// settlement, fund transactions and a bank payment. Batch and record ids read back after posting
// tie later rows to earlier ones, so the steps must keep their order. The order of kFunds is
// shared with kMonthAmounts and the numbered fund columns.
struct DemoFund {
  const char* Code;
  const char* Name;
  const char* Group;
  int32_t SalType;
};
constexpr DemoFund kFunds[] = {
    {kDemoUnionFeeFund, "Félagsgjald", "FÉLAG", 1},
    {kDemoSicknessFund, "Sjúkrasjóður", "SJÓÐIR", 5},
    {kDemoHolidayFund, "Orlofssjóður", "SJÓÐIR", 4},
};
// A month's remittance of a member: union fee, sickness and holiday fund.
constexpr double kMonthAmounts[] = {5200, 2600, 650};

// Narrows the packed date to the signed 32-bit value that the integer date fields are given.
int32_t FundsDay(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

// The groups are posted first because each fund names one of them in FundGroup: F1 goes to FÉLAG,
// S1 and O1 to SJÓÐIR.
void FundsAndColumns(TzvDefaultDatabase& db, TzvDemoContext& context) {
  _TTableOrFundGroup groups(&db);
  groups.Open();
  for (auto [id, description] : {std::pair{"FÉLAG", "Félagssjóðir"}, std::pair{"SJÓÐIR", "Styrktarsjóðir"}}) {
    groups.Insert();
    groups.Obj().GroupId->SetAsString(id);
    groups.Obj().Description->SetAsString(description);
    groups.Post();
  }
  _TTableOrFund funds(&db);
  funds.Open();
  int slot = 0;
  for (const DemoFund& f : kFunds) {
    funds.Insert();
    DoFundObject& o = funds.Obj();
    o.FundCode->SetAsString(f.Code);
    o.Name->SetAsString(f.Name);
    o.FundGroup->SetAsString(f.Group);
    o.XMLFundID->SetAsInteger(f.SalType);
    // Type 1, the union fee, gets 0.7; types 5 and 4 get 1.0.
    o.FundPercent->SetAsFloat(f.SalType == 1 ? 0.7 : 1.0);
    // The second company's holiday fund is kept in the first company's books.
    if (context.CompanyIndex > 0 && f.SalType == 4) o.FundzvCompany->SetAsString("VH");
    funds.Post();
    // Each fund takes two neighbouring control strings, code then name: slot 0 fills 24704 and
    // 24705, slot 1 fills 24706 and 24707, slot 2 fills 24708 and 24709. Reordering kFunds
    // therefore moves a fund to another pair.
    db.SetGeCtrlString(24704 + 2 * slot, f.Code);
    db.SetGeCtrlString(24705 + 2 * slot, f.Name);
    ++slot;
  }
}

// Returns the table it was given, so that opening it and the first call on it fit in one
// expression. A temporary does not bind to the reference, so the table has to be a variable of the
// caller.
template <class T>
T& Opened(T& t) {
  t.Open();
  return t;
}

// The journals' union as a membership company of this company, and a new workplace of the
// second employer.
void UnionAndEmployer(TzvDefaultDatabase& db) {
  _TTableMembershipCompany unions(&db);
  Opened(unions).Insert();
  unions.Obj().Number->SetAsString(kDemoJournalUnion);
  unions.Obj().Description->SetAsString(kDemoJournalUnionName);
  unions.Obj().MainCompanyId->SetAsString(db.Company());
  unions.Obj().LaborUnionNumber->SetAsString(kDemoJournalUnionLabourNumber);
  unions.Post();
  _TTableARWorkPlace places(&db);
  Opened(places).Insert();
  places.Obj().Customer->SetAsString(kDemoRemittingEmployer);
  places.Obj().Number->SetAsString(kDemoRemittingWorkplace);
  places.Obj().Name->SetAsString(kDemoRemittingWorkplaceName);
  places.Post();
}

// The journal's claim on the employer in the customer ledger; its record id.
int32_t LedgerRow(TzvDefaultDatabase& db, int32_t batch, int32_t journalDate, double total) {
  _TTableARTrans ledger(&db);
  Opened(ledger).Insert();
  ledger.Obj().Origin->SetAsInteger(18);
  ledger.Obj().HeadId->SetAsInteger(batch);
  ledger.Obj().Customer->SetAsString(kDemoEmployerA);
  ledger.Obj().JournalDate->SetAsInteger(journalDate);
  // The voucher is built from the batch number, so batch 7 gives SK7; HeadId holds the same
  // number.
  ledger.Obj().Voucher->SetAsString("SK" + std::to_string(batch));
  ledger.Obj().Amount->SetAsFloat(total);
  ledger.Obj().CurAmount->SetAsFloat(total);
  ledger.Post();
  // Read only after Post, while the new row is still the current one; the caller needs the id to
  // settle the claim.
  return ledger.Obj().RecordId->AsInteger();
}

}  // namespace

void FillFundsAndRemittancesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  RunInTransaction(&db, [&] { FundsAndColumns(db, context); });
  // Everything below is for the first company alone; the others stop with their funds.
  if (context.CompanyIndex != 0) return;
  RunInTransaction(&db, [&] {
    UnionAndEmployer(db);
    // An open journal for November with two members.
    _TTableORJournalHead open(&db);
    Opened(open).Insert();
    open.Obj().DateFrom->SetAsInteger(FundsDay(2024, 11, 1));
    open.Obj().Customer->SetAsString(kDemoEmployerA);
    open.Obj().WorkplaceId->SetAsString("1");
    open.Obj().MembershipCompany->SetAsString(kDemoJournalUnion);
    open.Post();
    _TTableORJournalLine openLines(&db);
    // The lines are given no head key of their own, so the head is posted and linked before the
    // first line is inserted.
    Opened(openLines).LinkMaster(&open);
    // Only the first two remitted members appear here, each with 5200, 2600 and 650, or 8450
    // together.
    for (int m = 0; m < 2; ++m) {
      openLines.Insert();
      openLines.Obj().Supporter->SetAsString(kDemoRemittedMembers[m]);
      for (int n = 0; n < 3; ++n) openLines.GetFunds(n + 1).SetAsFloat(kMonthAmounts[n]);
      openLines.Post();
    }

    // Six months posted; the lines make the members and their careers and memberships. The
    // journals name no union, so that the union group keeps the members the member demo gives it.
    _TTableORPostedJournalHead posted(&db);
    _TTableORPostedJournalLine postedLines(&db);
    Opened(posted);
    Opened(postedLines).LinkMaster(&posted);
    int32_t firstBatch = 0, secondBatch = 0;
    for (int month = 5; month <= 10; ++month) {
      posted.Insert();
      // A month is journalled on the 10th of the next one: May on 10 June, October on 10 November.
      // The loop ends at month 10, so month + 1 stays within the year.
      posted.Obj().JournalDate->SetAsInteger(FundsDay(2024, month + 1, 10));
      posted.Obj().DateFrom->SetAsInteger(FundsDay(2024, month, 1));
      posted.Obj().Customer->SetAsString(kDemoEmployerA);
      posted.Obj().WorkplaceId->SetAsString("1");
      for (int n = 0; n < 3; ++n) {
        // Columns are numbered from 1 and kFunds from 0. The amounts of the lines use the same
        // shift, so column 2 is the sickness fund in both head and lines.
        posted.GetFundId(n + 1).SetAsString(kFunds[n].Code);
        posted.GetFundHeadText(n + 1).SetAsString(kFunds[n].Name);
      }
      // The factor 5 is the length of kDemoRemittedMembers: 5 times 8450 is 42250. A change to
      // that list needs the same change here, in the ledger total and in the bank amount.
      posted.Obj().TotalAmount->SetAsFloat(5 * (kMonthAmounts[0] + kMonthAmounts[1] + kMonthAmounts[2]));
      posted.Post();
      // Zero marks an id not read yet, so the pass for May fills firstBatch, the pass for June
      // secondBatch, and later passes neither.
      if (firstBatch == 0)
        firstBatch = posted.Obj().BatchId->AsInteger();
      else if (secondBatch == 0)
        secondBatch = posted.Obj().BatchId->AsInteger();
      for (const char* member : kDemoRemittedMembers) {
        postedLines.Insert();
        postedLines.Obj().Supporter->SetAsString(member);
        for (int n = 0; n < 3; ++n) postedLines.GetFunds(n + 1).SetAsFloat(kMonthAmounts[n]);
        postedLines.Post();
      }
    }
    // The first two journals' claims on the employer in the customer ledger; the second is paid.
    const double total = 5 * (kMonthAmounts[0] + kMonthAmounts[1] + kMonthAmounts[2]);
    // The id is dropped because this claim stays open; only the June claim is settled below. Both
    // dates repeat the journal dates of their batches.
    LedgerRow(db, firstBatch, FundsDay(2024, 6, 10), total);
    const int32_t paidRow = LedgerRow(db, secondBatch, FundsDay(2024, 7, 10), total);
    _TTableARSettled settled(&db);
    Opened(settled).Insert();
    // The settlement carries the id of the claim's ledger row, and the same number goes into that
    // row's SettledId below, so the two sides match.
    settled.FieldByNameZv("SettlementId")->SetAsInteger(paidRow);
    settled.FieldByNameZv("Customer")->SetAsString(kDemoEmployerA);
    settled.FieldByNameZv("LinkToRecordId")->SetAsInteger(0);
    settled.FieldByNameZv("SettlementCurAmount")->SetAsFloat(total);
    settled.FieldByNameZv("JournalDate")->SetAsInteger(FundsDay(2024, 7, 25));
    settled.Post();
    {
      _TTableARTrans ledger(&db);
      Opened(ledger).SetIndexNumber(0);
      // The row was written through a table object that is gone by now, so it is found again by
      // its record id before it is edited. If it is not found, the claim stays unmarked.
      if (ledger.Findkey({Variant(paidRow)})) {
        ledger.Edit();
        ledger.Obj().SettledType->SetAsInteger(2);
        ledger.Obj().SettledId->SetAsInteger(paidRow);
        ledger.Post();
      }
    }

    // The sickness fund's share of the first journal, received, and paid on to the fund's bank.
    _TTableOrFundTrans transactions(&db);
    Opened(transactions);
    for (const char* member : kDemoRemittedMembers) {
      transactions.Insert();
      transactions.Obj().Fund->SetAsString(kDemoSicknessFund);
      transactions.Obj().Supporter->SetAsString(member);
      transactions.Obj().ReceivingDate->SetAsInteger(FundsDay(2024, 6, 12));
      // Five rows of 2600 make 13000, the amount of the bank payment below.
      transactions.Obj().Amount->SetAsFloat(kMonthAmounts[1]);
      transactions.Obj().BatchId->SetAsInteger(firstBatch);
      transactions.Obj().BatchCustomer->SetAsString(kDemoEmployerA);
      transactions.Obj().BatchWorkplaceId->SetAsString("1");
      transactions.Post();
    }
    _TTableORFundAmountSetup setup(&db);
    Opened(setup).Insert();
    setup.Obj().FundCode->SetAsString(kDemoSicknessFund);
    setup.Obj().StartDate->SetAsInteger(FundsDay(2024, 1, 1));
    setup.Obj().PercentDayAndOvertime->SetAsFloat(8);
    setup.Obj().PercentDaypay->SetAsFloat(10);
    // The payee and account set here are repeated in the bank transaction below; both places must
    // change together for the payment to match the fund's set-up.
    setup.Obj().SSNumber->SetAsString("5501692829");
    setup.Obj().BankCode->SetAsString("0101");
    setup.Obj().BankAccGroup->SetAsString("26");
    setup.Obj().BankAccount->SetAsString("12345");
    setup.Post();
    _TTableORBankTransactionsRecords bank(&db);
    Opened(bank).Insert();
    bank.Obj().MembershipCompany->SetAsString(kDemoJournalUnion);
    bank.Obj().FundID->SetAsString(kDemoSicknessFund);
    bank.Obj().Amount->SetAsFloat(5 * kMonthAmounts[1]);
    bank.Obj().SSNumber->SetAsString("5501692829");
    bank.Obj().BankCode->SetAsString("0101");
    bank.Obj().BankAccGroup->SetAsString("26");
    bank.Obj().BankAccount->SetAsString("12345");
    bank.Obj().PaymentDate->SetAsInteger(FundsDay(2024, 6, 20));
    bank.Post();
    _TTableORJournalBankTransLink link(&db);
    Opened(link).Insert();
    // The bank table is still on the row just posted, so its record id can be copied. With
    // firstBatch and the fund code the link ties the payment to the sickness fund's part of the
    // May journal.
    link.Obj().BankTransRecordId->SetAsInteger(bank.Obj().RecordId->AsInteger());
    link.Obj().JournalBatchID->SetAsInteger(firstBatch);
    link.Obj().JournalFundCode->SetAsString(kDemoSicknessFund);
    link.Post();
  });
}

}  // namespace zv
