// The item groups ("INGROUPS.DAT") that an item's Group names, and the discount groups
// ("INDISCGR.DAT") that its DiscountGroupId names for the price and discount rules.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INGROUP_FIELDS(F)                    \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(GroupId, idtZString, 11)                    \
  F(Description, idtZString, 51)                \
  F(AudurGroupCode, idtZString, 11)             \
  F(EDIDefaultProfitRatio, idtDouble, 8)        \
  F(UNSPSC, idtZString, 21)                     \
  F(SendInGroupToMedicor, idtBoolean, 1)        \
  F(SendToMedicorWithPrices, idtBoolean, 1)     \
  F(NextGroupNumber, idtLongInt, 4)             \
  F(BOMPrintSortOrder, idtLongInt, 4)           \
  F(PrintDescriptionOnSlip, idtBoolean, 1)      \
  F(MaxProfit, idtDouble, 8)                    \
  F(MinProfit, idtDouble, 8)                    \
  F(MaxProfitRatio, idtDouble, 8)               \
  F(MinProfitRatio, idtDouble, 8)               \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INDISCGR_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(GroupId, idtZString, 11)                    \
  F(Description, idtZString, 51)                \
  F(MinimalGaranty, idtDouble, 8)               \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInGroupLayout;        // INGROUPS, table id 9220
extern const TzvTableLayout kInDiscGroupsLayout;   // INDISCGR, table id 9239

ZV_LAYOUT_OBJECT(InGroupObject, kInGroupLayout, ZV_INGROUP_FIELDS)
ZV_LAYOUT_OBJECT(InDiscountGroupObject, kInDiscGroupsLayout, ZV_INDISCGR_FIELDS)

extern const TzvTableClassInfo k_TTableInGroupClass;
extern const TzvTableClassInfo k_TTableInDiscGroupsClass;

// Item groups: index 1 GroupId, 2 Description. The margin bounds and the group numbering are kept
// out of sight; a group needs an id, and its lowest margin may not exceed its highest.
class _TTableInGroup : public TzvRecordTable<InGroupObject> {
public:
  static constexpr int kByGroupId = 1;

  explicit _TTableInGroup(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Discount groups: index 1 GroupId. A group needs an id; MinimalGaranty is never shown.
class _TTableInDiscGroups : public TzvRecordTable<InDiscountGroupObject> {
public:
  explicit _TTableInDiscGroups(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
