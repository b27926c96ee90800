// Salespersons of the company: each names the employee who is the salesperson, the name sales
// documents show and what he may see and change. The company's "GESPERSN.DAT".
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GESALESPERSON_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Number, idtZString, 11)            \
  F(Employee, idtZString, 11)          \
  F(NameOnSalesOrders, idtZString, 41) \
  F(Warehouse, idtZString, 11)         \
  F(SPPriceGroup, idtCombo, 1)         \
  F(SPPrice1Closed, idtBoolean, 1)     \
  F(SPPrice2Closed, idtBoolean, 1)     \
  F(SPPrice3Closed, idtBoolean, 1)     \
  F(SPCanChangeDueDate, idtBoolean, 1) \
  F(SPItemCode, idtZString, 21)        \
  F(Reference, idtZString, 21)         \
  F(CanChangeWarehouse, idtBoolean, 1) \
  F(SPItemCode2, idtZString, 21)       \
  F(FilterOnCustomer, idtBoolean, 1)

extern const TzvTableLayout kGeSalesPersonLayout;  // GESPERSN, table id 10251

class GeSalesPersonObject : public TFieldsBaseObject {
public:
  GeSalesPersonObject() : TFieldsBaseObject(kGeSalesPersonLayout) {}
  ZV_RECORD_SLOTS(ZV_GESALESPERSON_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeSalesPersonClass;

// Index 1 is Number, index 2 Employee. A new row starts from the table's default record. The
// calculated EmployeeName shows the employee's name. Posting or deleting a row makes the
// database forget the salesperson it remembers for an employee. Used on the thread of its
// database, which must be the facade.
class _TTableGeSalesPerson : public TzvRecordTable<GeSalesPersonObject> {
public:
  static constexpr int kByNumber = 1;

  explicit _TTableGeSalesPerson(TzvDatabase* database = nullptr);
  // Gathers every broken rule and raises them together (the engine's validation error).
  void Validate(std::vector<std::string>* warningMessage) override;

  TzvField* fEmployeeName = nullptr;

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The validation's words when another sales person has this row's employee now, else empty.
  std::string TakenEmployeeRefusal();
};

}  // namespace zv
