// The company's accounting periods, one per financial year. A new period follows the last one by
// a year; a period must fit before the first or after the last and last one year; a period with
// posted ledger transactions stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/higher_modules.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEACCOUNTPERIOD_MONTHS(F, S)                                                       \
  F(January##S, idtBoolean, 1) F(Febuary##S, idtBoolean, 1) F(March##S, idtBoolean, 1)       \
  F(April##S, idtBoolean, 1) F(May##S, idtBoolean, 1) F(June##S, idtBoolean, 1)              \
  F(July##S, idtBoolean, 1) F(August##S, idtBoolean, 1) F(September##S, idtBoolean, 1)       \
  F(October##S, idtBoolean, 1) F(November##S, idtBoolean, 1) F(Desember##S, idtBoolean, 1)

#define ZV_GEACCOUNTPERIOD_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(PeriodId, idtZString, 7)                     \
  F(FromDate, idtDate, 4)                        \
  F(ToDate, idtDate, 4)                          \
  F(PeriodClosed, idtBoolean, 1)                 \
  ZV_GEACCOUNTPERIOD_MONTHS(F, Closed)           \
  F(MixedBuisnessTaxRatio, idtDouble, 8)         \
  F(ORJournalPeriodClosed, idtBoolean, 1)        \
  ZV_GEACCOUNTPERIOD_MONTHS(F, SalePurchaseClosed) \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeAccountPeriodLayout;  // GEPERIOD, table id 10248

class GeAccountPeriodObject : public TFieldsBaseObject {
public:
  GeAccountPeriodObject() : TFieldsBaseObject(kGeAccountPeriodLayout) {}
  ZV_RECORD_SLOTS(ZV_GEACCOUNTPERIOD_FIELDS)
};

class TzvDefaultDatabase;

extern const TzvTableClassInfo k_TBaseTableGeAccountPeriodClass;
extern const TzvTableClassInfo k_TTableGeAccountPeriodClass;

// The packed date n years later (earlier for negative n) that always exists: a day past the end
// of the month becomes its last day, and with keepMonthEnd the last day of February stays the
// last day of February (29 February 2024 to 28 February 2025, 28 February 2027 to 29 February
// 2028). 0 stays 0.
uint32_t MovePeriodDateByYears(uint32_t date, int years, bool keepMonthEnd);

// Holds until the transaction ends the rows of the account periods `periodIds` (each once, in the
// order of their ids), waiting while another user holds one: the guard of the balance rows of a
// period that are not there yet, which a user makes only while holding the period, so that two
// users do not both make one. Period "0" (amounts dated in no period) is held by the row of the
// first period (in date order), which every user making such a row holds alike. When a period has
// no row to hold (period "0" with no period at all, a period not there), the company's own record
// is held after the periods' rows (HoldCompanyRecordUntilTransactionEnds). `database` is a facade
// database.
void HoldAccountPeriodRows(TzvDatabase* database, std::vector<std::string> periodIds);

// "GEPERIOD.DAT", table id 10248; index 1 is PeriodId, 2 FromDate (the period order the ledger
// reads first and last on), 3 ToDate.
class _TBaseTableGeAccountPeriod : public TzvRecordTable<GeAccountPeriodObject> {
public:
  explicit _TBaseTableGeAccountPeriod(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeAccountPeriodClass); }
};

class _TTableGeAccountPeriod : public _TBaseTableGeAccountPeriod {
public:
  static constexpr int kByPeriodId = 1;
  static constexpr int kByFromDate = 2;
  static constexpr int kByToDate = 3;

  using _TBaseTableGeAccountPeriod::_TBaseTableGeAccountPeriod;
  // A new period must be new and fit beside the others; a period has both dates and lasts one
  // year; with mixed business its usable input-VAT share is above 0 and at most 100.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Refused while the ledger holds transactions of the period.
  bool CanDelete(std::string& errorText) override;

protected:
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  // Asks CanDelete again: the screen's answer may be older than the ledger's rows. Throws its text.
  void InternalDelete() override;

private:
  bool FitsBesideExisting();
  // The period after the last one, or this calendar year for the first.
  void SetNewPeriodDefaults();
};

}  // namespace zv
