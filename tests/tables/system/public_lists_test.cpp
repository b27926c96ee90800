// The public reference lists on an installation made by the installation maker: the national
// register's key check, the rules and number formats of the withholding-tax parameters, tax-form
// codes, holidays and the key-and-name lists, the municipality list by country, and the bank
// transfer lines closing their payment journal in the line's own transaction.
#include "tables/system/public_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "engine/table_ids.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/customs_shared_tables.h"
#include "tables/gl/gl_currency.h"
#include "recman/operations.h"
#include "tables/base/lock_until_commit.h"
#include "tables/or/me_payment_heads.h"
#include "tables/system/public_shared_tables.h"
#include "tables/system/system_printers.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// Drives the lists as a user would: a test opens a table, inserts or edits a row, posts it and
// compares the validation text, the field settings or the stored result. Where a list has many
// rules, a table of cases runs through ValidationText, which cancels a refused row so that the
// next case can insert. BankTransfer builds on the same fixture with a journal head and its lines;
// there the post of a line changes the head's status, and the tests seek the head again to see it.
class PublicLists : public test::InstallationTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

// The message of the validation and post, '' when both pass.
std::string ValidationText(TzvTable& t) {
  // A refused row leaves the table in the middle of its insert, so the catch cancels it before the
  // text goes back and the next case can insert.
  try {
    t.ValidatePost();
  } catch (const std::exception& e) {
    t.Cancel();
    return e.what();
  }
  return {};
}

// A substring match, so a case can quote just a part of a message. An empty part matches every
// text, which is why the callers test an expected '' for equality instead.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(PublicLists, TheNationalRegisterSeeksNoKeyLongerThanTenCharacters) {
  _TTableNation t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().PersIdNumber->SetAsString("0101302989");
  t.Obj().Name->SetAsString("Jón Jónsson");
  t.Post();
  t.SetIndexNumber(1);
  EXPECT_TRUE(t.Findkey({Variant(std::string("0101302989"))}));
  // Cut to the field's ten characters this key would find the row; it is no national id.
  EXPECT_FALSE(t.Findkey({Variant(std::string("01013029890"))}));
  // Index 7 gets the same eleven-character key, since the length check has to hold there as well
  // as on index 1. Index 0 afterwards is sought by number, and 1 is the first row posted.
  t.SetIndexNumber(7);
  EXPECT_FALSE(t.Findkey({Variant(std::string("01013029890"))}));
  t.SetIndexNumber(0);
  EXPECT_TRUE(t.Findkey({Variant(1)}));  // other indexes search as always
}

TEST_F(PublicLists, WithholdingTaxParametersCheckTheYearAndTheAmounts) {
  _TTableStadgreidsluforsendur t(db_.get());
  t.Open();
  struct Case {
    const char* Year;
    double Percent;
    double Seamen;
    const char* Expected;  // '' when accepted
  } cases[] = {
      {"2009", 0, 0, "Skattprósenta verður að vera stærri en 0, t.d. fyrir árið 2007 er skattprósentan 35,72%."},
      {"2008", 35.72, 0, ""},
      {"2012", 0, 0, ""},  // brackets from 2010 on
      {"20a9", 0, 0, "Nota skal eingöngu tölustafi í ártalið."},
      {"0000", 0, 0, "Nota skal eingöngu tölustafi í ártalið."},
      {"201", 0, 0, "Slá verður inn 4 stafa ártal."},
      {"2013", 0, -1, "Sjómannaafsláttur júlí/des má ekki vera negatífur."},
  };
  // The years 2009 and 2012 both send a percent of 0 and differ in the answer. The year is checked
  // as text: 20a9 fails on its letter, 0000 although it is all digits, and 201 on its length.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Year);
    t.Insert();
    StadgreidsluforsendurObject& o = t.Obj();
    o.Ar->SetAsString(c.Year);
    o.Skattprosenta->SetAsFloat(c.Percent);
    // These six get a positive value so that the case's own year, percent or seamen's amount
    // decides the answer; left unset, SkattprosentaBarna alone would be refused, as the last check
    // of this test shows.
    for (TzvField* f : {o.SkattprosentaBarna, o.Personuafslattur0106, o.Personuafslattur0712, o.FritekjumarkBarna,
                        o.Nytingarhlutfall, o.HamarksLifeyrissjodsAfslattur})
      f->SetAsFloat(6);
    o.Sjomannaafslattur0712->SetAsFloat(c.Seamen);
    const std::string text = ValidationText(t);
    if (*c.Expected == 0)
      EXPECT_EQ(text, "");
    else
      EXPECT_TRUE(Has(text, c.Expected)) << text;
  }
  // A missing children's limit is reported beside a good year.
  t.Insert();
  t.Obj().Ar->SetAsString("2014");
  EXPECT_TRUE(Has(ValidationText(t), "Skattprósenta barna verður að vera stærri en 0"));
}

