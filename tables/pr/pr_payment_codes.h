// Payment codes: the general codes (the pay items), the pension and union codes, the other
// (system) codes of a pay run's ledger side, and an employee's fixed payment-code lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_PRGENERALPAYMENTCODE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                         \
  F(Code, idtZString, 11)                            \
  F(Description, idtZString, 41)                     \
  F(PaymentCodeType, idtLongInt, 4)                  \
  F(EnterType, idtLongInt, 4)                        \
  F(CalculateIncomeTax, idtBoolean, 1)               \
  F(CalculateGovernmentTax, idtBoolean, 1)           \
  F(CalculatePensionFund, idtBoolean, 1)             \
  F(CalculateLabourUnion, idtBoolean, 1)             \
  F(CalculateLeave, idtBoolean, 1)                   \
  F(RSK201Field, idtZString, 5)                      \
  F(SystemCode, idtBoolean, 1)                       \
  F(PaymentGroupType, idtLongInt, 4)                 \
  F(GLAccount, idtZString, 21)                       \
  F(Dim1, idtZString, 13)                            \
  F(TextType, idtLongInt, 4)                         \
  F(Text, idtZString, 41)                            \
  F(ReferenceType, idtLongInt, 4)                    \
  F(Reference, idtZString, 21)                       \
  F(JournalType, idtLongInt, 4)                      \
  F(WageResearchCommitteeCode, idtZString, 11)       \
  F(WageResearchCommitteeTimeCode, idtZString, 11)   \
  F(CalculateFinancialSectorTax, idtBoolean, 1)      \
  F(CustLedgerCode, idtZString, 5)                   \
  F(DoNotUseEndField, idtByte, 1)

// The two sides of a posting with their text and reference rules.
#define ZV_PR_DEBET_CREDIT_FIELDS(F)                 \
  F(DebetGLAccount, idtZString, 21)                  \
  F(DebetTextType, idtLongInt, 4)                    \
  F(DebetText, idtZString, 41)                       \
  F(DebetReferenceType, idtLongInt, 4)               \
  F(DebetReference, idtZString, 21)                  \
  F(CreditGLAccount, idtZString, 21)                 \
  F(CreditDim1, idtZString, 13)                      \
  F(CreditTextType, idtLongInt, 4)                   \
  F(CreditText, idtZString, 41)                      \
  F(CreditReferenceType, idtLongInt, 4)              \
  F(CreditReference, idtZString, 21)                 \
  F(CreditJournalType, idtLongInt, 4)                \
  F(WageResearchCommitteeCode, idtZString, 11)       \
  F(WageResearchCommitteeTimeCode, idtZString, 11)

#define ZV_PRPENLABPAYMENTCODE_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                         \
  F(Code, idtZString, 11)                            \
  F(Description, idtZString, 41)                     \
  F(PaidBy, idtLongInt, 4)                           \
  F(RSK201Field, idtZString, 5)                      \
  F(SystemCode, idtBoolean, 1)                       \
  ZV_PR_DEBET_CREDIT_FIELDS(F)                       \
  F(PenLabType, idtLongInt, 4)                       \
  F(SALCode, idtZString, 11)                         \
  F(CustLedgerCode, idtZString, 5)                   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PROTHERPAYMENTCODE_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                         \
  F(Code, idtZString, 11)                            \
  F(Description, idtZString, 41)                     \
  ZV_PR_DEBET_CREDIT_FIELDS(F)                       \
  F(CustLedgerCode, idtZString, 5)                   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRFIXEDPAYMENTCODES_FIELDS(F)             \
  ZV_MEMO_LINE_HEADER(F)                             \
  F(GeneralPaymentCode, idtZString, 11)              \
  F(Description, idtZString, 41)                     \
  F(Time, idtDouble, 8)                              \
  F(Units, idtDouble, 8)                             \
  F(Amount, idtDouble, 8)                            \
  F(Dim1, idtZString, 13)                            \
  F(Dim2, idtZString, 13)                            \
  F(Dim3, idtZString, 13)                            \
  F(ExtraJobID, idtLongInt, 4)                       \
  F(PayTableNumber, idtZString, 11)                  \
  F(PayCodeLifeSpan, idtLongInt, 4)                  \
  F(PayCodeDate, idtDate, 4)                         \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrGeneralPaymentCodeLayout;  // PRGENPC, 9995
extern const TzvTableLayout kPrPenLabPaymentCodeLayout;   // PRPELAPC, 9990
extern const TzvTableLayout kPrOtherPaymentCodeLayout;    // PROTHPC, 10016
extern const TzvTableLayout kPrFixedPaymentCodesLayout;   // PRFXDPC, 10018

// The code tables keep their code on index 1.
constexpr int kPrPaymentCodeByCode = 1;

