// The company's groups table: the short code lists of every module in one file, each row tagged
// with its group type. A table object set to one type shows, numbers, labels and checks the rows
// of that type only; the facade's shared object (never set to a type) serves the group lookups.
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "lookups/lookup_dispatch.h"  // kNoColor
#include "tables/record_table.h"

namespace zv {

#define ZV_GEGROUPS_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(GroupType, idtInteger, 4, 451)             \
  F(Group, idtZString, 11)                     \
  F(Description, idtZString, 51)               \
  F(Itemcode, idtZString, 21)                  \
  F(NOTUSED, idtZString, 31)                   \
  F(Color, idtInteger, 4)                      \
  F(Linked, idtBoolean, 1)                     \
  F(LinkType, idtInteger, 4)                   \
  F(Owned, idtBoolean, 1)                      \
  F(OwnerRecordId, idtInteger, 4)              \
  F(EMR_Count, idtInteger, 4)                  \
  F(EMR_MaxBookingPercent, idtInteger, 4)      \
  F(IN_AudurGroupCode, idtInteger, 4)          \
  F(IN_EDIDefaultProfitRatio, idtDouble, 8)    \
  F(SO_Size, idtDouble, 8)                     \
  F(ReleaseDate, idtDate, 4)                   \
  F(Obsolete, idtBoolean, 1)                   \
  F(Dim1, idtZString, 13)                      \
  F(Dim2, idtZString, 13)                      \
  F(Dim3, idtZString, 13)                      \
  F(NotMoveToPoJournal, idtBoolean, 1)         \
  F(Tala1, idtDouble, 8)                       \
  F(Tala2, idtDouble, 8)                       \
  F(Tala3, idtDouble, 8)                       \
  F(Tala4, idtDouble, 8)                       \
  F(Tala5, idtDouble, 8)                       \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeGroupsLayout;  // GEGROUPS, table id 10336

class GeGroupsObject : public TFieldsBaseObject {
public:
  GeGroupsObject() : TFieldsBaseObject(kGeGroupsLayout) {}
  ZV_RECORD_SLOTS(ZV_GEGROUPS_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeGroupsClass;

// Colours of a colour field that are not colours: none (kNoColor, with the lookups), and the
// default one.
constexpr int32_t kDefaultColor = 0x20000000;

// "GEGROUPS.DAT", table id 10336; index 1 is (GroupType, Group).
class _TTableGeGroups : public TzvRecordTable<GeGroupsObject> {
public:
  static constexpr int kByGroupTypeGroup = 1;

  explicit _TTableGeGroups(TzvDatabase* database = nullptr);

  // The key a code of a type is written under (the post's lock, and FindOrMakeUnderKeyLock of a
  // service making the code when missing): letters folded, as the duplicate rule compares them.
  static std::string CodeLock(int32_t groupType, const std::string& code);

  int32_t GroupType() const { return fGroupType; }
  // Limits the table to the rows of the type (new rows take it) and, when open, names the table
  // and labels and shows its fields for the type.
  void SetGroupType(int32_t value);

  // Of a subscription price group (type 35): whether month 1 to 12 is active; false outside.
  bool ReccuringPriceGroupMonthsActive(int month);
  // The names of the active months of the current row, in month order, joined by ";".
  std::string ReccuringPriceGroupMonthsText();

  // Collective-agreement numbers (type 29): five positions, Tala1 to Tala5. No fund has a
  // position of its own in this system: the fund of each position is empty, so an empty fund
  // finds position 0 and any other fund -1.
  static constexpr int CUSTMRGARNET_ProsentaFieldCount() { return 5; }
  TzvField* GetCUSTMRGARNET_ProsentaField(int index);
  std::string GetCUSTMRGARNET_ProsentaFund(int index) const;
  int CUSTMRGARNET_Prosentaidx(const std::string& fund) const;

  // The next free code of a tool-fee group (type 30): "0" for the first, else the code with the
  // highest number tail of the type with that tail counted up ("T9" gives "T10", and "T10" after
  // "T9" gives "T11").
  std::string NextToolFeeCode();

  // The rules of the row's type, gathered and raised together (Fylla þarf út, duplicates, the
  // fund rows, tool-fee items, ICAO tax codes and currencies, price changes, projects).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void InternalOpen() override;
  // A validated row is written under a lock of its type and code, its duplicate rule asked again.
  void InternalPost() override;

private:
  void SetDisplayLabels();
  // The duplicate rule's words when another row holds the row's value now (fund-posting rows:
  // its fund, member company and vendor), else empty.
  std::string TakenRefusal();
  int32_t fGroupType = 0;
  bool fTypeSet = false;
  int32_t fTypeFilter = -1;
};

}  // namespace zv
