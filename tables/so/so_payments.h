// The payments taken at the registers for a sales head: one row per payment, in the payment's
// currency and in local currency; those of posted heads in a file of their own. A payment reads
// its head through a read-only head table of its own and deletes its card authorisations with it.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

#define ZV_SORUPAYMENT_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(HeadId, idtLongInt, 4)            \
  F(PaymentTypeId, idtLongInt, 4)     \
  F(Amount, idtDouble, 8)             \
  F(OrgAmount, idtDouble, 8)          \
  F(OrgAmountSet, idtBoolean, 1)      \
  F(LocalCurAmount, idtDouble, 8)     \
  F(PaymentType, idtLongInt, 4, 58)   \
  F(CardIssuerType, idtLongInt, 4)    \
  F(CurrencyCode, idtZString, 5)      \
  F(Exchange, idtDouble, 8)           \
  F(DoNotUseEndField, idtByte, 12)

extern const TzvTableLayout kSORUPaymentLayout;        // SORUPAY, table id 8972, 168 bytes
extern const TzvTableLayout kSOPostedRUPaymentLayout;  // SORUPPAY, table id 8973, 168 bytes

ZV_LAYOUT_OBJECT(SORUPaymentObject, kSORUPaymentLayout, ZV_SORUPAYMENT_FIELDS)

extern const TzvTableClassInfo k_TTableSORUPaymentClass;
extern const TzvTableClassInfo k_TTableSOPostedRUPaymentClass;

class SOHeadObject;
class TzvDefaultDatabase;
class TzvField;

// The posting dimensions of a register record: each in use and given must exist and be open for
// posting; with dim1Required an empty department is refused while departments are in use. fail
// is called for each broken rule with its field and text.
void CheckRegisterDimensions(TzvDefaultDatabase& db, TzvField* dim1, TzvField* dim2, TzvField* dim3,
                             bool dim1Required, const std::function<void(TzvField*, const std::string&)>& fail);

// "SORUPAY.DAT" in the company folder: index 0 RecordId, 1 (HeadId, PaymentTypeId), 2
// PaymentTypeId. A new payment belongs to LinkToHeadId and takes its head's currency and rate;
// amounts in the two currencies follow each other. A payment needs an existing mode, one bound
// to LinkToRegisterId's register or to none (while LinkToRegisterId is set), and an amount.
class _TTableSORUPayment : public TzvRecordTable<SORUPaymentObject> {
public:
  static constexpr int kByHeadId = 1;
  explicit _TTableSORUPayment(TzvDatabase* database = nullptr);
  ~_TTableSORUPayment() override;

  virtual bool IsPostedTable() const { return false; }
  // The head new payments receive, and the register they are taken at ('' : no register check).
  int32_t LinkToHeadId = 0;
  std::string LinkToRegisterId;

  // Every field after the record header from fromObj; HeadId becomes the head's RecordId. No
  // field-change events.
  void AssignObjValues(SORUPaymentObject& fromObj, SOHeadObject& currentHeadObj);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  _TTableSORUPayment(TzvDatabase* database, const TzvTableLayout& layout);
  void InternalOpen() override;
  void InternalClose() override;
  void InternalPost() override;
  void InternalDelete() override;
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;

private:
  // The payment's head in the own head table; false when there is none.
  bool FindHead();
  // Takes the head's rate and currency when the payment's own rate is none or 1 and it names no
  // currency other than the head's.
  void TakeHeadRateIfUnset();
  // The rate of a currency for this payment: 1 for the local one, the head's rate for the head's
  // currency, else the currency's selling rate today.
  double RateOfCurrency(const std::string& code);
  void SetLocalFromAmount();
  std::unique_ptr<TzvTable> fHeadTable;
};

// "SORUPPAY.DAT": the payments of posted heads, read through the posted heads.
class _TTableSOPostedRUPayment : public _TTableSORUPayment {
public:
  explicit _TTableSOPostedRUPayment(TzvDatabase* database = nullptr);
  bool IsPostedTable() const override { return true; }
};

}  // namespace zv