TEST_F(PublicLists, WithholdingTaxPercentsAverageAndAmountsShowTheCompanysDecimals) {
  _TTableStadgreidsluforsendur t(db_.get());
  t.Open();
  StadgreidsluforsendurObject& o = t.Obj();
  for (TzvField* f : {o.Skattprosenta, o.SkattprosentaThrep3, o.Nytingarhlutfall}) {
    EXPECT_EQ(f->Decimals, 2) << f->FieldName();
    EXPECT_EQ(f->FieldOptions, foSumKindAVG) << f->FieldName();
  }
  const int32_t amounts = SetAmountDecimals(*db_, nullptr, true);
  for (TzvField* f : {o.Personuafslattur0106, o.Sjomannaafslattur0712, o.FritekjumarkBarna, o.TekjumorkThrep3}) {
    EXPECT_EQ(f->Decimals, amounts) << f->FieldName();
    EXPECT_NE(f->FieldOptions, foSumKindAVG) << f->FieldName();
  }
}

TEST_F(PublicLists, TaxFormCodesDefaultAndBoundTheirColumnAndPage) {
  _TTableRSK104 t(db_.get());
  t.Open();
  t.Insert();
  EXPECT_EQ(t.Obj().Column->AsInteger(), 1);
  EXPECT_EQ(t.Obj().Page->AsInteger(), 2);
  t.Cancel();
  struct Case {
    const char* Code;
    int Column, Page;
    const char* Expected;
  } cases[] = {
      {"1010", 1, 2, ""},
      {"1020", 4, 2, "Dálkur verður að vera milli 1 og 3"},
      {"1030", 3, 9, "Blaðsíða verður að vera milli 1 og 8"},
      {"1040", 0, 1, "Dálkur verður að vera milli 1 og 3"},
      {"  ", 1, 1, "Slá verður inn 4 stafa RSK kóda."},
  };
  // Column runs from 1 to 3 and page from 1 to 8, so 0, 4 and 9 lie just outside. Code 1030 has
  // the legal column 3 and is refused for its page alone; a code of two spaces counts as no code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    t.Insert();
    t.Obj().Code->SetAsString(c.Code);
    t.Obj().Column->SetAsInteger(c.Column);
    t.Obj().Page->SetAsInteger(c.Page);
    const std::string text = ValidationText(t);
    if (*c.Expected == 0)
      EXPECT_EQ(text, "");
    else
      EXPECT_TRUE(Has(text, c.Expected)) << text;
  }
}

