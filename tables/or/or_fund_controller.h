// The funds of member unions in memory, for one task: each union's funds are read, on request,
// from the fund register of the company that keeps them, with their calculation rules, and are
// then found by fund code, by export letter and by export fund type. The remittance export keeps
// its running totals on them; the percentage and salary-base calculations answer relative to a
// reference fund of the same calculation condition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataset/database_error.h"
#include "engine/value_object.h"
#include "tables/or/or_funds.h"
#include "tables/system/company_layouts.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class _TTableMembershipCompany;

// An error of the remittance work, its text led by the company (and the table) it concerns.
class EORException : public EDatabaseError {
public:
  // "<company> - <table's display name> [<file>]:\r\r<msg>"; without a table the message alone.
  EORException(TzvTable* table, const std::string& msg);
  // "<company> - \r\r<msg>"; without a database the message alone.
  EORException(TzvDefaultDatabase* db, const std::string& msg);
  ~EORException() override;
};

// The values of one calculation rule of a fund and union.
#define ZV_ORJOURNALCALCRULE_VALUES(V) \
  V(MembershipCompany, String)         \
  V(CalculateCondition, Integer)       \
  V(SALFundType, Integer)              \
  V(Percent, Float)                    \
  V(FundCode, String)                  \
  V(Customer, String)

class ORJournalCalcRulesObj : public TBaseValueObject {
  ZV_VALUE_OBJECT(ORJournalCalcRulesObj, ZV_ORJOURNALCALCRULE_VALUES)
};

// Every field of a fund record as a value, and the working values of the task.
class ORFundObj : public TBaseValueObject {
  ZV_LAYOUT_VALUE_OBJECT(ORFundObj, ZV_DOFUNDS_FIELDS)

public:
  std::string fMembershipCompany;  // the union the fund was loaded for ("_" for none)
  std::vector<std::unique_ptr<ORJournalCalcRulesObj>> fJournalCalcRulesList;
  double fEmployeeFundAmount = 0;  // set by the caller for the calculation at hand
  char fSALCode = 0;               // export letter of XMLFundID, 0 when it has none
  double fTotalAmount = 0;         // the caller's running total
  int32_t fMembershipCompanyNumber = 0;  // labour-union number of the union
  int32_t fFundIndex = 0;          // 1..10 from a fund column setting, -1 loaded with all funds

  void AddCalcRule(std::unique_ptr<ORJournalCalcRulesObj> theCalcRule);
  // The fund's percent and condition, or those of the first rule of the customer (blanks at both
  // ends ignored, case-insensitive).
  double GetRealPercent(const std::string& customer) const;
  double GetCalculateCondition(const std::string& customer) const;
};

// One member union's values and its loaded funds in load order.
class MembershipCompanyObj : public TBaseValueObject {
  ZV_LAYOUT_VALUE_OBJECT(MembershipCompanyObj, ZV_MEMBERSHIPCOMPANY_FIELDS)

public:
  std::vector<std::unique_ptr<ORFundObj>> fFundCollection;

  // The labour-union number as a number (0 when it is none).
  int32_t LaborUnionNumberValue() const;
  ORFundObj& AddFund(std::unique_ptr<ORFundObj> theFund);
  ORFundObj* GetFund(const std::string& fundCode) const;
  ORFundObj* GetFund(char salCode) const;
  ORFundObj* GetFundBySALType(int32_t salType) const;
};

// The caller creates and frees the controller; it reads the member unions and, unless a union's
// funds are kept by another company, the funds on the database it is given.
class TORFundController {
public:
  explicit TORFundController(TzvDefaultDatabase& db);
  ~TORFundController();
  TORFundController(const TORFundController&) = delete;
  TORFundController& operator=(const TORFundController&) = delete;

  // Loads the union's funds once: every fund (slot -1) or those of the ten fund column settings
  // of the fund company (slots 1..10) whose list of unions names the union or is empty. A union
  // whose fund company is not in the register loads nothing.
  void InitFunds(const std::string& membershipCompany, bool loadAllFunds);
  void InitFunds(int32_t membershipCompanyNumber, bool loadAllFunds);

