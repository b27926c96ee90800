// The customer-bound registers of receivables that hold no code list of their own: doctors, extra
// lines of customer journals, a customer's users, the payment modes a customer may pay with under
// a posting group, and down payments taken from customers.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/party_fields.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARDOCTOR_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Number, idtZString, 6)                   \
  ZV_CONTACT_PERSON_FIELDS(F)                \
  F(Filler, idtByte, 117)

#define ZV_AREXTRAJOURNALLINE_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(JournalHeadId, idtLongInt, 4)            \
  F(JournalFixedLineId, idtLongInt, 4)       \
  F(ARTransactionRecordId, idtLongInt, 4)    \
  F(Amount, idtDouble, 8)                    \
  F(CurAmount, idtDouble, 8)                 \
  F(JournalSeqNumber, idtLongInt, 4)         \
  F(ValidSeqNumber, idtLongBool, 4)          \
  F(Filler, idtByte, 50)

#define ZV_ARUSER_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Customer, idtZString, 13)                \
  F(ID, idtZString, 31)                      \
  F(Comment, idtZString, 61)                 \
  F(Blocked, idtBoolean, 1)                  \
  F(Filler, idtByte, 359)

#define ZV_ARCUSTOMERSPAYMENTMODES_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(CustomerNumber, idtZString, 13)           \
  F(CustLedgerCode, idtZString, 5)            \
  F(PaymentMode, idtZString, 5)               \
  F(SendInvoicesToPrinter, idtBoolean, 1)     \
  F(SendInvoicesToEmail, idtBoolean, 1)       \
  F(SendInvoicesToPublishingSystem, idtBoolean, 1) \
  F(SendClaimsToPrinter, idtBoolean, 1)       \
  F(SendClaimsToPublishingSystem, idtBoolean, 1) \
  F(Filler, idtByte, 25)

#define ZV_ARDOWNPAYMENT_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(CustomerNumber, idtZString, 13)          \
  F(TransactionDate, idtDate, 4)             \
  F(Amount, idtDouble, 8)                    \
  F(PaymentTypeid, idtLongInt, 4)            \
  F(PaymentType, idtLongInt, 4)              \
  F(CardIssuerType, idtLongInt, 4)           \
  F(PaymentsClaimsRecordId, idtLongInt, 4)   \
  F(Reference, idtZString, 21)               \
  F(Text, idtZString, 61)                    \
  F(Voucher, idtZString, 13)                 \
  F(Filler, idtByte, 88)

extern const TzvTableLayout kARDoctorsLayout;               // ARDOCTOR, table id 8502, 767 bytes
extern const TzvTableLayout kARExtraJournalLineLayout;      // ARJEXTL, table id 8480, 188 bytes
extern const TzvTableLayout kARUsersLayout;                 // ARUSERS, table id 8516
extern const TzvTableLayout kArCustomersPaymentModesLayout; // ARCUSTPM, table id 8519
extern const TzvTableLayout kArDownPaymentsLayout;          // ARDPAYM, table id 8520

ZV_LAYOUT_OBJECT(ARDoctorObject, kARDoctorsLayout, ZV_ARDOCTOR_FIELDS)
ZV_LAYOUT_OBJECT(ARExtraJournalLineObject, kARExtraJournalLineLayout, ZV_AREXTRAJOURNALLINE_FIELDS)
ZV_LAYOUT_OBJECT(ARUserObject, kARUsersLayout, ZV_ARUSER_FIELDS)
ZV_LAYOUT_OBJECT(ArCustomersPaymentModesObject, kArCustomersPaymentModesLayout, ZV_ARCUSTOMERSPAYMENTMODES_FIELDS)
ZV_LAYOUT_OBJECT(ArCustDownPaymentObject, kArDownPaymentsLayout, ZV_ARDOWNPAYMENT_FIELDS)

extern const TzvTableClassInfo k_TTableARDoctorsClass;
extern const TzvTableClassInfo k_TTableARExtraJournalLineClass;
extern const TzvTableClassInfo k_TTableARUsersClass;
extern const TzvTableClassInfo k_TTableArCustomersPaymentModesClass;
extern const TzvTableClassInfo k_TTableArDownPaymentsClass;

// Doctors ("ARDOCTOR.DAT"), index 1 Number, index 2 Name; no rules.
class _TTableARDoctors : public TzvRecordTable<ARDoctorObject> {
public:
  explicit _TTableARDoctors(TzvDatabase* database = nullptr);
};

// Extra lines of customer journals ("ARJEXTL.DAT"): amounts a journal line carries beside the
// customer entry it made; index 2 finds them by that entry. No rules.
class _TTableARExtraJournalLine : public TzvRecordTable<ARExtraJournalLineObject> {
public:
  explicit _TTableARExtraJournalLine(TzvDatabase* database = nullptr);
};

// The users of a customer ("ARUSERS.DAT"), index 1 (Customer, ID); keeps default records.
class _TTableARUsers : public TzvRecordTable<ARUserObject> {
public:
  explicit _TTableARUsers(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The payment modes a customer pays with under a posting group ("ARCUSTPM.DAT"), index 1
// (CustomerNumber, CustLedgerCode, PaymentMode); keeps default records. Each of the three must
// be given and exist.
class _TTableArCustomersPaymentModes : public TzvRecordTable<ArCustomersPaymentModesObject> {
public:
  static constexpr int kByCustomerNumberCustLedgerCodePaymentMode = 1;

  explicit _TTableArCustomersPaymentModes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Down payments taken from customers ("ARDPAYM.DAT"), index 1 (CustomerNumber, TransactionDate).
// A down payment needs a customer with a posting group, a register payment type that exists (or
// none) and an amount above zero. Its delete unlinks the card authorisations that paid it.
class _TTableArDownPayments : public TzvRecordTable<ArCustDownPaymentObject> {
public:
  explicit _TTableArDownPayments(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

}  // namespace zv
