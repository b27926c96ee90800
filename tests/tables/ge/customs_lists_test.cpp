// The customs, land and depreciation lists on an installation made by the installation maker:
// tariff codes walking and deleting their rates (all or nothing), the depreciation rules, the
// customs code lists' required texts and the import fee's hidden department.
#include "tables/ge/customs_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dataset/variant.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tests/support/head_and_line_rounds.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// Checks the tariff codes with their rates, the depreciation rules and the customs code lists
// through posts, key searches and deletes. The tariff tests are templates run once for the import
// pair and once for the export pair of a code table and its rate table, so a change to one twin
// has to hold for the other. AddTariff stores a known set of codes and rates, the code table walks
// or deletes them, and RateCount reads what is left through a table object of its own. The last
// two templates repeat a delete in rounds against a second user, each user working through a
// separate database object.
class CustomsLists : public test::InstallationTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

// Posts the pending insert or edit and returns the refusal's text, or an empty string when the row
// was stored. A refused row is cancelled, so the caller can go straight on to the next Insert; an
// accepted one stays in the table and counts for later duplicate checks.
std::string ValidationText(TzvTable& t) {
  try {
    t.ValidatePost();
  } catch (const std::exception& e) {
    t.Cancel();
    return e.what();
  }
  return {};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Codes 0101.2100 (two rates of type 1, one of type 2) and 0101.2900 (one rate) in a twin.
template <class TCode, class TRates>
void AddTariff(TzvDatabase* db) {
  TCode codes(db);
  TRates rates(db);
  codes.Open();
  rates.Open();
  for (const char* code : {"0101.2100", "0101.2900"}) {
    codes.Insert();
    codes.Obj().CustNumber->SetAsString(code);
    codes.Obj().Description->SetAsString("Hestar");
    codes.Post();
  }
  struct Rate {
    const char* Code;
    int Type;
    double Percent;
  } list[] = {{"0101.2100", 1, 10}, {"0101.2100", 1, 15}, {"0101.2100", 2, 5}, {"0101.2900", 1, 7}};
  // Code 0101.2100 gets three rates and 0101.2900 one, which is where the counts of 3 and 1 in the
  // tests come from.
  for (const Rate& r : list) {
    rates.Insert();
    rates.Obj().CustNumber->SetAsString(r.Code);
    rates.Obj().MiscType->SetAsInteger(r.Type);
    rates.Obj().RatePercent->SetAsFloat(r.Percent);
    rates.Post();
  }
}

template <class TRates>
int RateCount(TzvDatabase* db, const std::string& code) {
  // A separate table object keeps the count from disturbing the index, range or position of the
  // tables under test.
  TRates rates(db);
  rates.Open();
  // Index 3 begins with the tariff code. With the same code at both ends the range holds that
  // code's rates of every type, and not those of a longer code that starts with it: "0101" leaves
  // out 0101.2100.
  rates.SetIndexNumber(3);
  rates.SetRange({Variant(code)}, {Variant(code)});
  int n = 0;
  for (rates.First(); !rates.Eof(); rates.Next()) ++n;
  return n;
}

// Needs empty tables and a second database object, which it takes over. The refused delete comes
// first, so that the successful one at the end also shows that the failure left nothing half done.
template <class TCode, class TRates>
void DeleteTakesExactlyItsRatesOrNothing(TzvDefaultDatabase& db, std::unique_ptr<TzvDefaultDatabase> other) {
  AddTariff<TCode, TRates>(&db);
  TCode codes(&db);
  codes.Open();
  codes.SetIndexNumber(1);
  ASSERT_TRUE(codes.Findkey({Variant(std::string("0101.2100"))}));

  // The rates of a code, by type.
  EXPECT_TRUE(codes.GetFirstMiscRec(1));
  // Type 1 has two rates, 10 and 15 percent, so one step succeeds and the next fails. The code's
  // type 2 rate must not be walked into.
  EXPECT_TRUE(codes.GetNextMiscRec());
  EXPECT_FALSE(codes.GetNextMiscRec());
  EXPECT_FALSE(codes.GetFirstMiscRec(3));
  // A search that finds nothing leaves an empty rate behind, not the last one walked.
  EXPECT_EQ(codes.GetCustMiscObj().CustNumber->AsString(), "");

  // Another user holds the code: its delete fails and takes no rate with it.
  TCode held(other.get());
  held.Open();
  held.SetIndexNumber(1);
  ASSERT_TRUE(held.Findkey({Variant(std::string("0101.2100"))}));
  // The lock is asked for without waiting and kept until after the count, so the delete below
  // meets it for certain.
  held.Lock(lmS_NOWAIT_LOCK);
  EXPECT_ANY_THROW(codes.Delete());
  // All three rates are still there: any rate removed before the code itself was refused must have
  // come back.
  EXPECT_EQ(RateCount<TRates>(&db, "0101.2100"), 3);
  held.UnLock(0);
  held.Close();

  // The code is looked up again so that the second delete starts from a fresh position after the
  // failed one.
  ASSERT_TRUE(codes.Findkey({Variant(std::string("0101.2100"))}));
  codes.Delete();
  EXPECT_FALSE(codes.Findkey({Variant(std::string("0101.2100"))}));
  EXPECT_EQ(RateCount<TRates>(&db, "0101.2100"), 0);
  EXPECT_EQ(RateCount<TRates>(&db, "0101.2900"), 1);
}

TEST_F(CustomsLists, ImportTariffCodeDeleteTakesExactlyItsRatesOrNothing) {
  DeleteTakesExactlyItsRatesOrNothing<_TTableCustCode, _TTableCustMisc>(*db_, db_->Factory("VH", true));
}

TEST_F(CustomsLists, ExportTariffCodeDeleteTakesExactlyItsRatesOrNothing) {
  DeleteTakesExactlyItsRatesOrNothing<_TTableCustomExportCodes, _TTableCustomExportMisc>(*db_, db_->Factory("VH", true));
}

// Key 2 of the tariff rates is (MiscType, CustNumber, CustCode): a rate is found by its kind,
// tariff code and fee code together.
template <class TRates>
void RatesFoundByKindTariffAndFee(TzvDatabase* db) {
  TRates rates(db);
  rates.Open();
  const struct {
    int Type;
    const char* Tariff;
    const char* Fee;
  } rows[] = {{2, "2203.0000", "VG"}, {2, "2203.0000", "AL"}, {1, "2203.0000", "VG"}};
  for (const auto& r : rows) {
    rates.Insert();
    rates.Obj().MiscType->SetAsInteger(r.Type);
    rates.Obj().CustNumber->SetAsString(r.Tariff);
    rates.Obj().CustCode->SetAsString(r.Fee);
    rates.Post();
  }
  rates.SetIndexNumber(2);
  // The three parts are given in key order. Fee AL exists under kind 2 alone, so the same tariff
  // and fee under kind 1 must miss, though each part occurs in some row.
  EXPECT_TRUE(rates.Findkey({Variant(2), Variant("2203.0000"), Variant("AL")}));
  EXPECT_EQ(rates.Obj().CustCode->AsString(), "AL");
  EXPECT_FALSE(rates.Findkey({Variant(1), Variant("2203.0000"), Variant("AL")}));
}

TEST_F(CustomsLists, RatesAreFoundByKindTariffCodeAndFeeCode) {
  RatesFoundByKindTariffAndFee<_TTableCustMisc>(db_.get());
  RatesFoundByKindTariffAndFee<_TTableCustomExportMisc>(db_.get());
}

TEST_F(CustomsLists, ACodeTableWithoutRatesSaysSo) {
  _TTableCustCode codes(db_.get());
  // The rate object is asked for before the table is opened or walked. This line proves that it
  // throws; the try block below checks the exact text and would pass silently if nothing were
  // thrown.
  EXPECT_THROW(codes.GetCustMiscObj(), Exception);
  try {
    codes.GetCustMiscObj();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Error _TTableCustMisc.GetCustMiscObj");
  }
}

TEST_F(CustomsLists, DepreciationGroupsBoundTheirPercents) {
  _TTableDepreciationGroups t(db_.get());
  t.Open();
  EXPECT_FALSE(t.Obj().DepreciationMethod->VisibleSystemState());
  struct Case {
    const char* Id;
    double Percent, Minimum, Maximum;
    const char* Expected;
  } cases[] = {
      {"1", 10, 0, 0, "Fyrningarflokkur skal vera tveggja stafa númer."},
      {"10", 10, 0, 0, ""},
      {"11", 10, 12, 0, "Fyrningarprósenta má ekki vera lægri en lágmarksprósenta."},
      {"12", 10, 0, 8, "Fyrningarprósenta má ekki vera hærri en hámarksprósenta."},
      {"13", 101, 0, 0, "Fyrningarprósenta verður að vera bilinu 0 - 100."},
      {"14", 10, -1, 0, "Lágmarksprósenta verður að vera bilinu 0 - 100."},
      {"15", 10, 5, 20, ""},
  };
  // A bound of 0 means no bound: group 10 posts at 10 percent with a maximum of 0, while group 12
  // is refused because 10 is above its maximum of 8. Group 11 fails the other way, 10 being below
  // 12.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    t.Insert();
    t.Obj().GroupId->SetAsString(c.Id);
    t.Obj().Depreciation->SetAsFloat(c.Percent);
    t.Obj().MinDepreciation->SetAsFloat(c.Minimum);
    t.Obj().MaxDepreciation->SetAsFloat(c.Maximum);
    const std::string text = ValidationText(t);
    // Has finds an empty text in any message, so an accepted row is compared for equality instead.
    if (*c.Expected == 0)
      EXPECT_EQ(text, "");
    else
      EXPECT_TRUE(Has(text, c.Expected)) << text;
  }
}

