// The donations' small registers: supporter groups, gift and event types, appeals and the funds
// each appeal collects for, and the value bands of the donor scoring rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_DOGROUP_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(GroupId, idtZString, 7)               \
  F(Description, idtZString, 51)

#define ZV_DOEVENTTYPE_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(EventType, idtZString, 11)            \
  F(Description, idtZString, 51)          \
  F(Filler, idtByte, 10)

#define ZV_DOGIFTTYPE_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(GiftType, idtZString, 11)             \
  F(Description, idtZString, 51)          \
  F(GADActive, idtBoolean, 1)             \
  F(Filler, idtByte, 10)

#define ZV_DOAPPEAL_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(AppealCode, idtZString, 11)           \
  F(Name, idtZString, 51)                 \
  F(ParentAppealCode, idtZString, 11)     \
  F(ShortDescription, idtZString, 31)     \
  F(TargetAmount, idtDouble, 8)           \
  F(StartDate, idtDate, 4)                \
  F(IsActive, idtBoolean, 1)              \
  F(Media, idtZString, 31)

#define ZV_DOAPPEALFUND_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(AppealCode, idtZString, 11)           \
  F(FundCode, idtZString, 11)             \
  F(Filler, idtByte, 10)

#define ZV_DORFVBANDRULES_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(ValueType, idtLongInt, 4)             \
  F(ValueFrom, idtLongInt, 4)             \
  F(ValueTo, idtLongInt, 4)

extern const TzvTableLayout kDoGroupLayout;          // DOGROUPS, table id 11030
extern const TzvTableLayout kDoEventTypeLayout;      // DOEVTYPE, table id 11015
extern const TzvTableLayout kDoGiftTypeLayout;       // DOGITYPE, table id 11014
extern const TzvTableLayout kDoAppealLayout;         // DOAPPEAL, table id 11016
extern const TzvTableLayout kDoAppealFundLinkLayout; // DOAPPFUN, table id 11025
extern const TzvTableLayout kDoRFVBandRulesLayout;   // DORFVBAN, table id 11032

ZV_LAYOUT_OBJECT(DoGroupObject, kDoGroupLayout, ZV_DOGROUP_FIELDS)
ZV_LAYOUT_OBJECT(DoEventTypeObject, kDoEventTypeLayout, ZV_DOEVENTTYPE_FIELDS)
ZV_LAYOUT_OBJECT(DoGiftTypeObject, kDoGiftTypeLayout, ZV_DOGIFTTYPE_FIELDS)
ZV_LAYOUT_OBJECT(DoAppealObject, kDoAppealLayout, ZV_DOAPPEAL_FIELDS)
ZV_LAYOUT_OBJECT(DOAppealFundObject, kDoAppealFundLinkLayout, ZV_DOAPPEALFUND_FIELDS)
ZV_LAYOUT_OBJECT(DORFVBandRulesObject, kDoRFVBandRulesLayout, ZV_DORFVBANDRULES_FIELDS)

extern const TzvTableClassInfo k_TTableDoGroupClass;
extern const TzvTableClassInfo k_TTableDoEventTypeClass;
extern const TzvTableClassInfo k_TTableDoGiftTypeClass;
extern const TzvTableClassInfo k_TTableDoAppealClass;
extern const TzvTableClassInfo k_TTableDoAppealFundLinkClass;
extern const TzvTableClassInfo k_TTableDoRFVBandRulesClass;

// Index 1 of each: its code (GroupId, EventType, GiftType, AppealCode); of the links (AppealCode,
// FundCode); of the bands (ValueType, ValueFrom, ValueTo).
constexpr int kDoByCode = 1;

class _TTableDoGroup : public TzvRecordTable<DoGroupObject> {
public:
  explicit _TTableDoGroup(TzvDatabase* database = nullptr);
};

class _TTableDoEventType : public TzvRecordTable<DoEventTypeObject> {
public:
  explicit _TTableDoEventType(TzvDatabase* database = nullptr);
};

class _TTableDoGiftType : public TzvRecordTable<DoGiftTypeObject> {
public:
  explicit _TTableDoGiftType(TzvDatabase* database = nullptr);
};

class _TTableDoAppeal : public TzvRecordTable<DoAppealObject> {
public:
  explicit _TTableDoAppeal(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

class _TTableDoAppealFundLink : public TzvRecordTable<DOAppealFundObject> {
public:
  explicit _TTableDoAppealFundLink(TzvDatabase* database = nullptr);
};

class TzvDefaultDatabase;
// Whether the appeal collects for the fund (the link file's index 1); never raises. The link file
// has no class in the table registry, so the shared table of the module's own class is used.
bool DoAppealFundLinkExists(TzvDefaultDatabase& db, const std::string& appeal, const std::string& fund);

// Value bands, kept per ValueType. Validation refuses a band whose start lies above its end, a
// band that another row of its type already has, and one that overlaps, or encloses, another
// band of its type; bands may share an end value (1-10 and 10-20). A validated band is asked
// again at its write, under a lock of its type, so that two users cannot both add one.
class _TTableDoRFVBandRules : public TzvRecordTable<DORFVBandRulesObject> {
public:
  explicit _TTableDoRFVBandRules(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalPost() override;

private:
  // Tells `fail` each band of the type that this one repeats or overlaps.
  void AskTakenBands(const std::function<void(const std::string&, TzvField*)>& fail);
};

}  // namespace zv
