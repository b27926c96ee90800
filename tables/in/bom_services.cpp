/*
 * Answers questions about bills of materials: whether a bill is of the produced kind, whether it
 * leads back to a given item, and what a quantity of its item costs. The two yes-or-no checks on
 * the kind use the shared head table and leave it positioned on the bill found. The recursive
 * walks instead open a BOMWalk with its own tables and carry a set of item codes that stops them
 * on circular bills. Since one BOMWalk serves all levels of a recursion, its current head and item
 * change with each step down.
 */
#include "tables/in/bom_services.h"

#include <set>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

struct Component {
  std::string ItemCode;
  double Quantity = 0;
};

// Private head, line and item tables of one walk, open for its length.
class BOMWalk {
public:
  explicit BOMWalk(TzvDefaultDatabase& db) : fHeads(&db), fLines(&db), fItems(&db) {
    fHeads.Open();
    fLines.IsStandalone = true;
    fLines.Open();
    fItems.Open();
    // Both tables stay on their item-code index for the whole walk, which FindBill and FindItem
    // depend on.
    fHeads.SetIndexNumber(_TTableInBOMHead::kByItemCode);
    fItems.SetIndexNumber(_TTableINItems::kByItemCode);
  }

  // Positions the head table on the bill of `item`.
  bool FindBill(const std::string& item) { return fHeads.Findkey({Variant(item)}); }
  InBOMHeadObject& Head() { return fHeads.Obj(); }
  bool FindItem(const std::string& item) { return fItems.Findkey({Variant(item)}); }
  InItemObject& Item() { return fItems.Obj(); }

  // The components of the current head, read whole before any of them is walked further.
  std::vector<Component> Components() {
    std::vector<Component> out;
    fLines.SetIndexNumber(_TTableInBOMLine::kByHeadIdSequenceNumber);
    // The range gives just the first part of the key, HeadId, so it spans all sequence numbers of
    // the current head.
    fLines.SetRange({Variant(fHeads.Obj().RecordId->AsInteger())});
    {
      TzvTableState restore;
      restore.OnExit([&] { fLines.CancelRange(); });
      for (fLines.First(); !fLines.Eof(); fLines.Next())
        out.push_back({fLines.Obj().ItemCode->AsString(), fLines.Obj().Quantity->AsFloat()});
    }
    return out;
  }

private:
  _TTableInBOMHead fHeads;
  _TTableInBOMLine fLines;
  _TTableINItems fItems;
};

// The head found is current on the shared head table; its type decides.
bool IsProduceItem(TzvDefaultDatabase& db, bool found, bool raiseIfNot, const TzvLookupCaption& notProduced,
                   const std::string& number) {
  if (!found) return false;
  TzvTable& heads = db.SharedTable(IDTABLEINBOMHEAD);
  if (heads.FieldByNameZv("BOMType")->AsInteger() == _cbInBOMHeadProduceItem) return true;
  if (raiseIfNot) RaiseNotExists(notProduced, number);
  return false;
}

std::string Key(const std::string& item) { return BOff_(item); }

// Searches depth first and stops at the first match. If A uses B and B uses C, asking whether A
// leads to C compares A, then B, then C. An item without a bill is a dead end.
bool LeadsTo(BOMWalk& walk, const std::string& from, const std::string& item, std::set<std::string>& walked) {
  if (StringMin(from, item) == 0) return true;
  // An item already in the set was searched before or is being searched now, so it is not opened
  // again. This is what ends the recursion on a circular bill.
  if (!walked.insert(Key(from)).second) return false;
  if (!walk.FindBill(from)) return false;
  for (const Component& c : walk.Components())
    if (LeadsTo(walk, c.ItemCode, item, walked)) return true;
  return false;
}