TEST_F(PublicLists, HolidaysNeedALegalDateAndAName) {
  _TTableHoliDays t(db_.get());
  t.Open();
  struct Case {
    // A packed date: the year from bit 16 up, the month in bits 8 to 15 and the day in the low 8
    // bits. 23 April 2026 is 2026 * 65536 + 4 * 256 + 23 = 132776983.
    uint32_t Day;
    const char* Name;
    const char* Expected;
  } cases[] = {
      {0, "Sumardagurinn fyrsti", "Slá verður inn löglega dagsetningu."},
      {(2026u << 16) | (4u << 8) | 31u, "Sumardagurinn fyrsti", "Slá verður inn löglega dagsetningu."},
      {(2025u << 16) | (2u << 8) | 29u, "Hlaupársdagur", "Slá verður inn löglega dagsetningu."},
      {(2026u << 16) | (13u << 8) | 1u, "Þrettándi mánuður", "Slá verður inn löglega dagsetningu."},
      {(2026u << 16) | (5u << 8) | 0u, "Núllti maí", "Slá verður inn löglega dagsetningu."},
      {(2000u << 16) | (2u << 8) | 29u, "Hlaupársdagur", ""},
      {(2026u << 16) | (4u << 8) | 23u, " ", "Slá verður inn heiti"},
      {(2026u << 16) | (4u << 8) | 23u, "Sumardagurinn fyrsti", ""},
  };
  // Besides the zero date, the refused dates are 31 April, 29 February in 2025, month 13 and day
  // 0. 29 February 2000 passes because a century year divisible by 400 is a leap year. The blank
  // name comes with a legal date, so the name alone decides.
  for (const Case& c : cases) {
    t.Insert();
    t.Obj().HoliDay->SetAsInteger(static_cast<int32_t>(c.Day));
    t.Obj().Description->SetAsString(c.Name);
    const std::string text = ValidationText(t);
    if (*c.Expected == 0)
      EXPECT_EQ(text, "");
    else
      EXPECT_TRUE(Has(text, c.Expected)) << c.Day;
  }
}

TEST_F(PublicLists, KeyAndNameListsNeedBoth) {
  _TTableCountry countries(db_.get());
  _TTablePostCodes postCodes(db_.get());
  _TTableTitle titles(db_.get());
  _TTableLifeyrissjodir funds(db_.get());
  struct Case {
    TzvTable* Table;
    const char* Key;
    const char* Name;
    const char* Name2;  // the country's English name
    const char* Expected;
  } cases[] = {
      {&countries, "IS", "", "", "Slá verður inn nafn"},
      {&countries, "IS", "", "Iceland", ""},  // either name will do
      {&countries, " ", "Ísland", "", "Slá verður inn ISO2."},
      {&postCodes, "101", " ", nullptr, "Slá verður inn stað"},
      {&postCodes, "", "Reykjavík", nullptr, "Slá verður inn póstnúmer."},
      {&titles, " ", nullptr, nullptr, "Slá verður inn titil"},
      {&funds, "", "Gildi", nullptr, "Slá verður inn númer."},
  };
  for (TzvTable* t : {static_cast<TzvTable*>(&countries), static_cast<TzvTable*>(&postCodes),
                      static_cast<TzvTable*>(&titles), static_cast<TzvTable*>(&funds)})
    t->Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Table->TableName() + " " + c.Key);
    TzvTable& t = *c.Table;
    t.Insert();
    // Columns are reached by position so that one loop serves four lists: layout field 6 is the
    // key, and the name is field 7, or 8 for countries. Reordering the layout would put these
    // values in the wrong columns.
    t.FieldByNameZv(t.Layout()->Fields[6].Name)->SetAsString(c.Key);
    if (c.Name) t.FieldByNameZv(t.Layout()->Fields[&t == &countries ? 8 : 7].Name)->SetAsString(c.Name);
    if (c.Name2) t.FieldByNameZv("EnglishName")->SetAsString(c.Name2);
    const std::string text = ValidationText(t);
    if (*c.Expected == 0)
      EXPECT_EQ(text, "");
    else
      EXPECT_TRUE(Has(text, c.Expected)) << text;
  }
  // Fund numbers are kept right-justified, so that they sort as numbers.
  EXPECT_TRUE(funds.Obj().Code->StringRJust);
}

TEST_F(PublicLists, MunicipalitiesHideTheFieldsTheCountryDoesNotUse) {
  struct Case {
    const char* Country;
    bool ProvinceShown, TaxAuthorityShown;
  } cases[] = {{"IS", false, true}, {"SE", true, false}, {"DK", true, true}};
  // _SystemCountry is a global, so it is put back after the loop; otherwise the last case's DK
  // would be left for the tests that follow in the same process.
  const std::string saved = _SystemCountry;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Country);
    _SystemCountry = c.Country;
    _TTableCounty t(db_.get());
    t.Open();
    EXPECT_EQ(t.Obj().Province->VisibleSystemState(), c.ProvinceShown);
    EXPECT_EQ(t.Obj().Population->VisibleSystemState(), c.ProvinceShown);
    EXPECT_EQ(t.Obj().TaxAuthority->VisibleSystemState(), c.TaxAuthorityShown);
    // Its post code and tax office name the lists they point at.
    EXPECT_EQ(t.Obj().ZipCode->Viewid, 12032);
    EXPECT_EQ(t.Obj().TaxAuthority->Viewid, 12044);
  }
  _SystemCountry = saved;
}

