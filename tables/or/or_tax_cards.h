// Tax cards for grants paid to members: the share of his personal tax allowance a member (and his
// spouse) hands the union for a period, the allowance accumulated per pay year, the record of
// each tax calculation, the monthly tax figures per member and year, and the rows of the yearly
// statement of grants per member for the tax authority.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ORTAXCARDACCUMULATE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Member, idtZString, 13)              \
  F(Year, idtZString, 5)                 \
  F(Amount, idtDouble, 8)                \
  F(SpouseAmount, idtDouble, 8)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORTAXCARD_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)     \
  F(Member, idtZString, 13)      \
  F(DateFrom, idtDate, 4)        \
  F(DateTo, idtDate, 4)          \
  F(Percent, idtDouble, 8)       \
  F(UsedDateTo, idtDate, 4)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_MONTHS_12(F, Name, Type, Size)                                                            \
  F(Name##01, Type, Size) F(Name##02, Type, Size) F(Name##03, Type, Size) F(Name##04, Type, Size)    \
  F(Name##05, Type, Size) F(Name##06, Type, Size) F(Name##07, Type, Size) F(Name##08, Type, Size)    \
  F(Name##09, Type, Size) F(Name##10, Type, Size) F(Name##11, Type, Size) F(Name##12, Type, Size)

#define ZV_ORTAXCALCULATION_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                            \
  F(TaxCalculationId, idtLongInt, 4)                    \
  F(CalculatedTo, idtDate, 4)                           \
  F(TotalSalary, idtDouble, 8)                          \
  F(TotalTaxBaseSalary, idtDouble, 8)                   \
  F(CalculatedFromTaxCard, idtDouble, 8)                \
  F(CalculatedFromSpouseTaxCard, idtDouble, 8)          \
  F(UnusedNowFromTaxCards, idtDouble, 8)                \
  ZV_MONTHS_12(F, UnusedAllowance, idtDouble, 8)        \
  F(UnusedAllowanceBeforeThisMonth, idtDouble, 8)       \
  F(UsedFromUnusedAllowance, idtDouble, 8)              \
  F(UnusedFromCumulateTaxCard, idtDouble, 8)            \
  F(UsedFromCumulateTaxCard, idtDouble, 8)              \
  F(BruttoTax, idtDouble, 8)                            \
  F(NettoTax, idtDouble, 8)

#define ZV_ORMEMBERTAX_FIELDS(F)                             \
  ZV_SIMPLE_RECORD_HEADER(F)                                 \
  F(Member, idtZString, 13)                                  \
  F(Year, idtZString, 5)                                     \
  F(CalculatedTo, idtDate, 4)                                \
  ZV_MONTHS_12(F, CalculatedFromTaxCard, idtDouble, 8)       \
  ZV_MONTHS_12(F, CalculatedFromSpouseTaxCard, idtDouble, 8) \
  ZV_MONTHS_12(F, UnusedAllowance, idtDouble, 8)             \
  F(UsedFromUnusedAllowance, idtDouble, 8)                   \
  F(UsedFromCumulateTaxCard, idtDouble, 8)                   \
  ZV_MONTHS_12(F, TaxAmount, idtDouble, 8)                   \
  ZV_MONTHS_12(F, TaxBaseSalary, idtDouble, 8)               \
  ZV_MONTHS_12(F, TotalSalary, idtDouble, 8)

#define ZV_ORRSK201_FIELDS(F)                                                                         \
  ZV_SIMPLE_RECORD_HEADER(F)                                                                          \
  F(Year, idtZString, 5)                                                                              \
  F(Member, idtZString, 13)                                                                           \
  F(Name, idtZString, 61)                                                                             \
  F(CompanySSNumber, idtZString, 11)                                                                  \
  F(RSKField02, idtDouble, 8) F(RSKField03, idtDouble, 8) F(RSKField05, idtDouble, 8)                 \
  F(RSKField06, idtDouble, 8) F(RSKField08, idtDouble, 8) F(RSKField10, idtDouble, 8)                 \
  F(RSKField12, idtDouble, 8) F(RSKField16, idtDouble, 8) F(RSKField17, idtDouble, 8)                 \
  F(RSKField19, idtDouble, 8) F(RSKField21, idtDouble, 8) F(RSKField22, idtDouble, 8)                 \
  F(RSKField33, idtDouble, 8) F(RSKField60, idtDouble, 8) F(RSKField63, idtDouble, 8)                 \
  F(RSKField64, idtDouble, 8) F(RSKField70, idtDouble, 8) F(RSKField71, idtDouble, 8)                 \
  F(RSKField73, idtDouble, 8) F(RSKField74, idtDouble, 8) F(RSKField83, idtDouble, 8)                 \
  F(RSKField85, idtDouble, 8) F(RSKField87, idtDouble, 8) F(RSKField88, idtDouble, 8)                 \
  F(RSKFieldExt01Number, idtZString, 5) F(RSKFieldExt01Text, idtZString, 41)                          \
  F(RSKFieldExt01Amount, idtDouble, 8)                                                                \
  F(RSKFieldExt02Number, idtZString, 5) F(RSKFieldExt02Text, idtZString, 41)                          \
  F(RSKFieldExt02Amount, idtDouble, 8)                                                                \
  F(RSKFieldExt03Number, idtZString, 5) F(RSKFieldExt03Text, idtZString, 41)                          \
  F(RSKFieldExt03Amount, idtDouble, 8)

extern const TzvTableLayout kOrTaxCardAccumulateLayout;  // ORTAXCAC, table id 10593
extern const TzvTableLayout kOrTaxCardLayout;            // ORTAXCAR, table id 10594
extern const TzvTableLayout kOrTaxCardSpouseLayout;      // ORTAXCSP, table id 10595
extern const TzvTableLayout kORTaxCalculationLayout;     // ORTAXCAL, table id 10596
extern const TzvTableLayout kORMemberTaxLayout;          // ORTAXPAY, table id 10597
extern const TzvTableLayout kORRSK201Layout;             // ORRSK201, table id 10623

ZV_LAYOUT_OBJECT(OrTaxCardAccumulateObject, kOrTaxCardAccumulateLayout, ZV_ORTAXCARDACCUMULATE_FIELDS)
ZV_LAYOUT_OBJECT(OrTaxCardObject, kOrTaxCardLayout, ZV_ORTAXCARD_FIELDS)
ZV_LAYOUT_OBJECT(ORTaxCalculationObject, kORTaxCalculationLayout, ZV_ORTAXCALCULATION_FIELDS)
ZV_LAYOUT_OBJECT(ORMemberTaxObject, kORMemberTaxLayout, ZV_ORMEMBERTAX_FIELDS)
ZV_LAYOUT_OBJECT(ORRSK201Object, kORRSK201Layout, ZV_ORRSK201_FIELDS)

extern const TzvTableClassInfo k_TTableOrTaxCardAccumulateClass;
extern const TzvTableClassInfo k_TTableOrTaxCardClass;
extern const TzvTableClassInfo k_TTableOrTaxCardSpouseClass;
extern const TzvTableClassInfo k_TTableOrTaxCalculationClass;
extern const TzvTableClassInfo k_TTableORMemberTaxClass;
extern const TzvTableClassInfo k_TTableORRsk201Class;

class TCRMPerson;
class TzvDefaultDatabase;

// "ORTAXCAC.DAT": the allowance a member (and his spouse) carried into a pay year; index 1
// (Member, Year).
class _TTableOrTaxCardAccumulate : public TzvRecordTable<OrTaxCardAccumulateObject> {
public:
  static constexpr int kByMemberYear = 1;
  explicit _TTableOrTaxCardAccumulate(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "ORTAXCAR.DAT": a member's tax cards, index 1 (Member, DateFrom). A card's period may not
// overlap another card of the member in the same table (open ends reach the far future); a card
// whose allowance has been used cannot end before the day it was used to, nor be deleted.
class _TTableOrTaxCard : public TzvRecordTable<OrTaxCardObject> {
public:
  static constexpr int kByRecordId = 0, kByMemberDate = 1;
  explicit _TTableOrTaxCard(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  _TTableOrTaxCard(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  // Stores the card in one transaction under the lock of the member's record, after the overlap
  // with the member's other cards is checked again there: two users saving cards for one member
  // at once never both store an overlapping one; the second is refused with the validation's
  // message.
  void InternalPost() override;
  // Deletes the card unless its allowance is used, as the card is stored now: the stored card is
  // held until the delete commits, so a card another user marked used since it was read stays.
  void InternalDelete() override;

private:
  // The overlap rules with the member's other cards of this kind: `fail` is called with the
  // message and field of the first one broken.
  void CheckOverlap(const std::function<void(const std::string&, TzvField*)>& fail);
};

// "ORTAXCSP.DAT": the tax cards of members' spouses, the member's card layout in a file of its own.
class _TTableOrTaxCardSpouse : public _TTableOrTaxCard {
public:
  explicit _TTableOrTaxCardSpouse(TzvDatabase* database = nullptr);

protected:
  void InternalOpen() override;
};

// "ORTAXCAL.DAT": one row per tax calculation of a grant payment, index 1 TaxCalculationId.
class _TTableOrTaxCalculation : public TzvRecordTable<ORTaxCalculationObject> {
public:
  explicit _TTableOrTaxCalculation(TzvDatabase* database = nullptr);
};

// "ORTAXPAY.DAT": a member's monthly tax figures of a year, index 1 (Member, Year).
class _TTableORMemberTax : public TzvRecordTable<ORMemberTaxObject> {
public:
  explicit _TTableORMemberTax(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// "ORRSK201.DAT": the yearly statement of grants per member, index 1 (Year, Member); shows the
// member's person columns ("_Crm" before their names).
class _TTableORRsk201 : public TzvRecordTable<ORRSK201Object> {
public:
  explicit _TTableORRsk201(TzvDatabase* database = nullptr);
  ~_TTableORRsk201() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<TCRMPerson> fCRMPerson;
};

// The database's shared tax-card tables.
_TTableOrTaxCard* GetOrTaxCardTable(TzvDefaultDatabase& db);
_TTableOrTaxCardSpouse* GetOrTaxCardSpouseTable(TzvDefaultDatabase& db);
_TTableOrTaxCardAccumulate* GetOrTaxCardAccumulateTable(TzvDefaultDatabase& db);

}  // namespace zv
