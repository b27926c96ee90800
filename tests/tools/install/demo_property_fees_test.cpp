// Property fees on the demo installation, the way the municipality's bookkeeper meets them: the
// initial assessment's lists load without a warning, its revenue books as one balanced journal,
// its payers become customers, its histories and allocations are stored and the first due date
// is debited to the payers; then the change assessment's sale is reviewed and re-allocated, and
// the instalments still to come are debited at once and marked prepaid.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/receivable_lookups.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_property_fee_lists.h"
#include "tables/gl/gl_property_fee_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/gl/property_fees.h"

namespace zv {
namespace {

// Plays one long scenario against the FT company, where each step builds on what the earlier ones
// stored: customers are saved before the allocations, and allocations before anything is debited
// to a payer. Load turns an assessment's stored lists into a controller, the controller writes to
// the database, and Read fetches a resulting journal back as sums the test can compare. Message
// boxes land in boxes_ instead of on a screen, so an unexpected warning shows as a non-empty
// vector.
class DemoPropertyFees : public test::InstallationTest {
protected:
  DemoPropertyFees() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    ft_ = Connect("jon", "FT");
    IsRunInControlCenterService = true;
    // The callback holds a pointer to this fixture, so TearDown has to clear it; a later message
    // would otherwise write into a destroyed vector.
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { boxes_.push_back(text); };
  }
  void TearDown() override {
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    // The connection is released before the base class takes down the installation it was opened
    // on.
    ft_.reset();
    InstallationTest::TearDown();
  }
  // Looks the assessment up by number to get its record id, loads the five raw lists with both,
  // and processes them into the controller's own lists, which the later steps work from.
  std::unique_ptr<TFastegjController> Load(const std::string& number) {
    _TTableGLFastAL a(ft_.get());
    a.Open();
    a.SetIndexNumber(1);
    EXPECT_TRUE(a.Findkey({Variant(number)}));
    auto c = std::make_unique<TFastegjController>(*ft_);
    TCsvLines types, gbr, g, f, d;
    c->LoadAll5CsvStringLists(number, a.Obj().RecordId->AsInteger(), types, gbr, g, f, d);
    c->ProcessAll5CsvStringLists(types, gbr, g, f, d);
    return c;
  }
  // Both sums are kept as positive sizes, so a balanced journal has Debit equal to Credit. Payers
  // is a set: its size counts different accounts, while CustomerLines counts lines.
  struct Journal {
    int Lines = 0, CustomerLines = 0;
    double Debit = 0, Credit = 0;
    std::set<std::string> Payers;
  };
  // Finds the journal by its description alone, so each journal read here needs a description of
  // its own; booking the same one twice makes count 2 and fails.
  Journal Read(const std::string& description) {
    _TTableGLJournalHead heads(ft_.get());
    heads.Open();
    int32_t head = 0, count = 0;
    for (heads.First(); !heads.Eof(); heads.Next())
      if (heads.Obj().Description->AsString() == description) head = heads.Obj().RecordId->AsInteger(), ++count;
    EXPECT_EQ(count, 1) << description;
    Journal j;
    _TTableGLJournalLine t(ft_.get());
    t.Open();
    t.SetRange({Variant(head)}, {Variant(head)});
    for (t.First(); !t.Eof(); t.Next()) {
      ++j.Lines;
      // The sign decides the side: lines of 100 and -100 give 100 in Debit and 100 in Credit.
      const double amount = t.Obj().Amount->AsFloat();
      (amount > 0 ? j.Debit : j.Credit) += std::fabs(amount);
      if (t.Obj().JournalType->AsInteger() == 1) {
        ++j.CustomerLines;
        j.Payers.insert(BOff(t.Obj().SubAccount->AsString()));
      }
    }
    return j;
  }

