#include "tables/in/variation_trans.h"

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/in/item_warehouse.h"

namespace zv {

namespace {

constexpr int32_t kBackorder = 2;
constexpr int32_t kPOJournal = 12;
constexpr int32_t kInTransaction = 13;

}  // namespace

ZV_TABLE_CLASS(_TTableINVariationTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationItemWareHouse, kTzvTableClass);

_TTableINVariationItemWareHouse::_TTableINVariationItemWareHouse(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationItemWareHouseLayout) {}

_TTableINVariationTrans::_TTableINVariationTrans(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationTransLayout) {}

_TTableINVariationTrans::~_TTableINVariationTrans() = default;

void _TTableINVariationTrans::SetFilterZeroOut(bool value) {
  fFilterZeroOut = value;
  if (value)
    SetOnFilterRecord([this](TDataSet&, bool& accept) { accept = NotZero(Obj().Quantity->AsFloat()); });
  else
    SetOnFilterRecord(nullptr);
}

void _TTableINVariationTrans::OpenStockTables() {
  if (!fItemWarehouse) fItemWarehouse = std::make_unique<_TTableInItemWarehouse>(Database());
  if (!fItemWarehouse->Active()) fItemWarehouse->Open();
  if (!fVariationStock) fVariationStock = std::make_unique<_TTableINVariationItemWareHouse>(Database());
  if (!fVariationStock->Active()) fVariationStock->Open();
}

_TTableINVariationTrans::Effect _TTableINVariationTrans::CurrentEffect() {
  INVariationTransObject& o = Obj();
  Effect e;
  e.TransType = o.TransType->AsInteger();
  e.Quantity = o.Quantity->AsFloat();
  e.NumberOfPackages = o.NumberOfPackages->AsFloat();
  e.NetWeight = o.NetWeight->AsFloat();
  e.ItemCode = o.ItemCode->AsString();
  e.Warehouse = o.Warehouse->AsString();
  TzvField* groups[4] = {o.SubGroup1, o.SubGroup2, o.SubGroup3, o.SubGroup4};
  for (int i = 0; i < 4; ++i) e.SubGroups[i] = groups[i]->AsString();
  return e;
}

void _TTableINVariationTrans::UpdateWarehouse(const Effect& e, double quantity, double backOrders, double packages,
                                              double weight, bool poJournal) {
  if (!poJournal && IsZero(quantity) && IsZero(backOrders) && IsZero(packages) && IsZero(weight)) return;
  OpenStockTables();
  _TTableInItemWarehouse& wh = *fItemWarehouse;
  wh.SetIndexNumber(1);
  wh.SetRange({Variant(e.ItemCode), Variant(e.Warehouse)});
  wh.First();
  const bool found = !wh.Eof();
  const int32_t rowId = found ? wh.FieldByNameZv("RecordId")->AsInteger() : 0;
  wh.CancelRange();
  if (!found)
    throw Exception(zvFormatString("Vörunúmer \"%s\" í ", {e.ItemCode}, 3021392) +
                    notexistsText(zvFormatString("birgðageymslu", {}, 3021393), e.Warehouse));
  _TTableINVariationItemWareHouse& vs = *fVariationStock;
  INVariationItemWareHouseObject& v = vs.Obj();
  vs.SetIndexNumber(1);
  const std::vector<Variant> key{Variant(rowId), Variant(e.SubGroups[0]), Variant(e.SubGroups[1]),
                                 Variant(e.SubGroups[2]), Variant(e.SubGroups[3])};
  if (vs.Findkey(key)) {
    vs.Edit();
  } else {
    vs.Insert();
    v.ItemWareHouseRecordId->SetAsInteger(rowId);
    v.SubGroup1->SetAsString(e.SubGroups[0]);
    v.SubGroup2->SetAsString(e.SubGroups[1]);
    v.SubGroup3->SetAsString(e.SubGroups[2]);
    v.SubGroup4->SetAsString(e.SubGroups[3]);
  }
  if (poJournal) {
    v.QuantityInPoJournals->SetAsFloat(v.QuantityInPoJournals->AsFloat() + quantity);
  } else {
    v.Quantity->SetAsFloat(v.Quantity->AsFloat() + quantity);
    v.QuantityOnBackOrders->SetAsFloat(v.QuantityOnBackOrders->AsFloat() + backOrders);
    v.NumberOfPackages->SetAsFloat(v.NumberOfPackages->AsFloat() + packages);
    v.NetWeight->SetAsFloat(v.NetWeight->AsFloat() + weight);
  }
  vs.Post();
}

void _TTableINVariationTrans::Apply(const Effect& e, double sign) {
  switch (e.TransType) {
    case kBackorder: UpdateWarehouse(e, 0, sign * e.Quantity, 0, 0, false); break;
    case kPOJournal: UpdateWarehouse(e, sign * e.Quantity, 0, 0, 0, true); break;
    case kInTransaction:
      UpdateWarehouse(e, sign * e.Quantity, 0, sign * e.NumberOfPackages, sign * e.NetWeight, false);
      break;
    default: break;
  }
}

void _TTableINVariationTrans::InternalPost() {
  RunInTransaction(Database(), [&] {
    const Effect now = CurrentEffect();
    if (State() != dsEdit || InFixMode) {
      if (!PostedTableinvolved) Apply(now, 1);
    } else {
      TDataSetState saved = SetTempState(dsOldValue);
      Effect old;
      try {
        old = CurrentEffect();
      } catch (...) {
        RestoreState(saved);
        throw;
      }
      RestoreState(saved);
      if (!EditInFixMode && old.TransType != now.TransType)
        throw EzvDatabaseError(
            zvFormatString("Can not change TransType in edit mode for table \"%s\".", {TableName()}, 0),
            dberr::FieldError);
      if (!PostedTableinvolved) {
        bool sameRow = old.TransType == now.TransType && StringMin(old.ItemCode, now.ItemCode) == 0 &&
                       StringMin(old.Warehouse, now.Warehouse) == 0;
        for (int i = 0; i < 4; ++i) sameRow = sameRow && StringMin(old.SubGroups[i], now.SubGroups[i]) == 0;
        if (sameRow) {
          Effect delta = now;
          delta.Quantity -= old.Quantity;
          delta.NumberOfPackages -= old.NumberOfPackages;
          delta.NetWeight -= old.NetWeight;
          Apply(delta, 1);
        } else {
          // Another variation, warehouse or kind: the old row gives its amounts back whole.
          Apply(old, -1);
          Apply(now, 1);
        }
      }
    }
    TzvRecordTable::InternalPost();
  });
}

void _TTableINVariationTrans::InternalDelete() {
  RunInTransaction(Database(), [&] {
    if (!PostedTableinvolved && !InFixMode) Apply(CurrentEffect(), -1);
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
