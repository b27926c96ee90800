// Vendor interest tables: the rules of terms and dated rates, a stored rate corrected in place,
// interest notes as documents (lines numbered and counted by their head, a copy made ready for
// lines of its own) and a note deleted with or without its line table taking its lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

TEST_F(APInterest, ANoteIsADocumentThatNumbersAndCountsItsLines) {
  for (bool posted : {false, true}) {
    SCOPED_TRACE(posted);
    std::unique_ptr<_TTableAPInterestHead> head;
    std::unique_ptr<_TTableAPInterestLine> lines;
    if (posted) {
      head = std::make_unique<_TTableAPPostedInterestHead>(db_.get());
      lines = std::make_unique<_TTableAPPostedInterestLine>(db_.get());
    } else {
      head = std::make_unique<_TTableAPInterestHead>(db_.get());
      lines = std::make_unique<_TTableAPInterestLine>(db_.get());
    }
    head->Open();
    lines->Open();
    EXPECT_EQ(lines->IsPostedTable, posted);
    lines->ActiveMaster(head.get());
    head->Insert();
    head->Obj().Vendor->SetAsString("17");
    head->Obj().InterestNoteNumber->SetAsInteger(5);
    head->Post();
    std::vector<int32_t> sequences;
    for (int32_t transaction : {101, 102, 103}) {
      lines->Insert();
      lines->Obj().Vendor->SetAsString("17");
      lines->Obj().APTransactionRecordId->SetAsInteger(transaction);
      lines->Post();
      sequences.push_back(lines->Obj().SequenceNumber->AsInteger());
    }
    EXPECT_EQ(head->Obj().LineCounter->AsInteger(), 3);
    EXPECT_TRUE(sequences[0] < sequences[1] && sequences[1] < sequences[2]);
    EXPECT_EQ(lines->RecordCount(), 3);
    // A copy made ready for lines of its own: a new record with the same note values.
    const int32_t first = head->Obj().RecordId->AsInteger();
    lines->ActiveMaster(nullptr);
    head->Insert();
    head->Obj().Vendor->SetAsString("17");
    head->Obj().LineCounter->SetAsInteger(3);
    head->ClearHeadForInsertLines(true);
    EXPECT_EQ(head->Obj().LineCounter->AsInteger(), 0);
    EXPECT_EQ(head->LineNextSeqNumber(), 1u);
    head->Post();
    EXPECT_NE(head->Obj().RecordId->AsInteger(), first);
    // Deleted with its line table attached, the note takes its lines through it.
    lines->ActiveMaster(head.get());
    ASSERT_TRUE(head->Findkey({Variant(first)}));
    head->Delete();
    lines->ActiveMaster(nullptr);
    lines->CancelRange();
    EXPECT_EQ(lines->RecordCount(), 0);
  }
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
    // The lines are written through their head; the head is then deleted without them attached.
    for (int32_t id : ids) {
      ASSERT_TRUE(head->Findkey({Variant(id)}));
      lines->ActiveMaster(head.get());
      for (int n = 0; n < 2; ++n) {
        lines->Insert();
        lines->Obj().Vendor->SetAsString("17");
        lines->Post();
      }
      lines->ActiveMaster(nullptr);
    }
    lines->CancelRange();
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
