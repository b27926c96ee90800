// The vehicle register: the memo texts of vehicles and inspection codes kept with their records,
// the inspection rules as one table of cases, and an inspection deleted with its lines.
#include "tables/so/so_vehicles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/sales_lookups.h"
#include "lookups/view_id_registry.h"
#include "tables/ge/memo_services.h"
#include "tables/so/so_shared_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

// The helpers open a table object of their own on the fixture's database, store one record and
// drop the object on return, so a test must find the record again through its own table. Vehicles
// and codes go in before inspections and lines, because those are validated against them.
class SoVehiclesTest : public test::InstallationTest {
protected:
  void AddVehicle(const std::string& number, const std::string& type) {
    _TTableSOVehicle v(db_.get());
    v.Open();
    v.Insert();
    v.Obj().VehicleNumber->SetAsString(number);
    v.Obj().VehicleType->SetAsString(type);
    v.Post();
  }
  // A code allowing the values given.
  void AddCode(const std::string& code, bool allow1, bool allow2, bool allow3) {
    _TTableSOVehicleInspectionCode c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Code->SetAsString(code);
    c.Obj().Description->SetAsString("Hemlar " + code);
    // A false flag has to be written out too: a new code starts with its three values allowed, so
    // leaving one unset would let that value through.
    c.Obj().AllowValue1->SetAsBoolean(allow1);
    c.Obj().AllowValue2->SetAsBoolean(allow2);
    c.Obj().AllowValue3->SetAsBoolean(allow3);
    c.Post();
  }
  int32_t AddInspection(const std::string& vehicle) {
    _TTableSOVehicleInspectionHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().VehicleNumber->SetAsString(vehicle);
    h.Obj().InspectionDate->SetAsDate(PackDate(2026, 3, 2));
    h.Post();
    // Read while the table still stands on the record just posted; the tests find the inspection
    // and count its lines by this number.
    return h.Obj().RecordId->AsInteger();
  }
  int LinesOf(int32_t head) {
    _TTableSOVehicleInspectionLine l(db_.get());
    // Set before Open, since this table walks the lines with no head table linked to it, unlike
    // the line tables that the tests insert through.
    l.IsStandalone = true;
    l.Open();
    // The same head at both ends narrows the walk to the lines of that one inspection.
    l.SetRange({Variant(head)}, {Variant(head)});
    int n = 0;
    for (l.First(); !l.Eof(); l.Next()) ++n;
    return n;
  }
};

// What the view-id row shows beside a value of a field of the table.
std::string Described(TzvDefaultDatabase& db, TzvTable& table, int32_t viewId, const std::string& value) {
  const TzvViewIdLookup* row = FindViewIdLookup(viewId);
  // A missing row gives a text that no test expects, so the comparison fails readably instead of
  // going through a null pointer.
  if (row == nullptr) return "(no row)";
  const Variant none;
  return row->Describe(TzvViewIdRequest{db, &table, *table.FieldByNameZv("RecordId"), value, none});
}

using zv::test::RaisedMessage;

TEST_F(SoVehiclesTest, AVehicleKeepsItsCommentsWithTheRecordAndLosesThemWithIt) {
  AddVehicle("AB123", "Fólksbifreið");
  _TTableSOVehicle v(db_.get());
  v.Open();
  v.SetIndexNumber(_TTableSOVehicle::kByNumber);
  ASSERT_TRUE(v.Findkey({Variant("AB123")}));
  // The memo is keyed by this number, which is read now because it is needed again once the
  // vehicle is deleted.
  const int32_t id = v.Obj().RecordId->AsInteger();
  v.Edit();
  v.FieldByNameZv("Comments")->SetAsString("Rispa á hægri hurð");
  v.Post();
  EXPECT_NE(GetGeMemo(*db_, IDTABLESOVEHICLE, id, 101, 0).find("Rispa á hægri hurð"), std::string::npos);
  // A post that leaves the text alone leaves the memo alone.
  InsertUpdateGeMemo(*db_, IDTABLESOVEHICLE, id, 101, 0, "Skráð annars staðar", 0);
  // The memo was just changed without going through this table. Only the colour is edited here, so
  // a post that wrote back the comments it had read earlier would bring back the old text.
  v.Edit();
  v.Obj().Color->SetAsString("Rauður");
  v.Post();
  EXPECT_NE(GetGeMemo(*db_, IDTABLESOVEHICLE, id, 101, 0).find("Skráð annars staðar"), std::string::npos);
  // The vehicle is found anew before its comments are read, so that the field must show the memo
  // as now stored and not the text typed above.
  ASSERT_TRUE(v.Findkey({Variant("AB123")}));
  EXPECT_NE(v.FieldByNameZv("Comments")->AsString().find("Skráð annars staðar"), std::string::npos);
  EXPECT_EQ(SOVehicleDescription(*db_, "AB123"), "Fólksbifreið");
  // The look-up leaves the shared vehicle table on the vehicle.
  EXPECT_EQ(GetSOVehicleTable(*db_)->Obj().VehicleNumber->AsString(), "AB123");
  EXPECT_EQ(Described(*db_, v, IDTABLESOVEHICLE, "AB123"), "Fólksbifreið");
  v.Delete();
  EXPECT_FALSE(SOVehicleExists(*db_, "AB123"));
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOVEHICLE, id, 101, 0), "");
}