TEST_F(CustomsLists, AnAssetGroupIdIsStoredOnce) {
  _TTableDepreciationAssetGroups t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().AssetGroupId->SetAsString("A1");
  t.Obj().Description->SetAsString("Vélar");
  EXPECT_EQ(ValidationText(t), "");
  // The duplicate check has to pass over the record being edited, or no stored group could be
  // changed again.
  t.Edit();  // the stored group posted again
  t.Obj().Description->SetAsString("Vélar og tæki");
  EXPECT_EQ(ValidationText(t), "");
  t.Insert();
  t.Obj().AssetGroupId->SetAsString("A1");
  EXPECT_TRUE(Has(ValidationText(t), "Þegar er til færsla fyrir tiltekinn tegundarflokk (A1)"));
  // No id is set, so the missing id is what gets reported.
  t.Insert();
  EXPECT_TRUE(Has(ValidationText(t), "Slá verður inn tegundarflokk"));
}

TEST_F(CustomsLists, CustomsCodeListsNeedACodeAndADescription) {
  _TTableAfgreidslumatar a(db_.get());
  _TTableBonn b(db_.get());
  _TTableVYLyklar v(db_.get());
  _TTableGreidslumatar g(db_.get());
  _TTableEDIVillukodar e(db_.get());
  _TTableSkjalakodar s(db_.get());
  _TTableTollafgreidslustadir ts(db_.get());
  _TTableTolltaxti tt(db_.get());
  // The eight lists share no typed fields here, so the loop works through the base table and finds
  // Code and Description by name.
  struct Case {
    TzvTable* Table;
    const char* KeyText;
  } cases[] = {
      {&a, "Slá verður inn auðkenni afgreiðslumáta."}, {&b, "Slá verður inn auðkenni banns."},
      {&v, "Slá verður inn VY-lykil."},                {&g, "Slá verður inn greiðslumáta."},
      {&e, "Slá verður inn villukóda."},               {&s, "Slá verður inn skjalakóda."},
      {&ts, "Slá verður inn lykil tollafgreiðslustaðar."}, {&tt, "Slá verður inn auðkenni tolltaxta."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.KeyText);
    TzvTable& t = *c.Table;
    t.Open();
    t.Insert();
    t.FieldByNameZv("Description")->SetAsString("Lýsing");
    EXPECT_TRUE(Has(ValidationText(t), c.KeyText));
    t.Insert();
    t.FieldByNameZv("Code")->SetAsString("K1");
    // Spaces alone count as no description.
    t.FieldByNameZv("Description")->SetAsString("  ");
    EXPECT_TRUE(Has(ValidationText(t), "Slá verður inn lýsingu"));
    // K1 is still free, because the refused row above was cancelled and never stored.
    t.Insert();
    t.FieldByNameZv("Code")->SetAsString("K1");
    t.FieldByNameZv("Description")->SetAsString("Lýsing");
    EXPECT_EQ(ValidationText(t), "");
  }
}

