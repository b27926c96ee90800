// Municipal accounting: institutions and budget categories with their rules, the closing and
// opening department of a department, and the customer posting group of a posted bank claim.
#include "tables/gl/gl_municipal.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/dimensions.h"
#include "tables/gl/gl_municipal_tables.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Fixture whose helpers write rows through the table classes, so the functions under test read
// them back from the same database. Write posts a row; Gathered fills one, validates it and throws
// it away.
class Municipal : public GeTableTest {
protected:
  // Opens a table of its own for the one row it posts. The fill callback runs between Insert and
  // Post, while the new record is still being edited.
  template <class T, class Fill>
  void Write(Fill fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    t.Post();
  }
  void Department(const char* number, const char* vatNumber) {
    Write<_TTableGEDim1>([&](GEDim1Object& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString("Deild");
      o.VSKNumber->SetAsString(vatNumber);
    });
  }
  void Institution(const char* number, const char* closing, const char* closingBal) {
    Write<_TTableGLStofnun>([&](GLStofnunObject& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString("Stofnun");
      o.ClosingDim1->SetAsString(closing);
      o.ClosingBalDim1->SetAsString(closingBal);
    });
  }
  // The messages gathered by one validation, the field named with them.
  template <class T, class Fill>
  std::string Gathered(Fill fill, std::string* fieldName = nullptr) {
    // A handler that does nothing stands in while the row is validated. It is set back to null at
    // the end, so a handler set before the call does not outlive it.
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    T t(db_.get());
    t.Open();
    std::string gathered;
    // Each call overwrites the text, so the last message wins. A message may come without a field,
    // and then the field name is left as it was.
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField* field) {
      gathered = text;
      if (fieldName && field) *fieldName = field->FieldName();
    };
    t.Insert();
    fill(t.Obj());
    try {
      t.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // The row is dropped, not posted, so the next call can use the same number again.
    t.Cancel();
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }
};

TEST_F(Municipal, InstitutionsAndCategoriesNeedNumberNameAndALegalIdentity) {
  std::string field;
  // An untouched row fails both checks. Gathered keeps only the last text, so finding both
  // messages in it shows that the table joins them into one.
  const std::string both = Gathered<_TTableGLStofnun>([](GLStofnunObject&) {}, &field);
  EXPECT_TRUE(Contains(both, "Reiturinn númer stofnunar má ekki vera tómur")) << both;
  EXPECT_TRUE(Contains(both, "Reiturinn heiti stofnunar má ekki vera tómur")) << both;
  EXPECT_EQ(field, "Name") << "the field of the last failing check";
  // Number and name are filled in so that the identity number is the one thing left to fail.
  const std::string identity = Gathered<_TTableGLStofnun>([](GLStofnunObject& o) {
    o.Number->SetAsString("45");
    o.Name->SetAsString("Skóli");
    o.SSNumber->SetAsString("1234567890");
  });
  EXPECT_TRUE(Contains(identity, "Kennitalan: 1234567890 er ekki lögleg.")) << identity;
  // The same row without an identity number passes: the number is checked for legality only when
  // it is given.
  EXPECT_EQ(Gathered<_TTableGLStofnun>([](GLStofnunObject& o) {
              o.Number->SetAsString("45");
              o.Name->SetAsString("Skóli");
            }),
            "");
  const std::string category = Gathered<_TTableGLMalafl>([](GLMalaflObject& o) { o.Stofnun->SetAsString("99"); });
  EXPECT_TRUE(Contains(category, "Reiturinn númer málaflokks má ekki vera tómur")) << category;
  EXPECT_TRUE(Contains(category, "Reiturinn heiti málaflokks má ekki vera tómur")) << category;
}

TEST_F(Municipal, ClosingAndOpeningDepartments) {
  struct Rule {
    const char* Dim;
    const char* Institution;
  };
  // Numbers beginning with 0, 1 or 2 belong to institution 00; the others give their first two
  // characters, or the single one they have. Á takes two bytes in UTF-8, so cutting "ÁB10" by
  // bytes would give "Á" and not "ÁB".
  for (const Rule& r : {Rule{"0123", "00"}, Rule{"1", "00"}, Rule{"2999", "00"}, Rule{"4510", "45"}, Rule{"9", "9"},
                        Rule{"ÁB10", "ÁB"}, Rule{"Þ", "Þ"}})  // two letters, not two bytes
    EXPECT_EQ(GLSveitInstitutionOfDim(r.Dim), r.Institution) << r.Dim;
  // The two closing departments of an institution differ in name, so a result shows which field it
  // was read from. 0150 has neither a VAT number nor a budget category, 4510 has both, and 7710
  // has no institution.
  Institution("00", "00-LOK", "00-BAL");
  Institution("45", "45-LOK", "45-BAL");
  Department("0150", "");
  Department("4510", "123456");
  Department("7710", "");
  Write<_TTableGLMalafl>([](GLMalaflObject& o) {
    o.Number->SetAsString("45");
    o.Name->SetAsString("Fræðslumál");
    o.Stofnun->SetAsString("45");
  });
  struct Case {
    const char* Dim;
    bool Closing;
    const char* ClosingDim;
    bool Opening;
    const char* OpeningDim;
  };
  const Case cases[] = {
      {"0150", true, "00-BAL", false, ""},  // no budget category 00
      {"4510", true, "45-LOK", true, "45-LOK"},
      {"7710", false, "", false, ""},       // no institution 77
      {"9999", false, "", false, ""},       // no such department
      {"", false, "", false, ""},
  };
  for (const Case& c : cases) {
    // The "x" must be gone afterwards: the functions empty the output when they answer false, as
    // for 7710, and do not leave the caller's old value.
    std::string out = "x";
    EXPECT_EQ(GetDimenisionForGLSveit(*db_, c.Dim, out), c.Closing) << c.Dim;
    EXPECT_EQ(out, c.ClosingDim) << c.Dim;
    out = "x";
    EXPECT_EQ(GetOpeningDimenisionForGLSveit(*db_, c.Dim, out), c.Opening) << c.Dim;
    EXPECT_EQ(out, c.OpeningDim) << c.Dim;
  }
}