ZV_LAYOUT_OBJECT(PrGeneralPaymentCodeObject, kPrGeneralPaymentCodeLayout, ZV_PRGENERALPAYMENTCODE_FIELDS)
ZV_LAYOUT_OBJECT(PrPenLabPaymentCodeObject, kPrPenLabPaymentCodeLayout, ZV_PRPENLABPAYMENTCODE_FIELDS)
ZV_LAYOUT_OBJECT(PrOtherPaymentCodeObject, kPrOtherPaymentCodeLayout, ZV_PROTHERPAYMENTCODE_FIELDS)
ZV_LAYOUT_OBJECT(PrFixedPaymentCodesObject, kPrFixedPaymentCodesLayout, ZV_PRFIXEDPAYMENTCODES_FIELDS)

extern const TzvTableClassInfo k_TTablePrGeneralPaymentCodeClass;
extern const TzvTableClassInfo k_TTablePrPenLabPaymentCodeClass;
extern const TzvTableClassInfo k_TTablePrOtherPaymentCodeClass;
extern const TzvTableClassInfo k_TTablePrFixedPaymentCodesClass;

// The folder of the reference data of payroll for the system country: the empty-database folder,
// then "Company", the two-letter country code and "Payroll", joined as paths. A country code that
// is not two letters raises.
std::string PayrollReferenceFolder(const std::string& emptyDatabaseFolder, const std::string& countryCode);
// The folder of the database's installation: the empty-database folder of the paths settings, or,
// when they name none, the installation's own (its data folder's SYSTEM/emptyDB), never a folder
// relative to where the program happens to run.
std::string PayrollReferenceFolder(const TzvDatabase& database);

// The reference copy of the general codes ("PRGENPC.DAT" in the payroll reference folder), a plain
// table of the database: the system's own codes and their kinds.
class _TTablePrGeneralPaymentCodeReference : public TzvRecordTable<PrGeneralPaymentCodeObject> {
public:
  explicit _TTablePrGeneralPaymentCodeReference(TzvDatabase* database);
};

// Makes the system's other payment codes that the company lacks (901, 902, 910-915, and 917 while
// financial-sector tax is on), each with its code and description only. When it made any and no
// pay run was ever posted, it tells the user how many and that their ledger link wants review,
// and answers true; otherwise false. It runs without a transaction: codes made before an error
// stay made. `made`, when given, gets the number of codes made.
bool DetectAndRepairMissingPayrollSystemCodes(TzvDefaultDatabase& db, int* made = nullptr);

// The text of a pay-slip line (open or posted: its PaymentCode and Description are read) in the
// language (a value of the language list: 0 Icelandic, 1 English...): the translation of the
// whole description kept for its code's table; else of the description up to its last blank,
// followed by the rest; else the screen text of that part in the language, followed by the rest;
// else the description as it stands.
std::string PrGetTranslateText(TzvDefaultDatabase& db, TzvTable& line, int32_t language);

// General payment codes. Codes 100 to 220 are the system's; a system code must be in the
// reference copy with the same kind, and is never deleted.
class _TTablePrGeneralPaymentCode : public TzvRecordTable<PrGeneralPaymentCodeObject> {
public:
  explicit _TTablePrGeneralPaymentCode(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;
  // Looks the current record's code up in the reference copy of the general codes ("PRGENPC.DAT"
  // in the payroll reference folder); with a hit, paymentCodeType is the copy's kind.
  bool GetFromSystem(int32_t& paymentCodeType);

protected:
  void DoCreateFields() override;
  // Refuses what CanDelete refuses, then takes the code's ledger-account rows with it.
  void InternalDelete() override;
  // A code a pay slip names keeps its number: the slip would name a code that is gone.
  void InternalPost() override;
};

// Pension and union codes: codes 10 to 99 are the system's; a system code's payer stays. A code a
// pay slip, open or posted, names is neither deleted nor renumbered.
class _TTablePrPenLabPaymentCode : public TzvRecordTable<PrPenLabPaymentCodeObject> {
public:
  explicit _TTablePrPenLabPaymentCode(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  // Refuses what CanDelete refuses, then takes the code's ledger-account rows with it.
  void InternalDelete() override;
  void InternalPost() override;
};

class _TTablePrOtherPaymentCode : public TzvRecordTable<PrOtherPaymentCodeObject> {
public:
  explicit _TTablePrOtherPaymentCode(TzvDatabase* database = nullptr);
};

// An employee's standing pay lines (HeadId is the employee's record id). Choosing a code copies
// its description.
class _TTablePrFixedPaymentCodes : public TzvRecordTable<PrFixedPaymentCodesObject> {
public:
  explicit _TTablePrFixedPaymentCodes(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
};

}  // namespace zv
