// Small general tables other modules fill and read: data-group category types, heads and member
// lines, calculation rules with their lines and value lines, logged value changes and a keyed scratch table for input.
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEGROUPCAT_FIELDS(F)          \
  ZV_HEAD_RECORD_HEADER(F)               \
  F(TheSystemId, idtLongInt, 4)          \
  F(TableId, idtLongInt, 4)              \
  F(TheId, idtZString, 21)               \
  F(TheDescription, idtZString, 61)      \
  F(IsLinkedToMember, idtBoolean, 1)     \
  F(IsLinkedToWorkPlace, idtBoolean, 1)  \
  F(TheSortIndex, idtLongInt, 4)         \
  F(IsLinkedToUser, idtBoolean, 1)       \
  F(LoggInOut, idtBoolean, 1)            \
  F(HeadViewDesc, idtZString, 41)        \
  F(LineViewDesc, idtZString, 41)        \
  F(IsSystemType, idtBoolean, 1)         \
  F(OnlyOneMemberInstance, idtBoolean, 1)

#define ZV_GEGROUPHEAD_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(GroupTypeRecordId, idtLongInt, 4)    \
  F(TableId, idtLongInt, 4)              \
  F(Number, idtZString, 21)              \
  F(Name, idtZString, 61)                \
  F(NumberOfMembers, idtLongInt, 4)      \
  F(MiscInfoString, idtZString, 81)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEGROUPLINE_FIELDS(F)         \
  ZV_LINE_RECORD_HEADER(F)               \
  F(MemberNumber, idtZString, 21)        \
  F(MemberName, idtZString, 61)          \
  F(MiscInfoString, idtZString, 81)      \
  F(JobPercentRatio, idtDouble, 8)       \
  F(GroupTypeRecordId, idtLongInt, 4)    \
  F(Filler, idtByte, 10)

#define ZV_GERULEHEAD_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(IdCode, idtZString, 11)              \
  F(Name, idtZString, 61)                \
  F(IsDefaultRule, idtBoolean, 1)        \
  F(RoundType, idtCombo, 1)              \
  F(MinIsHour, idtBoolean, 1)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GERULELINE_FIELDS(F)                      \
  ZV_LINE_RECORD_HEADER(F)                           \
  F(IdCode, idtZString, 11)                          \
  F(Name, idtZString, 61)                            \
  F(TimeStart, idtTime, 4)                           \
  F(TimeEnd, idtTime, 4)                             \
  F(PaymentCode, idtZString, 11)                     \
  F(NrOfHoursPerDay, idtDouble, 8)                   \
  F(PrioritySeq, idtLongInt, 4)                      \
  F(ValidSundays, idtBoolean, 1)                     \
  F(ValidMondays, idtBoolean, 1)                     \
  F(ValidTuesdays, idtBoolean, 1)                    \
  F(ValidWednesdays, idtBoolean, 1)                  \
  F(ValidThursdays, idtBoolean, 1)                   \
  F(ValidFridays, idtBoolean, 1)                     \
  F(ValidSaturdays, idtBoolean, 1)                   \
  F(ValidOnHolydays, idtBoolean, 1)                  \
  F(ValidOnFestivals, idtBoolean, 1)                 \
  F(IsMandatory, idtBoolean, 1)                      \
  F(NrOfMandatoryHours, idtDouble, 8)                \
  F(NrOfHoursPerPaymentCode, idtDouble, 8)           \
  F(UseForContPer, idtBoolean, 1)                    \
  F(ContPerHoursFrom, idtDouble, 8)                  \
  F(ContPerHoursTo, idtDouble, 8)                    \
  F(UseMinuteRoundUp, idtBoolean, 1)                 \
  F(MinuteRoundUp, idtLongInt, 4)                    \
  F(RuleType, idtCombo, 1)                           \
  F(RuleRestHours, idtDouble, 8)                     \
  F(RuleRestRatio, idtDouble, 8)                     \
  F(RuleDefRestRestHours, idtDouble, 8)              \
  F(RuleMinWorkHours, idtDouble, 8)                  \
  F(RuleWorkDuty, idtDouble, 8)                      \
  F(NotUsed1, idtLongInt, 4)                         \
  F(RuleEmployeeWorkDutyOverrides, idtBoolean, 1)    \
  F(RuleOvertimeAbsorbDirection, idtCombo, 1)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GERULEVALUE_FIELDS(F)               \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(UpdateFieldName, idtZString, 41)           \
  F(UpdateFieldDoubleValue, idtDouble, 8)      \
  F(UpdateFieldIntegerValue, idtLongInt, 4)    \
  F(UpdateFieldStringValue, idtZString, 81)    \
  F(UseValue, idtBoolean, 1)

