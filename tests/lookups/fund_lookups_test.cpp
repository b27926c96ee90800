// The lookups of the unions' funds, fund categories, grants and remittance journals on company VH:
// what each finds, what it answers on a miss and the sentence it raises when asked.
#include "lookups/fund_lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grants.h"
#include "tables/or/or_tables.h"
#include "tests/support/raised_message.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// Exercises the fund, fund group, grant and remittance journal lookups against rows written with
// the typed table classes. The test's table objects write to the company database, while the
// lookups are given that database and do their own searching, so what is compared has passed
// through stored rows. Record ids and sequence numbers are read back after Post and then used as
// search keys or expected answers. Misses are checked both as quiet answers and as raised
// sentences, some compared whole and others by a fragment.
class FundLookups : public CompanyTest {
protected:
  // Posts one fund named "Sjóður " plus its code, with a percentage of 1.5, and returns its record
  // id. The id is read after Post, while the table still stands on the new row. The tables opened
  // here are local to the call, so a test can add funds repeatedly without sharing a cursor.
  int32_t AddFund(const std::string& code, int32_t salType, const std::string& company) {
    _TTableDoFund funds(db_.get());
    funds.Open();
    funds.Insert();
    funds.Obj().FundCode->SetAsString(code);
    funds.Obj().Name->SetAsString("Sjóður " + code);
    funds.Obj().XMLFundID->SetAsInteger(salType);
    funds.Obj().FundzvCompany->SetAsString(company);
    funds.Obj().FundPercent->SetAsFloat(1.5);
    funds.Post();
    return funds.Obj().RecordId->AsInteger();
  }
};

// ORFundExists is asked with two kinds of number. A fund type is answered, and on a miss
// described, as a type; 999 is treated as a record id and gets the sentence about ids.
TEST_F(FundLookups, FundsAndCategoriesByCodeIdAndType) {
  // Two sickness funds (type 5): the first in record-id order answers, though its code sorts last.
  const int32_t s2 = AddFund("S2", _cbPrSjukrasjodur, "FT");
  const int32_t f1 = AddFund("F1", _cbPrFelagsgjald, "");
  AddFund("S1", _cbPrSjukrasjodur, "");
  TzvDefaultDatabase& db = *db_;
  EXPECT_TRUE(ORFundExists(db, _cbPrSjukrasjodur, false));
  // The fund lookup leaves its hit current in the shared table of dimension 3, and that is where
  // the chosen fund is read. S2 was posted before S1, so it comes first by record id even though
  // S1 sorts first by code.
  EXPECT_EQ(db.SharedTable(IDTABLEGEDIMENSION3).FieldByNameZv("FundCode")->AsString(), "S2");
  EXPECT_FALSE(ORFundExists(db, _cbPrVisindasjodur, false));
  EXPECT_NE(RaisedMessage([&] { ORFundExists(db, _cbPrVisindasjodur, true); }).find("Sjóður af tegundinni "),
            std::string::npos);
  EXPECT_EQ(GetORFundCode(db, f1), "F1");
  EXPECT_EQ(GetORFundCode(db, 999), "");
  EXPECT_EQ(RaisedMessage([&] { ORFundExists(db, 999, true); }), "Sjóður með auðkennið 999 er ekki til");
  EXPECT_EQ(ORFundCompany(db, "S2"), "FT");
  EXPECT_EQ(ORFundCompany(db, "XX"), "");
  EXPECT_EQ(OrFundName(db, "F1"), "Sjóður F1");
  EXPECT_DOUBLE_EQ(OrFundPercent(db, "S2"), 1.5);
  // An unknown fund code is no error here: the percentage comes back as 0, just as the company
  // comes back empty above.
  EXPECT_DOUBLE_EQ(OrFundPercent(db, "XX"), 0);
  (void)s2;

  _TTableOrFundGroup groups(db_.get());
  groups.Open();
  groups.Insert();
  groups.Obj().GroupId->SetAsString("SJUKR");
  groups.Obj().Description->SetAsString("Sjúkrasjóðir");
  groups.Post();
  EXPECT_EQ(ORFundGroupName(db, "SJUKR"), "Sjúkrasjóðir");
  EXPECT_EQ(ORFundGroupName(db, "XX"), "");
  // Compared by fragment, so text around this sentence does not matter; the test only requires the
  // group code in quotes and the words that it does not exist.
  EXPECT_NE(RaisedMessage([&] { ORFundGroupExists(db, "XX", true); }).find("Sjóðsflokkur \"XX\" er ekki til."),
            std::string::npos);
}