TEST_F(PublicLists, NamedAccessorsHandOutTheObjectsTheLookupsRead) {
  // Lookups reach the lists by table id: the named accessor must give the very same object.
  struct Case {
    TzvTable* Named;
    int32_t TableId;
  } cases[] = {
      {GetNationTable(*db_), IDTABLENATION},
      {GetPostCodesTable(*db_), IDTABLEPOSTCODES},
      {GetTaxCollectorTable(*db_), IDTABLETAXCOLLECTORS},
      {GetSystemPrintersTable(*db_), IDTABLESYSTEMPRINTERS},
      {GetCurrencyHeadTable(*db_), IDTABLECURRENCYHEADS},
      {GetExpCustCodeTable(*db_), IDTABLECUSTOMEXPORTCODES},
      {GetDepreciationAssetGroupsTable(*db_), IDTABLEDEPRECIATIONASSETGROUPS},
      {GetUBLConstantTable(*db_), IDTABLEUBLCONSTANTS},
  };
  // Addresses are compared, not contents: a second object on the same table could show the same
  // rows but would have its own position, so a row found through one would not be current in the
  // other.
  for (const Case& c : cases) EXPECT_EQ(c.Named, &db_->SharedTable(c.TableId)) << c.TableId;
  EXPECT_NE(static_cast<TzvTable*>(GetCustCodeTable(*db_)), static_cast<TzvTable*>(GetExpCustCodeTable(*db_)));
}

// A posted payment journal with three transfer lines, the first already paid.
class BankTransfer : public PublicLists {
protected:
  // The table members are made without a database, so they are bound to it here, after the base
  // SetUp. The head's RecordId is read after its post for the lines to point at. The three lines
  // become records 1, 2 and 3, the numbers the tests pass to Pay.
  void SetUp() override {
    PublicLists::SetUp();
    heads_.SetDatabase(db_.get());
    lines_.SetDatabase(db_.get());
    heads_.Open();
    lines_.Open();
    heads_.Insert();
    heads_.Obj().Description->SetAsString("Greiðslur mars");
    heads_.Obj().JournalStatus->SetAsInteger(1);
    heads_.Post();
    head_ = heads_.Obj().RecordId->AsInteger();
    for (bool paid : {true, false, false}) AddLine(paid);
  }
  void TearDown() override {
    lines_.Close();
    heads_.Close();
    PublicLists::TearDown();
  }
  void AddLine(bool paid) {
    lines_.Insert();
    lines_.Obj().PaymentHeadRecordId->SetAsInteger(head_);
    lines_.Obj().Amount->SetAsFloat(1500);
    lines_.Obj().RecordPaid->SetAsBoolean(paid);
    lines_.Post();
  }
  // Edits the n-th line (from 1) of the journal into paid.
  void Pay(int recordId) {
    // Index 0 is sought by record number, so the argument is the line's RecordId. A failed ASSERT
    // leaves this helper only; the test goes on after it with the failure recorded.
    lines_.SetIndexNumber(0);
    ASSERT_TRUE(lines_.Findkey({Variant(recordId)}));
    lines_.Edit();
    lines_.Obj().RecordPaid->SetAsBoolean(true);
    lines_.Post();
  }
  // The status is changed by the post of a line, not through heads_, so the head is sought again
  // before it is read. EXPECT is used because an ASSERT cannot stand in a function that returns a
  // value.
  int32_t Status() {
    heads_.SetIndexNumber(0);
    EXPECT_TRUE(heads_.Findkey({Variant(head_)}));
    return heads_.Obj().JournalStatus->AsInteger();
  }

  _TTableMEPostedPaymentHead heads_;
  _TTableBATransSetup lines_;
  int32_t head_ = 0;
};

