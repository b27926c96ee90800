// The code tables a customer's payment settings point to: payment terms, payment modes, interest
// terms and terms of collection (the dunning steps), and the due-date rules built on the payment
// terms, moved off weekends and bank holidays when asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_ARTERMS_CODE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Code, idtZString, 5)                     \
  F(Description, idtZString, 31)

#define ZV_ARPAYMENTTERMS_FIELDS(F)          \
  ZV_ARTERMS_CODE_FIELDS(F)                  \
  F(NumberOfDays, idtLongInt, 4)             \
  F(MonthsAdded, idtLongInt, 4)              \
  F(WeeksAdded, idtLongInt, 4)               \
  F(MonthDay, idtByte, 1)                    \
  F(Filler, idtByte, 25)

#define ZV_ARPAYMENTMODES_FIELDS(F)          \
  ZV_ARTERMS_CODE_FIELDS(F)                  \
  F(InvoiceType, idtLongInt, 4)              \
  F(InvoiceDesc, idtZString, 21)             \
  F(PaymentModeType, idtLongInt, 4)          \
  F(SOInvoiceItemCode1, idtZString, 21)      \
  F(IsChequeType, idtBoolean, 1)             \
  F(IsVirtualCreditcardType, idtBoolean, 1)  \
  F(Filler, idtByte, 98)

#define ZV_ARINTERESTTERM_FIELDS(F)          \
  ZV_ARTERMS_CODE_FIELDS(F)                  \
  F(InterestTxt, idtZString, 41)             \
  F(AmountMinimum, idtDouble, 8)             \
  F(InterestMinimum, idtDouble, 8)           \
  F(FinanceCharge, idtDouble, 8)             \
  F(Rate, idtDouble, 8)                      \
  F(ApplyOnRecordType, idtLongInt, 4)        \
  F(DelayForFChargeInDays, idtSmallInt, 2)   \
  F(PostInterest, idtBoolean, 1)             \
  F(PostFinancialCharge, idtBoolean, 1)      \
  F(SkipPayedAfterDueDate, idtBoolean, 1)    \
  F(DepositRate, idtDouble, 8)               \
  F(DepositInterestTxt, idtZString, 41)      \
  F(Filler, idtByte, 92)

// The three bytes after CustomerBlocked are two reserved fields, always hidden.
#define ZV_ARTERMSOFCOLLECTION_FIELDS(F)     \
  ZV_ARTERMS_CODE_FIELDS(F)                  \
  F(CollectionTerm, idtLongInt, 4)           \
  F(CollectionDateCount, idtSmallInt, 2)     \
  F(NextCollectionCode, idtZString, 5)       \
  F(MinimumAmount, idtDouble, 8)             \
  F(ReportNumber, idtLongInt, 4)             \
  F(ForeignReportNumber, idtLongInt, 4)      \
  F(CustomerBlockedForSales, idtBoolean, 1)  \
  F(CustomerBlocked, idtBoolean, 1)          \
  F(Reserved1, idtByte, 1)                   \
  F(Reserved2, idtByte, 2)                   \
  F(NextLetterCriteria, idtLongInt, 4)       \
  F(MinimumPercentValue, idtDouble, 8)       \
  F(MinDaysBetweenLetters, idtLongInt, 4)    \
  F(EmailSubject, idtZString, 51)            \
  F(EmailFileName, idtZString, 31)           \
  F(Filler, idtByte, 131)

extern const TzvTableLayout kARPaymentTermsLayout;       // ARPTERM, table id 8454, 176 bytes
extern const TzvTableLayout kARPaymentModesLayout;       // ARPMODE, table id 8455, 288 bytes
extern const TzvTableLayout kARInterestTermLayout;       // ARINTRST, table id 8456, 361 bytes
extern const TzvTableLayout kARTermsOfCollectionLayout;  // ARCOTERM, table id 8457, 399 bytes

ZV_LAYOUT_OBJECT(ARPaymentTermsObject, kARPaymentTermsLayout, ZV_ARPAYMENTTERMS_FIELDS)
ZV_LAYOUT_OBJECT(ARPaymentModesObject, kARPaymentModesLayout, ZV_ARPAYMENTMODES_FIELDS)
ZV_LAYOUT_OBJECT(ARInterestTermObject, kARInterestTermLayout, ZV_ARINTERESTTERM_FIELDS)
ZV_LAYOUT_OBJECT(ARTermsOfCollectionObject, kARTermsOfCollectionLayout, ZV_ARTERMSOFCOLLECTION_FIELDS)

extern const TzvTableClassInfo k_TTableARPaymentTermsClass;
extern const TzvTableClassInfo k_TTableARPaymentModesClass;
extern const TzvTableClassInfo k_TTableARInterestTermClass;
extern const TzvTableClassInfo k_TTableARTermsOfCollectionClass;

// Payment terms ("ARPTERM.DAT"); index 1 is Code, 2 Description. A term is due a number of days,
// at the end of a month or a week, or on a fixed day of the month; setting the day clears the
// others and the others clear the day.
class _TTableARPaymentTerms : public TzvRecordTable<ARPaymentTermsObject> {
public:
  static constexpr int kByCode = 1;

  explicit _TTableARPaymentTerms(TzvDatabase* database = nullptr);

  // The due date of an invoice dated invoiceDate (packed) under the current record's term.
  uint32_t DueDate(uint32_t invoiceDate);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoFieldChange(TzvField& field) override;
};

// Payment modes ("ARPMODE.DAT"); the cheque and virtual-card marks are shown only in England.
class _TTableARPaymentModes : public TzvRecordTable<ARPaymentModesObject> {
public:
  explicit _TTableARPaymentModes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalOpen() override;
};

// Interest terms ("ARINTRST.DAT"); their dated rates are the interest-term dates' rows.
class _TTableARInterestTerm : public TzvRecordTable<ARInterestTermObject> {
public:
  explicit _TTableARInterestTerm(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Terms of collection ("ARCOTERM.DAT"): one dunning step each, pointing to the next step and to
// the collection letters (reports) it prints.
class _TTableARTermsOfCollection : public TzvRecordTable<ARTermsOfCollectionObject> {
public:
  explicit _TTableARTermsOfCollection(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// The due date of an invoice under the payment term (packed dates). An invoice date of 0, an
// empty or unknown term gives 0. Leaves the shared payment-terms table on the term.
uint32_t DueDateFromPaymentTerm(TzvDefaultDatabase& db, const std::string& paymentTerm,
                                uint32_t invoiceDate);
// The due date under the customer's payment term; the invoice date itself when the customer does
// not exist.
uint32_t ARCustomerDueDate(TzvDefaultDatabase& db, const std::string& customer, uint32_t invoiceDate);
// DueDateFromPaymentTerm moved off Saturdays, Sundays and general holidays of the holiday list:
// forwards, or backwards when control number 20675 of the process's default database is 1.
uint32_t DueDateFromPaymentTermAndBankHolidays(TzvDefaultDatabase& db, const std::string& paymentTerm,
                                               uint32_t invoiceDate);

}  // namespace zv
