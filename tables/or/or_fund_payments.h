// Paying fund money on to outside receivers: per fund and period who receives it and how its
// amount is set (the fund amount set-up), the bank transactions made per union and fund, and the
// links tying a bank transaction to the posted remittance journal it pays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ORFUNSET_FIELDS(F)               \
  F(RecordID, idtLongInt, 4)                \
  F(FixedFiller, idtMemo, 40, 0, true)      \
  F(RecordCreator, idtZString, 21)          \
  F(RecordCreated, idtTimeStamp, 8)         \
  F(RecordModifier, idtZString, 21)         \
  F(RecordModified, idtTimeStamp, 8)        \
  F(FundCode, idtZString, 11)               \
  F(SequenceNumber, idtLongInt, 4)          \
  F(StartDate, idtDate, 4)                  \
  F(EndDate, idtDate, 4)                    \
  F(AmountType, idtLongInt, 4)              \
  F(Amount, idtDouble, 8)                   \
  F(SSNumber, idtZString, 11)               \
  F(BankCode, idtZString, 5)                \
  F(BankAccount, idtZString, 11)            \
  F(BankAccGroup, idtZString, 3)            \
  F(CompanyLinkType, idtLongInt, 4)         \
  F(PercentDayAndOvertime, idtDouble, 8)    \
  F(PercentDaypay, idtDouble, 8)            \
  F(FundPerCent, idtDouble, 8)              \
  F(CriteriaAmount, idtDouble, 8)           \
  F(CriteriaFund, idtZString, 11)           \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORBATRAN_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(MembershipCompany, idtZString, 21)      \
  F(FundID, idtZString, 11)                 \
  F(Amount, idtDouble, 8)                   \
  F(InputAmount, idtDouble, 8)              \
  F(SSNumber, idtZString, 11)               \
  F(BankCode, idtZString, 5)                \
  F(BankAccGroup, idtZString, 3)            \
  F(BankAccount, idtZString, 11)            \
  F(Status, idtLongInt, 4)                  \
  F(PaymentDate, idtDate, 4)                \
  F(BookedDate, idtDate, 4)                 \
  F(NotUsed_BatchNumber, idtLongInt, 4)     \
  F(CompanyLinkType, idtLongInt, 4)         \
  F(EndDate, idtDate, 4)                    \
  F(BatchNumber, idtLongInt, 4)             \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORBALINK_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(BankTransRecordId, idtLongInt, 4)       \
  F(JournalBatchID, idtLongInt, 4)          \
  F(JournalFundCode, idtZString, 11)

extern const TzvTableLayout kORFundAmountSetupLayout;         // ORFUNSET, table id 10617
extern const TzvTableLayout kORBankTransactionsRecordsLayout;  // ORBATRAN, table id 10616
extern const TzvTableLayout kORJournalBankTransLinkLayout;     // ORBALINK, table id 10620

ZV_LAYOUT_OBJECT(ORFundAmountSetupObject, kORFundAmountSetupLayout, ZV_ORFUNSET_FIELDS)
ZV_LAYOUT_OBJECT(ORBankTransactionsRecordsObject, kORBankTransactionsRecordsLayout, ZV_ORBATRAN_FIELDS)
ZV_LAYOUT_OBJECT(ORJournalBankTransLinkObject, kORJournalBankTransLinkLayout, ZV_ORBALINK_FIELDS)

extern const TzvTableClassInfo k_TTableORFundAmountSetupClass;
extern const TzvTableClassInfo k_TTableORBankTransactionsRecordsClass;
extern const TzvTableClassInfo k_TTableORJournalBankTransLinkClass;

// A receiver of a fund's money for a period (index 1: FundCode, SequenceNumber). AmountType 0 sets
// no amount, 1 an amount from percentages (PercentDayAndOvertime x PercentDaypay, divided by
// FundPerCent unless that is 0 or 1), any other a fixed Amount; a change of the type or a
// percentage recomputes it. Validation checks the fund, the dates, the amount for its type, the
// receiver's identity number and bank account.
class _TTableORFundAmountSetup : public TzvRecordTable<ORFundAmountSetupObject> {
public:
  static constexpr int kByFund = 1;
  // AmountType: no amount, an amount from percentages; any other value is a fixed amount.
  static constexpr int32_t kNoAmount = 0, kAmountFromPercentages = 1;
  explicit _TTableORFundAmountSetup(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  // A line moved to another fund takes that fund's next sequence number.
  void InternalPost() override;
};

// The bank transactions paying a union's fund money; shows the union's name.
class _TTableORBankTransactionsRecords : public TzvRecordTable<ORBankTransactionsRecordsObject> {
public:
  explicit _TTableORBankTransactionsRecords(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

class _TTableORPostedJournalHead;

// A bank transaction record (BankTransRecordId) paying a posted remittance journal (JournalBatchID,
// index 1 leading) and fund. Shows the journal's employer, union, total, period and linked journal,
// read through a private posted-head table only while one of those fields is active; a journal
// that does not exist leaves them empty.
class _TTableORJournalBankTransLink : public TzvRecordTable<ORJournalBankTransLinkObject> {
public:
  static constexpr int kByJournal = 1;
  explicit _TTableORJournalBankTransLink(TzvDatabase* database = nullptr);
  ~_TTableORJournalBankTransLink() override;
  _TTableORPostedJournalHead& GetTableORPostedJournalHead();

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalClose() override;

private:
  std::unique_ptr<_TTableORPostedJournalHead> fHeads;
};

}  // namespace zv
