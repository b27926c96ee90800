// The unions' funds: their rules, the one set of accounts a fund keeps, no delete while fund
// transactions name it; the fund categories; the names a fund transaction shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/or_fund_transactions.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grants.h"
#include "tables/or/or_journal_side_tables.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Starts from two employers in the customer file. PostFund reports a refusal as text instead of
// throwing, so a table of cases can compare it, and AddTransaction makes the rows that tie a fund
// down.
class ORFunds : public test::InstallationTest {
protected:
  void SetUp() override {
    // Runs first because db_, which comes from the base fixture, is used on the next line.
    InstallationTest::SetUp();
    _TTableARCustomer c(db_.get());
    c.Open();
    for (const char* number : {"5501692829", "4710080280"}) {
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Launagreiðandi ") + number);
      c.Post();
    }
  }
  // Posts a fund the edit makes; "" when it is accepted, else the refusal's text.
  std::string PostFund(const std::string& code, const std::function<void(DoFundObject&)>& edit = {},
                       bool validate = true) {
    // The code and name are filled in before the edit runs, so an edit can still change them. A
    // refused row is cancelled; an accepted one stays in the file, and a later fund needs another
    // code.
    _TTableOrFund funds(db_.get());
    funds.Open();
    funds.Insert();
    funds.Obj().FundCode->SetAsString(code);
    funds.Obj().Name->SetAsString("Sjóður " + code);
    if (edit) edit(funds.Obj());
    try {
      // ValidatePost applies the rules and then stores. Post alone lets a test store a fund
      // without them, to see what the post does by itself.
      validate ? funds.ValidatePost() : funds.Post();
    } catch (const EzvDatabaseError& e) {
      funds.Cancel();
      return e.what();
    }
    return "";
  }
  // An empty grant or employer leaves the transaction without that link. The fund code need not
  // exist.
  void AddTransaction(const std::string& fund, const std::string& grant = "", const std::string& employer = "") {
    _TTableOrFundTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Fund->SetAsString(fund);
    t.Obj().Grant->SetAsString(grant);
    t.Obj().BatchCustomer->SetAsString(employer);
    t.Obj().Amount->SetAsFloat(1000);
    t.Post();
  }
};