TEST_F(BankTransfer, TheLastUnpaidLineEditedIntoPaidClosesTheJournal) {
  Pay(2);
  EXPECT_EQ(Status(), 1);  // line 3 is still unpaid
  AddLine(true);           // an inserted line never closes it
  EXPECT_EQ(Status(), 1);
  Pay(3);
  EXPECT_EQ(Status(), 3);
}

TEST_F(BankTransfer, ALineIsNotPaidWhenItsJournalCannotBeClosed) {
  Pay(2);
  // Another user holds the journal and does not let go: closing it must fail, and with it the
  // line. (The journal is held before the line is written, on a file open since the first line
  // was paid: a file taken away under it no longer fails the close.)
  auto other = Connect("anna");
  other->StartTransaction();
  _TTableMEPostedPaymentHead held(other.get());
  held.Open();
  ASSERT_TRUE(FindkeyLockedUntilTransactionEnds(held, {Variant(head_)}));
  const recman::RecordManagerSettings saved = recman::CurrentRecordManagerSettings();
  recman::RecordManagerSettings quick = saved;
  // With no wait for the lock the post fails at once instead of sitting until the wait runs out.
  // The setting is not tied to one table or connection, so the saved one is put back right after
  // the post.
  quick.lockWaitMilliseconds = 0;
  recman::ConfigureRecordManager(quick);
  lines_.SetIndexNumber(0);
  ASSERT_TRUE(lines_.Findkey({Variant(3)}));
  lines_.Edit();
  lines_.Obj().RecordPaid->SetAsBoolean(true);
  EXPECT_ANY_THROW(lines_.Post());
  recman::ConfigureRecordManager(saved);
  other->Rollback();
  // The failed post may leave the line in edit, and it is cancelled only then. Seeking the line
  // again makes the check read the stored row and not the true that was just set in the buffer.
  if (lines_.State() != dsBrowse) lines_.Cancel();
  ASSERT_TRUE(lines_.Findkey({Variant(3)}));
  EXPECT_FALSE(lines_.Obj().RecordPaid->AsBoolean());
  EXPECT_EQ(Status(), 1);
}

// Two users each pay one of the last two unpaid lines of a journal at the same moment: whichever
// writes second finds every line paid and closes the journal.
TEST_F(BankTransfer, TwoUsersPayingTheLastTwoLinesAtOnceCloseTheJournal) {
  // lines holds one list per station, each indexed by round like journals, so station 1 in round 4
  // pays lines[1][4]. Each call of Prepare adds one entry to all three lists.
  std::vector<int32_t> journals, lines[2];
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
      dir_ / "transfers", testing::TwoUserRounds(),
      {.Prepare =
           [&](int) {
             heads_.Insert();
             heads_.Obj().JournalStatus->SetAsInteger(1);
             heads_.Post();
             head_ = heads_.Obj().RecordId->AsInteger();
             journals.push_back(head_);
             AddLine(true);
             for (auto& line : lines) {
               AddLine(false);
               line.push_back(lines_.Obj().RecordId->AsInteger());
             }
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableBATransSetup t(db.get());
             t.Open();
             if (!t.Findkey({Variant(lines[station][round])})) return 2;
             t.Edit();
             t.Obj().RecordPaid->SetAsBoolean(true);
             // The row is found and put in edit before the meeting point, so that only the two
             // posts are left to collide. Result 0 means stored and 2 that the line was not found;
             // StationRefusal turns an exception into a result.
             together();
             try {
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             head_ = journals[round];
             const int32_t status = Status();
             int paid = 0;
             for (auto& line : lines) {
               lines_.SetIndexNumber(0);
               // Adds 1 only when the line is found and stored as paid. Two paid lines under a
               // journal still at status 1 would mean that neither post saw the other's line, so
               // the status is checked together with the count.
               paid += lines_.Findkey({Variant(line[round])}) && lines_.Obj().RecordPaid->AsBoolean();
             }
             if (first != 0 || second != 0 || paid != 2 || status != 3)
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                      std::to_string(paid) + " lines paid, the journal's status " + std::to_string(status);
             return "";
           }});
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}

}  // namespace
}  // namespace zv
