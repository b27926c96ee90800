// The rules of the company groups, their links and the member companies.
#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "tables/system/company.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

using TablesCompanyRegister = FacadeFixture;

// Posts through an object of its own (the rules look up through the shared objects) and answers
// the validation message, empty when the row was stored.
template <class T, class Fill>
std::string PostRow(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  try {
    t.Validate(nullptr);
    t.Post();
    return {};
  } catch (const EzvDatabaseError& e) {
    t.Cancel();
    EXPECT_EQ(e.ErrorNumber, 10033);
    return e.Message;
  }
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(TablesCompanyRegister, GroupsNeedAnIdAndAnExistingMainCompany) {
  auto head = [&](const char* id, const char* main) {
    return PostRow<_TTableCompanyGroupHead>(*db_, [&](CompanyGroupHeadObject& o) {
      o.CompanyGroupId->SetAsString(id);
      o.MainCompanyId->SetAsString(main);
    });
  };
  EXPECT_EQ(head("HOPUR", "VH"), "");
  EXPECT_TRUE(Contains(head("", "VH"), "Auðkenni má ekki vanta."));
  EXPECT_TRUE(Contains(head("H2", "XX"), "Fyrirtækið XX er ekki til."));
}

TEST_F(TablesCompanyRegister, GroupLinesAndLinksAreUnique) {
  // The lines' group is stored: a line of a group that is not there is refused as one whose group
  // another user deleted (its group's delete takes its lines).
  int32_t headId = 0;
  {
    _TTableCompanyGroupHead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().CompanyGroupId->SetAsString("LINUR");
    heads.Obj().MainCompanyId->SetAsString("VH");
    heads.Post();
    headId = heads.Obj().RecordId->AsInteger();
  }
  ASSERT_NE(headId, 0);
  auto line = [&](const char* item) {
    return PostRow<_TTableCompanyGroupLine>(*db_, [&](CompanyGroupLineObject& o) {
      o.HeadId->SetAsInteger(headId);
      o.SequenceNumber->SetAsInteger(0);
      o.ItemId->SetAsString(item);
    });
  };
  EXPECT_EQ(line("FT"), "");
  EXPECT_TRUE(Contains(line("FT"), "Fyrirtækið FT er nú þegar til."));
  EXPECT_TRUE(Contains(line("  "), "Slá verður inn Fyrirtæki."));
  EXPECT_TRUE(Contains(line("XX"), "Fyrirtækið XX er ekki til."));

  auto link = [&](const char* user) {
    return PostRow<_TTableCompanyGroupLink>(*db_, [&](CompanyGroupLinkObject& o) {
      o.CompanyGroupId->SetAsString("HOPUR");
      o.ItemId->SetAsString(user);
    });
  };
  EXPECT_EQ(link("admin"), "");
  EXPECT_TRUE(Contains(link("admin"), "Notandi admin er nú þegar til."));
  EXPECT_TRUE(Contains(link("nobody"), "Notandi nobody er ekki til."));
  EXPECT_TRUE(Contains(link(""), "Slá verður inn notanda."));
}

TEST_F(TablesCompanyRegister, MemberCompaniesOwnTheirLabourUnionNumber) {
  auto member = [&](const char* number, const char* main, const char* union_) {
    return PostRow<_TTableMembershipCompany>(*db_, [&](MembershipCompanyObject& o) {
      o.Number->SetAsString(number);
      o.MainCompanyId->SetAsString(main);
      o.LaborUnionNumber->SetAsString(union_);
    });
  };
  EXPECT_EQ(member("100", "VH", "55"), "");
  EXPECT_TRUE(Contains(member("100", "", ""), "er þegar til."));
  EXPECT_TRUE(Contains(member("", "", ""), "þarf að fylla út."));
  EXPECT_TRUE(Contains(member("200", "XX", ""), "er ekki til."));
  EXPECT_TRUE(Contains(member("300", "", "55"), "er þegar til á öðru aðildarfélagi."));
  // Without a labour union number two member companies do not clash.
  EXPECT_EQ(member("400", "", ""), "");
  EXPECT_EQ(member("500", "", ""), "");

  // The member company's own number on itself is accepted.
  _TTableMembershipCompany t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({"100"}));
  t.Edit();
  t.Obj().Description->SetAsString("Félag");
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
}

TEST_F(TablesCompanyRegister, CalculatedNames) {
  ASSERT_EQ(PostRow<_TTableCompanyGroupHead>(*db_, [](CompanyGroupHeadObject& o) {
              o.CompanyGroupId->SetAsString("HOPUR");
              o.Description->SetAsString("Samstæða");
            }),
            "");
  ASSERT_EQ(PostRow<_TTableCompanyGroupLine>(*db_, [](CompanyGroupLineObject& o) {
              o.HeadId->SetAsInteger(1);
              o.ItemId->SetAsString("VH");
            }),
            "");
  for (const char* user : {"admin", "gone"}) {
    // A link to a user that is not (or no longer) there shows so.
    _TTableCompanyGroupLink t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().CompanyGroupId->SetAsString("HOPUR");
    t.Obj().ItemId->SetAsString(user);
    t.Post();
  }
  _TTableCompanyGroupLink links(db_.get());
  links.Open();
  links.SetIndexNumber(1);
  ASSERT_TRUE(links.Findkey({"HOPUR", "admin"}));
  EXPECT_EQ(links.FieldByNameZv("Description")->AsString(), "Samstæða");
  EXPECT_EQ(links.FieldByNameZv("Name")->AsString(), "Kerfisstjóri");
  EXPECT_EQ(links.FieldByNameZv("Name")->DisplayLabel(), "Nafn");
  ASSERT_TRUE(links.Findkey({"HOPUR", "gone"}));
  EXPECT_EQ(links.FieldByNameZv("Name")->AsString(), "Notandi finnst ekki!");

  _TTableCompanyGroupLine lines(db_.get());
  lines.Open();
  lines.First();
  EXPECT_EQ(lines.FieldByNameZv("Name")->AsString(), "Vélsmiðja Hafnar hf.");
}

}  // namespace
}  // namespace zv
