// A ledger fixture with a chart for journals: 4000 sales with output VAT S24 (24 % on VAT account
// 2860), 4100 sales with S00 (0 %), 7000 the bank without VAT, 2860 the VAT account; one open
// journal of the 2024 period with its head and line tables linked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {

// One stored line as the tests compare it.
struct StoredLine {
  int32_t Seq;
  int32_t LineType;
  int32_t Code;
  std::string Account;
  double Amount;
  double CurAmount;
  double InputAmount;
};

class GlJournalTest : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    for (auto [code, percent] : {std::pair{"S24", 24.0}, std::pair{"S00", 0.0}})
      ASSERT_EQ(PostRow<_TTableGETaxCodes>(*db_, [&](GETaxObject& o) {
                  o.Number->SetAsString(code);
                  o.TaxType->SetAsInteger(1);
                  o.Percent->SetAsFloat(percent);
                  o.AccountNumber->SetAsString("2860");
                }),
                "");
    for (auto [number, code] : {std::pair{"2860", ""}, std::pair{"4000", "S24"}, std::pair{"4100", "S00"},
                                std::pair{"7000", ""}})
      ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
                  o.Number->SetAsString(number);
                  o.Name->SetAsString(std::string("Lykill ") + number);
                  o.TaxCode->SetAsString(code);
                }),
                "");
    head_ = std::make_unique<_TTableGLJournalHead>(db_.get());
    head_->Open();
    head_->Insert();
    head_->Obj().Description->SetAsString("Dagbók");
    head_->Obj().AccountPeriod->SetAsString("2024");
    head_->Post();
    line_ = std::make_unique<_TTableGLJournalLine>(db_.get());
    line_->Open();
    line_->ActivateAllCalcFields(false, true);
    line_->ActiveMaster(head_.get());
  }
  void TearDown() override {
    line_.reset();
    head_.reset();
    GlTest::TearDown();
  }
  // Types a GL line as a user would: date, account, text, then the amount; `more` before the post.
  int32_t AddLine(const std::string& account, double amount,
                  const std::function<void(_TTableGLJournalLine&)>& more = {}) {
    line_->Insert();
    GLJournalLineObject& o = line_->Obj();
    o.JournalDate->SetAsDate(D(15, 3, 2024));
    o.Account->SetAsString(account);
    o.Text->SetAsString("Sala");
    o.CurAmount->SetAsFloat(amount);
    if (more) more(*line_);
    line_->Post();
    return o.SequenceNumber->AsInteger();
  }
  // Moves the line table to the line of that sequence number.
  void Find(int32_t seq) {
    line_->SetIndexNumber(0);
    ASSERT_TRUE(line_->Findkey({Variant(head_->Obj().RecordId->AsInteger()), Variant(seq)}));
  }
  void SetCalc(const char* name, const std::string& value) { line_->FieldByNameZv(name)->SetAsString(value); }
  // The journal's lines in sequence order, read through a table of their own.
  std::vector<StoredLine> Lines() {
    _TTableGLJournalLine t(db_.get());
    t.Open();
    const int32_t id = head_->Obj().RecordId->AsInteger();
    t.SetRange({Variant(id)}, {Variant(id)});
    std::vector<StoredLine> lines;
    for (t.First(); !t.Eof(); t.Next()) {
      GLJournalLineObject& o = t.Obj();
      lines.push_back({o.SequenceNumber->AsInteger(), o.LineType->AsInteger(), o.Code->AsInteger(),
                       o.Account->AsString(), o.Amount->AsFloat(), o.CurAmount->AsFloat(), o.InputAmount->AsFloat()});
    }
    return lines;
  }
  double Difference() {
    head_->ReLoadRecord();
    return head_->Obj().TotalDebet->AsFloat() - head_->Obj().TotalKredit->AsFloat();
  }

  std::unique_ptr<_TTableGLJournalHead> head_;
  std::unique_ptr<_TTableGLJournalLine> line_;
};

}  // namespace zv::testing
