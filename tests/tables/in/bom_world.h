// The stock world with bills of materials: components V1 (cost 10, price 30) and V2 (cost 4,
// price 10), neither allowed below zero, stocked in BG1 and BG2, the produced items P1 .. P3 and the item produced at sale S9,
// and short ways to write heads and lines with or without their rules.
#pragma once

#include <string>

#include "foundation/exception.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/modules.h"
#include "tests/tables/in/item_fixture.h"
#include "tests/tables/in/stock_world.h"

namespace zv::testing {

class BomWorld : public StockWorld {
protected:
  void SetUp() override {
    RegisterDataLayerTableClasses();
    StockWorld::SetUp();
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    for (const auto& [code, cost, price] : {std::tuple{"V1", 10.0, 30.0}, std::tuple{"V2", 4.0, 10.0}}) {
      items.Findkey({Variant(code)});
      items.Edit();
      items.Obj().CostPrice->SetAsFloat(cost);
      items.Obj().UnitPrice1->SetAsFloat(price);
      items.Obj().NegativeInventory->SetAsBoolean(false);
      items.Post();
    }
    for (const char* code : {"P1", "P2", "P3", "S9"}) {
      items.Insert();
      items.Obj().ItemCode->SetAsString(code);
      items.Obj().Description->SetAsString("Samsett");
      items.Obj().ItemClass->SetAsInteger(4);
      items.Post();
    }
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
  // Adds a line to head `number` through a linked head and line pair, its rules first unless
  // `validate` is off; answers the validation message (empty when stored).
  std::string AddLine(const std::string& number, const std::string& item, double quantity,
                      const std::string& warehouse = "BG1", const std::string& memo = "", bool validate = true) {
    _TTableInBOMHead head(db_.get());
    _TTableInBOMLine line(db_.get());
    head.Open();
    line.Open();
    head.ActiveDetail(&line);
    head.SetIndexNumber(1);
    if (!head.Findkey({Variant(number)})) throw Exception("no head " + number);
    auto fill = [&](InBOMLineObject& o) {
      o.ItemCode->SetAsString(item);
      o.Quantity->SetAsFloat(quantity);
      o.Warehouse->SetAsString(warehouse);
      if (!memo.empty()) line.FieldByNameZv("MemoText")->SetAsString(memo);
    };
    std::string message;
    if (validate) {
      message = PostNewRow(line, fill);
    } else {
      line.Insert();
      fill(line.Obj());
      line.Post();
    }
    head.ActiveDetail(nullptr);
    return message;
  }
};

}  // namespace zv::testing
