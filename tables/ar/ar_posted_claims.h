// Bank claims: the claims a company sends to a bank's claim service, a head per claim and a line
// per customer-ledger entry it covers, kept while being prepared (ARBSHEAD/ARBSLINE) and after
// sending (ARPBSHEA/ARPBSLIN, the same layouts), and the payments the bank reports for them.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARPBSHEA_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F) \
  F(ClaimOwnerSSNumer, idtZString, 11) \
  F(ClaimOwnerId, idtZString, 3) \
  F(Customer, idtZString, 13) \
  F(CName, idtZString, 31) \
  F(CAddress1, idtZString, 31) \
  F(CAddress2, idtZString, 31) \
  F(CZipCode, idtZString, 11) \
  F(CCountryCode, idtZString, 3) \
  F(CSSNumber, idtZString, 11) \
  F(CPhone, idtZString, 21) \
  F(PaymentTerm, idtZString, 5) \
  F(ClaimNumber, idtInteger, 4) \
  F(ClaimDate, idtDate, 4) \
  F(DateDue, idtDate, 4) \
  F(Amount, idtDouble, 8) \
  F(FinanceCharge, idtDouble, 8) \
  F(PartPaymentAllowed, idtInteger, 4) \
  F(TypeOfFinanceCharge, idtInteger, 4) \
  F(Reference, idtZString, 17) \
  F(ClaimCost, idtDouble, 8) \
  F(SendaItrekun, idtInteger, 4) \
  F(DateWhenToDropClaim, idtDate, 4) \
  F(TypeOfClaim, idtInteger, 4) \
  F(JournalType, idtInteger, 4) \
  F(Status, idtInteger, 4) \
  F(CreatedDate, idtTimeStamp, 8) \
  F(Checked, idtBoolean, 1) \
  F(Printed, idtBoolean, 1) \
  F(Posted, idtBoolean, 1) \
  F(PostedDate, idtTimeStamp, 8) \
  F(AutoPosting, idtBoolean, 1) \
  F(UserName, idtZString, 21) \
  F(BankNumber, idtZString, 5) \
  F(CreatedIn, idtInteger, 4) \
  F(Sedilgjald, idtDouble, 8) \
  F(ClaimOwnerNewId, idtZString, 5) \
  F(BruttoAmount, idtDouble, 8) \
  F(OutstandingAmount, idtDouble, 8) \
  F(PaymentMode, idtZString, 5) \
  F(ClaimLocation, idtInteger, 4) \
  F(SecondFinanceCharge, idtDouble, 8) \
  F(SecondFinanceChargeDayCount, idtByte, 1) \
  F(Sedilgjald2, idtDouble, 8) \
  F(SkipPrint, idtBoolean, 1) \
  F(ClaimBatchID, idtInteger, 4) \
  F(ClaimStatus, idtInteger, 4) \
  F(PublishStatus, idtInteger, 4) \
  F(BatchID, idtInteger, 4) \
  F(OlderDebt, idtDouble, 8) \
  F(OlderUnpaidDebt, idtDouble, 8) \
  F(FinanceChargeDayCount, idtByte, 1) \
  F(Filler, idtMemo, 140, 0, true)

#define ZV_ARPBSLIN_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F) \
  F(Customer, idtZString, 13) \
  F(ARTransactionRecordId, idtInteger, 4) \
  F(TransDate, idtDate, 4) \
  F(Description, idtZString, 41) \
  F(Amount, idtDouble, 8) \
  F(Filler, idtMemo, 100, 0, true)

