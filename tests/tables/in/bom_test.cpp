// The bills of materials: heads and their component lines, line texts kept as memos, the rules a
// head and a line must pass (a bill that would contain itself through its components included),
// the cost roll-up of a head and of a quantity of a produced item.
#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "tables/ge/memo_services.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/bom_services.h"
#include "tables/in/warehouses.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// Items: 1001 and 1002 stocked components, 4001 .. 4003 produced ahead, 4009 produced at sale.
class Bom : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    AddItem("1001", "Skrúfa", [](InItemObject& o) {
      o.CostPrice->SetAsFloat(10);
      o.UnitPrice1->SetAsFloat(30);
    });
    AddItem("1002", "Ró", [](InItemObject& o) {
      o.CostPrice->SetAsFloat(4);
      o.UnitPrice1->SetAsFloat(10);
    });
    for (const char* code : {"4001", "4002", "4003", "4009"})
      AddItem(code, "Samsett", [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
  }

  // Writes a head without its rules; answers its RecordId.
  int32_t AddHead(const std::string& number, const std::string& item, int32_t type, double produced = 1) {
    _TTableInBOMHead t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().BOMType->SetAsInteger(type);
    t.Obj().AmountProduced->SetAsFloat(produced);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // Adds a line to the head through a linked head and line pair; answers the validation message.
  std::string AddLine(const std::string& number, const std::string& item, double quantity,
                      const std::string& warehouse = "", const std::string& memo = "") {
    _TTableInBOMHead head(db_.get());
    _TTableInBOMLine line(db_.get());
    head.Open();
    line.Open();
    head.ActiveDetail(&line);
    head.SetIndexNumber(1);
    if (!head.Findkey({Variant(number)})) throw Exception("no head " + number);
    std::string message = PostNewRow(line, [&](InBOMLineObject& o) {
      o.ItemCode->SetAsString(item);
      o.Quantity->SetAsFloat(quantity);
      o.Warehouse->SetAsString(warehouse);
      if (!memo.empty()) line.FieldByNameZv("MemoText")->SetAsString(memo);
    });
    head.ActiveDetail(nullptr);
    return message;
  }
};

TEST_F(Bom, LinesAreKeptPerHeadWithTheirTexts) {
  const int32_t head = AddHead("U1", "4001", 1);
  EXPECT_EQ(AddLine("U1", "1001", 2, "", "Tvær skrúfur"), "");
  EXPECT_EQ(AddLine("U1", "1002", 4), "");
  _TTableInBOMLine lines(db_.get());
  lines.IsStandalone = true;
  lines.Open();
  lines.SetRange({Variant(head)});
  std::vector<std::string> items;
  for (lines.First(); !lines.Eof(); lines.Next()) items.push_back(lines.Obj().ItemCode->AsString());
  EXPECT_EQ(items, (std::vector<std::string>{"1001", "1002"}));
  lines.First();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEINBOMLINE, head, lines.Obj().SequenceNumber->AsInteger(), kInBOMLineMemoPageId),
            "Tvær skrúfur\r\n");
}

}  // namespace
}  // namespace zv::testing
