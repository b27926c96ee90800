// The company's warehouses ("INWHOUSE.DAT"): the places stock is kept, each with its default
// dimensions, address and numbering.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INWAREHOUSE_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Name, idtZString, 41)                     \
  F(Location, idtZString, 41)                 \
  F(Dim1, idtZString, 13)                     \
  F(Dim2, idtZString, 13)                     \
  F(Dim3, idtZString, 13)                     \
  F(EMail, idtZString, 81)                    \
  F(FirstInvoiceNumber, idtLongInt, 4)        \
  F(DisableInTotalSum, idtBoolean, 1)         \
  F(DataDirectory, idtZString, 256)           \
  F(DisableInHandComputers, idtBoolean, 1)    \
  F(SOInvoiceIndex, idtLongInt, 4)            \
  F(SkipSOCompletePost, idtBoolean, 1)        \
  F(EANumber, idtZString, 14)                 \
  F(PrinterName, idtZString, 81)              \
  F(ExcludeOnIntraStatReport, idtBoolean, 1)  \
  F(UseContactInfo, idtBoolean, 1)            \
  F(Address1, idtZString, 41)                 \
  F(Address2, idtZString, 41)                 \
  F(Address3, idtZString, 41)                 \
  F(Address4, idtZString, 41)                 \
  F(ZipCode, idtZString, 11)                  \
  F(City, idtZString, 41)                     \
  F(CountryCode, idtZString, 4)               \
  F(Contact, idtZString, 41)                  \
  F(Phone, idtZString, 21)                    \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInWarehouseLayout;  // INWHOUSE, table id 9221

ZV_LAYOUT_OBJECT(InWarehouseObject, kInWarehouseLayout, ZV_INWAREHOUSE_FIELDS)

extern const TzvTableClassInfo k_TTableInWarehouseClass;

// A warehouse. Index 1 is Code, 2 Name, 3 EANumber. The fields the company does not use are
// hidden. Validation raises EzvDatabaseError 10033 (or collects, with a validation display).
class _TTableInWarehouse : public TzvRecordTable<InWarehouseObject> {
public:
  static constexpr int kByCode = 1;

  explicit _TTableInWarehouse(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

#define ZV_INCOMPUTERSINWAREHOUSE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(ComputerName, idtZString, 31)           \
  F(Warehouse, idtZString, 5)               \
  F(FixedWarehouse, idtBoolean, 1)          \
  F(Filler, idtZString, 20)

extern const TzvTableLayout kInComputersInWarehouseLayout;  // INCPWH, table id 9233

ZV_LAYOUT_OBJECT(InComputersInWarehouseObject, kInComputersInWarehouseLayout, ZV_INCOMPUTERSINWAREHOUSE_FIELDS)

extern const TzvTableClassInfo k_TTableInComputersInWarehouseClass;

// The warehouse of each workstation ("INCPWH.DAT"). Index 1 is ComputerName, one row each.
// Validation collects every broken rule and raises them once.
class _TTableInComputersInWarehouse : public TzvRecordTable<InComputersInWarehouseObject> {
public:
  static constexpr int kByComputerName = 1;

  explicit _TTableInComputersInWarehouse(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
