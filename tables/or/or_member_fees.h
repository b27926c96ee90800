// Member fees: the recurring charges of a member or, for a subscription, of a customer: who pays,
// which item is invoiced, how often and in how many parts, the payment mode and card, and the
// subscription head the row belongs to. The fee runs, the subscription queries and the member
// table read them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/lock_until_commit.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

// The card number is a secret: stored as the password type, so displays mask it and the change
// log leaves it out; an export shows its last four.
#define ZV_ORMEMBERFEE_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Member, idtZString, 13)                  \
  F(Feetype, idtZString, 11)                 \
  F(DateFrom, idtDate, 4)                    \
  F(DateTo, idtDate, 4)                      \
  F(Description, idtZString, 51)             \
  F(Payer, idtZString, 13)                   \
  F(ItemNumber, idtZString, 21)              \
  F(PaymentMode, idtZString, 5)              \
  F(CampaignId, idtZString, 21)              \
  F(DiscountPercent, idtDouble, 8)           \
  F(RateSplit, idtLongInt, 4)                \
  F(RateMonth, idtLongInt, 4)                \
  F(RateIntervalType, idtLongInt, 4)         \
  F(CreditCardType, idtLongInt, 4)           \
  F(CreditCardNumber, idtPassword, 17)       \
  F(CreditCardExpDate, idtDate, 4)           \
  F(CreditCardIdNumber, idtPassword, 11)     \
  F(CreditCardName, idtZString, 31)          \
  F(Amount, idtDouble, 8)                    \
  F(IntrestRate, idtDouble, 8)               \
  F(FeeHeadNumber, idtZString, 13)           \
  F(PayerType, idtLongInt, 4)                \
  F(IsTrial, idtBoolean, 1)                  \
  F(TrialDateExpires, idtDate, 4)            \
  F(NOT_USEDTrialAmount, idtDouble, 8)       \
  F(IsDisabled, idtBoolean, 1)               \
  F(IsFreeOfCharge, idtBoolean, 1)           \
  F(DateLastPayed, idtDate, 4)               \
  F(BatchKey, idtLongInt, 4)                 \
  F(NumberOfCopies, idtLongInt, 4)           \
  F(TrialItemNumber, idtZString, 21)         \
  F(PaymentTerm, idtZString, 5)              \
  F(MemberName, idtZString, 31)              \
  F(DiscountPercentToDate, idtDate, 4)       \
  F(ReductionPayment, idtDouble, 8)          \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(IsDoNotCall, idtBoolean, 1)              \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORMemberFeeLayout;  // ORMEMFEE, table id 10615

ZV_LAYOUT_OBJECT(ORMemberFeeObject, kORMemberFeeLayout, ZV_ORMEMBERFEE_FIELDS)

extern const TzvTableClassInfo k_TTableORMemberFeeClass;

class TCRMPerson;
class TzvField;

// Recurring fees: index 1 (Member, DateFrom), 8 (FeeHeadNumber, Member), 10 (Feetype, IsDisabled,
// Member), 13 (Payer, Member), 14 BatchKey. Keeps default records. A new row is paid by the member
// and gets today's start and a batch key of its own (number series 44). Run from a subscription
// head, Member and Payer name customers and a new row takes the head's item and payment mode.
// Shows the item's, fee type's and head's names, the row's memo, the date (tag: number) of its
// last subscription invoice, the member's person columns and, while switched on, the member's
// sixteen customer fields, which the post writes back to the customer. A row with fee
// transactions under its batch key cannot be deleted; a deleted row takes its subscriber links.
class _TTableORMemberFee : public TzvRecordTable<ORMemberFeeObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByMember = 1, kByHead = 8, kByFeeType = 10, kByPayer = 13, kByBatchKey = 14;
  // PayerType and RateIntervalType values.
  static constexpr int32_t kPayerCustomer = _cbCRMLTCustomers, kPayerRelative = _cbCRMLTRelative,
                           kPayerMember = _cbCRMLTMember;
  static constexpr int32_t kNoInterval = 0, kMonthly = 1, kYearly = 2;
  // The misc id of the row's memo pages.
  static constexpr int32_t kMemoMiscId = 100;

  explicit _TTableORMemberFee(TzvDatabase* database = nullptr);
  ~_TTableORMemberFee() override;

  // The card number whole, for the charge.
  std::string CreditCardNumber();
  void SetCreditCardNumber(const std::string& number);
  // The card number as it may be shown: all but its last four characters hidden.
  std::string MaskedCreditCardNumber();

  bool ArLinkFieldsActive() const { return fArLinkFieldsActive; }
  void SetArLinkFieldsActive(bool value);
  const std::string& RunnedFromORFeeHeadNumber() const { return fRunnedFromORFeeHeadNumber; }
  void SetRunnedFromORFeeHeadNumber(const std::string& number);
  bool SkipBlockedValidate = false;
  // Asked whether to go on with a blocked member; empty (nobody to answer) is "no".
  std::function<bool(const std::string& question)> OnShowQuestionBox;

  // Positions on the row of the batch key whose member (leading blanks aside) is the number.
  bool FindRecord(int32_t batchKey, const std::string& member);
  // The head's default item and payment mode, when the head the table runs from exists.
  void SetDefaultNumbers();
  void RefreshLinkFields();
  void PostLinkFields();
  bool LinkFieldsModified();

  bool CanDelete(std::string& errorText) override;
  void Validate(std::vector<std::string>* warningMessage) override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  // A fee of a member anew (inserted, or edited to another member) is written under the member's
  // lock when the customer file holds him (see TNamedRecordHold): his delete, which takes his fees
  // with him, then finds the fee, or the fee is refused when he went meanwhile.
  void InternalPost() override;
  void InternalDelete() override;

private:
  void SetPartyViews();
  std::unique_ptr<TCRMPerson> fCRMPerson;
  std::unique_ptr<TzvTable> fTableGePersonLink;
  std::unique_ptr<TzvTable> fTableARCustomer;
  std::string fRunnedFromORFeeHeadNumber;
  bool fArLinkFieldsActive = false;
  TNamedRecordHold fMemberHold;
};

}  // namespace zv
