// The variation registers: unique codes of values and sets, a value once per set, the refusal to
// delete a value in use or a group an item carries, and a set deleted with its lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "foundation/exception.h"
#include "stock_world.h"
#include "tables/in/variation_tables.h"
#include "tables/in/variation_trans.h"
#include "tables/ge/memo_services.h"

namespace zv::testing {
namespace {

// Tests the registers for variation values, sets, set lines and groups through calls on their
// tables. The fixture stores four values first, since a set line naming an unknown value is
// refused. A set is then one head row with lines tied to it by the head's RecordId, and the tests
// count lines by that id even after the head is gone. Refused posts are cancelled, so one open
// table can run through several cases in turn.
bool VariationEndsWith(const std::string& text, const std::string& tail) {
  // The size test must come first: the sizes are unsigned, so for a text shorter than the tail the
  // subtraction would wrap round to a huge position and compare would throw.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs a validated post and answers its refusal ("" when taken; the table is left browsing).
template <class T, class F>
std::string Refusal(T& table, F&& fill) {
  try {
    // The caller must have called Insert or Edit already; fill only sets fields on the row being
    // written.
    fill(table.Obj());
    table.ValidatePost();
    return "";
  } catch (const Exception& e) {
    table.Cancel();
    return e.Message;
  }
}

class VariationRegisters : public StockWorld {
protected:
  void SetUp() override {
    StockWorld::SetUp();
    _TTableINVariationText t(db_.get());
    t.Open();
    for (const char* code : {"RAUTT", "BLATT", "M", "L"}) {
      t.Insert();
      t.Obj().Code->SetAsString(code);
      t.Post();
    }
  }
  int32_t AddSet(const std::string& code, std::initializer_list<const char*> values) {
    _TTableINVariationHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().Code->SetAsString(code);
    h.Post();
    // The id is read after the post because the lines below store it as their HeadId.
    const int32_t id = h.Obj().RecordId->AsInteger();
    _TTableINVariationLine l(db_.get());
    l.Open();
    for (const char* v : values) {
      l.Insert();
      l.Obj().HeadId->SetAsInteger(id);
      // A line's HeadCode holds the code of the value, such as RAUTT, while the set's own code
      // stands only on the head.
      l.Obj().HeadCode->SetAsString(v);
      l.Post();
    }
    return id;
  }
  int LineCount(int32_t headId) {
    _TTableINVariationLine l(db_.get());
    l.Open();
    // No index is chosen here, so the range runs on the index the table opens with, whose first
    // field is the head's id.
    l.SetRange({Variant(headId)});
    int n = 0;
    for (l.First(); !l.Eof(); l.Next()) ++n;
    return n;
  }
};

TEST_F(VariationRegisters, CodesAreUniqueAndValuesOncePerSet) {
  _TTableINVariationText t(db_.get());
  t.Open();
  t.Insert();
  EXPECT_TRUE(VariationEndsWith(Refusal(t, [](auto& o) { o.Code->SetAsString("RAUTT"); }),
                       "Þegar er til eiginleiki með þessu auðkenni."));
  t.Insert();
  EXPECT_TRUE(VariationEndsWith(Refusal(t, [](auto& o) { o.Code->SetAsString(""); }), "Fylla þarf út auðkenni eiginleika."));
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("RAUTT")}));
  t.Edit();
  // Only the description changes, so the uniqueness check has to pass over the row being edited,
  // which already holds the code RAUTT.
  EXPECT_EQ(Refusal(t, [](auto& o) { o.Description->SetAsString("Rautt"); }), "");

  const int32_t colours = AddSet("LITIR", {"RAUTT", "BLATT"});
  AddSet("STAERD", {"M", "L"});
  _TTableINVariationHead h(db_.get());
  h.Open();
  h.Insert();
  EXPECT_TRUE(VariationEndsWith(Refusal(h, [](auto& o) { o.Code->SetAsString("LITIR"); }),
                       "Þegar er til afbrigði með þessu auðkenni."));

  _TTableINVariationLine l(db_.get());
  l.Open();
  struct Case {
    const char* Value;
    const char* Message;
  };
  for (const Case& c : {Case{"", "Skrá þarf inn eiginleika."}, Case{"GULT", "Þessi eiginleiki er ekki til."},
                        Case{"BLATT", "Þegar er búið að skrá þennan eiginleika."}, Case{"M", ""}}) {
    SCOPED_TRACE(c.Value);
    l.Insert();
    const std::string refusal = Refusal(l, [&](auto& o) {
      o.HeadId->SetAsInteger(colours);
      o.HeadCode->SetAsString(c.Value);
    });
    EXPECT_TRUE(VariationEndsWith(refusal, c.Message)) << refusal;
    if (*c.Message) {
      EXPECT_NE(refusal, "");
    }
  }
}

