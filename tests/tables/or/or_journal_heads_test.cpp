// A remittance journal head: its fund slots from the settings or from the funds valid for its
// union, the defaults of a new journal, a reference two users never share, and the post's status
// reset and memos.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_tables.h"
#include "tables/system/company.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

class ORJournalHeads : public test::InstallationTest {
protected:
  void AddFund(const std::string& code, const std::string& unions) {
    _TTableDoFund funds(db_.get());
    funds.Open();
    funds.Insert();
    funds.Obj().FundCode->SetAsString(code);
    funds.Obj().Name->SetAsString("Sjóður " + code);
    funds.Obj().MembershipNumber->SetAsString(unions);
    funds.Post();
  }
  std::vector<std::string> Slots(_TTableORJournalHead& h) {
    std::vector<std::string> got;
    for (int n = 1; n <= 10; ++n) got.push_back(_BOff_(h.GetFundId(n).AsString()));
    return got;
  }
};

TEST_F(ORJournalHeads, SlotsComeFromTheSettingsOrTheUnionsFunds) {
  for (int n = 1; n <= 12; ++n) AddFund("S" + std::string(n < 10 ? "0" : "") + std::to_string(n), n == 4 ? "9" : "");
  for (int n = 1; n <= 10; ++n) {
    db_->SetGeCtrlString(24704 + 2 * (n - 1), "S" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    db_->SetGeCtrlString(24705 + 2 * (n - 1), "Dálkur " + std::to_string(n));
  }
  struct Case {
    const char* Name;
    const char* Union;
    int32_t UnionFunds;
    std::vector<std::string> Want;
  } cases[] = {
      {"settings, no union", "", 0, {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10"}},
      // Fund 4 serves union 9 only: the later slots move down and the last is empty.
      {"settings, union 5", "5", 0, {"S01", "S02", "S03", "S05", "S06", "S07", "S08", "S09", "S10", ""}},
      // The union's funds in code order, ten of the eleven valid.
      {"union's funds", "5", 1, {"S01", "S02", "S03", "S05", "S06", "S07", "S08", "S09", "S10", "S11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    db_->SetGeCtrlNumber(25917, c.UnionFunds);
    _TTableORJournalHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().MembershipCompany->SetAsString(c.Union);
    h.LoadFunds(db_.get());
    EXPECT_EQ(Slots(h), c.Want);
    EXPECT_EQ(h.FundIndex("s05"), c.Want[3] == "S05" ? 4 : 5);
    EXPECT_THROW(h.FundIndex("X"), Exception);
    h.Cancel();
  }
  _TTableORJournalHead h(db_.get());
  h.Open();
  for (int index : {0, 11}) {
    EXPECT_THROW(h.GetFundId(index), EzvDatabaseError);
    EXPECT_THROW(h.GetFundHeadText(index), EzvDatabaseError);
  }
}

TEST_F(ORJournalHeads, ANewJournalTakesTheLastPeriodAndAReferenceNoOtherUserGets) {
  db_->SetGeCtrlNumber(24706, 1);
  db_->SetGeCtrlString(24731, "SK100");
  _TTableORJournalHead h(db_.get());
  h.Open();
  h.Insert();
  EXPECT_EQ(h.Obj().DateFrom->AsInteger(), static_cast<int32_t>(FirstDayOfMonth(MachineDate())));
  EXPECT_EQ(h.Obj().Reference->AsString(), "SK101");
  h.Obj().DateFrom->SetAsInteger(PackDate(2024, 2, 1));
  EXPECT_EQ(h.Obj().DateTo->AsInteger(), static_cast<int32_t>(PackDate(2024, 2, 29)));
  h.FieldByNameZv("MemoText")->SetAsString("Athugasemd");
  h.Post();
  EXPECT_EQ(GetGeMemo(*db_, h.TableID(), h.Obj().RecordId->AsInteger(), 300, 0).find("Athugasemd"), 0u);
  // The next journal takes the period of the one made last.
  h.Insert();
  EXPECT_EQ(h.Obj().DateFrom->AsInteger(), static_cast<int32_t>(PackDate(2024, 2, 1)));
  h.Cancel();
  // A changed key value resets the status; a changed memo alone does not.
  h.Last();
  h.Edit();
  h.Obj().Status->SetAsInteger(3);
  h.Post();
  h.Edit();
  h.FieldByNameZv("MemoText")->SetAsString("Önnur");
  h.Post();
  EXPECT_EQ(h.Obj().Status->AsInteger(), 3);
  h.Edit();
  h.Obj().TotalAmount->SetAsFloat(500);
  h.Post();
  EXPECT_EQ(h.Obj().Status->AsInteger(), 0);

  // Two users taking references at once never share one.
  std::unique_ptr<TzvDefaultDatabase> other = Connect();
  constexpr int kDraws = 15;
  std::vector<std::string> first, second;
  auto draw = [](TzvDefaultDatabase& db, std::vector<std::string>& out) {
    for (int i = 0; i < kDraws; ++i) out.push_back(ORNextJournalReference(db));
  };
  std::thread a(draw, std::ref(*db_), std::ref(first));
  std::thread b(draw, std::ref(*other), std::ref(second));
  a.join();
  b.join();
  std::set<std::string> all(first.begin(), first.end());
  all.insert(second.begin(), second.end());
  EXPECT_EQ(all.size(), 2u * kDraws);
  EXPECT_EQ(db_->GetGeCtrlString_noMap(24731), "SK132");  // two new journals drew SK101 and SK102
}

TEST_F(ORJournalHeads, ANewJournalNamesTheCompanysOwnUnionWhereTheMemberSystemSaysSo) {
  _TTableMembershipCompany unions(db_.get());
  unions.Open();
  unions.Insert();
  unions.Obj().Number->SetAsString("VR");
  unions.Obj().Description->SetAsString("Verslunarmannafélagið");
  unions.Obj().MainCompanyId->SetAsString(db_->Company());
  unions.Post();
  struct Case {
    const char* Name;
    int32_t SystemType, OnlyOneUnion;
    std::string Want;
  } cases[] = {
      {"plain member system", 0, 1, ""},
      {"sub-company", 3, 0, "VR"},
      {"main company with one union", 1, 1, "VR"},
      {"main company with several unions", 2, 0, ""},
      {"booking centre", 4, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    db_->SetGeCtrlNumber(24695, c.SystemType);
    db_->SetGeCtrlNumber(24756, c.OnlyOneUnion);
    _TTableORJournalHead h(db_.get());
    h.Open();
    h.Insert();
    EXPECT_EQ(_BOff_(h.Obj().MembershipCompany->AsString()), c.Want);
    h.Cancel();
  }
  // A company without a union of its own keeps the journal's union empty.
  unions.First();
  unions.Edit();
  unions.Obj().MainCompanyId->SetAsString("ANNAD");
  unions.Post();
  db_->SetGeCtrlNumber(24695, 3);
  _TTableORJournalHead h(db_.get());
  h.Open();
  h.Insert();
  EXPECT_EQ(_BOff_(h.Obj().MembershipCompany->AsString()), "");
  h.Cancel();
}

}  // namespace
}  // namespace zv::testing