// Grants are looked up first, then a journal head with one line. The journal part needs the head
// posted before its line, because the line takes its link from the head.
TEST_F(FundLookups, GrantsAndJournals) {
  TzvDefaultDatabase& db = *db_;
  _TTableORGrant grants(db_.get());
  grants.Open();
  grants.Insert();
  grants.Obj().FundCode->SetAsString("S1");
  grants.Obj().Grant->SetAsString("GLER");
  grants.Obj().Description->SetAsString("Gleraugnastyrkur");
  grants.Post();
  const int32_t grantId = grants.Obj().RecordId->AsInteger();
  // ORGrantExists can be asked by record id, as here, or by fund code and grant code, as below.
  // With a single grant in the file, the next id is a sure miss.
  EXPECT_TRUE(ORGrantExists(db, grantId));
  EXPECT_FALSE(ORGrantExists(db, grantId + 1));
  EXPECT_EQ(OrGrantName(db, "S1", "GLER"), "Gleraugnastyrkur");
  // Asked again, the grant found last answers without a search: a changed file is not seen.
  grants.Edit();
  grants.Obj().Description->SetAsString("Annað");
  grants.Post();
  // Keep other grant lookups out from between the two OrGrantName calls, since the expectation
  // rests on GLER still being the grant found last.
  EXPECT_EQ(OrGrantName(db, "S1", "GLER"), "Gleraugnastyrkur");
  EXPECT_NE(RaisedMessage([&] { ORGrantExists(db, "S1", "TANN", true); }).find("\"S1/TANN\" er ekki til."),
            std::string::npos);

  _TTableORJournalHead head(db_.get());
  head.Open();
  // The head is posted with no field filled in by the test; its record id is all the lines and
  // lookups below need.
  head.Insert();
  head.Post();
  const int32_t headId = head.Obj().RecordId->AsInteger();
  _TTableORJournalLine lines(db_.get());
  lines.Open();
  // Linking comes before Insert so that the new line belongs to this head. The test sets no head
  // id on the line itself, and the search by headId below depends on the link having supplied it.
  lines.LinkMaster(&head);
  lines.Insert();
  lines.Obj().Supporter->SetAsString("0101302129");
  lines.Post();
  const double sequence = lines.Obj().SequenceNumber->AsFloat();
  // ORJLineExists answers 0 for a miss, so a line whose own sequence number were 0 could not be
  // told from a missing one. The test stops here if that happens.
  ASSERT_NE(sequence, 0);
  // The head is found among open journals only; the same id asked of the posted journals gives
  // false.
  EXPECT_TRUE(ORJHeadExists(db, headId, false));
  EXPECT_FALSE(ORPJHeadExists(db, headId, false));
  EXPECT_FALSE(ORPostedJournalExists(db, 77, false));
  // The answer is the line's sequence number rather than true or false. Both the head and the
  // supporter must fit: a wrong supporter or the next head id gives 0.
  EXPECT_DOUBLE_EQ(ORJLineExists(db, headId, "0101302129", false), sequence);
  EXPECT_DOUBLE_EQ(ORJLineExists(db, headId, "0101701234", false), 0);
  EXPECT_DOUBLE_EQ(ORJLineExists(db, headId + 1, "0101302129", false), 0);
  // A missing head raises the head's sentence, a missing line the line's.
  EXPECT_NE(RaisedMessage([&] { ORJLineExists(db, headId + 1, "0101302129", true); }).find("Skilagrein/Auðkenni"),
            std::string::npos);
  // The head exists this time, so the sentence is the line's. It must carry the head id between a
  // colon and a blank, and the supporter number in quotes.
  const std::string line = RaisedMessage([&] { ORJLineExists(db, headId, "0101701234", true); });
  EXPECT_NE(line.find(":" + std::to_string(headId) + " "), std::string::npos) << line;
  EXPECT_NE(line.find("\"0101701234\" er ekki til."), std::string::npos) << line;
}

}  // namespace
}  // namespace zv::testing