TEST_F(SoVehiclesTest, ANewCodeAllowsAllValuesAndKeepsItsPossibleComments) {
  _TTableSOVehicleInspectionCode c(db_.get());
  c.Open();
  c.Insert();
  // Read straight after Insert, before the test assigns anything, so the values come from the
  // insert itself.
  EXPECT_TRUE(c.Obj().AllowValue1->AsBoolean());
  EXPECT_TRUE(c.Obj().AllowValue2->AsBoolean());
  EXPECT_TRUE(c.Obj().AllowValue3->AsBoolean());
  c.Obj().Code->SetAsString("510");
  c.Obj().Description->SetAsString("Stýrisbúnaður");
  c.FieldByNameZv("PossibleComments")->SetAsString("Slag í stýri");
  c.Post();
  const int32_t id = c.Obj().RecordId->AsInteger();
  EXPECT_NE(GetGeMemo(*db_, IDTABLESOVEHICLEINSPECTIONCODE, id, 101, 0).find("Slag í stýri"), std::string::npos);
  EXPECT_EQ(SOVehicleInspectionCodeDescription(*db_, "510"), "Stýrisbúnaður");
  EXPECT_EQ(GetSOVehicleInspectionCodeTable(*db_)->Obj().Code->AsString(), "510");
  EXPECT_EQ(Described(*db_, c, IDTABLESOVEHICLEINSPECTIONCODE, "510"), "Stýrisbúnaður");
  c.Delete();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOVEHICLEINSPECTIONCODE, id, 101, 0), "");
}

TEST_F(SoVehiclesTest, InspectionsNeedAVehicleAndCodesThatAllowTheirValues) {
  AddVehicle("AB123", "Fólksbifreið");
  AddCode("510", true, false, true);
  _TTableSOVehicleInspectionHead h(db_.get());
  h.Open();
  h.Insert();
  h.Obj().VehicleNumber->SetAsString("ZZ999");
  // Validate is called directly rather than through Post, so the refusal is seen without trying to
  // store the head, and Cancel then drops the pending insert.
  EXPECT_NE(RaisedMessage([&] { h.Validate(nullptr); }).find("Númerið ZZ999 er ekki til"), std::string::npos);
  h.Cancel();
  const int32_t head = AddInspection("AB123");
  _TTableSOVehicleInspectionHead inspections(db_.get());
  inspections.Open();
  _TTableSOVehicleInspectionLine l(db_.get());
  l.Open();
  inspections.ActiveDetail(&l);
  // The linked line table follows the head found here: the lines below are inserted without naming
  // a head, yet are counted under this one.
  ASSERT_TRUE(inspections.Findkey({Variant(head)}));
  struct Case {
    const char* code;
    int32_t value;
    const char* message;  // '' when the line stands
  };
  // Code 510 allows values 1 and 3 but not 2. Value 0 has no flag of its own and passes for a
  // known code, while the unknown 999 is refused even with 0.
  const Case cases[] = {
      {"999", 0, "Númerið 999 er ekki til"},
      {"510", 2, "(2) Skoða nánar er ekki löglegt gildi fyrir númerið 510"},
      {"510", 0, ""},
      {"510", 1, ""},
      {"510", 3, ""},
  };
  for (const Case& c : cases) {
    l.Insert();
    l.Obj().InspectionCode->SetAsString(c.code);
    l.Obj().InspectionValue->SetAsInteger(c.value);
    const std::string raised = RaisedMessage([&] { l.Validate(nullptr); });
    if (*c.message == '\0') {
      EXPECT_EQ(raised, "") << c.code << " " << c.value;
      l.Post();
    } else {
      EXPECT_NE(raised.find(c.message), std::string::npos) << raised;
      l.Cancel();
    }
  }
  inspections.ActiveDetail(nullptr);
  // Of the five cases those with 510 and the values 0, 1 and 3 were posted; the two refused ones
  // were cancelled and must leave no line.
  EXPECT_EQ(LinesOf(head), 3);
  l.SetRange({Variant(head)}, {Variant(head)});
  l.First();
  EXPECT_EQ(l.FieldByNameZv("InspectionCodeDescription")->AsString(), "Hemlar 510");
}

