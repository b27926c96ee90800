// Cost types of goods receipts ("POJTYPES.DAT"): a short code with a ledger account, dimensions,
// a VAT code and whether costs of the type enter the landed cost of the goods. So far the table
// itself; the receipts that use it come with the rest of purchasing.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_POJTYPES_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(POType, idtZString, 21)                \
  F(IncludeInPriceCalc, idtBoolean, 1)     \
  F(GLAccount, idtZString, 11)             \
  F(GLText, idtZString, 41)                \
  F(Dim1, idtZString, 13)                  \
  F(Dim2, idtZString, 13)                  \
  F(Dim3, idtZString, 13)                  \
  F(TaxCode, idtZString, 5)                \
  F(DoNotUseEndField, idtByte, 145)

extern const TzvTableLayout kPOjTypesLayout;  // POJTYPES, table id 9495, 365 bytes

class POjTypeObject : public TFieldsBaseObject {
public:
  POjTypeObject() : TFieldsBaseObject(kPOjTypesLayout) {}
  ZV_RECORD_SLOTS(ZV_POJTYPES_FIELDS)
};

extern const TzvTableClassInfo k_TTablePOjTypesClass;

// Index 1 is the code (POType), index 2 the ledger account. The VAT code is hidden where the
// system country is Iceland: there the account decides the VAT.
class _TTablePOjTypes : public TzvRecordTable<POjTypeObject> {
public:
  static constexpr int kByType = 1;
  static constexpr int kByAccount = 2;

  explicit _TTablePOjTypes(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
};

}  // namespace zv
