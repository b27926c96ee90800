// The persons register: person types, new rows, the rows of one identity number kept alike, the
// customer a person table writes through, deletes with their twins, links and linked record.
#include "tables/ge/ge_person.h"

#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/person_link.h"
#include "tables/ge/person_links.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kGePersonLegalId = "0103852379";  // a legal identity number

class GePersons : public GeTableTest {
protected:
  // A new person's number is looked up in the national register, a list of the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // Posts a person of the type; answers its RecordId.
  int32_t Add(int32_t type, const std::string& number, const std::function<void(GePersonObject&)>& fill = {}) {
    _TTableGePerson t(db_.get());
    t.SetPersonType(type);
    t.Open();
    t.Insert();
    if (!number.empty()) t.Obj().Number->SetAsString(number);
    if (fill) fill(t.Obj());
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // Reads the row of (type, number) into a fresh table standing on it; false when missing.
  bool Find(_TTableGePerson& t, int32_t type, const std::string& number) {
    if (!t.Active()) t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(type), Variant(number)});
  }
  int CountNumber(const std::string& number) {
    _TTableGePerson t(db_.get());
    t.Open();
    t.SetIndexNumber(2);
    t.SetRange({Variant(number)}, {Variant(number)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(GePersons, TypesNameTheTableAndUnknownTypesAreRefused) {
  _TTableGePerson t(db_.get());
  t.Open();
  EXPECT_EQ(t.DisplayName(), "Nafnaskrá");
  t.SetPersonType(1);
  EXPECT_EQ(t.DisplayName(), "Reglubundnir viðsk.");
  try {
    t.SetPersonType(22);
    FAIL() << "22 accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Þekki ekki þessa persónutegund: 22");
  }
  EXPECT_EQ(t.PersonType(), 1);
  EXPECT_EQ(t.DisplayName(), "Reglubundnir viðsk.");
  EXPECT_TRUE(IsStandalonePersonType(10));
  EXPECT_FALSE(IsStandalonePersonType(1));
}

TEST_F(GePersons, NewRowsTakeTheirDefaultsAndSubscribersTheirSeries) {
  _TTableGePerson t(db_.get());
  t.SetPersonType(11);
  t.Open();
  t.Insert();
  GePersonObject& o = t.Obj();
  EXPECT_EQ(o.PersonType->AsInteger(), 11);
  EXPECT_EQ(o.Gender->AsInteger(), 3);
  EXPECT_EQ(o.CountryCode->AsString(), "IS");
  EXPECT_TRUE(o.AllowEmail->AsBoolean() && o.AllowVisit->AsBoolean());
  o.Number->SetAsString(kGePersonLegalId);
  EXPECT_EQ(o.SSNumber->AsString(), kGePersonLegalId);
  EXPECT_NE(o.BirthDate->AsDate(), 0u);
  t.Cancel();

  const int32_t first = Add(10, "");
  const int32_t second = Add(10, "");
  _TTableGePerson s(db_.get());
  s.Open();
  s.SetIndexNumber(0);
  ASSERT_TRUE(s.Findkey({Variant(first)}));
  const int n1 = std::stoi(_BOff(s.Obj().Number->AsString()));
  ASSERT_TRUE(s.Findkey({Variant(second)}));
  EXPECT_EQ(std::stoi(_BOff(s.Obj().Number->AsString())), n1 + 1);
}

TEST_F(GePersons, TheRowsOfANumberAreKeptAlikeEachKeepingItsOwn) {
  Add(0, kGePersonLegalId, [](GePersonObject& o) {
    o.FullName->SetAsString("Jón Jónsson");
    o.Group->SetAsString("G0");
    o.Tag->SetAsString("mögulegur");
  });
  Add(11, kGePersonLegalId, [](GePersonObject& o) {
    o.Group->SetAsString("G11");
    o.Blocked->SetAsBoolean(true);
    o.Inactive->SetAsBoolean(true);
  });
  Add(10, "", [](GePersonObject& o) { o.AliasNumber->SetAsString(kGePersonLegalId); });
  // A new row of a known number brings the known row's data along.
  _TTableGePerson t(db_.get());
  t.SetPersonType(1);
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString(kGePersonLegalId);
  EXPECT_EQ(t.Obj().FullName->AsString(), "Jón Jónsson");
  EXPECT_EQ(t.Obj().PersonType->AsInteger(), 1);
  t.Obj().Address1->SetAsString("Laugavegur 1");
  t.Obj().Phone1->SetAsString("5551234");
  t.Obj().CreditCardNumber->SetAsString("4111111111111111");
  t.Obj().Group->SetAsString("G1");
  t.Post();

  struct Case {
    int32_t Type;
    const char* Group;
    bool Blocked, Inactive;
  } cases[] = {{0, "G0", false, false}, {11, "G11", true, true}};
  for (const Case& c : cases) {
    _TTableGePerson r(db_.get());
    ASSERT_TRUE(Find(r, c.Type, kGePersonLegalId)) << c.Type;
    GePersonObject& o = r.Obj();
    EXPECT_EQ(o.Address1->AsString(), "Laugavegur 1") << c.Type;
    EXPECT_EQ(o.Phone1->AsString(), "5551234") << c.Type;
    EXPECT_EQ(o.FullName->AsString(), "Jón Jónsson") << c.Type;
    EXPECT_EQ(o.CreditCardNumber->AsString(), "4111111111111111") << "twins copy the stored card";
    EXPECT_EQ(o.CreditCardNumber->GetDisplayText(), "**********");
    EXPECT_EQ(o.PersonType->AsInteger(), c.Type);
    EXPECT_EQ(o.Group->AsString(), c.Group);
    EXPECT_EQ(o.Blocked->AsBoolean(), c.Blocked);
    EXPECT_EQ(o.Inactive->AsBoolean(), c.Inactive);
  }
  // The subscriber that names the number as its alias stands alone.
  _TTableGePerson s(db_.get());
  s.Open();
  s.SetIndexNumber(4);
  ASSERT_TRUE(s.Findkey({Variant(kGePersonLegalId)}));
  EXPECT_EQ(s.Obj().Address1->AsString(), "");
  EXPECT_EQ(CountNumber(kGePersonLegalId), 3);
}

TEST_F(GePersons, APersonTableOnTheCustomersWritesTheCustomer) {
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(kGePersonLegalId);
    c.Obj().Name->SetAsString("Jón");
    c.Obj().Blocked->SetAsBoolean(true);
    c.Post();
  }
  _TTableGePerson t(db_.get());
  t.SetPersonType(1);
  t.SetLinkTable(std::make_unique<_TTableARCustomer>());
  EXPECT_THROW(t.SetLinkTable(std::make_unique<_TTableARCustomer>()), Exception);
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString(kGePersonLegalId);
  t.Obj().FullName->SetAsString("Jón Jónsson");
  t.Obj().Address1->SetAsString("Hafnarstræti 9");
  t.Obj().Blocked->SetAsBoolean(false);
  t.Post();
  EXPECT_TRUE(t.LastLinkFound());

  _TTableARCustomer c(db_.get());
  c.Open();
  c.SetIndexNumber(1);
  ASSERT_TRUE(c.Findkey({Variant(kGePersonLegalId)}));
  EXPECT_EQ(c.Obj().Name->AsString(), "Jón Jónsson");
  EXPECT_EQ(c.Obj().Address1->AsString(), "Hafnarstræti 9");
  EXPECT_TRUE(c.Obj().Blocked->AsBoolean()) << "a person cannot unblock its customer";
  EXPECT_EQ(t.Obj().LinkRecordId->AsInteger(), c.Obj().RecordId->AsInteger());
}

TEST_F(GePersons, DeletingAPersonTakesItsTwinsLinksAndLinkedRecord) {
  Add(0, kGePersonLegalId);
  Add(11, kGePersonLegalId);
  const int32_t subscriber = Add(10, "");
  TableInsertGePersonLink(*db_, 1, kGePersonLegalId, 10, "77", {});
  TableInsertGePersonLink(*db_, 11, kGePersonLegalId, 3, "5", {});
  // The customer comes with the person: a customer posted on its own writes its person entry.
  _TTableGePerson t(db_.get());
  t.SetPersonType(1);
  t.SetLinkTable(std::make_unique<_TTableARCustomer>());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString(kGePersonLegalId);
  t.Post();
  ASSERT_EQ(CountNumber(kGePersonLegalId), 3);
  std::string error;
  EXPECT_TRUE(t.CanDelete(error)) << error;
  t.Delete();

  EXPECT_EQ(CountNumber(kGePersonLegalId), 0);
  _TTableARCustomer c(db_.get());
  c.Open();
  c.SetIndexNumber(1);
  EXPECT_FALSE(c.Findkey({Variant(kGePersonLegalId)}));
  _TTableGePersonLink links(db_.get());
  links.Open();
  int remaining = 0;
  for (links.First(); !links.Eof(); links.Next()) ++remaining;
  EXPECT_EQ(remaining, 0);
  _TTableGePerson s(db_.get());
  s.Open();
  s.SetIndexNumber(0);
  EXPECT_TRUE(s.Findkey({Variant(subscriber)})) << "subscribers are not twins";
}

TEST_F(GePersons, AMeetingAttendeeNeedsAnEmail) {
  _TTableGePerson t(db_.get());
  t.SetPersonType(20);
  t.Open();
  EXPECT_TRUE(Contains(PostNew(t, [](GePersonObject& o) { o.Number->SetAsString("12"); }),
                       "Slá verður inn netfang"));
  EXPECT_EQ(PostNew(t, [](GePersonObject& o) {
              o.Number->SetAsString("13");
              o.Email->SetAsString("a@b.is");
            }), "");
  t.SetPersonType(6);
  EXPECT_EQ(PostNew(t, [](GePersonObject& o) { o.Number->SetAsString("14"); }), "");
}

TEST_F(GePersons, CustomersCardDataIsMaskedAndNeverChangeLogged) {
  _TTableARCustomer c(db_.get());
  c.Open();
  c.Insert();
  c.Obj().Number->SetAsString("500");
  c.Obj().Name->SetAsString("Kortahafi");
  c.Obj().CreditCardNumber->SetAsString("4111111111111111");
  c.Obj().CreditCardIdNumber->SetAsString("987");
  c.Post();
  // The customer file keeps its card number hidden in views: it shows nothing at all.
  EXPECT_EQ(c.Obj().CreditCardNumber->GetDisplayText(), "");
  EXPECT_EQ(c.Obj().CreditCardIdNumber->GetDisplayText(), "**********");
  c.Edit();
  c.Obj().CreditCardNumber->SetAsString("5500000000000004");
  c.Obj().CreditCardIdNumber->SetAsString("123");
  c.Obj().Name->SetAsString("Kortahafi hf.");
  c.Post();
  c.Delete();
  TzvTable& lines = db_->SharedTable(IDTABLEGECHANGELINE);
  int seen = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const std::string xml = lines.FieldByNameZv("TheMemo")->AsString();
    ++seen;
    for (const char* secret : {"4111111111111111", "5500000000000004", "CreditCardNumber", "CreditCardIdNumber"})
      EXPECT_FALSE(Contains(xml, secret)) << xml;
  }
  EXPECT_GE(seen, 2) << "the edit and the delete are logged";
}

}  // namespace
}  // namespace zv::testing
