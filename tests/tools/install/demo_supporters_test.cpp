// Supporters and appeals on the demo installation, the way a new user meets them: the next
// supporter takes the next number of the series and shows as a possible duplicate of a look-alike, a supporter with gifts stays while another goes
// with everything he had, the demo's bands refuse an overlapping one, and no card keeps its code.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/donation_lookups.h"
#include "tables/do/do_registers.h"
#include "tables/do/do_supporters.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/do/supporters_and_appeals.h"

namespace zv {
namespace {

class DemoSupporters : public test::InstallationTest {
protected:
  DemoSupporters() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  int Dependants(const std::string& supporter) {
    int n = 0;
    _TTableDoGADS gads(db_.get());
    _TTableDoSOMandate mandates(db_.get());
    _TTableDoCreditCard cards(db_.get());
    _TTableDoPledge pledges(db_.get());
    for (TzvTable* t : std::initializer_list<TzvTable*>{&gads, &mandates, &cards, &pledges}) {
      t->Open();
      for (t->First(); !t->Eof(); t->Next())
        n += BOff(t->FieldByNameZv("SupporterIdNumber")->AsString()) == supporter;
    }
    return n;
  }
};

TEST_F(DemoSupporters, NumberingDeletesBandsAndCards) {
  _TTableDoSupporter s(db_.get());
  s.Open();
  s.Insert();
  EXPECT_EQ(BOff(s.Obj().IdNumber->AsString()), "D-0006");
  s.Obj().SurName->SetAsString("Dal");
  s.Obj().FirstName->SetAsString("Evan");
  s.Obj().ZipCode->SetAsString("101");
  s.Post();
  EXPECT_EQ(db_->GetGeCtrlString(55), "D-0006");
  std::vector<std::string> alike;
  // "Evan Dal" may be the "Eva Dal" a user is about to add.
  EXPECT_TRUE(DoSupporterPossibleExists(*db_, "", "Dal", "Eva", "101", 1, alike));
  ASSERT_EQ(alike.size(), 1u);
  EXPECT_EQ(BOff(alike[0]), "D-0006");

  s.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
  ASSERT_TRUE(s.Findkey({Variant(kDemoGivingSupporter)}));
  std::string why;
  EXPECT_FALSE(s.CanDelete(why));
  EXPECT_EQ(Dependants(kDemoGivingSupporter), 4);
  ASSERT_TRUE(s.Findkey({Variant(kDemoQuietSupporter)}));
  EXPECT_TRUE(s.CanDelete(why));
  EXPECT_EQ(Dependants(kDemoQuietSupporter), 4);
  s.Delete();
  EXPECT_EQ(Dependants(kDemoQuietSupporter), 0);

  _TTableDoRFVBandRules bands(db_.get());
  bands.Open();
  bands.Insert();
  bands.Obj().ValueType->SetAsInteger(kDemoBandType);
  bands.Obj().ValueFrom->SetAsInteger(5);
  bands.Obj().ValueTo->SetAsInteger(20);
  EXPECT_THROW(bands.Validate(nullptr), Exception);
  bands.Cancel();
  EXPECT_TRUE(DoAppealFundLinkExists(*db_, "JOL", "STYRK"));
  EXPECT_EQ(DoAppealName(*db_, "VOR"), "Vorsöfnun");

  _TTableDoCreditCard cards(db_.get());
  cards.Open();
  int count = 0;
  for (cards.First(); !cards.Eof(); cards.Next(), ++count)
    EXPECT_EQ(cards.Obj().CreditCardSecurityCode->AsString(), "");
  EXPECT_EQ(count, 4);  // the fifth went with its supporter
}

}  // namespace
}  // namespace zv
