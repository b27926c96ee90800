// The person view's lookup of customers and members: read once per kind and number through the
// database's cache, with attribute texts, membership numbers and the employer's ISAT number, and
// the same birth answer from every register.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ar/cr_samples.h"
#include "tables/ge/crm_person.h"
#include "tables/or/or_member_tables.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

class CRMPersonLookup : public CrmTest {
protected:
  void AddCustomer(const std::string& number, const std::string& name, int recType = 0,
                   const std::string& ssNumber = "", const std::string& isat = "") {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Obj().RecType->SetAsInteger(recType);
    c.Obj().SSNumber->SetAsString(ssNumber);
    c.Obj().ISATNumber->SetAsString(isat);
    c.Post();
  }
  // An attribute of text values; answers the head's id and the values' line ids.
  std::pair<int32_t, std::vector<int32_t>> AddAttribute(const std::string& code,
                                                        const std::vector<std::string>& values) {
    const int32_t head = Add<_TTableCRAttributeHead>({{"Attribute", code}, {"AttributeTypeInput", "0"}});
    std::vector<int32_t> lines;
    _TTableCRAttributeLine t(db_.get());
    t.Open();
    for (const std::string& v : values) {
      t.Insert();
      t.Obj().HeadId->SetAsInteger(head);
      t.Obj().ValueString->SetAsString(v);
      t.Post();
      lines.push_back(t.Obj().LineId->AsInteger());
    }
    return {head, lines};
  }
  void Link(int32_t kind, const std::string& number, int32_t head, int32_t line) {
    Add<_TTableCRAttributeLink>({{"CRMLinkType", std::to_string(kind)}, {"CRMNumber", number},
                                 {"HeadId", std::to_string(head)}, {"LineId", std::to_string(line)}});
  }
  // A sample line's view, switched on: its host carries the membership columns.
  struct View {
    _TTableCRSampleLine Lines;
    explicit View(TzvDatabase* db) : Lines(db) {
      Lines.Open();
      Lines.CRMPerson().SetActive(true);
    }
    TCRMPerson& Person() { return Lines.CRMPerson(); }
    std::string Text(TCRMPerson::Column c) { return Person().Field(c)->AsString(); }
    int32_t Number(TCRMPerson::Column c) { return Person().Field(c)->AsInteger(); }
  };
  // Counts the positionings of every customer-file object opened from now on.
  int* CountCustomerReads() {
    auto reads = std::make_shared<int>(0);
    db_->OnAfterTableOpen.push_back([reads](TzvDefaultDatabase&, TzvTable& table) {
      if (table.TableID() != IDTABLEARCUSTOMERS && table.TableID() != IDTABLEORMEMBER) return;
      auto before = table.BeforeScroll;
      table.BeforeScroll = [reads, before](TDataSet& d) {
        ++*reads;
        if (before) before(d);
      };
    });
    fReads = reads;
    return reads.get();
  }
  std::shared_ptr<int> fReads;
};

TEST_F(CRMPersonLookup, AListOfLinksReadsEachCustomerOnce) {
  for (int i = 0; i < 10; ++i) AddCustomer(std::to_string(201 + i), "Viðskiptavinur " + std::to_string(i));
  auto [head, lines] = AddAttribute("A", {"x"});
  // Interleaved, so the register never stands on the next row's customer already.
  // Twenty links per customer show the reads do not grow with the links.
  for (int i = 0; i < 200; ++i) Link(1, std::to_string(201 + i % 10), head, lines[0]);
  int* reads = CountCustomerReads();
  _TTableCRAttributeLink links(db_.get());
  links.Open();
  links.CRMPerson().SetActive(true);
  links.SetIndexNumber(0);
  int rows = 0;
  for (links.First(); !links.Eof(); links.Next(), ++rows)
    ASSERT_EQ(links.FieldByNameZv("Name")->AsString(),
              "Viðskiptavinur " + std::to_string(rows % 10)) << rows;
  EXPECT_EQ(rows, 200);
  EXPECT_EQ(*reads, 10);
}

TEST_F(CRMPersonLookup, AMemberReadAsACustomerFirstStillShowsItsMembership) {
  AddCustomer("300", "Einar Félagi", 1);
  AddCustomer("400", "Vinnuveitandi hf.", 0, "", "77123");
  {
    _TTableORMemberShip m(db_.get());
    m.Open();
    for (auto [number, year] : {std::pair{"F-77", 2001}, {"", 2010}}) {
      m.Insert();
      m.Obj().Member->SetAsString("300");
      m.Obj().MembershipNumber->SetAsString(number);
      m.Obj().DateFrom->SetAsDateTime(EncodeDate(year, 2, 1));
      m.Post();
    }
  }
  View v(db_.get());
  struct Case {
    int32_t Kind;
    const char* Spouse;
    const char* MembershipNumber;
    const char* ISAT;
  } cases[] = {
      {1, "", "", ""},             // as a customer: no membership columns
      {11, "400", "F-77", "77123"}, // as a member: its own entry, the employer's ISAT number
      {1, "", "", ""},             // the customer's entry is not overwritten
      {11, "", "F-77", "77123"},    // served from the cache
  };
  for (const Case& c : cases) {
    v.Person().DoOnLookupfields(c.Kind, "300", c.Spouse);
    EXPECT_EQ(v.Text(TCRMPerson::kName), "Einar Félagi") << c.Kind;
    EXPECT_EQ(v.Text(TCRMPerson::kMembershipNumberLooup), c.MembershipNumber) << c.Kind;
    EXPECT_EQ(v.Text(TCRMPerson::kISATNumber), c.ISAT) << c.Kind;
  }
  EXPECT_NE(GetDefaultDatabase(v.Lines).DatabaseCache().GetCRMCache(1, "300"), nullptr);
  EXPECT_NE(GetDefaultDatabase(v.Lines).DatabaseCache().GetCRMCache(11, "300"), nullptr);
  // The earliest counted start shows on cache hits too.
  EXPECT_EQ(v.Person().Field(TCRMPerson::kMemberStart)->AsDateTime(), EncodeDate(2001, 2, 1));
}