TEST_F(ORFunds, RulesNameTheFirstBrokenOne) {
  // F1 has to be stored first: one case repeats its code and another names it as parent.
  ASSERT_EQ(PostFund("F1"), "");
  struct Case {
    const char* Name;
    std::string Code;
    std::function<void(DoFundObject&)> Edit;
    std::string Want;  // a part of the refusal; "" = accepted
  } cases[] = {
      {"blank code", "   ", {}, "Skrá þarf inn númer sjóðs."},
      {"an existing code", "F1", {}, "Þegar er til sjóður með þessu númeri."},
      {"unknown parent", "F2", [](DoFundObject& o) { o.ParentFundCode->SetAsString("XX"); }, "Yfirsjóður \"XX\""},
      {"known parent", "F3", [](DoFundObject& o) { o.ParentFundCode->SetAsString("F1"); }, ""},
      {"unknown category", "F4", [](DoFundObject& o) { o.FundGroup->SetAsString("K9"); }, "Sjóðsflokkur \"K9\""},
      // The second of three employers is missing: it is named, the third is not.
      {"employers", "F5",
       [](DoFundObject& o) { o.AllMembersAreActiveCustomer->SetAsString("5501692829,1111111119,2222222229"); },
       "\"1111111119\" er ekki til."},
      {"known employers", "F6",
       [](DoFundObject& o) { o.AllMembersAreActiveCustomer->SetAsString("5501692829, 4710080280"); }, ""},
      {"no grant period", "F7", {}, ""},
      {"an empty grant period", "F8",
       [](DoFundObject& o) {
         // Equal ends make an empty period and are refused: the start must be strictly lower than
         // the end. A fund with neither end set, as F7 above, passes, so two unset ends are not
         // taken for two equal ones.
         o.GrantPeriodFrom->SetAsInteger(501);
         o.GrantPeriodTo->SetAsInteger(501);
       },
       "verður að vera á undan"},
      {"a grant period", "F9",
       [](DoFundObject& o) {
         // The reversed period, 501 to 430, gets the same refusal as the equal one, so a period is
         // not read as running past the end of its range and round again.
         o.GrantPeriodFrom->SetAsInteger(501);
         o.GrantPeriodTo->SetAsInteger(430);
       },
       "verður að vera á undan"},
      {"unknown financial company", "FA", [](DoFundObject& o) { o.FundzvCompany->SetAsString("ZZ"); },
       "zv Fjárhagsfyrirtæki \"ZZ\" er ekki til."},
      {"members' subgroup without its group", "FB", [](DoFundObject& o) { o.MembersGroupLine->SetAsString("A"); },
       "Það verður að skilgreina yfirhóp ef hópur er skilgreindur"},
      {"unknown income account", "FC", [](DoFundObject& o) { o.GLIncomeAccount->SetAsString("99999"); },
       "\"99999\" er ekki til."},
  };
  // Accepted funds stay stored while the loop goes on, which is why each case has its own code; a
  // repeated one would be refused as a duplicate before its own rule was reached.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string got = PostFund(c.Code, c.Edit);
    if (c.Want.empty())
      EXPECT_EQ(got, "");
    else
      EXPECT_NE(got.find(c.Want), std::string::npos) << got;
  }
  // The second employer named is reported, not the third.
  EXPECT_EQ(PostFund("FD", [](DoFundObject& o) { o.AllMembersAreActiveCustomer->SetAsString("5501692829,1111111119,2222222229"); })
                .find("2222222229"),
            std::string::npos);
  // A fund edited keeps its own code without being its own duplicate.
  _TTableOrFund funds(db_.get());
  funds.Open();
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  ASSERT_TRUE(funds.Findkey({Variant(std::string("F1"))}));
  funds.Edit();
  funds.Obj().Name->SetAsString("Félagssjóður");
  // The code is found in the file, but in the very row being edited. The duplicate rule has to
  // leave that row out, or no stored fund could be saved again.
  EXPECT_NO_THROW(funds.ValidatePost());
  // Compared with the bare number and not with a constant, so a change to the table's id fails
  // here.
  EXPECT_EQ(funds.TableID(), 11012);
}

TEST_F(ORFunds, AFundKeepsOneCompanysAccountsAndCannotGoWhileTransactionsNameIt) {
  // A fund kept in its financial company (this one) loses the local accounts it was given, one
  // kept here those of the financial company; the post clears them whatever the rules said.
  ASSERT_EQ(PostFund(
                "S1",
                [](DoFundObject& o) {
                  o.FundzvCompany->SetAsString("VH");
                  o.GLBankAccount->SetAsString("7");
                  o.GLBankAccountIncoming->SetAsString("8");
                },
                false),
            "");
  // This fund names no financial company, so the account given for one has to be emptied. It is
  // the mirror of S1, which names one and loses the two local bank accounts.
  ASSERT_EQ(PostFund("S2", [](DoFundObject& o) { o.TaxAccountzvCompany->SetAsString("1234"); }, false), "");
  _TTableOrFund funds(db_.get());
  funds.Open();
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  // The table was opened after both posts, so the values compared are the stored ones and not
  // those the edits put in.
  ASSERT_TRUE(funds.Findkey({Variant(std::string("S1"))}));
  EXPECT_EQ(funds.Obj().GLBankAccount->AsString(), "");
  EXPECT_EQ(funds.Obj().GLBankAccountIncoming->AsString(), "");
  EXPECT_EQ(funds.Obj().FundzvCompany->AsString(), "VH");
  ASSERT_TRUE(funds.Findkey({Variant(std::string("S2"))}));
  EXPECT_EQ(funds.Obj().TaxAccountzvCompany->AsString(), "");

  // Just S1 gets a transaction. S2 stays free and is the counterpart in the delete and the rename
  // below.
  AddTransaction("S1");
  std::string text;
  ASSERT_TRUE(funds.Findkey({Variant(std::string("S1"))}));
  // CanDelete answers for the row the table stands on and puts the reason in the text. It deletes
  // nothing, so both funds are still there for the renames.
  EXPECT_FALSE(funds.CanDelete(text));
  EXPECT_EQ(text, "Á hreyfingar.");
  ASSERT_TRUE(funds.Findkey({Variant(std::string("S2"))}));
  EXPECT_TRUE(funds.CanDelete(text));
  // A code that transactions name is not renamed from under them; one they do not name is.
  for (auto [from, to, refused] : {std::tuple{"S1", "S9", true}, std::tuple{"S2", "S8", false}}) {
    SCOPED_TRACE(from);
    ASSERT_TRUE(funds.Findkey({Variant(std::string(from))}));
    funds.Edit();
    funds.Obj().FundCode->SetAsString(to);
    if (refused) {
      EXPECT_THROW(funds.ValidatePost(), EzvDatabaseError);
      // The refused row is still in edit with the new code in it. Cancelling gives S1 its code
      // back and lets the table move on to the next fund.
      funds.Cancel();
    } else {
      EXPECT_NO_THROW(funds.ValidatePost());
    }
  }
}

