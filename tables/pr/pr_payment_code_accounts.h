// The ledger accounts of a payment code for one employee, employee ledger group, department or
// payout method: one table for all three kinds of code, the kind part of every key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_PRPAYMENTCODEACCOUNT_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(PaymentCodeId, idtLongInt, 4)         \
  F(DebetAccount, idtZString, 21)         \
  F(CreditAccount, idtZString, 21)        \
  F(TypeOfPaymentCode, idtLongInt, 4)     \
  F(EmployeeNumber, idtZString, 11)       \
  F(GLAccountGroup, idtZString, 11)       \
  F(Dim1, idtZString, 13)                 \
  F(PaymentCode, idtZString, 11)          \
  F(UsePaymentMode, idtBoolean, 1)        \
  F(PaymentMode, idtLongInt, 4)           \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrPaymentCodeAccountLayout;  // PRPCACC, 10024

// Keys: every row of one code; one employee's, ledger group's or department's row of a code.
constexpr int kPrAccountByCode = 1;       // TypeOfPaymentCode, PaymentCodeId
constexpr int kPrAccountByEmployee = 2;   // EmployeeNumber, TypeOfPaymentCode, PaymentCodeId
constexpr int kPrAccountByGroup = 3;      // GLAccountGroup, TypeOfPaymentCode, PaymentCodeId
constexpr int kPrAccountByDepartment = 4; // Dim1, TypeOfPaymentCode, PaymentCodeId

ZV_LAYOUT_OBJECT(PrPaymentCodeAccountObject, kPrPaymentCodeAccountLayout, ZV_PRPAYMENTCODEACCOUNT_FIELDS)

extern const TzvTableClassInfo k_TTablePrPaymentCodeAccountClass;

// A row takes its code's text from the code's table when inserted. IsDebetAccount and
// IsCreditAccount tell which account the rows being edited carry; they only shape the message of
// a row with no account.
class _TTablePrPaymentCodeAccount : public TzvRecordTable<PrPaymentCodeAccountObject> {
public:
  explicit _TTablePrPaymentCodeAccount(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

  bool IsDebetAccount = false;
  bool IsCreditAccount = false;

protected:
  void DoCreateFields() override;
  // Stores the row in one transaction under the lock of its code's record, after the rules of one
  // row per code and key are checked again there: two users saving the same row at once store it
  // once, and the other is refused with the validation's message.
  void InternalPost() override;

private:
  // The rules of one row per code and key (employee, group, department, payout method): `fail` is
  // called with the message and field of each that another row breaks.
  void CheckOneRowPerKey(const std::function<void(const std::string&, TzvField*)>& fail);
};

}  // namespace zv