TEST_F(VariationRegisters, ValuesAndGroupsInUseStay) {
  _TTableInItemWarehouse rows(db_.get());
  _TTableINVariationTrans trans(db_.get());
  trans.Open();
  trans.Insert();
  trans.Obj().MasterTableId->SetAsInteger(IDTABLEINTRANSACTIONS);
  trans.Obj().ItemCode->SetAsString("V1");
  trans.Obj().Warehouse->SetAsString("BG1");
  // RAUTT stands in the first subgroup and M in the second, so the loop below shows that use in
  // either one blocks a delete. BLATT stands in neither and may go.
  trans.Obj().SubGroup1->SetAsString("RAUTT");
  trans.Obj().SubGroup2->SetAsString("M");
  trans.Obj().TransType->SetAsInteger(1);
  trans.Post();

  _TTableINVariationText t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  const std::string refused = "Ekki má fella þennan eiginleika vöruafbrigðis þar sem hann hefur skráningu.";
  for (auto [code, allowed] : {std::pair{"RAUTT", false}, std::pair{"M", false}, std::pair{"BLATT", true}}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(t.Findkey({Variant(code)}));
    std::string text;
    EXPECT_EQ(t.CanDelete(text), allowed);
    EXPECT_EQ(text, allowed ? "" : refused);
  }
  // The value's own delete refuses the same, whoever calls it.
  auto deleteOf = [](TzvTable& table) {
    try {
      table.Delete();
    } catch (const Exception& e) {
      return e.Message;
    }
    // Written as a std::string because every return of the lambda must deduce the same type as
    // e.Message.
    return std::string();
  };
  // The loop above left the table on BLATT, so RAUTT has to be found again before the delete.
  ASSERT_TRUE(t.Findkey({Variant("RAUTT")}));
  EXPECT_EQ(deleteOf(t), refused);
  EXPECT_TRUE(t.Findkey({Variant("RAUTT")}));
  ASSERT_TRUE(t.Findkey({Variant("BLATT")}));
  EXPECT_EQ(deleteOf(t), "");
  EXPECT_FALSE(t.Findkey({Variant("BLATT")}));

  _TTableINVariationGroup g(db_.get());
  g.Open();
  for (const char* code : {"LS", "FRITT"}) {
    g.Insert();
    g.Obj().Code->SetAsString(code);
    g.Post();
  }
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant("V1")}));
  items.Edit();
  // The item carries the group by its code. FRITT is put on no item, so it is the group that may
  // be deleted.
  items.FieldByNameZv("Variation")->SetAsString("LS");
  items.Post();
  g.SetIndexNumber(1);
  std::string text;
  ASSERT_TRUE(g.Findkey({Variant("LS")}));
  EXPECT_FALSE(g.CanDelete(text));
  EXPECT_EQ(text, "Þessi flokkur er skráður á vörunúmer. Ekki er hægt að fella hann!");
  ASSERT_TRUE(g.Findkey({Variant("FRITT")}));
  text.clear();
  EXPECT_TRUE(g.CanDelete(text));
  ASSERT_TRUE(g.Findkey({Variant("LS")}));
  EXPECT_EQ(deleteOf(g), "Þessi flokkur er skráður á vörunúmer. Ekki er hægt að fella hann!");
  EXPECT_TRUE(g.Findkey({Variant("LS")}));
}

TEST_F(VariationRegisters, ASetGoesWithItsLines) {
  const int32_t colours = AddSet("LITIR", {"RAUTT", "BLATT"});
  const int32_t sizes = AddSet("STAERD", {"M", "L"});
  _TTableINVariationHead h(db_.get());
  h.Open();
  h.SetIndexNumber(1);
  ASSERT_TRUE(h.Findkey({Variant("LITIR")}));
  h.Delete();
  EXPECT_EQ(LineCount(colours), 0);
  // The other set is the control: its two lines show that the delete takes lines by the head's id
  // and does not empty the table.
  EXPECT_EQ(LineCount(sizes), 2);
  EXPECT_FALSE(h.Findkey({Variant("LITIR")}));
}