TEST_F(SoVehiclesTest, DeletingAnInspectionTakesAllItsLines) {
  AddVehicle("AB123", "Fólksbifreið");
  AddCode("510", true, true, true);
  const int32_t keep = AddInspection("AB123");
  const int32_t gone = AddInspection("AB123");
  _TTableSOVehicleInspectionHead h(db_.get());
  h.Open();
  {
    _TTableSOVehicleInspectionLine l(db_.get());
    l.Open();
    h.ActiveDetail(&l);
    // One line goes to the inspection that stays and three to the one deleted, so a delete that
    // takes just the first line, or lines of another head, shows in the counts.
    for (int32_t head : {keep, gone, gone, gone}) {
      ASSERT_TRUE(h.Findkey({Variant(head)}));
      l.Insert();
      l.Obj().InspectionCode->SetAsString("510");
      l.Post();
    }
    // The head table outlives this block, so the link is cut before the line table it points to is
    // destroyed.
    h.ActiveDetail(nullptr);
  }
  // Deleted without a line table of its own linked: the head takes its lines itself.
  ASSERT_TRUE(h.Findkey({Variant(gone)}));
  h.Delete();
  EXPECT_EQ(LinesOf(gone), 0);
  EXPECT_EQ(LinesOf(keep), 1);
}


// A new vehicle refused at its post (its number taken) leaves no comments behind for the record
// stored next; a long comment is kept whole.
TEST_F(SoVehiclesTest, ARefusedVehicleLeavesNoCommentsBehind) {
  AddVehicle("AB123", "Fólksbifreið");
  _TTableSOVehicle v(db_.get());
  v.Open();
  v.Insert();
  // Differs from the stored AB123 in case alone, and must still count as the same number.
  v.Obj().VehicleNumber->SetAsString("ab123");
  v.FieldByNameZv("Comments")->SetAsString("Athugasemd sem á ekki að geymast");
  const std::string refusal = RaisedMessage([&] { v.Post(); });
  EXPECT_NE(refusal, "");
  v.Cancel();
  const std::string longText(20000, 'x');
  // The same table object is used again on purpose: comments left over from the refused insert
  // would show up with this record.
  v.Insert();
  v.Obj().VehicleNumber->SetAsString("CD456");
  v.FieldByNameZv("Comments")->SetAsString(longText);
  v.Post();
  const int32_t id = v.Obj().RecordId->AsInteger();
  // The lower record ids are searched one by one, so the refused text is caught under whichever of
  // them it might have been stored.
  for (int32_t other = 1; other < id; ++other)
    EXPECT_EQ(GetGeMemo(*db_, IDTABLESOVEHICLE, other, 101, 0).find("Athugasemd"), std::string::npos) << other;
  // Searching backwards from position 0 can match only at the start, so this asks that the memo
  // begins with the 20000 characters and lets something follow them.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOVEHICLE, id, 101, 0).rfind(longText, 0), 0u);  // kept as lines
  v.SetIndexNumber(_TTableSOVehicle::kByNumber);
  ASSERT_TRUE(v.Findkey({Variant("CD456")}));
  EXPECT_EQ(v.FieldByNameZv("Comments")->AsString().rfind(longText, 0), 0u);
}

}  // namespace
}  // namespace zv
