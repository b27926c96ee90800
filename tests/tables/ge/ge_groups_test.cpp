// The groups table: kinds of rows by group type, their labels, new-row defaults and numbering,
// and the rules of each type.
#include "tables/ge/ge_groups.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "lookups/general_lookups.h"
#include "lookups/view_id_registry.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/tax_codes.h"
#include "tables/in/in_items.h"
#include "tables/system/company.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks the groups table, which keeps many kinds of rows apart by a group type. The type is set
// before a row is inserted, because defaults, proposed codes, labels, visible fields and
// validation rules follow from it. Add posts a row and answers the validation text, empty on
// success, so acceptance and refusal are both plain string comparisons; NewCode reads the code a
// new row is offered and stores nothing. Both open their own table object on the shared db_, so
// rows added earlier in a test count in later calls, which the numbering and duplicate checks
// depend on.
class GeGroups : public GeTableTest {
protected:
  // The currencies are a list of the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  std::string Add(int32_t type, const std::string& code, std::function<void(GeGroupsObject&)> more = {}) {
    _TTableGeGroups t(db_.get());
    t.Open();
    t.SetGroupType(type);
    return PostNew(t, [&](GeGroupsObject& o) {
      // The code is set first and the caller's extra fields after it, so more may also replace the
      // code.
      o.Group->SetAsString(code);
      if (more) more(o);
    });
  }
  std::string NewCode(int32_t type) {
    _TTableGeGroups t(db_.get());
    t.Open();
    t.SetGroupType(type);
    t.Insert();
    std::string code = t.Obj().Group->AsString();
    // Dropping the row keeps the proposal from being used up: the same question gives the same
    // code until a row is posted.
    t.Cancel();
    return code;
  }
};

TEST_F(GeGroups, NewRowsTakeTheTypeAndItsColour) {
  const struct {
    // Type 28 starts with kNoColor, while types 2 and 19 start with kDefaultColor.
    int32_t Type, Color;
  } cases[] = {{28, kNoColor}, {2, kDefaultColor}, {19, kDefaultColor}};
  for (const auto& c : cases) {
    _TTableGeGroups t(db_.get());
    t.Open();
    t.SetGroupType(c.Type);
    t.Insert();
    EXPECT_EQ(t.Obj().GroupType->AsInteger(), c.Type);
    EXPECT_EQ(t.Obj().Color->AsInteger(), c.Color) << c.Type;
    t.Cancel();
  }
}

TEST_F(GeGroups, ToolFeeCodesCountUpFromTheHighestNumberTail) {
  // With no rows of the type there is no prefix to carry on, so the proposal is a bare "0".
  EXPECT_EQ(NewCode(30), "0");
  ASSERT_EQ(Add(30, "T9"), "");
  // The prefix T is kept and the tail counted as a number: 9 + 1 gives T10.
  EXPECT_EQ(NewCode(30), "T10");
  ASSERT_EQ(Add(30, "T10"), "");
  // "T9" sorts after "T10" as text; the next is still one more than the highest.
  EXPECT_EQ(NewCode(30), "T11");
  // Posts the proposed T11 itself, so the next proposal has to be T12.
  ASSERT_EQ(Add(30, NewCode(30)), "");
  EXPECT_EQ(NewCode(30), "T12");
  // Codes of other types do not count.
  ASSERT_EQ(Add(2, "T99"), "");
  EXPECT_EQ(NewCode(30), "T12");
}

