// The sickness fund's membership rules, the union's calculation rule and the remittance-code
// mappings on the demo installation, and what a union office does with the demo's posted journals
// on 15 November 2024: the remittance lines of dues and the sickness fund, stamped once so a
// second run of only new journals gives the grand total alone; the months-paid rules of a member
// paid May to October, and of the same member with a month gone; a copy of a posted journal
// found as a duplicate.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_journal_side_tables.h"
#include "tables/or/or_journal_utils.h"
#include "tables/or/or_tables.h"
#include "tables/system/company.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/or/careers_journals_and_meetings.h"
#include "tools/install/demo/or/fund_rules_and_mappings.h"
#include "tools/install/demo/or/funds_and_remittances.h"

namespace zv {
namespace {

int32_t DemoFundRulesAndMappingsTestD(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

class DemoFundRulesAndMappings : public test::InstallationTest {
protected:
  DemoFundRulesAndMappings() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    clock_.emplace(EncodeDate(2024, 11, 15));
  }
  void TearDown() override {
    clock_.reset();
    InstallationTest::TearDown();
  }
  // The labour-union number the demo union is known by in the remittance files; the register
  // gets the union when it lacks it.
  int32_t DemoUnionNumber() {
    _TTableMembershipCompany unions(db_.get());
    unions.Open();
    unions.SetIndexNumber(1);
    if (!unions.Findkey({Variant(kDemoJournalUnion)})) {
      unions.Insert();
      unions.Obj().Number->SetAsString(kDemoJournalUnion);
      unions.Obj().Description->SetAsString("Félag rafiðnaðarmanna");
      unions.Obj().LaborUnionNumber->SetAsString("209");
      unions.Post();
    }
    return std::stoi(_BOff_(unions.Obj().LaborUnionNumber->AsString()));
  }
  std::optional<ScopedClock> clock_;
};

TEST_F(DemoFundRulesAndMappings, AUnionOfficeExportsChecksRulesAndFindsDuplicates) {
  for (const char* company : {"VH", "FT"}) {
    SCOPED_TRACE(company);
    auto db = Connect("jon", company);
    _TTableOrFund funds(db.get());
    funds.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    ASSERT_TRUE(funds.Findkey({Variant(kDemoSicknessFund)}));
    EXPECT_EQ(funds.Obj().MembershipMonthPayedInSequence->AsInteger(), 3);
    EXPECT_EQ(funds.Obj().MembershipMonthPayedTotal->AsInteger(), 6);
    EXPECT_EQ(funds.Obj().MembershipVariation->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(funds.Obj().MembershipMinAmountPerMonth->AsFloat(), kDemoSicknessMonthlyMinimum);
    _TTableORJournalCalcRules rules(db.get());
    rules.Open();
    rules.SetIndexNumber(_TTableORJournalCalcRules::kByUnionFund);
    ASSERT_TRUE(rules.Findkey({Variant(kDemoJournalUnion), Variant(kDemoSicknessFund)}));
    EXPECT_EQ(_BOff_(rules.Obj().Customer->AsString()), kDemoEmployerA);
    _TTableORSALMappings mappings(db.get());
    mappings.Open();
    int n = 0;
    for (mappings.First(); !mappings.Eof(); mappings.Next()) ++n;
    EXPECT_EQ(n, 2);
  }

  // The export of the union's four posted journals of May to August: five members, dues and the
  // sickness fund. (The careers step's journals of September and October have an amount in a
  // column without a fund, which stops an export.)
  const std::string unionNumber = std::to_string(DemoUnionNumber());
  db_->SetGeCtrlString(24758, unionNumber);
  TOrJournalUtils utils;
  utils.Init(*db_);
  TORExportRequest request;
  request.DateFrom = DemoFundRulesAndMappingsTestD(2024, 5, 1);
  request.DateTo = DemoFundRulesAndMappingsTestD(2024, 8, 31);
  request.SALTypes = {1, 5};
  request.MarkExported = true;
  TORExportResult got = utils.ExportJournals(request);
  EXPECT_EQ(got.JournalCount, 4);
  ASSERT_EQ(got.Lines.size(), 4u * 5 * 2 + 2 + 1);
  const std::string today = "20241115", employer = kDemoEmployerA, member = kDemoRemittedMembers[0];
  const std::string u = std::string(3 - std::min<size_t>(3, unionNumber.size()), '0') + unionNumber;
  EXPECT_EQ(got.Lines[0], employer + today + "F" + u + member + "202405000000520000000000000000000 2024050120240531100");
  EXPECT_EQ(got.Lines[19], employer + today + "F" + u + kDemoRemittedMembers[4] +
                               "202408000000520000000000000000000 2024080120240831100");
  EXPECT_EQ(got.Lines[20], "0000000000" + today + "F" + u + std::string(16, ' ') +
                               "000010400000000000000000000S0000000000000000000");
  EXPECT_EQ(got.Lines[21].substr(0, 38), employer + today + "S" + u + member + "202405");
  EXPECT_EQ(got.Lines[41], "0000000000" + today + "S" + u + std::string(16, ' ') +
                               "000000000000000005200000000S0000000000000000000");
  EXPECT_EQ(got.Lines[42], "0000000000" + today + std::string(20, ' ') +
                               "000010400000000005200000000S0000000000000000000");
  // Stamped: a run of only new journals finds none of them.
  request.MarkExported = false;
  request.OnlyExportNew = true;
  EXPECT_EQ(utils.ExportJournals(request).Lines,
            std::vector<std::string>{"0000000000" + today + std::string(20, ' ') +
                                     "000000000000000000000000000S0000000000000000000"});

  // Paid May to October: this month is allowed for, six months in sequence.
  EXPECT_TRUE(utils.CheckORMembershipRules(member, kDemoSicknessFund, 0, 2147483647));
  EXPECT_TRUE(utils.MemberActiveInVacationFund(member, kDemoSicknessFund));
  EXPECT_TRUE(utils.MemberActiveInVacationFund(member, ""));  // the holiday fund has no rules
  EXPECT_FALSE(utils.MemberActiveInVacationFund("0000000000", kDemoSicknessFund));  // no member
  EXPECT_TRUE(utils.HasCustomerPaidForMember(employer, member, kDemoSicknessFund, DemoFundRulesAndMappingsTestD(2024, 8, 1), DemoFundRulesAndMappingsTestD(2024, 8, 31)));
  {
    _TTableORPostedJournalLine lines(db_.get());
    lines.Open();
    lines.SetIndexNumber(_TTableORJournalLine::kByMember);
    lines.SetRange({Variant(member)}, {Variant(member)});
    bool gone = false;
    for (lines.First(); !lines.Eof() && !gone; lines.Next())
      if (DateMonth(static_cast<uint32_t>(lines.Obj().DateFrom->AsInteger())) == 8) {
        lines.Delete();
        gone = true;
      }
    ASSERT_TRUE(gone);
  }
  EXPECT_FALSE(utils.CheckORMembershipRules(member, kDemoSicknessFund, 0, 2147483647));

  // A copy of the September journal, about to be posted again.
  _TTableORPostedJournalHead posted(db_.get());
  posted.DoSkipLookupAndCalcFields = true;
  posted.Open();
  posted.SetIndexNumber(4);
  posted.FindNearest({Variant(DemoFundRulesAndMappingsTestD(2024, 9, 1))}, false);
  ASSERT_EQ(posted.Obj().DateFrom->AsInteger(), DemoFundRulesAndMappingsTestD(2024, 9, 1));
  const int32_t source = posted.Obj().RecordId->AsInteger();
  const std::string batch = std::to_string(posted.Obj().BatchId->AsInteger());
  const double total = posted.Obj().TotalAmount->AsFloat();
  _TTableORJournalHead copy(db_.get());
  copy.DoSkipLookupAndCalcFields = true;
  copy.Open();
  copy.Insert();
  for (const char* f : {"Customer", "WorkplaceId", "MembershipCompany", "DateFrom", "DateTo", "TotalAmount"})
    copy.FieldByNameZv(f)->SetAsString(posted.FieldByNameZv(f)->AsString());
  for (int n = 1; n <= 10; ++n) copy.GetFundId(n).SetAsString(posted.GetFundId(n).AsString());
  copy.Post();
  const int32_t copyId = copy.Obj().RecordId->AsInteger();
  _TTableORPostedJournalLine from(db_.get());
  from.Open();
  from.SetRange({Variant(source)}, {Variant(source)});
  _TTableORJournalLine to(db_.get());
  to.DoSkipLookupAndCalcFields = true;
  to.InFixMode = true;
  to.Open();
  int seq = 0;
  for (from.First(); !from.Eof(); from.Next()) {
    to.Insert();
    to.Obj().HeadId->SetAsInteger(copyId);
    to.Obj().SequenceNumber->SetAsInteger(++seq);
    to.Obj().Supporter->SetAsString(from.Obj().Supporter->AsString());
    for (int n = 1; n <= 10; ++n) to.GetFunds(n).SetAsFloat(from.GetFunds(n).AsFloat());
    to.Post();
  }
  for (bool lines : {false, true}) {
    std::string error;
    EXPECT_TRUE(utils.ORJournalExists(error, employer, true, lines, copyId, total, "", "202409", "1")) << lines;
    EXPECT_EQ(error, lines ? "Uppfærð skilagrein númer " + batch + " er nákvæmlega eins og þessi."
                           : "Uppfærð skilagrein númer " + batch +
                                 " er með sömu upphæð, sama launagreiðanda, aðildarfélag og tímabil.");
  }
}

}  // namespace
}  // namespace zv