#define ZV_GEVALUECHANGE_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(TableID, idtLongInt, 4)              \
  F(KeyFieldName, idtZString, 41)        \
  F(KeyValue, idtZString, 41)            \
  F(ValueType, idtCombo, 1)              \
  F(ValueFloat, idtDouble, 8)            \
  F(ValueString, idtZString, 81)         \
  F(ValueInteger, idtLongInt, 4)         \
  F(ValueBoolean, idtBoolean, 1)         \
  F(OldValueFloat, idtDouble, 8)         \
  F(OldValueString, idtZString, 81)      \
  F(OldValueInteger, idtLongInt, 4)      \
  F(OldValueBoolean, idtBoolean, 1)      \
  F(Warehouse, idtZString, 11)

#define ZV_GEINPTMP_NUMBERED(F, prefix, type, size) \
  F(prefix##1, type, size) F(prefix##2, type, size) F(prefix##3, type, size) \
  F(prefix##4, type, size) F(prefix##5, type, size)

#define ZV_GEINPTMP_FIELDS(F)                                          \
  ZV_SIMPLE_RECORD_HEADER(F)                                           \
  F(Key, idtZString, 41)                                               \
  F(LinkToKey, idtZString, 41)                                         \
  F(LineId, idtLongInt, 4)                                             \
  ZV_GEINPTMP_NUMBERED(F, String, idtZString, 81)                      \
  F(String6, idtZString, 81) F(String7, idtZString, 81) F(String8, idtZString, 81) \
  ZV_GEINPTMP_NUMBERED(F, Integer, idtLongInt, 4)                      \
  ZV_GEINPTMP_NUMBERED(F, Date, idtDate, 4)                            \
  ZV_GEINPTMP_NUMBERED(F, Double, idtDouble, 8)                        \
  ZV_GEINPTMP_NUMBERED(F, Boolean, idtBoolean, 1)                      \
  ZV_GEINPTMP_NUMBERED(F, ComboBox, idtCombo, 1)                       \
  F(ComboBox6, idtCombo, 1) F(ComboBox7, idtCombo, 1) F(ComboBox8, idtCombo, 1) \
  F(ComboBox9, idtCombo, 1)                                            \
  F(Double6, idtDouble, 8) F(Double7, idtDouble, 8) F(Double8, idtDouble, 8) \
  F(Double9, idtDouble, 8) F(Double10, idtDouble, 8) F(Double11, idtDouble, 8) \
  F(Double12, idtDouble, 8) F(Double13, idtDouble, 8) F(Double14, idtDouble, 8) \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeGroupCatLayout;     // GEGCAT, table id 10285
extern const TzvTableLayout kGeGroupHeadLayout;    // GEGHEAD, table id 10286
extern const TzvTableLayout kGeGroupLineLayout;    // GEGLINE, table id 10287
extern const TzvTableLayout kGeRuleHeadLayout;     // GERULEH, table id 10289
extern const TzvTableLayout kGeRuleLineLayout;     // GERULEL, table id 10290
extern const TzvTableLayout kGeRuleValueLayout;    // GERULEV, table id 10291
extern const TzvTableLayout kGeValueChangeLayout;  // GEVALUEC, table id 10305
extern const TzvTableLayout kGeInpTmpLayout;       // GEINPTMP, table id 10310

ZV_LAYOUT_OBJECT(GEGroupCatObject, kGeGroupCatLayout, ZV_GEGROUPCAT_FIELDS)
ZV_LAYOUT_OBJECT(GEGroupHeadObject, kGeGroupHeadLayout, ZV_GEGROUPHEAD_FIELDS)
ZV_LAYOUT_OBJECT(GEGroupLineObject, kGeGroupLineLayout, ZV_GEGROUPLINE_FIELDS)
ZV_LAYOUT_OBJECT(GeRuleHeadObject, kGeRuleHeadLayout, ZV_GERULEHEAD_FIELDS)
ZV_LAYOUT_OBJECT(GeRuleLineObject, kGeRuleLineLayout, ZV_GERULELINE_FIELDS)
ZV_LAYOUT_OBJECT(GeRuleValueObject, kGeRuleValueLayout, ZV_GERULEVALUE_FIELDS)
ZV_LAYOUT_OBJECT(GeValueChangeObject, kGeValueChangeLayout, ZV_GEVALUECHANGE_FIELDS)
ZV_LAYOUT_OBJECT(GeInpTmpObject, kGeInpTmpLayout, ZV_GEINPTMP_FIELDS)

extern const TzvTableClassInfo k_TTableGEGroupCatClass;
extern const TzvTableClassInfo k_TTableGEGroupHeadClass;
extern const TzvTableClassInfo k_TTableGEGroupLineClass;
extern const TzvTableClassInfo k_TTableGERuleHeadClass;
extern const TzvTableClassInfo k_TTableGERuleLineClass;
extern const TzvTableClassInfo k_TTableGERuleValueClass;
extern const TzvTableClassInfo k_TTableGeValueChangeClass;
extern const TzvTableClassInfo k_TTableGeInpTmpClass;

// "GEGCAT.DAT": the category types of data groups; index 1 is (TheSystemId, TheId).
class _TTableGEGroupCat : public TzvRecordTable<GEGroupCatObject> {
public:
  explicit _TTableGEGroupCat(TzvDatabase* database = nullptr);
};

// "GEGHEAD.DAT": data-group heads. New heads take the table object's GroupType; a head is deleted
// with its member lines in one transaction, or not at all.
class _TTableGEGroupHead : public TzvRecordTable<GEGroupHeadObject> {
public:
  explicit _TTableGEGroupHead(TzvDatabase* database = nullptr);
  int32_t GroupType = 0;

protected:
  void DoOnNewRecord() override;
  void InternalDelete() override;
};

// "GEGLINE.DAT": the members of a data group. Index 0 is (HeadId, SequenceNumber), numbered by the
// table.
class _TTableGEGroupLine : public TzvRecordTable<GEGroupLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableGEGroupLine(TzvDatabase* database = nullptr);
};

// "GERULEH.DAT": calculation rules; index 1 is IdCode.
class _TTableGERuleHead : public TzvRecordTable<GeRuleHeadObject> {
public:
  explicit _TTableGERuleHead(TzvDatabase* database = nullptr);
};

// "GERULEL.DAT": the lines of a rule. Index 0 is (HeadId, SequenceNumber), numbered by the table.
// A negative priority shows its digits followed by a minus sign.
class _TTableGERuleLine : public TzvRecordTable<GeRuleLineObject> {
public:
  explicit _TTableGERuleLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// "GERULEV.DAT": the values a rule line sets. Index 0 is (HeadId, SequenceNumber), numbered by
// the table.
class _TTableGERuleValue : public TzvRecordTable<GeRuleValueObject> {
public:
  explicit _TTableGERuleValue(TzvDatabase* database = nullptr);
};

// "GEVALUEC.DAT": logged value changes. Posting an edited row keeps in the Old* fields the values
// the row was stored with when the edit began.
class _TTableGeValueChange : public TzvRecordTable<GeValueChangeObject> {
public:
  explicit _TTableGeValueChange(TzvDatabase* database = nullptr);

protected:
  void DoAfterEdit() override;
  void InternalPost() override;

private:
  double fOldFloat = 0;
  std::string fOldString;
  int32_t fOldInteger = 0;
  bool fOldBoolean = false;
};

// "GEINPTMP.DAT": keyed scratch rows of an input. New rows take fKey and fLinkToKey; with
// AutoSetLineId (the default) LineId is numbered within the Key through index 2 (Key, LineId).
class _TTableGeInpTmp : public TzvRecordTable<GeInpTmpObject> {
public:
  static constexpr int kByKeyLineId = 2;

  explicit _TTableGeInpTmp(TzvDatabase* database = nullptr);
  void SetAutoSetLineId(bool value);
  bool AutoSetLineId() const { return fAutoSetLineId; }
  // Deletes the rows of fKey alone, in one transaction; a failure leaves them all.
  void Clear();

  std::string fKey;
  std::string fLinkToKey;

protected:
  void DoOnNewRecord() override;

private:
  bool fAutoSetLineId = true;
};

}  // namespace zv