// Scales each component by the quantity wanted over the quantity the bill produces. For 10 units
// of a bill that produces 5, the factor is 2, so a component with quantity 3 and cost price 4 adds
// 2 * (3 * 4) = 24.
double RollUp(TzvDefaultDatabase& db, BOMWalk& walk, const std::string& number, double quantityInBOM,
              std::set<std::string>& onTheWay) {
  if (!walk.FindItem(number)) throw Exception(zvFormatString("Finn ekki vörunúmer %s", {number}, 3047636));
  if (!walk.FindBill(number)) throw Exception(zvFormatString("Finn ekki uppskrift númer %s", {number}, 3042370));
  // A bill met again below itself would be rolled up without end.
  if (!onTheWay.insert(Key(number)).second)
    throw Exception(zvFormatString("Uppskrift vöru \"%s\" vísar aftur á sjálfa sig í gegnum íhluti sína.", {number}, 0));
  // Copied now because the recursion below moves the head table to other bills.
  const double produced = walk.Head().AmountProduced->AsFloat();
  const std::string bomNumber = walk.Head().Number->AsString();
  double sum = 0;
  // A zero quantity or a bill that produces nothing costs 0, and the division below is never made
  // with a zero divisor.
  if (!IsZero(quantityInBOM) && !IsZero(produced)) {
    const double factor = quantityInBOM / produced;
    for (const Component& c : walk.Components()) {
      if (!walk.FindItem(c.ItemCode))
        throw Exception(zvFormatString("Finn ekki vörunúmer \"%s\" á uppskrift \"%s\".", {c.ItemCode, bomNumber}, 3004506));
      if (walk.Item().ItemClass->AsInteger() == _cbBOMItem) {
        if (!walk.FindBill(c.ItemCode))
          throw Exception(zvFormatString("Finn ekki uppskrift með vörunúmer %s á uppskrift númer %s.",
                                         {c.ItemCode, number}, 3042372));
        // Passes the quantity needed of the component, not its price: with a factor of 2 and 3 per
        // bill, the next level is rolled up for 6. A component bill of another type adds nothing
        // to the sum.
        if (walk.Head().BOMType->AsInteger() == _cbInBOMHeadProduceItem)
          sum += RollUp(db, walk, c.ItemCode, factor * c.Quantity, onTheWay);
      } else {
        sum += factor * (c.Quantity * walk.Item().CostPrice->AsFloat());
      }
    }
  }
  // Taken off the path again, so the same component may appear in two branches of a bill without
  // being mistaken for a cycle.
  onTheWay.erase(Key(number));
  return sum;
}

}  // namespace

bool InBOMIsProduceItem(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // Searches index 1, by bill number, and leaves the shared head table on the bill, where
  // IsProduceItem reads its type.
  const bool found = LookupExists(db.SharedTable(IDTABLEINBOMHEAD), 1, number, raiseIfNot,
                                  TzvLookupCaption{"Uppskrift", 3019081});
  return IsProduceItem(db, found, raiseIfNot, {"Uppskrift er ekki framleiðsluvara", 3019079}, number);
}

bool InBOMItemCodeIsProduceItem(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  const bool found = LookupExists(db.SharedTable(IDTABLEINBOMHEAD), 2, number, raiseIfNot,
                                  TzvLookupCaption{"Uppskrift með vörunúmer", 3019082});
  if (!found) return false;
  // The search was by item code, but the message that the bill is not a produced one should name
  // the bill, so its Number is fetched from the row just found.
  const std::string bill = db.SharedTable(IDTABLEINBOMHEAD).FieldByNameZv("Number")->AsString();
  return IsProduceItem(db, found, raiseIfNot, {"Uppskrift er ekki framleiðsluvara", 3019080}, bill);
}

bool InBOMLeadsTo(TzvDefaultDatabase& db, const std::string& componentItem, const std::string& item) {
  BOMWalk walk(db);
  std::set<std::string> walked;
  return LeadsTo(walk, componentItem, item, walked);
}

double CalculateCostPrice(TzvDefaultDatabase& db, const std::string& number, double quantityInBOM) {
  // Tables are opened anew for each call, so a caller may hold positions on the shared ones.
  BOMWalk walk(db);
  std::set<std::string> onTheWay;
  return RollUp(db, walk, number, quantityInBOM, onTheWay);
}

}  // namespace zv
