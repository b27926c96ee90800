// Purchasers of the company: each names the employee who buys and the name purchase orders show.
// The company's "GEPPERSN.DAT".
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEPURCHASEPERSON_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Number, idtZString, 11)               \
  F(Employee, idtZString, 11)             \
  F(NameOnPurchaseOrders, idtZString, 41) \
  F(Warehouse, idtZString, 11)

extern const TzvTableLayout kGePurchasePersonLayout;  // GEPPERSN, table id 10270

ZV_LAYOUT_OBJECT(GePurchasePersonObject, kGePurchasePersonLayout, ZV_GEPURCHASEPERSON_FIELDS)

extern const TzvTableClassInfo k_TTableGePurchasePersonClass;

// Index 1 is Number, index 2 Employee. A new row starts from the table's default record; the
// warehouse is shown only to a company that uses warehouses. Used on the thread of its database,
// which must be the facade.
class _TTableGePurchasePerson : public TzvRecordTable<GePurchasePersonObject> {
public:
  static constexpr int kByNumber = 1;

  explicit _TTableGePurchasePerson(TzvDatabase* database = nullptr);
  // A number and an employee who exists; every broken rule is raised together (the engine's
  // validation error, pointing at the first field that failed).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
};

}  // namespace zv
