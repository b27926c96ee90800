// Writes through the tables; the journal and the claim add up the giving supporter's transactions.
#include "tools/install/demo/do/donor_journals.h"

#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/do/do_journals.h"
#include "tables/or/or_fund_transactions.h"
#include "tools/install/demo/do/supporters_and_appeals.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

// The rebate of a gift: a quarter of its amount.
constexpr double kRebateShare = 0.25;

// What the journal and the claim need of one fund transaction, copied out so that the transaction
// table can be closed before anything is written. RecordId links a claim line back to its
// transaction.
struct Gift {
  int32_t RecordId;
  uint32_t Date;
  double Amount;
};

}  // namespace

void FillDonorJournalsCompany(TzvDemoContext& context) {
  // Any other company returns here with no records written.
  if (context.Company.CompanyId != "VH") return;
  TzvDefaultDatabase& db = context.Database;
  std::vector<Gift> gifts;
  {
    _TTableOrFundTrans trans(&db);
    trans.Open();
    // Walks the whole fund transaction table and keeps the giving supporter's rows. These come
    // from FillSupportersAndAppealsCompany, which therefore has to run first; with no matching row
    // the list stays empty and both heads are still posted, with zero totals and no lines.
    for (trans.First(); !trans.Eof(); trans.Next())
      if (_BOff_(trans.Obj().Supporter->AsString()) == kDemoGivingSupporter)
        gifts.push_back({trans.Obj().RecordId->AsInteger(), static_cast<uint32_t>(trans.Obj().ReceivingDate->AsInteger()),
                         trans.Obj().Amount->AsFloat()});
  }
  // The three gifts of 2500 that the supporters step writes add up to 7500.
  double total = 0;
  for (const Gift& g : gifts) total += g.Amount;
  const int year = DateYear(MachineDate());

  _TTableDoPostedDonorJournalHead head(&db);
  head.Open();
  head.Insert();
  head.Obj().BatchId->SetAsInteger(1);
  head.Obj().Description->SetAsString("Jólasöfnun, fyrsti ársfjórðungur");
  head.Obj().Fund->SetAsString("STYRK");
  head.Obj().Appeal->SetAsString("JOL");
  head.Obj().Amount->SetAsFloat(total);
  // The last day of the first quarter, so the gifts dated 5 January, 5 February and 5 March fall
  // before it.
  head.Obj().ReceivingDate->SetAsDate(PackDayMounthYear(31, 3, year));
  head.Post();
  _TTableDoPostedDonorJournalLine lines(&db);
  lines.Open();
  // The head is posted before its lines, because each line takes the head's RecordId as its link.
  for (const Gift& g : gifts) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
    lines.Obj().Supporter->SetAsString(kDemoGivingSupporter);
    lines.Obj().Fund->SetAsString("STYRK");
    lines.Obj().Appeal->SetAsString("JOL");
    lines.Obj().ReceivingDate->SetAsDate(g.Date);
    lines.Obj().Amount->SetAsFloat(g.Amount);
    lines.Post();
  }

  _TTableDoTaxRebateHead rebate(&db);
  rebate.Open();
  rebate.Insert();
  rebate.Obj().Description->SetAsString("Skattendurgreiðsla gjafa");
  rebate.Obj().ToDate->SetAsDate(PackDayMounthYear(31, 3, year));
  rebate.Obj().NumberOfTransactions->SetAsInteger(static_cast<int32_t>(gifts.size()));
  // The gifts were filtered to one supporter, so the count of supporters is 1, or 0 when there are
  // no gifts.
  rebate.Obj().NumberOfSupporters->SetAsInteger(gifts.empty() ? 0 : 1);
  rebate.Obj().TotalTransactionAmount->SetAsFloat(total);
  // A total of 7500 gives a rebate of 1875, the same as the claim lines together: three times 2500
  // * 0.25 = 625.
  rebate.Obj().TotalTaxRebateAmount->SetAsFloat(total * kRebateShare);
  rebate.Post();
  _TTableDoTaxRebateLine claims(&db);
  claims.Open();
  for (const Gift& g : gifts) {
    claims.Insert();
    claims.Obj().HeadId->SetAsInteger(rebate.Obj().RecordId->AsInteger());
    claims.Obj().TransactionRecordId->SetAsInteger(g.RecordId);
    // The tax year is the machine's current year, not taken from the gift's own date.
    claims.Obj().TransactionTaxYear->SetAsInteger(year);
    claims.Obj().TransactionAmount->SetAsFloat(g.Amount);
    claims.Obj().TransactionFund->SetAsString("STYRK");
    claims.Obj().SupporterId->SetAsString(kDemoGivingSupporter);
    // The share is stored as a percentage here, 0.25 as 25, while the amount below is worked out
    // from the share itself.
    claims.Obj().TaxPercentage->SetAsFloat(kRebateShare * 100);
    claims.Obj().TaxRebateAmount->SetAsFloat(g.Amount * kRebateShare);
    claims.Obj().ReceivingDate->SetAsDate(g.Date);
    claims.Post();
  }
}

}  // namespace zv
