// The item and item-group lookup objects on a host table: the columns they add and their captions,
// the binding and its mismatch error, nothing filled while inactive, a group row, and a row whose
// item is missing showing nothing of the row before.
#include "tables/in/item_lookup_objects.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "tables/in/bom_head.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// A bill-of-materials head that also shows its group's columns and may show a group row.
class GroupHost : public _TTableInBOMHead {
public:
  explicit GroupHost(TzvDatabase* db, std::string prefix = "", bool extraField = false)
      : _TTableInBOMHead(db), fGroups(*this), fPrefix(std::move(prefix)), fExtraField(extraField) {}
  TItemsGroupLookupClass fGroups;
  bool GroupRow = false;

protected:
  void DoCreateCalcFields() override {
    _TTableInBOMHead::DoCreateCalcFields();
    fGroups.DoCreateCalcFields(fPrefix);
    if (fExtraField) AddLookupField("NoSuchField__IN", "x", ftString, 10, nullptr, false, 0, 0);
  }
  void DoCreateFields() override {
    _TTableInBOMHead::DoCreateFields();
    fGroups.DoCreateFields();
    fGroups.SetActive(true);
  }
  void DoOnLookupfields() override {
    _TTableInBOMHead::DoOnLookupfields();
    if (GroupRow) ItemsLookup().DoOnLookupfields(Obj().ItemCode->AsString(), true);
    fGroups.DoOnLookupfields(Obj().BomGroup->AsString());
  }

private:
  std::string fPrefix;
  bool fExtraField;
};

class ItemLookupObjects : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    AddItem("4001", "Verkfærataska", [](InItemObject& o) { o.UnitPrice1->SetAsFloat(24900); });
    TzvTable& groups = db_->SharedTable(IDTABLEINGROUPS);
    groups.Insert();
    groups.FieldByNameZv("GroupId")->SetAsString("JÁRN");
    groups.FieldByNameZv("Description")->SetAsString("Járnvörur");
    groups.Post();
    AddBom("U1", "4001", "JÁRN");
    AddBom("U2", "9999", "");
    AddBom("U3", "JÁRN", "");
  }
  void AddBom(const std::string& number, const std::string& item, const std::string& group) {
    _TTableInBOMHead t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().BomGroup->SetAsString(group);
    t.Post();
  }
  static std::string Col(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsString(); }
};

TEST_F(ItemLookupObjects, AHeadShowsItsItemAndAMissingItemNothing) {
  _TTableInBOMHead t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("U1")}));
  EXPECT_EQ(Col(t, "Description__IN"), "Verkfærataska");
  EXPECT_EQ(t.ItemsLookup().fObj->UnitPrice1->AsFloat(), 24900);
  // The next row's item is missing: none of the previous item's values stay.
  ASSERT_TRUE(t.Findkey({Variant("U2")}));
  EXPECT_EQ(Col(t, "Description__IN"), "");
  EXPECT_EQ(t.ItemsLookup().fObj->UnitPrice1->AsFloat(), 0);
  // Without a caption prefix a column is captioned as the item's field.
  EXPECT_EQ(t.FieldByNameZv("UnitPrice1__IN")->DisplayLabel(),
            db_->SharedTable(IDTABLEINITEMS).FieldByNameZv("UnitPrice1")->DisplayLabel());
}

TEST_F(ItemLookupObjects, AnInactiveObjectFillsNothing) {
  _TTableInBOMHead t(db_.get());
  t.Open();
  t.ItemsLookup().SetActive(false);
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("U1")}));
  EXPECT_EQ(Col(t, "Description__IN"), "");
}

TEST_F(ItemLookupObjects, GroupColumnsAndAGroupRow) {
  GroupHost t(db_.get(), "Flokkur");
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("U1")}));
  EXPECT_EQ(Col(t, "Description__IG"), "Járnvörur");
  EXPECT_EQ(t.FieldByNameZv("Description__IG")->DisplayLabel().rfind("Flokkur/", 0), 0u);
  t.GroupRow = true;
  ASSERT_TRUE(t.Findkey({Variant("U3")}));
  EXPECT_EQ(Col(t, "ItemCode__IN"), "Vöruflokkur: JÁRN");
  EXPECT_EQ(Col(t, "Description__IN"), "Járnvörur");
  EXPECT_EQ(Col(t, "Group__IN"), "JÁRN");
  EXPECT_EQ(Col(t, "UnitPrice1__IN"), "0");
}

TEST_F(ItemLookupObjects, AFieldOfTheSuffixButNoItemFieldStopsTheOpen) {
  GroupHost t(db_.get(), "", true);
  try {
    t.Open();
    ADD_FAILURE() << "opened";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("Misræmi í TItemsLookupClass.DoCreateFields- Vantar field:NoSuchField"),
              std::string::npos)
        << e.Message;
  }
}

}  // namespace
}  // namespace zv::testing
