// The currency register: one head per currency code, shared by all companies (COMMON folder,
// country subfolder) unless the company keeps its own currency tables (company setting 83), then
// in the company's folder. Only the head so far: its record, keys and the choice of file.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CURHEAD_FIELDS(F)           \
  ZV_HEAD_RECORD_HEADER(F)             \
  F(CurrencyCode, idtZString, 4)       \
  F(Description, idtZString, 41)       \
  F(NumberOfDecimals, idtLongInt, 4)   \
  F(FactoNorNumber, idtZString, 5)

extern const TzvTableLayout kCurrencyHeadLayout;         // CURHEADS (COMMON, by country)
extern const TzvTableLayout kCompanyCurrencyHeadLayout;  // GECURHE (company), the same record

class CurHeadObject : public TFieldsBaseObject {
public:
  CurHeadObject() : TFieldsBaseObject(kCurrencyHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_CURHEAD_FIELDS)
};

extern const TzvTableClassInfo k_TTableCurrencyHeadClass;

// A currency. Index 1 is CurrencyCode. The table carries id 12047, the id of the rate lines, as
// the system's own currency tables do. Opening it chooses the file: the company's "GECURHE.DAT"
// when the database's company keeps its own currency tables, else the shared "CURHEADS.DAT".
class _TTableCurrencyHead : public TzvRecordTable<CurHeadObject, _BaseHeadTable> {
public:
  explicit _TTableCurrencyHead(TzvDatabase* database = nullptr);

protected:
  void InternalOpen() override;
};

}  // namespace zv