  std::unique_ptr<TzvDefaultDatabase> ft_;
  std::vector<std::string> boxes_;
};

TEST_F(DemoPropertyFees, AnAssessmentAndItsChangeFromListsToJournals) {
  auto c = Load(kDemoInitialAssessment);
  // The streamed text is evaluated only when the check fails, and then boxes_ has a first entry.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  ASSERT_EQ(c->dList.size(), 12u * kDemoPropertyCount);

  c->MakeBookingSumsListFromRawData();
  ASSERT_EQ(c->BookingSumList.size(), 5u);
  double sum = 0;
  for (const TBookingSumItem& b : c->BookingSumList) {
    EXPECT_EQ(b.ErrorMsg, "") << b.Description;
    sum += b.Amount;
  }
  // The sums are signed, so debits and credits cancel out; the tolerance absorbs floating-point
  // error.
  EXPECT_NEAR(sum, 0, 1e-6);
  c->SaveBookingSumsListToGL(PackDate(2025, 1, 1), "FG-2025");
  ASSERT_TRUE(c->fBookingSumsSavePerformed);
  const Journal revenue = Read("Fasteignagjöld tekjufærð");
  EXPECT_EQ(revenue.Lines, 5);
  EXPECT_NEAR(revenue.Debit, revenue.Credit, 1e-6);

  c->MakeNewCustListFromRawData();
  EXPECT_FALSE(c->CustList.empty());
  c->SaveCustListToARCust();
  ASSERT_TRUE(c->fCustSavePerformed) << boxes_.back();
  for (const TdItem& d : c->dList) ASSERT_TRUE(ARCustomerExists(*ft_, d.d_kt, false, true)) << d.d_kt;
  EXPECT_EQ(ARCustomerName(*ft_, "1203705079"), "Anna Sigurðardóttir") << "named from the national register";

  ASSERT_TRUE(c->SaveGbrToGLFastEGTable());
  ASSERT_TRUE(c->SaveGToGLFastSkTable());
  c->MakeAllocListFromRawData();
  ASSERT_EQ(c->DueDatesSumList.size(), 12u);
  c->SaveAllocListToGLFastGD();
  ASSERT_TRUE(c->fAllocationSavePerformed) << boxes_.back();
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();

  const uint32_t first = c->DueDatesSumList.front().DueDate;
  // The builder gets only the database, a number, a date and a sum, so it depends on the
  // allocations having been saved above.
  TFastegjGLJournalBuilder builder(*ft_);
  ASSERT_TRUE(builder.BuildAllocationGLJournal(kDemoInitialAssessment, first, c->DueDatesSumList.front().AmountSum,
                                               "FG-01"));
  const Journal allocation = Read("Fastegj. skuldfærð " + FormattedDate(first));
  // One customer line for each property and equally many different payers means that no payer
  // stands for two properties.
  EXPECT_EQ(allocation.CustomerLines, kDemoPropertyCount);
  EXPECT_EQ(allocation.Payers.size(), static_cast<size_t>(kDemoPropertyCount)) << "each payer is debited";
  EXPECT_NEAR(allocation.Debit, allocation.Credit, 1e-6) << "the interim account is credited with the total";

  // The change assessment: the sold property's open instalments move to its new payer.
  auto change = Load(kDemoChangeAssessment);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  change->AnnotateRawGbr(kDemoInitialAssessment);
  EXPECT_TRUE(change->RawGbrIsErrorFree() && change->RawGbrIsWarningFree());
  change->MakeNewCustListFromRawData();
  // The first round already made customers of the other payers, so only the new payer is left to
  // add.
  ASSERT_EQ(change->CustList.size(), 1u);
  change->SaveCustListToARCust();
  ASSERT_TRUE(change->MakeAllocChangesListFromRawData());
  EXPECT_EQ(change->AllocList.size(), 24u) << "twelve instalments out, twelve in";
  change->SaveAllocChangesListToGLFastGD();
  ASSERT_TRUE(change->fAllocationChangesSavePerformed) << boxes_.back();
  ASSERT_TRUE(change->SaveGbrToGLFastEGTable());

  // The instalments due after June are debited at once and marked prepaid.
  const uint32_t june = PackDate(2025, 6, 1);
  const int late = builder.NumberOfLateAllocationsDetected(kDemoInitialAssessment, june);
  // Six of the twelve due dates remain after the cut-off. The sale moved instalments without
  // adding open ones, so the total is still six times the number of properties.
  EXPECT_EQ(late, 6 * kDemoPropertyCount);
  builder.BuildLateAllocationsGLJournal(kDemoInitialAssessment, june, late, "FG-SB");
  const Journal lateJournal = Read("Viðbótar faste.gj skuldfærð");
  EXPECT_EQ(lateJournal.CustomerLines, late);
  EXPECT_TRUE(lateJournal.Payers.contains("6006006009")) << "the new payer's instalments are among them";
  EXPECT_NEAR(lateJournal.Debit, lateJournal.Credit, 1e-6);
  // Counting again finds nothing, so a second run would not debit the same instalments twice.
  EXPECT_EQ(builder.NumberOfLateAllocationsDetected(kDemoInitialAssessment, june), 0);
}

}  // namespace
}  // namespace zv
