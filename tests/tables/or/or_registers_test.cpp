// The institutions of the education registers: their place name, their two memo texts written
// with the record, and a delete that takes memos and record together or neither.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/public_lookups.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_registers.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

class ORRegisters : public test::InstallationTest {
protected:
  void Find(_TTableORInstitution& t, const std::string& number) {
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(number)})) << number;
  }
  std::string Memo(int32_t recordId, int32_t miscId) {
    return GetGeMemo(*db_, IDTABLEORINSTIT, recordId, miscId, 0);
  }
};

TEST_F(ORRegisters, AnInstitutionKeepsItsTextsWithTheRecordAndLosesThemOnlyWithIt) {
  _TTableORInstitution t(db_.get());
  t.Open();
  t.Insert();
  t.FieldByNameZv("Number")->SetAsString("TS");
  t.FieldByNameZv("Name")->SetAsString("Tækniskólinn");
  t.FieldByNameZv("ZipCode")->SetAsString("101");
  t.FieldByNameZv("CommentText")->SetAsString("Iðnnám");
  t.Post();
  const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
  EXPECT_EQ(Memo(id, 300), "Iðnnám\r\n");

  // A changed activity text alone is a change of the record.
  _TTableORInstitution view(db_.get());
  Find(view, "TS");
  EXPECT_EQ(view.FieldByNameZv("City")->AsString(), PostCodeName(*db_, "101"));
  EXPECT_EQ(view.FieldByNameZv("CommentText")->AsString(), "Iðnnám\r\n");
  view.Edit();
  view.FieldByNameZv("InfoText")->SetAsString("Kennsla");
  view.Post();
  EXPECT_EQ(Memo(id, 500), "Kennsla\r\n");

  // A delete refused by the record manager (another user holds the row in an open transaction)
  // keeps the texts.
  std::unique_ptr<TzvDefaultDatabase> other = Connect("jon", "VH");
  other->StartTransaction();
  _TTableORInstitution held(other.get());
  held.Open();
  held.SetIndexNumber(1);
  ASSERT_TRUE(held.Findkey({Variant("TS")}));
  held.Edit();
  held.FieldByNameZv("Name")->SetAsString("Tækniskóli Íslands");
  held.Post();
  ASSERT_TRUE(view.Findkey({Variant("TS")}));
  EXPECT_ANY_THROW(view.Delete());
  other->Rollback();
  held.Close();
  other.reset();
  EXPECT_EQ(Memo(id, 300), "Iðnnám\r\n");
  EXPECT_EQ(Memo(id, 500), "Kennsla\r\n");
  ASSERT_TRUE(view.Findkey({Variant("TS")}));
  view.Delete();
  EXPECT_EQ(Memo(id, 300), "");
  EXPECT_EQ(Memo(id, 500), "");
}

}  // namespace
}  // namespace zv::testing
