// Claim instalments of a sales head ("SOCLAIM"): the dates, description and amount of each bank
// claim an invoice is split into.
#pragma once

#include "engine/record_header.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOCLAIM_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(HeadId, idtLongInt, 4)            \
  F(ClaimDate, idtDate, 4)            \
  F(DateDue, idtDate, 4)              \
  F(Description, idtZString, 41)      \
  F(Amount, idtDouble, 8)             \
  F(DoNotUseEndField, idtByte, 50)

extern const TzvTableLayout kSOClaimLayout;  // SOCLAIM, table id 8976, 213 bytes

ZV_LAYOUT_OBJECT(SOClaimObject, kSOClaimLayout, ZV_SOCLAIM_FIELDS)

extern const TzvTableClassInfo k_TTableSOClaimClass;

// Index 1 is HeadId (the sales head's RecordId).
class _TTableSOClaim : public TzvRecordTable<SOClaimObject> {
public:
  static constexpr int kByHead = 1;
  explicit _TTableSOClaim(TzvDatabase* database = nullptr);
};

}  // namespace zv