TEST_F(CustomsLists, TheImportFeeHidesTheDepartmentOfACompanyWithoutDimensions) {
  // Each setting gets a newly opened table, since the column's visibility is checked as it stands
  // after Open. The two view numbers must be the same with and without dimensions.
  for (int dim1 : {0, 1}) {
    db_->SetGeCtrlNumber(2, dim1);
    _TTableAdflutningsgjald t(db_.get());
    t.Open();
    EXPECT_EQ(t.Obj().Dim1->VisibleSystemState(), dim1 != 0);
    EXPECT_EQ(t.Obj().Account->Viewid, 8192);
    EXPECT_EQ(t.Obj().Dim1->Viewid, 10242);
  }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Codes one of which begins with the other: each code's rates are its own, by walk and by delete.
template <class TCode, class TRates>
void ACodeThatBeginsAnotherKeepsItsOwnRates(TzvDefaultDatabase& db) {
  AddTariff<TCode, TRates>(&db);
  {
    // This pair of tables is closed at the end of the block, before the walk begins on a code
    // table of its own.
    TCode codes(&db);
    TRates rates(&db);
    codes.Open();
    rates.Open();
    codes.Insert();
    codes.Obj().CustNumber->SetAsString("0101");
    codes.Obj().Description->SetAsString("Lifandi dýr");
    codes.Post();
    rates.Insert();
    rates.Obj().CustNumber->SetAsString("0101");
    rates.Obj().MiscType->SetAsInteger(1);
    rates.Post();
  }
  TCode codes(&db);
  codes.Open();
  codes.SetIndexNumber(1);
  ASSERT_TRUE(codes.Findkey({Variant(std::string("0101"))}));
  ASSERT_TRUE(codes.GetFirstMiscRec(1));
  EXPECT_EQ(codes.GetCustMiscObj().CustNumber->AsString(), "0101");
  // The rates of 0101.2100 begin with the same characters and are of type 1 too. The walk must
  // stop at the end of 0101 and not run on into them.
  EXPECT_FALSE(codes.GetNextMiscRec());
  EXPECT_FALSE(codes.GetFirstMiscRec(2));
  codes.Delete();
  // The delete must match the whole code. Matching by its beginning would have taken all five
  // rates instead of one.
  EXPECT_EQ(RateCount<TRates>(&db, "0101"), 0);
  EXPECT_EQ(RateCount<TRates>(&db, "0101.2100"), 3);
  EXPECT_EQ(RateCount<TRates>(&db, "0101.2900"), 1);

  // The same table object walks the next code's rates after a delete, and deletes that code's.
  ASSERT_TRUE(codes.Findkey({Variant(std::string("0101.2900"))}));
  EXPECT_TRUE(codes.GetFirstMiscRec(1));
  EXPECT_FALSE(codes.GetNextMiscRec());
  codes.Delete();
  ASSERT_TRUE(codes.Findkey({Variant(std::string("0101.2100"))}));
  // Again two rates of type 1, so one further step succeeds after two deletes through this object.
  EXPECT_TRUE(codes.GetFirstMiscRec(1));
  EXPECT_TRUE(codes.GetNextMiscRec());
  EXPECT_EQ(RateCount<TRates>(&db, "0101.2900"), 0);
  EXPECT_EQ(RateCount<TRates>(&db, "0101.2100"), 3);
}

TEST_F(CustomsLists, ACodeThatBeginsAnotherKeepsItsOwnRatesInEitherTwin) {
  ACodeThatBeginsAnotherKeepsItsOwnRates<_TTableCustCode, _TTableCustMisc>(*db_);
  ACodeThatBeginsAnotherKeepsItsOwnRates<_TTableCustomExportCodes, _TTableCustomExportMisc>(*db_);
}

TEST_F(CustomsLists, DepreciationGroupEdgesAndAssetGroupIdsOfAnotherCase) {
  _TTableDepreciationGroups t(db_.get());
  t.Open();
  struct Case {
    const char* Id;
    double Percent, Minimum, Maximum;
    const char* Expected;
  } cases[] = {
      {"ÞÁ", 10, 0, 0, ""},  // two letters, more than two bytes
      {"20", 0, 0, 0, ""},
      {"21", 100, 0, 100, ""},
      {"22", 10, 10, 10, ""},  // the bounds themselves
      {"23", 100.5, 0, 0, "Fyrningarprósenta verður að vera bilinu 0 - 100."},
      {"24", 10, 0, 101, "Hámarksprósenta verður að vera bilinu 0 - 100."},
      {"25", -0.5, 0, 0, "Fyrningarprósenta verður að vera bilinu 0 - 100."},
  };
  // The id's length is counted in letters, so "ÞÁ" passes. Limits are inclusive: 0 and 100 post,
  // as does 10 with both bounds at 10. In group 24 the percent lies within its bounds, so the
  // refusal comes from the maximum's own range of 0 to 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    t.Insert();
    t.Obj().GroupId->SetAsString(c.Id);
    t.Obj().Depreciation->SetAsFloat(c.Percent);
    t.Obj().MinDepreciation->SetAsFloat(c.Minimum);
    t.Obj().MaxDepreciation->SetAsFloat(c.Maximum);
    const std::string text = ValidationText(t);
    if (*c.Expected == 0)
      EXPECT_EQ(text, "");
    else
      EXPECT_TRUE(Has(text, c.Expected)) << text;
  }

  _TTableDepreciationAssetGroups a(db_.get());
  a.Open();
  a.Insert();
  a.Obj().AssetGroupId->SetAsString("Á1");
  a.Obj().Description->SetAsString("Vélar");
  ASSERT_EQ(ValidationText(a), "");
  a.Insert();
  // Ids differing in letter case alone are the same id, accented letters included; the message
  // repeats the id as it was typed.
  a.Obj().AssetGroupId->SetAsString("á1");
  EXPECT_TRUE(Has(ValidationText(a), "Þegar er til færsla fyrir tiltekinn tegundarflokk (á1)"));
  // Another group renamed to the stored one's id is refused as well.
  a.Insert();
  a.Obj().AssetGroupId->SetAsString("B2");
  ASSERT_EQ(ValidationText(a), "");
  // Skipping the edited record in the duplicate check must not skip the others: B2 may be saved as
  // itself but not as Á1.
  a.Edit();
  a.Obj().AssetGroupId->SetAsString("Á1");
  EXPECT_TRUE(Has(ValidationText(a), "Þegar er til færsla fyrir tiltekinn tegundarflokk (Á1)"));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Two users deleting one tariff code at once: the code and all its rates go, and the later user
// meets, in words, another user's work on it; the twins alike.
template <class TCode, class TRates>
void OneCodeDeletedByTwo(TzvDefaultDatabase& db, const std::filesystem::path& dir) {
  // Every round has its own code, such as 9103.0000 for round 3, so what one round leaves behind
  // cannot change the outcome of another.
  auto code = [](int round) { return "9" + std::to_string(100 + round) + ".0000"; };
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir, testing::TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             TCode codes(&db);
             TRates rates(&db);
             codes.Open();
             rates.Open();
             codes.Insert();
             codes.Obj().CustNumber->SetAsString(code(round));
             codes.Obj().Description->SetAsString("Vara");
             codes.Post();
             for (int type : {1, 2}) {
               rates.Insert();
               rates.Obj().CustNumber->SetAsString(code(round));
               rates.Obj().MiscType->SetAsInteger(type);
               rates.Post();
             }
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station opens its own database object, so the two meet as separate users and
             // not as two tables of one.
             std::unique_ptr<TzvDefaultDatabase> mine = db.Factory("VH", true);
             TCode codes(mine.get());
             codes.Open();
             codes.SetIndexNumber(1);
             // Answer 4 means the code was missing before the contest began; the check below
             // accepts it in no pairing.
             if (!codes.Findkey({Variant(code(round))})) return 4;
             // Both stations stand on the code before they are let go, so the two deletes compete
             // for the same record.
             together();
             try {
               codes.Delete();
               return 0;
             } catch (const std::exception& e) {
               // Either words of another user's work: it deleted the code, or holds it still.
               return testing::StationRefusal(*mine, e, "notand", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             TCode codes(&db);
             codes.Open();
             codes.SetIndexNumber(1);
             const bool codeLeft = codes.Findkey({Variant(code(round))});
             const int ratesLeft = RateCount<TRates>(&db, code(round));
             // At least one station must have deleted the code: 0 with 0, 0 with 1 and 1 with 0
             // pass. Two refusals fail, even if code and rates are gone.
             const bool answers = (first == 0 && second <= 1) || (first == 1 && second == 0);
             if (answers && !codeLeft && ratesLeft == 0) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) +
                    (codeLeft ? ", the code left" : "") + ", " + std::to_string(ratesLeft) + " rates left";
           }});
  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(rounds.Failures.empty()) << rounds.Failures.front();
}