TEST_F(GeGroups, ATableOfOneTypeShowsItsRowsLabelsAndFields) {
  ASSERT_EQ(Add(28, "K1"), "");
  ASSERT_EQ(Add(30, "T1"), "");
  ASSERT_EQ(Add(30, "T2"), "");
  struct Case {
    // An empty Name or GroupLabel means that the text is not checked for that type. Shown and
    // Hidden list just the fields that matter to the case, not the whole row.
    int32_t Type;
    const char* Name;
    const char* GroupLabel;
    int Rows;
    std::vector<const char*> Shown, Hidden;
  };
  const Case cases[] = {
      {30, "Verkfæragjöld", "Gjald", 2, {"Itemcode"}, {"Color", "NotMoveToPoJournal", "Tala1"}},
      {28, "Ástæðukóðar", "Kóði", 1, {"Color", "NotMoveToPoJournal"}, {"Itemcode", "Dim1"}},
      {19, "Tengsl", "Tengsl", 0, {"Color"}, {"Itemcode", "NotMoveToPoJournal", "EMR_Count"}},
      {5, "", "", 0, {"EMR_Count", "Linked", "OwnerRecordId"}, {"Color"}},
      {29, "Kjarasamningur", "Samningur", 0, {"Tala1", "Tala5"}, {"Itemcode"}},
      {31, "ICAO", "ICAO", 0, {"Dim1", "Dim2", "Dim3", "NOTUSED"}, {"Tala1"}},
      {35, "Verðflokkar áskrifta", "Flokkur", 0, {"EMR_Count", "Tala1", "IN_AudurGroupCode", "Obsolete"}, {"Dim1"}},
  };
  for (const Case& c : cases) {
    _TTableGeGroups t(db_.get());
    t.Open();
    t.SetGroupType(c.Type);
    if (*c.Name) {
      EXPECT_EQ(t.DisplayName(), c.Name);
    }
    if (*c.GroupLabel) {
      EXPECT_EQ(t.Obj().Group->DisplayLabel(), c.GroupLabel);
    }
    // The code field carries the group type in SubViewid, which is how a lookup on that field
    // knows which kind of group to search.
    EXPECT_EQ(t.Obj().Group->SubViewid, c.Type);
    int rows = 0;
    // Three rows were added, one of type 28 and two of type 30. The counts 1, 2 and 0 show that
    // SetGroupType narrows the table to its own type.
    for (t.First(); !t.Eof(); t.Next()) ++rows;
    EXPECT_EQ(rows, c.Rows) << c.Type;
    for (const char* f : c.Shown) EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << c.Type << " " << f;
    for (const char* f : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << c.Type << " " << f;
  }
}

TEST_F(GeGroups, CodesAreNeededAndUniqueWithinTheirType) {
  EXPECT_EQ(Add(2, "A"), "");
  // A code of blanks alone is refused as if it were not filled in.
  EXPECT_TRUE(Contains(Add(2, "  "), "Fylla þarf út"));
  EXPECT_TRUE(Contains(Add(2, "A"), "Þegar er til færsla með þessu gildi!"));
  EXPECT_EQ(Add(19, "A"), "") << "the same code in another type";
  // Editing a row with its own code is accepted.
  _TTableGeGroups t(db_.get());
  t.Open();
  t.SetGroupType(2);
  // "A" is the one code stored under type 2, so First lands on it. The uniqueness rule must not
  // count the edited row as its own duplicate.
  t.First();
  t.Edit();
  t.Obj().Description->SetAsString("Stórir");
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
  // Read through the lookup function rather than through t, so the posted description is seen to
  // have reached the database.
  EXPECT_EQ(GeGroupsName(*db_, 2, "A"), "Stórir");
  EXPECT_TRUE(GeGroupsExists(*db_, 2));
  EXPECT_FALSE(GeGroupsExists(*db_, 3));
}

TEST_F(GeGroups, AFundHasOneRowPerMemberCompanyAndVendor) {
  for (const char* n : {"M1", "M2"}) {
    ASSERT_EQ(PostRow<_TTableMembershipCompany>(*db_, [&](MembershipCompanyObject& o) {
      o.Number->SetAsString(n);
    }), "");
  }
  {
    // The vendor and the member companies must be stored first, since a fund row is checked
    // against both.
    _TTableAPVendor v(db_.get());
    v.Open();
    v.Insert();
    v.Obj().Number->SetAsString("100");
    v.Obj().Name->SetAsString("Lánveitandi");
    v.Post();
  }
  // The code stays SJ in every call, so what has to be unique here is the fund together with
  // company and vendor: M1/100 and M2/100 live side by side, and a second M1/100 is refused.
  auto fund = [&](const char* member, const char* vendor) {
    return Add(27, "SJ", [&](GeGroupsObject& o) {
      o.Dim1->SetAsString(member);
      o.Dim2->SetAsString(vendor);
    });
  };
  EXPECT_EQ(fund("M1", "100"), "");
  EXPECT_EQ(fund("M2", "100"), "");
  EXPECT_TRUE(Contains(fund("M1", "100"), "Þegar er til færsla með þessum sjóð"));
  // A company that does not exist is answered with the fill-in message naming that field; the
  // unknown vendor below is treated alike.
  EXPECT_TRUE(Contains(fund("M9", "100"), "Fylla þarf út Aðildarfélag."));
  EXPECT_TRUE(Contains(fund("M1", "999"), "Fylla þarf út Lánardrottinn."));
}

TEST_F(GeGroups, PriceChangesStayWithinAHundredPercentAndIndexChangesNeedAnIndex) {
  // The rule depends on kind. Kind 0 takes -100 and 100 themselves but not 100.01, kind 2 needs an
  // index other than 0, and kind 1 has no such limit, so 500 passes.
  auto price = [&](const char* code, int32_t kind, double value, int32_t index) {
    return Add(35, code, [&](GeGroupsObject& o) {
      o.EMR_Count->SetAsInteger(kind);
      o.Tala1->SetAsFloat(value);
      o.IN_AudurGroupCode->SetAsInteger(index);
    });
  };
  EXPECT_EQ(price("P1", 0, -100, 0), "");
  EXPECT_EQ(price("P2", 0, 100, 0), "");
  EXPECT_TRUE(Contains(price("P3", 0, 100.01, 0), "Prósentubreyting verður að vera á bilinu 0 til 100"));
  EXPECT_TRUE(Contains(price("P4", 2, 0, 0), "Velja þarf vísitölu"));
  EXPECT_EQ(price("P5", 2, 0, 1), "");
  EXPECT_EQ(price("P6", 1, 500, 0), "");
}

TEST_F(GeGroups, IcaoTaxCodesMustExistAndBeOutputTax) {
  // Gives one tax code of each type: S24 with type 1 is accepted below, I24 with type 2 exists but
  // is refused for its type.
  for (auto [number, type] : {std::pair{"S24", 1}, std::pair{"I24", 2}})
    ASSERT_EQ(PostRow<_TTableGETaxCodes>(*db_, [&](GETaxObject& o) {
      o.Number->SetAsString(number);
      o.TaxType->SetAsInteger(type);
    }), "");
  auto icao = [&](const char* code, const char* tax) {
    return Add(31, code, [&](GeGroupsObject& o) { o.Dim1->SetAsString(tax); });
  };
  EXPECT_EQ(icao("KEF", "S24"), "");
  // X1 is not stored, so its type cannot be judged; the check has to stop at the first message.
  const std::string missing = icao("RKV", "X1");
  EXPECT_TRUE(Contains(missing, "VSK flokkur X1 er ekki til.")) << missing;
  EXPECT_FALSE(Contains(missing, "Útskattur")) << "only the first tax-code message";
  EXPECT_TRUE(Contains(icao("AEY", "I24"), "VSK flokkur I24 þarf að vera að tegundinni Útskattur."));
  {
    _TTableCurrencyHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString("EUR");
    h.Post();
  }
  // Dim1 is left empty in these rows and EGS is still accepted, so a tax code is checked when
  // given rather than demanded. The currency in Dim3 works the same way: empty passes, XYZ is
  // refused by name.
  auto currency = [&](const char* code, const char* value) {
    return Add(31, code, [&](GeGroupsObject& o) { o.Dim3->SetAsString(value); });
  };
  EXPECT_EQ(currency("EGS", "EUR"), "");
  EXPECT_EQ(currency("IFJ", ""), "");
  const std::string unknown = currency("HZK", "XYZ");
  EXPECT_TRUE(Contains(unknown, "Gjalmiðill XYZ er ekki til.")) << unknown;
}

TEST_F(GeGroups, ToolFeeItemsMustExist) {
  {
    // The item has to be stored before the fee rows, which are checked against the item register.
    _TTableINItems items(db_.get());
    items.Open();
    items.Insert();
    items.FieldByNameZv("ItemCode")->SetAsString("HAMAR");
    items.Post();
  }
  auto tool = [&](const char* code, const char* item) {
    return Add(30, code, [&](GeGroupsObject& o) { o.Itemcode->SetAsString(item); });
  };
  EXPECT_EQ(tool("T1", "HAMAR"), "");
  // SOG is no stored item, and the refusal quotes the number that was not found.
  EXPECT_TRUE(Contains(tool("T2", "SOG"), "Vörunúmer: \"SOG\""));
}

TEST_F(GeGroups, ClockToPayrollCodesAreProjects) {
  ASSERT_EQ(PostRow<_TTableGEDim2>(*db_, [](GeDim2Object& o) {
    o.Number->SetAsString("P1");
    o.Name->SetAsString("Verk");
  }), "");
  // For type 45 the group code itself is the project number, so it is looked up among the projects
  // and no further field is needed.
  EXPECT_EQ(Add(45, "P1"), "");
  EXPECT_TRUE(Contains(Add(45, "P9"), "Verkefnið P9 er ekki til."));
}

TEST_F(GeGroups, SubscriptionMonthsAndAgreementPositions) {
  _TTableGeGroups t(db_.get());
  t.Open();
  t.SetGroupType(35);
  t.Insert();
  // Month m is held in bit m - 1, so bits 0, 5 and 11 (1 + 32 + 2048 = 2081) stand for months 1, 6
  // and 12.
  t.Obj().EMR_MaxBookingPercent->SetAsInteger((1 << 0) | (1 << 5) | (1 << 11));
  EXPECT_TRUE(t.ReccuringPriceGroupMonthsActive(1));
  EXPECT_FALSE(t.ReccuringPriceGroupMonthsActive(2));
  EXPECT_TRUE(t.ReccuringPriceGroupMonthsActive(12));
  // There is no month 13, and the answer is false rather than an error.
  EXPECT_FALSE(t.ReccuringPriceGroupMonthsActive(13));
  // The short month names come in calendar order with ";" between them and none at the end.
  EXPECT_EQ(t.ReccuringPriceGroupMonthsText(),
            GetMonthName(1, true) + ";" + GetMonthName(6, true) + ";" + GetMonthName(12, true));
  // Positions count from 0: 0 is Tala1, 4 is Tala5, and 5 lies past the last field and gives a
  // null pointer that callers must check for.
  EXPECT_EQ(t.GetCUSTMRGARNET_ProsentaField(0), t.Obj().Tala1);
  EXPECT_EQ(t.GetCUSTMRGARNET_ProsentaField(4), t.Obj().Tala5);
  EXPECT_EQ(t.GetCUSTMRGARNET_ProsentaField(5), nullptr);
  EXPECT_EQ(t.CUSTMRGARNET_Prosentaidx(""), 0);
  // -1 marks a name that has no position, so it must not be passed on as an index.
  EXPECT_EQ(t.CUSTMRGARNET_Prosentaidx("F1"), -1);
  t.Cancel();
}

TEST_F(GeGroups, FieldsPointingAtAGroupShowItsNameAndColour) {
  ASSERT_EQ(Add(28, "K1", [](GeGroupsObject& o) {
    o.Description->SetAsString("Skemmd");
    o.Color->SetAsInteger(255);
  }), "");
  const TzvViewIdLookup* row = FindViewIdLookup(10336);
  ASSERT_NE(row, nullptr);
  _TTableGeGroups t(db_.get());
  t.Open();
  // The table is opened just to borrow a real field; the lookup reads the group type from its
  // SubViewid, which the test changes between calls.
  TzvField& field = *t.Obj().Group;
  field.SubViewid = 28;
  EXPECT_EQ(row->Color(*db_, field, "K1"), 255);
  // K2 is not stored, and a missing group answers kNoColor just like a group without a colour.
  EXPECT_EQ(row->Color(*db_, field, "K2"), kNoColor);
  EXPECT_TRUE(row->Exists(*db_, field, "K1"));
  field.SubViewid = 21;  // course groups carry no colour in lists
  EXPECT_EQ(row->Color(*db_, field, "K1"), kNoColor);
}

}  // namespace
}  // namespace zv::testing
