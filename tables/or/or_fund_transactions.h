// The fund transactions: amounts received for or paid from a fund, shared by the unions' funds and
// the donations (a donation's supporter is its Supporter). The record, keys and field settings, and
// the donations' view of the file with the supporter's name and e-mail and the detail text. It
// lives here, beside the file's own class, since the donation tables may not include the unions'.
#pragma once

#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

#include <string>
#include <vector>

namespace zv {

#define ZV_DOTRANS_FIELDS(F)                     \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(Origin, idtLongInt, 4)                       \
  F(HeadId, idtLongInt, 4)                       \
  F(SequenceNumber, idtLongInt, 4)               \
  F(ReceivingDate, idtDate, 4)                   \
  F(Supporter, idtZString, 13)                   \
  F(Fund, idtZString, 11)                        \
  F(Appeal, idtZString, 11)                      \
  F(Event, idtZString, 11)                       \
  F(Amount, idtDouble, 8)                        \
  F(PaymentMode, idtLongInt, 4)                  \
  F(GiftType, idtZString, 11)                    \
  F(Dim1, idtZString, 11)                        \
  F(Dim2, idtZString, 11)                        \
  F(Not_Used_Dim3, idtZString, 11)               \
  F(GLIncomeAccount, idtZString, 21)             \
  F(GLContraAccount, idtZString, 21)             \
  F(CurrencyCode, idtZString, 5)                 \
  F(Exchange, idtDouble, 8)                      \
  F(CurAmount, idtDouble, 8)                     \
  F(ApplicableForTaxRebate, idtBoolean, 1)       \
  F(TaxRebateClaimed, idtBoolean, 1)             \
  F(TaxRebateHeadId, idtLongInt, 4)              \
  F(TaxRebateSequenceNumber, idtLongInt, 4)      \
  F(TaxRebateAmount, idtDouble, 8)               \
  F(ApplicableForLetter, idtBoolean, 1)          \
  F(GLBankAccount, idtZString, 11)               \
  F(ImportedFromOtherSystem, idtBoolean, 1)      \
  F(ImportReference, idtZString, 31)             \
  F(Column, idtLongInt, 4)                       \
  F(BatchId, idtLongInt, 4)                      \
  F(BatchCustomer, idtZString, 13)               \
  F(BatchWorkplaceId, idtZString, 13)            \
  F(GrantApplication, idtLongInt, 4)             \
  F(Grant, idtZString, 11)

extern const TzvTableLayout kDoTransLayout;  // DOTRANS, table id 11013

ZV_LAYOUT_OBJECT(DoTransObject, kDoTransLayout, ZV_DOTRANS_FIELDS)

extern const TzvTableClassInfo k_TTableOrFundTransClass;
extern const TzvTableClassInfo k_TTableDoTransactionClass;

// Keys by name: index 1 (Fund, ReceivingDate), index 2 (Supporter, ReceivingDate), index 3
// (Fund, Grant, GrantApplication), all with duplicates.
constexpr int kDoTransByFund = 1;
constexpr int kDoTransBySupporter = 2;
constexpr int kDoTransByFundGrant = 3;

// "DOTRANS.DAT" in the company folder, table id 11013. Supporter, BatchCustomer and
// BatchWorkplaceId are right-justified numbers. It checks nothing of its own. The names of the
// fund, the grant, the employer and his workplace show beside the codes, each read only while its
// field is active, through private tables kept on the record they last read (rows shown one after
// another mostly name the same fund and employer).
class _TTableOrFundTrans : public TzvRecordTable<DoTransObject> {
public:
  explicit _TTableOrFundTrans(TzvDatabase* database = nullptr);
  ~_TTableOrFundTrans() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  // How many records the name look-ups have read since the table was made.
  int NameReads() const { return fNameReads; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  // A private look-up table and the key and name it read last.
  struct NameSource {
    std::unique_ptr<TzvTable> Table;
    std::vector<std::string> Key;
    std::string Name;
  };
  NameSource fFunds, fGrants, fCustomers, fWorkplaces;
  int fNameReads = 0;
  // The name of the row of TTable whose key ByKey holds `key`.
  template <class TTable, int ByKey>
  std::string NameOf(NameSource& source, const std::vector<std::string>& key, const char* nameField);
};

// The donations' view of the fund transactions (not the class the registry gives for the file):
// "Supporter name", "Detail text" (the transaction's memo, up to 2000 characters) and "Supporter
// email", each only while its field is active.
class _TTableDoTransaction : public _TTableOrFundTrans {
public:
  explicit _TTableDoTransaction(TzvDatabase* database = nullptr);

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

}  // namespace zv