TEST_F(CustomsLists, OneTariffCodeDeletedByTwoUsersAtOnceGoesWithAllItsRates) {
  // Each twin works in a folder of its own, so the two runs share no files.
  OneCodeDeletedByTwo<_TTableCustCode, _TTableCustMisc>(*db_, dir_ / "import");
  OneCodeDeletedByTwo<_TTableCustomExportCodes, _TTableCustomExportMisc>(*db_, dir_ / "export");
}

// A tariff code deleted while another user adds a rate to it: the rate is written first and goes
// with the code, or is refused in words; no rate is left of a code that is gone. The twins alike.
template <class TCode, class TRates>
void RateAddedToACodeBeingDeleted(TzvDefaultDatabase& db, const std::filesystem::path& dir) {
  auto code = [](int round) { return "8" + std::to_string(100 + round) + ".0000"; };
  const testing::TTwoUserRounds rounds = testing::RunHeadDeletedWhileALineIsWritten(
      dir, testing::TwoUserRounds(), [&db](const std::string&) { return db.Factory("VH", true); },
      {.MakeHead =
           [&](int round) {
             TCode codes(&db);
             codes.Open();
             codes.Insert();
             codes.Obj().CustNumber->SetAsString(code(round));
             codes.Obj().Description->SetAsString("Vara");
             codes.Post();
           },
       .DeleteHead =
           [&](TzvDefaultDatabase& mine, int round, const std::function<void()>& together) {
             TCode codes(&mine);
             codes.Open();
             codes.SetIndexNumber(1);
             // Without the code there is nothing to compete for, so the round ends in an error
             // instead of counting as a delete.
             if (!codes.Findkey({Variant(code(round))})) throw Exception("no code");
             together();
             codes.Delete();
           },
       .WriteLine =
           [&](TzvDefaultDatabase& mine, int round, const std::function<void()>& together) {
             TRates rates(&mine);
             rates.Open();
             rates.Insert();
             rates.Obj().CustNumber->SetAsString(code(round));
             rates.Obj().MiscType->SetAsInteger(1);
             rates.Obj().RatePercent->SetAsFloat(10);
             // The rate is validated while its code still exists, before the two users are let go.
             // That leaves the post alone to meet the delete, so the protection has to lie in the
             // post and not in the earlier validation.
             rates.Validate(nullptr);
             together();
             rates.Post();
           },
       .HeadThere =
           [&](int round) {
             // What remains is read through the main database object, not through either user's.
             TCode codes(&db);
             codes.Open();
             codes.SetIndexNumber(1);
             return codes.Findkey({Variant(code(round))});
           },
       .Lines = [&](int round) { return RateCount<TRates>(&db, code(round)); }});
  // Every round has to hold. A single rate left without its code makes the two numbers differ, and
  // the failures are printed.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(CustomsLists, ARateAddedToATariffCodeAnotherUserDeletesIsNotLeftWithoutItsCode) {
  RateAddedToACodeBeingDeleted<_TTableCustCode, _TTableCustMisc>(*db_, dir_ / "rate of import code");
  RateAddedToACodeBeingDeleted<_TTableCustomExportCodes, _TTableCustomExportMisc>(*db_, dir_ / "rate of export code");
}

}  // namespace
}  // namespace zv
