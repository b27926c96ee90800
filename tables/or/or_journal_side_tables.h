// Small record files beside the remittance journals: the unions' calculation rules of funds, the
// employers' mappings of remittance-file codes, the months a member paid in a period, the log of
// journal lines exchanged with the outside remittance system, and the funds of salary lists.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ORJCALC_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(MembershipCompany, idtZString, 21)     \
  F(CalculateCondition, idtLongInt, 4)     \
  F(SALFundType, idtLongInt, 4)            \
  F(Percent, idtDouble, 8)                 \
  F(FundCode, idtZString, 11)              \
  F(Customer, idtZString, 13)              \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORSALMAP_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Employer, idtZString, 13)              \
  F(MembershipCompany, idtZString, 21)     \
  F(SALCodeFrom, idtZString, 11)           \
  F(SALCodeTo, idtZString, 11)             \
  F(MembershipCompanyTo, idtZString, 21)   \
  F(LaborUnionNumberFrom, idtLongInt, 4)   \
  F(LaborUnionNumberTo, idtLongInt, 4)     \
  F(PatternString, idtZString, 81)         \
  F(SplitFundPercent, idtDouble, 8)        \
  F(SplitFundTotalPercent, idtDouble, 8)   \
  F(SALMappingType, idtLongInt, 4)

#define ZV_ORMPAYED_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, idtZString, 13)                \
  F(PeriodId, idtZString, 11)              \
  F(JanuaryPayed, idtBoolean, 1)           \
  F(FebuaryPayed, idtBoolean, 1)           \
  F(MarchPayed, idtBoolean, 1)             \
  F(AprilPayed, idtBoolean, 1)             \
  F(MayPayed, idtBoolean, 1)               \
  F(JunePayed, idtBoolean, 1)              \
  F(JulyPayed, idtBoolean, 1)              \
  F(AugustPayed, idtBoolean, 1)            \
  F(SeptemberPayed, idtBoolean, 1)         \
  F(OctoberPayed, idtBoolean, 1)           \
  F(NovemberPayed, idtBoolean, 1)          \
  F(DesemberPayed, idtBoolean, 1)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORDOVUZULOG_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(DovuzuId, idtZString, 27)              \
  F(Fund, idtZString, 11)                  \
  F(Member, idtZString, 13)                \
  F(FundTotal, idtDouble, 8)               \
  F(JorunalLinePosted, idtLongInt, 4)      \
  F(JorunalLineId, idtLongInt, 4)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORSLFSET_FIELDS(F)              \
  F(RecordID, idtLongInt, 4)               \
  F(FixedFiller, idtMemo, 40, 0, true)     \
  F(RecordCreator, idtZString, 21)         \
  F(RecordCreated, idtTimeStamp, 8)        \
  F(RecordModifier, idtZString, 21)        \
  F(RecordModified, idtTimeStamp, 8)       \
  F(CalcType, idtLongInt, 4)               \
  F(MemberShipCompany, idtZString, 21)     \
  F(FundCode, idtZString, 11)              \
  F(StartDate, idtDate, 4)                 \
  F(EndDate, idtDate, 4)                   \
  F(Percent, idtDouble, 8)                 \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORJournalCalcRulesLayout;      // ORJCALC, table id 10598
extern const TzvTableLayout kORSALMappingsLayout;           // ORSALMAP, table id 10599
extern const TzvTableLayout kORMonthsPayedLayout;           // ORMPAYED, table id 10600
extern const TzvTableLayout kORDovuzuLogLayout;             // ORQXLOG, table id 10626
extern const TzvTableLayout kORSalaryListFundSetupLayout;   // ORSLFSET, table id 10631

ZV_LAYOUT_OBJECT(ORJournalCalcRulesObject, kORJournalCalcRulesLayout, ZV_ORJCALC_FIELDS)
ZV_LAYOUT_OBJECT(ORSALMappingsObject, kORSALMappingsLayout, ZV_ORSALMAP_FIELDS)
ZV_LAYOUT_OBJECT(ORMonthsPayedObject, kORMonthsPayedLayout, ZV_ORMPAYED_FIELDS)
ZV_LAYOUT_OBJECT(ORDovuzuLogObject, kORDovuzuLogLayout, ZV_ORDOVUZULOG_FIELDS)
ZV_LAYOUT_OBJECT(ORSalaryListFundSetupObject, kORSalaryListFundSetupLayout, ZV_ORSLFSET_FIELDS)

extern const TzvTableClassInfo k_TTableORJournalCalcRulesClass;
extern const TzvTableClassInfo k_TTableORSALMappingsClass;
extern const TzvTableClassInfo k_TTableORMonthsPayedClass;
extern const TzvTableClassInfo k_TTableORCustmrwezenLogClass;
extern const TzvTableClassInfo k_TTableORSalaryListFundSetupClass;

// A union's rule for a fund (index 4: MembershipCompany, FundCode); one naming a Customer replaces
// the fund's own percent and condition for that employer.
class _TTableORJournalCalcRules : public TzvRecordTable<ORJournalCalcRulesObject> {
public:
  static constexpr int kByUnionFund = 4;
  explicit _TTableORJournalCalcRules(TzvDatabase* database = nullptr);
};

// An employer's mapping of remittance-file codes and unions; shows the employer's name.
class _TTableORSALMappings : public TzvRecordTable<ORSALMappingsObject> {
public:
  explicit _TTableORSALMappings(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// The months a member paid in a period (index 1: Number, PeriodId).
class _TTableORMonthsPayed : public TzvRecordTable<ORMonthsPayedObject> {
public:
  explicit _TTableORMonthsPayed(TzvDatabase* database = nullptr);
};

// The journal lines exchanged with the outside remittance system; index 6 (JorunalLinePosted,
// JorunalLineId) finds a line's rows (posted 1, open 0).
class _TTableORCustmrwezenLog : public TzvRecordTable<ORDovuzuLogObject> {
public:
  static constexpr int kByLine = 6;
  explicit _TTableORCustmrwezenLog(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The funds a salary list of a union reports, with their percent and dates.
class _TTableORSalaryListFundSetup : public TzvRecordTable<ORSalaryListFundSetupObject> {
public:
  explicit _TTableORSalaryListFundSetup(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