#define ZV_ARBSPCLM_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(BankNumber, idtZString, 5) \
  F(ClaimOwnerId, idtZString, 3) \
  F(ClaimDate, idtDate, 4) \
  F(ClaimNumber, idtInteger, 4) \
  F(PaymentDate, idtDate, 4) \
  F(CSSNumber, idtZString, 11) \
  F(Reference, idtZString, 17) \
  F(TotalAmount, idtDouble, 8) \
  F(FinanceCharge, idtDouble, 8) \
  F(InterestAmount, idtDouble, 8) \
  F(FinanceChargeTax, idtDouble, 8) \
  F(TypeOfPayment, idtInteger, 4) \
  F(PostedToJournal, idtInteger, 4) \
  F(ClaimOwnerNewId, idtZString, 4) \
  F(CollectServiceCost, idtDouble, 8) \
  F(CollectServicePercent, idtDouble, 8) \
  F(CollectServiceCustomerCost, idtDouble, 8) \
  F(CollectServiceCustomerCostVsk, idtDouble, 8) \
  F(CollectServiceCostVsk, idtDouble, 8) \
  F(BankAccGroup, idtZString, 3) \
  F(OtherCharge, idtDouble, 8) \
  F(NoticeChargeAmount, idtDouble, 8) \
  F(OriginalAmount, idtDouble, 8) \
  F(AmountDeposited, idtDouble, 8) \
  F(Md5HashID, idtInteger, 4) \
  F(BookingDate, idtDate, 4) \
  F(CategoryCode, idtZString, 7) \
  F(CollectServiceType, idtInteger, 4) \
  F(Filler, idtMemo, 155, 0, true)

extern const TzvTableLayout kARBankServiceHeadLayout;  // ARBSHEAD, table id 8463, 633 bytes
extern const TzvTableLayout kARBankServiceLineLayout;  // ARBSLINE, table id 8464, 272 bytes
extern const TzvTableLayout kARPostedBankServiceHeadLayout;  // ARPBSHEA, table id 8465
extern const TzvTableLayout kARPostedBankServiceLineLayout;  // ARPBSLIN, table id 8466
extern const TzvTableLayout kARBankServicePayedClaimsLayout;  // ARBSPCLM, table id 8467, 443 bytes

ZV_LAYOUT_OBJECT(ARBankServiceHeadObject, kARBankServiceHeadLayout, ZV_ARPBSHEA_FIELDS)
ZV_LAYOUT_OBJECT(ARBankServiceLineObject, kARBankServiceLineLayout, ZV_ARPBSLIN_FIELDS)
ZV_LAYOUT_OBJECT(ARBankServicePayedClaimsObject, kARBankServicePayedClaimsLayout, ZV_ARBSPCLM_FIELDS)

extern const TzvTableClassInfo k_TTableARBankServiceHeadClass;
extern const TzvTableClassInfo k_TTableARBankServiceLineClass;
extern const TzvTableClassInfo k_TTableARPostedBankServiceHeadClass;
extern const TzvTableClassInfo k_TTableARPostedBankServiceLineClass;
extern const TzvTableClassInfo k_TTableARBankServicePayedClaimsClass;

class _TTableARBankServiceLine;

// "ARBSHEAD.DAT": claims being prepared. Index 1 (Customer, ClaimDate), 3 ClaimNumber, 5
// (ClaimBatchID, RecordId), 6 (ClaimNumber, ClaimDate, BankNumber), 7 (ClaimStatus, ClaimNumber),
// 8 (ClaimDate, ClaimOwnerNewId, ClaimNumber). A new claim takes the company's fees, fee days and
// claim bank. Calculated: Account (the claim's account key at the bank), ClaimBatch and
// ClaimBatchType (of its claim batch), InvoiceNumber (never filled), ErrorTextPreview and the
// editable ErrorText (the bank's error text, kept as the head's memo and written when changed).
// A head goes with its memos and lines in one transaction. Used on the thread of its database.
class _TTableARBankServiceHead : public TzvRecordTable<ARBankServiceHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByClaimNumber = 3;
  static constexpr int kByClaimNumberClaimDateBankNumber = 6;

  explicit _TTableARBankServiceHead(TzvDatabase* database = nullptr);
  ~_TTableARBankServiceHead() override;
  // The line table working against this head (none: nothing linked); set by the line's
  // LinkMaster, never owned.
  void LinkLineDetail(_TTableARBankServiceLine* lines) { fTableARBankServiceLine = lines; }
  _TTableARBankServiceLine* LineDetail() const { return fTableARBankServiceLine; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The lines of the current head: through the linked line table, else through a line table of
  // the head's kind made for the call.
  void InternalDeleteLines();
  _TTableARBankServiceLine* fTableARBankServiceLine = nullptr;
  std::unique_ptr<TzvTable> fClaimBatches;
};