TEST_F(VariationRegisters, LinesFollowTheirLinkedSet) {
  const int32_t colours = AddSet("LITIR", {"RAUTT", "BLATT"});
  const int32_t sizes = AddSet("STAERD", {"M"});
  _TTableINVariationHead h(db_.get());
  h.Open();
  int scrolls = 0;
  // Set before the link is made, so that the test can see the link keep this handler running and
  // hand it back afterwards.
  h.AfterScroll = [&](TDataSet&) { ++scrolls; };
  auto codes = [](_TTableINVariationLine& l) {
    std::string text;
    for (l.First(); !l.Eof(); l.Next()) text += l.Obj().HeadCode->AsString() + ";";
    return text;
  };
  {
    _TTableINVariationLine l(db_.get());
    l.Open();
    l.LinkMaster(&h);
    EXPECT_EQ(h.LineDetail(), &l);
    // Index 1 finds a head by its code; the index in use after opening finds it by RecordId.
    h.SetIndexNumber(1);
    ASSERT_TRUE(h.Findkey({Variant("STAERD")}));
    EXPECT_EQ(codes(l), "M;");
    EXPECT_GT(scrolls, 0);  // the head's own handler still runs
    // A new line joins the shown set, and its check reads that set.
    l.Insert();
    // The test never sets HeadId on this line: the insert took it from the head row the master
    // stands on.
    EXPECT_EQ(l.Obj().HeadId->AsInteger(), sizes);
    l.Obj().HeadCode->SetAsString("M");
    EXPECT_ANY_THROW(l.ValidatePost());
    // The refused post leaves the insert pending, so it has to be cancelled before the next one
    // starts.
    l.Cancel();
    l.Insert();
    l.Obj().HeadCode->SetAsString("L");
    l.ValidatePost();
    ASSERT_TRUE(h.Findkey({Variant("LITIR")}));
    EXPECT_EQ(codes(l), "RAUTT;BLATT;");
    EXPECT_EQ(l.GetMasterTable(), &h);
  }
  // The line table went: the head forgot it and has its own handler back.
  EXPECT_EQ(h.LineDetail(), nullptr);
  // Taken after the line table is gone, so a higher count can only come from the scroll that First
  // makes on the head.
  const int before = scrolls;
  h.First();
  EXPECT_GT(scrolls, before);
  EXPECT_EQ(LineCount(colours), 2);
  // M from AddSet and L posted through the linked table make two.
  EXPECT_EQ(LineCount(sizes), 2);
}


// A set line edited to a value another line of the set names is refused, and nothing changes;
// kept on its own value it stores. A set deleted goes with its memos.
TEST_F(VariationRegisters, ALineEditedOntoAnotherLinesValueIsRefusedAndASetTakesItsMemos) {
  const int32_t colours = AddSet("LITIR", {"RAUTT", "BLATT"});
  InsertUpdateGeMemo(*db_, IDTABLEINVARIATIONHEAD, colours, 0, 0, "Litir sumarsins", 0);
  _TTableINVariationLine l(db_.get());
  l.Open();
  l.SetRange({Variant(colours)});
  l.Last();
  ASSERT_EQ(l.Obj().HeadCode->AsString(), "BLATT");
  l.Edit();
  // The value is given in small letters, so the duplicate check must match RAUTT whatever the case
  // of the letters.
  const std::string refusal = Refusal(l, [](auto& o) { o.HeadCode->SetAsString("rautt"); });
  EXPECT_TRUE(VariationEndsWith(refusal, "Þegar er búið að skrá þennan eiginleika.")) << refusal;
  // Reads the row again, so the next check sees the stored value and not what was left in the edit
  // buffer.
  l.Refresh();
  l.Last();
  EXPECT_EQ(l.Obj().HeadCode->AsString(), "BLATT");
  l.Edit();
  // The line itself already holds BLATT, so the duplicate check must leave out the row being
  // edited.
  EXPECT_EQ(Refusal(l, [](auto& o) { o.HeadCode->SetAsString("BLATT"); }), "");
  l.Edit();
  EXPECT_EQ(Refusal(l, [](auto& o) { o.HeadCode->SetAsString("M"); }), "");
  EXPECT_EQ(LineCount(colours), 2);
  _TTableINVariationHead h(db_.get());
  h.Open();
  // No index is set, so the key is the head's RecordId and not its code.
  ASSERT_TRUE(h.Findkey({Variant(colours)}));
  h.Delete();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEINVARIATIONHEAD, colours, 0, 0), "");
  EXPECT_EQ(LineCount(colours), 0);
}

}  // namespace
}  // namespace zv::testing
