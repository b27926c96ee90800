// The company's VAT reference tables: the VAT codes with their type, rate, posting account and
// report flags, the earlier rates of a code by the date from which each applied, and the rounding
// rules of computed sales prices. The ledger's VAT handling and the price calculation read them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GETAX_FIELDS(F)                          \
  ZV_SIMPLE_RECORD_HEADER(F)                        \
  F(Number, idtZString, 5)                          \
  F(Description, idtZString, 31)                    \
  F(TaxType, idtCombo, 1)                           \
  F(Percent, idtDouble, 8)                          \
  F(AccountNumber, idtZString, 21)                  \
  F(Dimension1, idtZString, 11)                     \
  F(Dimension2, idtZString, 11)                     \
  F(Dimension3, idtZString, 11)                     \
  F(InUse, idtBoolean, 1)                           \
  F(OnRSK1009, idtBoolean, 1)                       \
  F(Reconciliate, idtBoolean, 1)                    \
  F(UseWhenMixedBusiness, idtBoolean, 1)            \
  F(KvortaTaxCode, idtZString, 11)                  \
  F(AudurTaxCode, idtZString, 11)                   \
  F(ReverseAccountNumber, idtZString, 21)           \
  F(PercentageOfVAT, idtDouble, 8)                  \
  F(ValidFromDate, idtDate, 4)                      \
  F(ValidToDate, idtDate, 4)                        \
  F(NotUsed_OldPercent, idtDouble, 8)               \
  F(NotUsed_OldDescription, idtZString, 31)         \
  F(OnRSKWeekReport, idtBoolean, 1)                 \
  F(OnRSKWeekReportBoughtOther, idtBoolean, 1)      \
  F(OnRSKWeekReportInTaxCorrection, idtBoolean, 1)  \
  F(InTaxType, idtCombo, 1)                         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GETAXOLD_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Number, idtZString, 5)           \
  F(ValidFromDate, idtDate, 4)       \
  F(Description, idtZString, 31)     \
  F(Percent, idtDouble, 8)           \
  F(AccountNumber, idtZString, 21)   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEROUND_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(Code, idtZString, 11)               \
  F(Description, idtZString, 31)        \
  F(MinAmount, idtDouble, 8)            \
  F(UpDownRule, idtCombo, 1)            \
  F(_NOTUserdPrecision, idtInteger, 4)  \
  F(WithVAT, idtBoolean, 1)             \
  F(Rule, idtCombo, 1)

extern const TzvTableLayout kGETaxCodesLayout;       // GETAX, table id 10241
extern const TzvTableLayout kGETaxOldPercentLayout;  // GETAXOLD, table id 10390
extern const TzvTableLayout kGeRoundingRuleLayout;   // GEROUND, table id 10306

class GETaxObject : public TFieldsBaseObject {
public:
  GETaxObject() : TFieldsBaseObject(kGETaxCodesLayout) {}
  ZV_RECORD_SLOTS(ZV_GETAX_FIELDS)
};

class GETaxOldObject : public TFieldsBaseObject {
public:
  GETaxOldObject() : TFieldsBaseObject(kGETaxOldPercentLayout) {}
  ZV_RECORD_SLOTS(ZV_GETAXOLD_FIELDS)
};

class GeRoundingRuleObject : public TFieldsBaseObject {
public:
  GeRoundingRuleObject() : TFieldsBaseObject(kGeRoundingRuleLayout) {}
  ZV_RECORD_SLOTS(ZV_GEROUND_FIELDS)
};

extern const TzvTableClassInfo k_TTableGETaxCodesClass;
extern const TzvTableClassInfo k_TTableGETaxOldPercentClass;
extern const TzvTableClassInfo k_TTableGeRoundingRuleClass;

// "GETAX.DAT", the VAT codes; index 1 is Number. Which fields show depends on the country and on
// the company's mixed-business and weekly-report settings, read each time the fields are made.
class _TTableGETaxCodes : public TzvRecordTable<GETaxObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByNumber = 1;

  explicit _TTableGETaxCodes(TzvDatabase* database = nullptr);
  // A code needs its number; in a company with mixed business, only input tax (type 1) may be
  // used when the business is mixed. Messages are raised together, on the first failing field.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// "GETAXOLD.DAT", the earlier rates of each VAT code; index 1 is (Number, ValidFromDate).
class _TTableGETaxOldPercent : public TzvRecordTable<GETaxOldObject> {
public:
  static constexpr int kByNumberValidFromDate = 1;

  explicit _TTableGETaxOldPercent(TzvDatabase* database = nullptr);
};

// "GEROUND.DAT", the price-rounding rules; index 1 is Code.
class _TTableGeRoundingRule : public TzvRecordTable<GeRoundingRuleObject> {
public:
  static constexpr int kByCode = 1;

  explicit _TTableGeRoundingRule(TzvDatabase* database = nullptr);
  // A rule needs its code and its description.
  void Validate(std::vector<std::string>* warningMessage) override;
};

}  // namespace zv