// "ARPBSHEA.DAT": claims sent, the layout and behaviour of the unposted ones.
class _TTableARPostedBankServiceHead : public _TTableARBankServiceHead {
public:
  explicit _TTableARPostedBankServiceHead(TzvDatabase* database = nullptr);
};

// "ARBSLINE.DAT": the customer-ledger entries of a claim being prepared, numbered on index 0
// (HeadId, SequenceNumber); index 1 (Customer, ARTransactionRecordId). Calculated from the entry
// (all empty when it is gone): InvoiceNumber (0 when not numeric), SettledType, SettleAmount and
// ARTransReference. Used on the thread of its database.
class _TTableARBankServiceLine : public TzvRecordTable<ARBankServiceLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableARBankServiceLine(TzvDatabase* database = nullptr);
  ~_TTableARBankServiceLine() override;
  // Works against the head table: the lines follow the head's current record whenever it
  // scrolls, after which the head's former after-scroll handler runs. Linking the same head
  // again does nothing; nullptr unlinks and gives the head its former handler back.
  void LinkMaster(_TTableARBankServiceHead* head);
  // The linked head's after-scroll step: ranges the lines on the head, first line, then the
  // head's former handler.
  void AfterMasterScroll(TDataSet& dataSet);
  _TTableARBankServiceHead* Master() const { return fTableARBankServiceHeadMaster; }

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  _TTableARBankServiceHead* fTableARBankServiceHeadMaster = nullptr;
  TDataSet::TDataSetNotifyEvent fAfterScroll;
  std::unique_ptr<TzvTable> fEntries;
};

// "ARPBSLIN.DAT": lines of claims sent.
class _TTableARPostedBankServiceLine : public _TTableARBankServiceLine {
public:
  explicit _TTableARPostedBankServiceLine(TzvDatabase* database = nullptr);
};

// "ARBSPCLM.DAT": the payments of claims as the bank reports them. Index 1 is ClaimNumber, 2
// PaymentDate, 3 (CSSNumber, ClaimNumber), 6 PostedToJournal, 7 (ClaimNumber, ClaimDate,
// BankNumber). A payment booked in a journal stays; deleting another puts its posted claim back
// to sent when nothing is left paid on its capital, else to partly paid. Calculated:
// PaidOnCapital, and ClaimPaymentMode (the payment mode of the first posted claim of the row's
// number and date).
class _TTableARBankServicePayedClaims : public TzvRecordTable<ARBankServicePayedClaimsObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByClaimNumber = 1;
  static constexpr int kByCSSNumberClaimNumber = 3;
  static constexpr int kByClaimNumberClaimDateBankNumber = 7;

  explicit _TTableARBankServicePayedClaims(TzvDatabase* database = nullptr);
  bool CanDelete(std::string& errorText) override;
  // What the current row paid on the claim's capital: the total less the charges, fees and
  // interest, plus the tax of the fee.
  double PaidOnCapital();

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalDelete() override;

private:
  std::unique_ptr<TzvTable> fPostedHeads;
};

class TzvDefaultDatabase;

// A claim whose payment was booked in a journal becomes sent again when that booking is deleted:
// every posted claim head of the number (index 3) whose ClaimStatus is 7 (cancelled) gets 3 (sent).
// The range is cancelled at the end, also after an error; engine errors pass through. Moves the
// shared posted-head table.
void UpdateClaimStatus(TzvDefaultDatabase& db, int32_t claimNumber);
// The payments of the claim (index 1) paid or booked on the journal date and marked posted to a
// journal (PostedToJournal 1) are marked not posted (0) again. Range and errors as above; moves
// the shared paid-claims table.
void UpdatePaidClaim(TzvDefaultDatabase& db, int32_t claimNumber, uint32_t journalDate);

}  // namespace zv
