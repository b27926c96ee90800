// Vendor interest tables: the rules of terms and dated rates, a stored rate corrected in place,
// and an interest note deleted alone taking its lines with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_interest_notes.h"
#include "tables/ap/ap_interest_terms.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

class APInterest : public CompanyTest {
protected:
  // The messages one validation of a new record gathers; empty when it passes.
  template <class T, class O>
  std::string Gathered(const std::function<void(O&)>& fill) {
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    T t(db_.get());
    t.Open();
    std::string gathered;
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
    t.Insert();
    fill(t.Obj());
    try {
      t.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    t.Cancel();
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }

  static void Rate(APInterestTermDateObject& o, uint32_t from, uint32_t to) {
    o.Code->SetAsString("V1");
    o.InterestDateFrom->SetAsInteger(static_cast<int32_t>(from));
    o.InterestDateTo->SetAsInteger(static_cast<int32_t>(to));
    o.Rate->SetAsFloat(12.5);
  }
};

TEST_F(APInterest, TermRules) {
  auto term = [](double rate) {
    return [rate](APInterestTermObject& o) {
      o.Code->SetAsString("V1");
      o.InterestTxt->SetAsString("Dráttarvextir");
      o.Rate->SetAsFloat(rate);
    };
  };
  EXPECT_EQ((Gathered<_TTableAPInterestTerm, APInterestTermObject>(term(0))), "");
  const std::string bad = Gathered<_TTableAPInterestTerm, APInterestTermObject>([](APInterestTermObject& o) {
    o.AmountMinimum->SetAsFloat(-1);
    o.Rate->SetAsFloat(-2);
  });
  for (const char* text : {"Slá verður inn vaxtaskilmála.", "Slá verður inn texta á vaxtafærslu.",
                           "Lágmarksupphæð skuldar", "Vaxtaprósenta verður"})
    EXPECT_NE(bad.find(text), std::string::npos) << text;
}

TEST_F(APInterest, DatedRatesNeedOrderedUnusedDatesButMayBeCorrected) {
  const uint32_t march1 = PackDate(2024, 3, 1), march2 = PackDate(2024, 3, 2);
  using R = APInterestTermDateObject;
  EXPECT_NE((Gathered<_TTableAPInterestTermDate, R>([&](R& o) { Rate(o, march1, march1); }))
                .find("Gildistími frá má ekki vera yngri"),
            std::string::npos);
  EXPECT_EQ((Gathered<_TTableAPInterestTermDate, R>([&](R& o) { Rate(o, march1, march2); })), "");
  _TTableAPInterestTermDate t(db_.get());
  t.Open();
  t.Insert();
  Rate(t.Obj(), march1, march2);
  t.Post();
  // A second rate on the same start date is refused ...
  EXPECT_NE((Gathered<_TTableAPInterestTermDate, R>([&](R& o) { Rate(o, march1, PackDate(2024, 4, 1)); }))
                .find("er nú þegar til"),
            std::string::npos);
  // ... but the stored rate itself may have its percent corrected.
  t.Edit();
  t.Obj().Rate->SetAsFloat(11);
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
}

TEST_F(APInterest, AHeadDeletedAloneTakesItsLines) {
  struct Kind {
    std::function<std::unique_ptr<_TTableAPInterestHead>()> Head;
    std::function<std::unique_ptr<_TTableAPInterestLine>()> Line;
  };
  const Kind kinds[] = {
      {[&] { return std::make_unique<_TTableAPInterestHead>(db_.get()); },
       [&] { return std::make_unique<_TTableAPInterestLine>(db_.get()); }},
      {[&] { return std::make_unique<_TTableAPPostedInterestHead>(db_.get()); },
       [&] { return std::make_unique<_TTableAPPostedInterestLine>(db_.get()); }},
  };
  for (const Kind& k : kinds) {
    auto head = k.Head();
    head->Open();
    int32_t ids[2] = {};
    for (int32_t& id : ids) {
      head->Insert();
      head->Obj().Vendor->SetAsString("17");
      head->Post();
      id = head->Obj().RecordId->AsInteger();
    }
    auto lines = k.Line();
    lines->Open();
    for (int32_t id : ids)
      for (int32_t seq = 1; seq <= 2; ++seq) {
        lines->Insert();
        lines->Obj().HeadId->SetAsInteger(id);
        lines->Obj().SequenceNumber->SetAsInteger(seq);
        lines->Obj().Vendor->SetAsString("17");
        lines->Post();
      }
    ASSERT_TRUE(head->Findkey({Variant(ids[0])}));
    head->Delete();
    int left = 0, others = 0;
    for (lines->First(); !lines->Eof(); lines->Next())
      (lines->Obj().HeadId->AsInteger() == ids[0] ? left : others)++;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(others, 2);
  }
}

}  // namespace
}  // namespace zv::testing