  bool MembershipCompanyExists(const std::string& membershipCompany) const;
  bool MembershipCompanyExists(int32_t membershipCompanyNumber) const;
  MembershipCompanyObj* GetMembershipCompany(const std::string& membershipCompany) const;
  MembershipCompanyObj* GetMembershipCompany(int32_t membershipCompanyNumber) const;
  const std::vector<std::unique_ptr<MembershipCompanyObj>>& MembershipCompanies() const { return fUnions; }

  bool FundExists(const std::string& fundCode, const std::string& membershipCompany) const;
  bool FundExists(char salCode, int32_t membershipCompany) const;
  bool FundExistsBySALType(int32_t salType, int32_t membershipCompany) const;
  ORFundObj* GetFund(const std::string& fundCode, const std::string& membershipCompany) const;
  ORFundObj* GetFund(char salCode, int32_t membershipCompany) const;
  // The first character of the text; an empty text finds nothing.
  ORFundObj* GetFund(const std::string& salCode, int32_t membershipCompany) const;
  ORFundObj* GetFundBySALType(int32_t salType, const std::string& membershipCompany) const;
  // The union's funds whose export letter is the first character of salType (the funds stay the
  // controller's).
  std::vector<ORFundObj*> GetFunds(const std::string& salType, int32_t membershipCompany) const;

  // The loaded fund, loading union and fund when missing. An empty union is the union "_".
  ORFundObj& AddFund(const std::string& fundCode, const std::string& membershipCompany);
  ORFundObj& AddFund(const std::string& fundCode, int32_t membershipCompanyNumber);

  // The fund the given one is calculated from: the first of its condition marked to calculate
  // others, else the last union-dues fund of its condition; none for a fund without percent or
  // condition, or not loaded.
  ORFundObj* GetReferenceFund(const std::string& fundCode, const std::string& membershipCompany) const;
  // The salary base implied by the reference fund's amount, in the company's decimals; 0 without.
  double GetFundCalculatedTotalAmount(const std::string& fundCode, const std::string& membershipCompany) const;
  double GetFundCalculatedTotalAmount(char salCode, int32_t membershipCompany) const;
  // The paid amount as a percentage of that base (2 decimals); 0 without a base.
  double GetFundCalculatedPercent(const std::string& fundCode, const std::string& membershipCompany,
                                  double paidAmount) const;
  double GetFundCalculatedPercent(char salCode, int32_t membershipCompany, double paidAmount) const;
  void SetFundAmount(const std::string& fundCode, const std::string& membershipCompany, double fundAmount);
  void SetFundAmount(char salCode, int32_t membershipCompany, double fundAmount);
  void ClearFundAmounts(const std::string& membershipCompany);

  // The code of the union of the labour-union number, else the empty text; raises 3028464 for an
  // unknown number when asked.
  std::string UnionNumberOf(int32_t laborUnionNumber, bool raiseIfMissing);

private:
  TzvDefaultDatabase& fDatabase;
  // While a load reads another company's register, that company's database; else none (the
  // controller's own).
  TzvDefaultDatabase* fFundDatabase = nullptr;
  std::unique_ptr<_TTableMembershipCompany> fTableMembershipCompany;
  std::vector<std::unique_ptr<MembershipCompanyObj>> fUnions;

  // The database of a union's fund company: none when it is this one (or none is named).
  std::unique_ptr<TzvDefaultDatabase> FundCompanyDatabase(const std::string& mainCompanyId, bool raiseIfMissing,
                                                          const std::string& unionCode);
  TzvDefaultDatabase& FundDatabase() const { return fFundDatabase ? *fFundDatabase : fDatabase; }
  // The member-union record by code (key 1); a miss raises the text of the number given.
  void SeekUnion(const std::string& code, int32_t textNumber);
};

}  // namespace zv