TEST_F(Municipal, ThePostingGroupOfAPostedClaim) {
  // K1 leads to one posting group, K2 to both A2 and A3. That makes K2 ambiguous as a claim owner.
  for (const auto& [code, bssid] : {std::pair{"A1", "K1"}, std::pair{"A2", "K2"}, std::pair{"A3", "K2"}})
    Write<_TTableARLedgerCodes>([&](ARLedgerCodesObject& o) {
      o.CustLedgerCode->SetAsString(code);
      o.BSSID->SetAsString(bssid);
    });
  // Record ids in the order posted: the first two entries are under A1, the third under A2. The id
  // is read after Post.
  std::vector<int32_t> trans;
  for (const char* code : {"A1", "A1", "A2"}) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().CustLedgerCode->SetAsString(code);
    t.Post();
    trans.push_back(t.Obj().RecordId->AsInteger());
  }
  const uint32_t due = PackDate(2026, 3, 1);
  // Posts the head first, because each line carries the head's record id. An empty entry list
  // gives a claim without lines.
  auto claim = [&](int32_t number, const char* owner, std::vector<int32_t> entries) {
    _TTableARPostedBankServiceHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().ClaimNumber->SetAsInteger(number);
    h.Obj().ClaimDate->SetAsDate(due);
    h.Obj().ClaimOwnerNewId->SetAsString(owner);
    h.Post();
    const int32_t headId = h.Obj().RecordId->AsInteger();
    _TTableARPostedBankServiceLine l(db_.get());
    l.Open();
    int seq = 0;
    for (int32_t id : entries) {
      l.Insert();
      l.Obj().HeadId->SetAsInteger(headId);
      l.Obj().SequenceNumber->SetAsInteger(++seq);
      l.Obj().ARTransactionRecordId->SetAsInteger(id);
      l.Post();
    }
  };
  // Claim 1 quotes two entries of the same group and resolves to A1, while claim 2 mixes A1 and
  // A2. Claims 3 to 6 have no lines and can be resolved only by owner. Claim 7 is written twice
  // with the same due date, and claim 8 quotes an entry that was not posted.
  claim(1, "", {trans[0], trans[1]});
  claim(2, "", {trans[0], trans[2]});
  claim(3, "K1", {});
  claim(4, "K2", {});
  claim(5, "", {});
  claim(6, "K9", {});
  claim(7, "K1", {});
  claim(7, "K1", {});
  claim(8, "", {999999});
  // Gives back either the posting group or the text of the exception, so successes and failures
  // are compared as plain strings.
  auto raised = [&](int32_t number) {
    try {
      return GLSveitGetArLedgerCodeFromPostedClaim(*db_, number, due);
    } catch (const Exception& e) {
      return e.Message;
    }
  };
  EXPECT_EQ(raised(1), "A1");
  EXPECT_EQ(raised(3), "A1");
  const std::string prefix = "Sveit: Mistókst að finna bókunaflokk útfrá kröfu númer: ";
  struct Case {
    int32_t Claim;
    const char* Reason;
  };
  const Case cases[] = {
      {2, "Margræðni: Kröfulínur vitna í ArTrans-færslur sem innihalda tvo mismunandi bókunarflokka: A1 og A2"},
      {4, "Margræðni: Engar kröfulínur, reyndi að finna útfrá auðkenni, en auðkennið \"K2\" er bæði tengt "
          "bókunarflokki \"A2\" og \"A3\""},
      {5, "Engar kröfulínur. Ekki hægt að finna útfrá auðkenni"},
      {6, "Krafan inniheldur engar kröfulínur og auðkennið K9 er er ekki skráð á neinn bókunarflokk."},
      {7, "Margræðni, það eru 2 kröfur með sama númeri og gjalddaga."},
      {8, "ArTrans-færsla númer 999999 finnst ekki."},
      {9, "Krafan finnst ekki."},
  };
  for (const Case& c : cases) {
    const std::string message = raised(c.Claim);
    // Searching backwards from position 0 can match only there, so this tests that the message
    // starts with the prefix and the claim number.
    EXPECT_EQ(message.rfind(prefix + std::to_string(c.Claim), 0), 0u) << message;
    EXPECT_TRUE(Contains(message, c.Reason)) << message;
  }
}

}  // namespace
}  // namespace zv::testing