TEST_F(ORFunds, AFundNamedInARemittanceJournalSlotKeepsItsCode) {
  // Slots are counted from 1, and the cases take the first, the last and one between. The last
  // case holds the code as "f1" while the fund is "F1", so the search for it must not depend on
  // letter case.
  struct Case {
    const char* Name;
    bool Posted;
    int Slot;
    const char* Typed;  // as the journal holds it
  } cases[] = {{"an open journal's first slot", false, 1, "F1"},
               {"a posted journal's last slot", true, 10, "F1"},
               {"typed in small letters", false, 4, "f1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Made anew in each round, since the end of the round deletes it. It is posted without the
    // rules, which are not what is tested here.
    ASSERT_EQ(PostFund("F1", {}, false), "");
    // Both branches of the choice need one type. The first is converted to a pointer to the base
    // class by hand, and the second already is one, so the rest works the same for open and posted
    // journals.
    std::unique_ptr<_TTableORJournalHead> head =
        c.Posted ? std::unique_ptr<_TTableORJournalHead>(std::make_unique<_TTableORPostedJournalHead>(db_.get()))
                 : std::make_unique<_TTableORJournalHead>(db_.get());
    head->DoSkipLookupAndCalcFields = true;
    head->Open();
    head->Insert();
    head->GetFundId(c.Slot).SetAsString(c.Typed);
    head->Post();
    _TTableOrFund funds(db_.get());
    funds.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    ASSERT_TRUE(funds.Findkey({Variant(std::string("F1"))}));
    // The bare Post must refuse as well as ValidatePost, so a change of code cannot slip past by
    // leaving out the rules. The cancel after each try restores F1 for the next.
    for (bool validate : {true, false}) {
      funds.Edit();
      funds.Obj().FundCode->SetAsString("F9");
      EXPECT_THROW(validate ? funds.ValidatePost() : funds.Post(), EzvDatabaseError);
      funds.Cancel();
    }
    ASSERT_TRUE(funds.Findkey({Variant(std::string("F1"))}));
    // Without the journal the code may change (and the fund goes for the next case).
    head->Delete();
    // The same rename that was refused twice now passes, which shows that the journal alone stood
    // in its way.
    funds.Edit();
    funds.Obj().FundCode->SetAsString("F9");
    EXPECT_NO_THROW(funds.ValidatePost());
    // Removes the fund under its new code F9. Left in place, it would make the next round's rename
    // to F9 a duplicate.
    funds.Delete();
  }
}

TEST_F(ORFunds, CategoriesNeedANewId) {
  _TTableOrFundGroup groups(db_.get());
  groups.Open();
  // The order matters: the first K1 is stored and makes the second one a duplicate. An id of one
  // blank counts as none.
  for (auto [id, ok] : {std::pair{"K1", true}, std::pair{" ", false}, std::pair{"K1", false}}) {
    SCOPED_TRACE(id);
    groups.Insert();
    groups.Obj().GroupId->SetAsString(id);
    if (ok) {
      EXPECT_NO_THROW(groups.ValidatePost());
    } else {
      EXPECT_THROW(groups.ValidatePost(), EzvDatabaseError);
      groups.Cancel();
    }
  }
  // The category just stored is accepted on a fund, where the unknown K9 is refused in the rules'
  // test.
  EXPECT_EQ(PostFund("F1", [](DoFundObject& o) { o.FundGroup->SetAsString("K1"); }), "");
}

TEST_F(ORFunds, TransactionsShowNamesReadingEachRecordOnce) {
  ASSERT_EQ(PostFund("F1"), "");
  {
    _TTableORGrant grants(db_.get());
    grants.Open();
    grants.Insert();
    grants.Obj().FundCode->SetAsString("F1");
    grants.Obj().Grant->SetAsString("G1");
    grants.Obj().Description->SetAsString("Námsstyrkur");
    grants.Post();
  }
  // The four rows go from no links, through an employer, to an employer with a grant, and end with
  // an unknown fund. The last would show the third row's names if they were not cleared.
  AddTransaction("F1");
  AddTransaction("F1", "", "5501692829");
  AddTransaction("F1", "G1", "5501692829");
  AddTransaction("NONE");  // the transactions check nothing of their own
  _TTableOrFundTrans t(db_.get());
  t.Open();
  for (const char* f : {"FundName", "GrantName", "BatchCustomerName"}) t.FieldByNameZv(f)->SetActive(true);
  // The workplace's name is left off, so that this test is about the three names switched on
  // above.
  t.FieldByNameZv("BatchWorkplaceIdName")->SetActive(false);
  // The expected names are listed in the order the transactions were added, and the rows are read
  // in that order under index 0.
  t.SetIndexNumber(0);
  struct Want {
    std::string Fund, Grant, Customer;
  } want[] = {{"Sjóður F1", "", ""},
              {"Sjóður F1", "", "Launagreiðandi 5501692829"},
              {"Sjóður F1", "Námsstyrkur", "Launagreiðandi 5501692829"},
              {"", "", ""}};
  int row = 0;
  for (t.First(); !t.Eof(); t.Next(), ++row) {
    SCOPED_TRACE(row);
    // Stops before the list is read past its end, should the file hold more rows than expected.
    // The count after the loop catches fewer.
    ASSERT_LT(row, 4);
    EXPECT_EQ(t.FieldByNameZv("FundName")->AsString(), want[row].Fund);
    EXPECT_EQ(t.FieldByNameZv("GrantName")->AsString(), want[row].Grant);
    EXPECT_EQ(t.FieldByNameZv("BatchCustomerName")->AsString(), want[row].Customer);
  }
  EXPECT_EQ(row, 4);
  // One read of the fund for three rows of it, one of the employer for two, one of the grant and
  // one of the unknown fund.
  EXPECT_EQ(t.NameReads(), 4);
}

// The workplace a transaction came from is named by the employer and the workplace's number;
// one employer's rows of different workplaces each show their own, another employer's workplace
// of the same number never.
TEST_F(ORFunds, TransactionsNameTheWorkplaceOfTheirEmployer) {
  _TTableARWorkPlace places(db_.get());
  places.Open();
  // Numbers 10 and 20 belong to the first employer and 30 to the second, so a number alone is
  // never enough to tell whose workplace is meant.
  for (auto [customer, number, name] : {std::tuple{"5501692829", "10", "Verkstæði"}, std::tuple{"5501692829", "20", "Skrifstofa"},
                                        std::tuple{"4710080280", "30", "Lager"}}) {
    places.Insert();
    places.Obj().Customer->SetAsString(customer);
    places.Obj().Number->SetAsString(number);
    places.Obj().Name->SetAsString(name);
    places.Post();
  }
  // The first employer's rows go 10, 20, 10, so a name kept from the row before would be wrong
  // twice. Number 10 under the second employer names nothing, since only the first has it, and
  // neither does 30 without an employer.
  struct Row {
    const char* Employer;
    const char* Workplace;
    std::string Want;
  } rows[] = {{"5501692829", "10", "Verkstæði"}, {"5501692829", "20", "Skrifstofa"}, {"5501692829", "10", "Verkstæði"},
              {"4710080280", "10", ""},           {"4710080280", "30", "Lager"},      {"", "30", ""}};
  for (const Row& r : rows) {
    _TTableOrFundTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Fund->SetAsString("F1");
    t.Obj().BatchCustomer->SetAsString(r.Employer);
    t.Obj().BatchWorkplaceId->SetAsString(r.Workplace);
    t.Post();
  }
  _TTableOrFundTrans t(db_.get());
  t.Open();
  // Switched on by itself here. No fund F1 is made in this test, and the workplace's name does not
  // depend on one.
  t.FieldByNameZv("BatchWorkplaceIdName")->SetActive(true);
  t.SetIndexNumber(0);
  size_t row = 0;
  for (t.First(); !t.Eof(); t.Next(), ++row) {
    ASSERT_LT(row, std::size(rows));
    EXPECT_EQ(t.FieldByNameZv("BatchWorkplaceIdName")->AsString(), rows[row].Want) << row;
  }
  EXPECT_EQ(row, std::size(rows));
}

// The journals' side tables keep their rows in their own files; a SAL mapping names its
// employer, right-justified, and nothing for an unknown one.
TEST_F(ORFunds, SideTablesKeepTheirRowsAndAMappingNamesItsEmployer) {
  _TTableORSALMappings maps(db_.get());
  maps.Open();
  EXPECT_EQ(maps.TableName(), "ORSALMAP.DAT");
  // One employer from the fixture and one that is in no customer row. Both mappings are accepted;
  // the unknown one just shows an empty name.
  for (const char* employer : {"5501692829", "1111111119"}) {
    maps.Insert();
    maps.Obj().Employer->SetAsString(employer);
    maps.Obj().MembershipCompany->SetAsString("VR");
    maps.Post();
  }
  maps.SetIndexNumber(0);
  std::vector<std::string> names;
  for (maps.First(); !maps.Eof(); maps.Next()) names.push_back(maps.FieldByNameZv("EmployerName")->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Launagreiðandi 5501692829", ""}));
  maps.First();
  // The number was set without blanks and comes back as 12 characters, two blanks ahead of its ten
  // digits. Code that compares this field with a plain number has to allow for them.
  EXPECT_EQ(maps.Obj().Employer->AsString(), "  5501692829");

  _TTableORMonthsPayed months(db_.get());
  months.Open();
  EXPECT_EQ(months.TableName(), "ORMPAYED.DAT");
  months.Insert();
  months.Obj().Number->SetAsString("0101701234");
  months.Obj().PeriodId->SetAsString("2024");
  // Two months far apart are set and one between them is not, so a mix-up of the month fields
  // would show when the row is read back.
  months.Obj().FebuaryPayed->SetAsBoolean(true);
  months.Obj().DesemberPayed->SetAsBoolean(true);
  months.Post();
  months.SetIndexNumber(1);
  // Index 1 is searched by the number and the period together, in that order. The row is looked up
  // after the post, so the months compared below are the stored ones.
  ASSERT_TRUE(months.Findkey({Variant("0101701234"), Variant("2024")}));
  EXPECT_TRUE(months.Obj().FebuaryPayed->AsBoolean());
  EXPECT_FALSE(months.Obj().MarchPayed->AsBoolean());
  EXPECT_TRUE(months.Obj().DesemberPayed->AsBoolean());

  _TTableORSalaryListFundSetup setup(db_.get());
  setup.Open();
  EXPECT_EQ(setup.TableName(), "ORSLFSET.DAT");
  setup.Insert();
  setup.Obj().MemberShipCompany->SetAsString("VR");
  setup.Obj().FundCode->SetAsString("F1");
  setup.Obj().Percent->SetAsFloat(1.5);
  setup.Post();
  // The test never sets this id, so a value above 0 shows that storing the row gave it one.
  EXPECT_GT(setup.FieldByNameZv("RecordID")->AsInteger(), 0);
  EXPECT_EQ(setup.Obj().FundCode->Viewid, IDTABLEDOFUNDS);
}

TEST_F(ORFunds, AFundMissedIsReadAgainOnTheNextRow) {
  // Both rows name a fund that does not exist yet. Two are needed because the second is read after
  // the fund has been made.
  AddTransaction("NEW");
  AddTransaction("NEW");
  _TTableOrFundTrans t(db_.get());
  t.Open();
  t.FieldByNameZv("FundName")->SetActive(true);
  t.SetIndexNumber(0);
  t.First();
  EXPECT_EQ(t.FieldByNameZv("FundName")->AsString(), "");
  // Made meanwhile, the fund's name shows on the next row of it.
  ASSERT_EQ(PostFund("NEW"), "");
  // The same open table goes on to a row with the same code. A found fund may be remembered from
  // row to row, but a remembered miss would keep this name empty.
  t.Next();
  ASSERT_FALSE(t.Eof());
  EXPECT_EQ(t.FieldByNameZv("FundName")->AsString(), "Sjóður NEW");
}

TEST_F(ORFunds, OlderFundDefinitionsOpenOnlyUnderAnOldDataVersion) {
  // Definitions of an older version: the file without SpecificPurpose.
  static const std::vector<TzvFieldDecl> fields = [] {
    // Copies the present field list apart from SpecificPurpose. Being static, the list and the
    // layout built on it last until the program ends, and so outlive the tables opened below.
    std::vector<TzvFieldDecl> all;
    for (const TzvFieldDecl& f : kDoFundLayout.Fields)
      if (std::string(f.Name) != "SpecificPurpose") all.push_back(f);
    return all;
  }();
  // The name, the id and the keys are those of the present layout; the fields alone differ. It
  // therefore describes the same file and takes its place on disk.
  static const TzvTableLayout older{.PhysicalName = kDoFundLayout.PhysicalName,
                                    .TableId = kDoFundLayout.TableId,
                                    .DisplayName = kDoFundLayout.DisplayName,
                                    .Fields = fields,
                                    .Keys = kDoFundLayout.Keys};
  std::string path;
  {
    // Opened just to learn the file's directory and name. The scope ends the probe before the file
    // is made anew under that path.
    _TTableDoFund probe(db_.get());
    probe.Open();
    path = probe.GetDirectory() + probe.TableName();
  }
  // The definitions and the record file are both written from the older layout, so they agree with
  // each other and differ only from what the program expects.
  WriteLayoutDefFiles(older, db_->TableDefPath());
  CreateLayoutRecordFile(older, path, *db_, true);
  // The border lies between 440, which opens, and 441, which does not. Version 0 is refused as
  // well, so a missing version is not taken for a very old one.
  struct Case {
    int32_t Version;
    bool Opens;
  } cases[] = {{0, false}, {441, false}, {440, true}, {300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Version);
    db_->SetSystemCtrlIntNumber(39321, c.Version);
    // The version is stored through the fixture's connection, and the funds are then opened on a
    // new one made afterwards, so each case starts with its own version in place.
    std::unique_ptr<TzvDefaultDatabase> db = Connect();
    _TTableOrFund funds(db.get());
    if (!c.Opens) {
      EXPECT_ANY_THROW(funds.Open());
      continue;
    }
    funds.Open();
    funds.Insert();
    // The version is part of the code, giving G440 and G300, because both rounds write to the same
    // file.
    funds.Obj().FundCode->SetAsString("G" + std::to_string(c.Version));
    funds.Obj().Name->SetAsString("Gamall sjóður");
    funds.Post();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    // Finding the fund by its code again shows that the index works on the older file too, and not
    // just that a row can be added to it.
    ASSERT_TRUE(funds.Findkey({Variant("G" + std::to_string(c.Version))}));
    EXPECT_EQ(funds.Obj().Name->AsString(), "Gamall sjóður");
  }
}

}  // namespace
}  // namespace zv::testing
