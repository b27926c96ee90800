// The stock rows' integrity check: each row read is held against the document line that wrote
// it. Rows written by posted inventory journals agree with their lines; rows that disagree, or
// whose document is gone, say how; an origin no check is built for says it is not checked.
#include <gtest/gtest.h>

#include <string>

#include "engine/field_support.h"
#include "tables/in/in_trans.h"
#include "tests/tables/ij/journal_world.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

using StockIntegrity = JournalWorld;

TEST_F(StockIntegrity, EachRowIsHeldAgainstTheLineThatWroteIt) {
  const int32_t transfer = PostedJournal(_cbTransfer, {4});
  const int32_t movement = PostedJournal(_cbInventory, {5});
  int32_t movementLine = 0;
  {
    _TTableINTrans rows(db_.get());
    rows.IntegrityCheckActive = true;
    rows.Open();
    int read = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++read) {
      const InTransObject& o = rows.Obj();
      EXPECT_EQ(rows.FieldByNameZv("IntegrityErrorMsg")->AsString(), "")
          << o.Origin->AsInteger() << "/" << o.HeadId->AsInteger() << "/" << o.SequenceNumber->AsInteger();
      EXPECT_EQ(rows.FieldByNameZv("DeleteList")->AsString(), "");
      if (o.HeadId->AsInteger() == movement) movementLine = o.SequenceNumber->AsInteger();
    }
    EXPECT_EQ(read, 3) << "the transfer's out and in rows and the movement's row";
  }
  ASSERT_NE(movementLine, 0);
  (void)transfer;
  struct Case {
    int32_t Origin;
    int32_t Head;
    int32_t Seq;
    const char* Item;
    double Quantity;
    std::string Want;
  };
  const Case cases[] = {
      {5, movement, movementLine, "V1", 6, "Birgðabókarlína: Annað magn: 5,00"},
      {5, movement, movementLine, "V2", 5, "Birgðabókarlína: Annað vörunúmer: V1"},
      {5, movement, movementLine + 50, "V1", 5, "Uppfærð birgðabókarlína finnst ekki"},
      {5, 99999, 1, "V1", 5, "Uppfærð birgðabók finnst ekki"},
      {3, 99999, 1, "V1", -1, "Uppfærður sölureikningur finnst ekki"},
      {11, 99999, 1, "V1", -1, "Verkreikningur finnst ekki"},
      {8, 99999, 1, "V1", -1, "Verkbók finnst ekki"},
      {20, 99999, 1, "V1", -1, "Uppfærð verkbók finnst ekki"},
      {16, 1, 1, "V1", 1, ""},
      {27, 99999, 1, "V1", 1, "Uppfærð vörumóttaka finnst ekki"},
      // No check is built for the other origins.
      {1, 1, 1, "V1", 1, "Ekki villuprófaður uppruni \"" + ComboLongText(29, 1) + "\""},
  };
  _TTableINTrans rows(db_.get());
  rows.IntegrityCheckActive = true;
  rows.AllowNegativeInventory = true;
  rows.Open();
  for (const Case& c : cases) {
    rows.Insert();
    InTransObject& o = rows.Obj();
    o.Origin->SetAsInteger(c.Origin);
    o.HeadId->SetAsInteger(c.Head);
    o.SequenceNumber->SetAsInteger(c.Seq);
    o.ItemCode->SetAsString(c.Item);
    o.Warehouse->SetAsString("BG1");
    o.JournalDate->SetAsDate(Day(2024, 3, 15));
    o.Quantity->SetAsFloat(c.Quantity);
    rows.Post();
    const Variant id(o.RecordId->AsInteger());
    rows.SetIndexNumber(0);
    ASSERT_TRUE(rows.Findkey({id}));
    EXPECT_EQ(rows.FieldByNameZv("IntegrityErrorMsg")->AsString(), c.Want) << c.Origin << " " << c.Item;
    rows.Delete();
  }
}

}  // namespace
}  // namespace zv::testing