TEST_F(CRMPersonLookup, AttributesShowAsTextsPerAttribute) {
  AddCustomer("101", "Jóna");
  AddCustomer("102", "Gunnar");
  auto [a, aLines] = AddAttribute("A", {"x", "y"});
  auto [b, bLines] = AddAttribute("B", {"z"});
  Link(1, "101", a, aLines[0]);
  Link(1, "101", a, aLines[1]);
  Link(1, "101", b, bLines[0]);
  Link(1, "102", 999, 1);  // its attribute is gone
  View v(db_.get());
  v.Person().Field(TCRMPerson::kAttributes)->SetActive(true);
  v.Person().DoOnLookupfields(1, "101", "");
  EXPECT_EQ(v.Text(TCRMPerson::kAttributes), "[A:x, y] [B:z]");
  try {
    v.Person().DoOnLookupfields(1, "102", "");
    FAIL() << "a link to a missing attribute passed";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Finn ekki eiginleika með auðkenni 999");
  }
  // Without an active attribute column the links are not read.
  View quiet(db_.get());
  quiet.Person().Field(TCRMPerson::kAttributesLookup)->SetActive(false);
  GetDefaultDatabase(quiet.Lines).DatabaseCache().ClearCRMCache();
  quiet.Person().DoOnLookupfields(1, "102", "");
  EXPECT_EQ(quiet.Text(TCRMPerson::kName), "Gunnar");
  EXPECT_EQ(quiet.Text(TCRMPerson::kAttributes), "");
}

TEST_F(CRMPersonLookup, AnImpossibleBirthDateGivesAgeZeroFromEveryRegister) {
  constexpr const char* kImpossible = "3102851029";  // passes its check, names 31 February
  AddCustomer("500", "Febrúar", 1, kImpossible);
  Add<_TTableCRProspect>({{"IdNumber", "555"}, {"FullName", "Mögulegur"}, {"SSNumber", kImpossible}});
  View v(db_.get());
  for (int32_t kind : {1, 11, 7, 0, 1}) {  // cached, cached, direct, direct, a cache hit
    v.Person().Field(TCRMPerson::kAAge)->SetAsInteger(9);
    v.Person().Field(TCRMPerson::kBirthDayYear)->SetAsInteger(1900);
    v.Person().Field(TCRMPerson::kBirthDay)->SetAsString("1. janúar");
    ASSERT_NO_THROW(v.Person().DoOnLookupfields(kind, kind == 0 ? "555" : "500", "")) << kind;
    EXPECT_EQ(v.Number(TCRMPerson::kAAge), 0) << kind;
    EXPECT_EQ(v.Number(TCRMPerson::kBirthDayYear), 0) << kind;
    EXPECT_EQ(v.Text(TCRMPerson::kBirthDay), "") << kind;
  }
}

TEST_F(CRMPersonLookup, ADisplayLookupCreatesNoCustomer) {
  AddCustomer("600", "Til");
  const int before = Count<_TTableARCustomer>();
  View v(db_.get());
  EXPECT_FALSE(v.Person().CreateIfNotExist);
  for (const char* number : {"0103852379", "4242"}) {
    v.Person().DoOnLookupfields(1, number, "");
    v.Person().DoOnLookupfields(11, number, "");
  }
  EXPECT_EQ(Count<_TTableARCustomer>(), before);
}

// The cache saves reads of the same customer within a list, not past a change of the customer:
// a renamed or deleted customer shows as stored now, as a customer and as a member.
TEST_F(CRMPersonLookup, ACustomerChangedOrDeletedShowsAsStoredNow) {
  AddCustomer("700", "Gamla Nafnið", 1);
  View v(db_.get());
  for (int32_t kind : {1, 11}) {
    v.Person().DoOnLookupfields(kind, "700", "");
    ASSERT_EQ(v.Text(TCRMPerson::kName), "Gamla Nafnið") << kind;
  }
  _TTableARCustomer c(db_.get());
  c.Open();
  c.SetIndexNumber(1);
  ASSERT_TRUE(c.Findkey({Variant("700")}));
  c.Edit();
  c.Obj().Name->SetAsString("Nýja Nafnið");
  c.Post();
  for (int32_t kind : {1, 11}) {
    v.Person().DoOnLookupfields(kind, "700", "");
    EXPECT_EQ(v.Text(TCRMPerson::kName), "Nýja Nafnið") << "renamed, kind " << kind;
  }
  ASSERT_TRUE(c.Findkey({Variant("700")}));
  c.Delete();
  for (int32_t kind : {1, 11}) {
    v.Person().DoOnLookupfields(kind, "799", "");
    const std::string unknown = v.Text(TCRMPerson::kName);
    v.Person().DoOnLookupfields(kind, "700", "");
    EXPECT_EQ(v.Text(TCRMPerson::kName), unknown) << "deleted: shown as a number no customer has, kind " << kind;
  }
}

}  // namespace
}  // namespace zv::testing
