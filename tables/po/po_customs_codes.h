// The company's own customs tariff codes for imports ("POCUSTC.DAT") and the mapping of a tariff
// code to a foreign code number ("POCCOMAP.DAT"). Both are plain lists: no defaults or rules of
// their own; the customs declarations read them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/small_bases.h"
#include "tables/record_table.h"

namespace zv {

extern const TzvTableLayout kPOCompanyCustCodeLayout;  // POCUSTC, table id 9482, 285 bytes

extern const TzvTableClassInfo k_TTablePOCompanyCustCodeClass;

// Index 1 is CustNumber, 2 Description, 3 MiscInfoText. CustNumber points to the import tariff
// codes.
class _TTablePOCompanyCustCode : public _TTableBaseCompanyCustCode {
public:
  static constexpr int kByCustNumber = 1;

  explicit _TTablePOCompanyCustCode(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTablePOCompanyCustCodeClass); }

protected:
  void DoCreateFields() override;
};

#define ZV_POCCOMAP_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(CustCode, idtZString, 21)                \
  F(ForeignCustCodeNumber, idtZString, 41)   \
  F(DoNotUseEndField, idtByte, 50)

extern const TzvTableLayout kPOCustomCodeMappingLayout;  // POCCOMAP, table id 9498, 214 bytes

ZV_LAYOUT_OBJECT(POCustcodeMappingObject, kPOCustomCodeMappingLayout, ZV_POCCOMAP_FIELDS)

extern const TzvTableClassInfo k_TTablePOCustomCodeMappingClass;

// Index 1 is CustCode, 2 ForeignCustCodeNumber.
class _TTablePOCustomCodeMapping : public TzvRecordTable<POCustcodeMappingObject> {
public:
  static constexpr int kByCustCode = 1;

  explicit _TTablePOCustomCodeMapping(TzvDatabase* database = nullptr);
};

}  // namespace zv
