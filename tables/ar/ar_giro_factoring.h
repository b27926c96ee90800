// Giro slips of customers (a payment slip with the ledger entries it covers), the claims handed
// to the factoring company with their posted copies and reported payments, and the second
// late-payment fee by claim amount.
#pragma once

#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARGIROHEAD_FIELDS(F)              \
  ZV_HEAD_RECORD_HEADER(F)                   \
  F(Customer, idtZString, 13)                \
  F(CName, idtZString, 31)                   \
  F(CAddress1, idtZString, 31)               \
  F(CAddress2, idtZString, 31)               \
  F(CZipCode, idtZString, 11)                \
  F(CCountryCode, idtZString, 3)             \
  F(CSSNumber, idtZString, 11)               \
  F(CPhone, idtZString, 21)                  \
  F(PaymentTerm, idtZString, 5)              \
  F(GiroNumber, idtLongInt, 4)               \
  F(GiroDate, idtDate, 4)                    \
  F(DateDue, idtDate, 4)                     \
  F(Amount, idtDouble, 8)                    \
  F(Reference, idtZString, 17)               \
  F(JournalType, idtLongInt, 4)              \
  F(Status, idtLongInt, 4)                   \
  F(CreatedDate, idtTimeStamp, 8)            \
  F(AmountPaid, idtDouble, 8)                \
  F(LastPaidDate, idtDate, 4)                \
  F(Filler, idtByte, 88)

// The giro line's fields; the factoring line has the same with a longer filler.
#define ZV_ARGIROLINE_BODY(F)                \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(Customer, idtZString, 13)                \
  F(ARTransactionRecordId, idtLongInt, 4)    \
  F(TransDate, idtDate, 4)                   \
  F(Description, idtZString, 41)             \
  F(Amount, idtDouble, 8)

#define ZV_ARGIROLINE_FIELDS(F) ZV_ARGIROLINE_BODY(F) F(Filler, idtByte, 50)
#define ZV_ARMFLINE_FIELDS(F) ZV_ARGIROLINE_BODY(F) F(Filler, idtByte, 100)

#define ZV_ARMFHEAD_FIELDS(F)                \
  ZV_HEAD_RECORD_HEADER(F)                   \
  F(ClaimOwnerSSNumer, idtZString, 11)       \
  F(BatchNumber, idtLongInt, 4)              \
  F(Customer, idtZString, 13)                \
  F(CName, idtZString, 31)                   \
  F(CAddress1, idtZString, 31)               \
  F(CAddress2, idtZString, 31)               \
  F(CZipCode, idtZString, 11)                \
  F(CCountryCode, idtZString, 3)             \
  F(CSSNumber, idtZString, 11)               \
  F(CPhone, idtZString, 21)                  \
  F(PaymentTerm, idtZString, 5)              \
  F(ClaimNumber, idtLongInt, 4)              \
  F(ClaimDate, idtDate, 4)                   \
  F(DueDate, idtDate, 4)                     \
  F(Amount, idtDouble, 8)                    \
  F(AmountWithTax, idtDouble, 8)             \
  F(CurrencyCode, idtZString, 5)             \
  F(FinanceCharge, idtDouble, 8)             \
  F(Reference, idtZString, 17)               \
  F(ClaimCost, idtDouble, 8)                 \
  F(TypeOfClaim, idtLongInt, 4)              \
  F(CreatedDate, idtTimeStamp, 8)            \
  F(Checked, idtBoolean, 1)                  \
  F(Printed, idtBoolean, 1)                  \
  F(Posted, idtBoolean, 1)                   \
  F(PostedDate, idtTimeStamp, 8)             \
  F(Exchange, idtDouble, 8)                  \
  F(Filler, idtByte, 152)

#define ZV_ARMFPAYEDCLAIMS_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(ClaimDate, idtDate, 4)                   \
  F(DueDate, idtDate, 4)                     \
  F(ClaimNumber, idtLongInt, 4)              \
  F(BatchNumber, idtLongInt, 4)              \
  F(PostingSequenceNumber, idtLongInt, 4)    \
  F(PaymentDate, idtDate, 4)                 \
  F(Customer, idtZString, 13)                \
  F(CSSNumber, idtZString, 11)               \
  F(Reference, idtZString, 17)               \
  F(TotalAmount, idtDouble, 8)               \
  F(OriginalAmount, idtDouble, 8)            \
  F(InterestAmount, idtDouble, 8)            \
  F(PaymentType, idtLongInt, 4)              \
  F(PostedToJournal, idtLongInt, 4)          \
  F(ClientNumber, idtZString, 6)             \
  F(TypeOfPayment, idtLongInt, 4)            \
  F(Filler, idtByte, 160)

#define ZV_ARBSFINANCECHARGE_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(ClaimAmount, idtDouble, 8)               \
  F(Description, idtZString, 41)             \
  F(FinanceChargeAmount, idtDouble, 8)       \
  F(Filler, idtByte, 164)

extern const TzvTableLayout kARGiroHeadLayout;                   // ARGHEAD, table id 8474, 412 bytes
extern const TzvTableLayout kARGiroLineLayout;                   // ARGLINE, table id 8475, 222 bytes
extern const TzvTableLayout kARMidtFactoringHeadLayout;          // ARMFHEAD, table id 8496, 523 bytes
extern const TzvTableLayout kARMidtFactoringLineLayout;          // ARMFLINE, table id 8497, 272 bytes
extern const TzvTableLayout kARPostedMidtFactoringHeadLayout;    // ARPMFHEA, table id 8498, 523 bytes
extern const TzvTableLayout kARPostedMidtFactoringLineLayout;    // ARPMFLIN, table id 8499, 272 bytes
extern const TzvTableLayout kARMidtFactoringPayedClaimsLayout;   // ARMFPCLM, table id 8500, 369 bytes
extern const TzvTableLayout kARBSFinanceChargeLayout;            // ARBSFINC, table id 8517, 323 bytes

ZV_LAYOUT_OBJECT(ARGiroHeadObject, kARGiroHeadLayout, ZV_ARGIROHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ARGiroLineObject, kARGiroLineLayout, ZV_ARGIROLINE_FIELDS)
ZV_LAYOUT_OBJECT(ARMidtFactoringHeadObject, kARMidtFactoringHeadLayout, ZV_ARMFHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ARMidtFactoringLineObject, kARMidtFactoringLineLayout, ZV_ARMFLINE_FIELDS)
ZV_LAYOUT_OBJECT(ARPostedMidtFactoringHeadObject, kARPostedMidtFactoringHeadLayout, ZV_ARMFHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ARPostedMidtFactoringLineObject, kARPostedMidtFactoringLineLayout, ZV_ARMFLINE_FIELDS)
ZV_LAYOUT_OBJECT(ARMidtFactoringPayedClaimsObject, kARMidtFactoringPayedClaimsLayout, ZV_ARMFPAYEDCLAIMS_FIELDS)
ZV_LAYOUT_OBJECT(ARBSFinanceChargeObject, kARBSFinanceChargeLayout, ZV_ARBSFINANCECHARGE_FIELDS)

extern const TzvTableClassInfo k_TTableARGiroHeadClass;
extern const TzvTableClassInfo k_TTableARGiroLineClass;
extern const TzvTableClassInfo k_TTableARMidtFactoringHeadClass;
extern const TzvTableClassInfo k_TTableARMidtFactoringLineClass;
extern const TzvTableClassInfo k_TTableARPostedMidtFactoringHeadClass;
extern const TzvTableClassInfo k_TTableARPostedMidtFactoringLineClass;
extern const TzvTableClassInfo k_TTableARMidtFactoringPayedClaimsClass;
extern const TzvTableClassInfo k_TTableARBSFinanceChargeClass;

// Giro heads ("ARGHEAD.DAT"), index 1 (Customer, GiroDate), 3 GiroNumber. A new head is journal
// type 1, created now. Its lines follow a change of customer or giro date.
class _TTableARGiroHead : public TzvRecordTable<ARGiroHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByGiroNumber = 3;

  explicit _TTableARGiroHead(TzvDatabase* database = nullptr);
  bool DetailNeedRefresh() override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// Giro lines ("ARGLINE.DAT"), numbered on index 0; index 1 (Customer, ARTransactionRecordId). A
// line carries its head's customer and giro date.
class _TTableARGiroLine : public TzvRecordTable<ARGiroLineObject, _BaseLineTable> {
public:
  explicit _TTableARGiroLine(TzvDatabase* database = nullptr);
  void RefreshLineFields(_BaseHeadTable& head) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// Claims handed to the factoring company ("ARMFHEAD.DAT"): index 1 (Customer, ClaimDate),
// 3 ClaimNumber, 4 (BatchNumber, Customer, ClaimDate). No rules.
class _TTableARMidtFactoringHead : public TzvRecordTable<ARMidtFactoringHeadObject> {
public:
  explicit _TTableARMidtFactoringHead(TzvDatabase* database = nullptr);
};

// The ledger entries of a factoring claim ("ARMFLINE.DAT"), indexes as the giro lines.
class _TTableARMidtFactoringLine : public TzvRecordTable<ARMidtFactoringLineObject> {
public:
  explicit _TTableARMidtFactoringLine(TzvDatabase* database = nullptr);
};

// Posted factoring claims ("ARPMFHEA.DAT"), the layout of the unposted ones.
class _TTableARPostedMidtFactoringHead : public TzvRecordTable<ARPostedMidtFactoringHeadObject> {
public:
  explicit _TTableARPostedMidtFactoringHead(TzvDatabase* database = nullptr);
};

// Lines of posted factoring claims ("ARPMFLIN.DAT").
class _TTableARPostedMidtFactoringLine : public TzvRecordTable<ARPostedMidtFactoringLineObject> {
public:
  explicit _TTableARPostedMidtFactoringLine(TzvDatabase* database = nullptr);
};

// Payments the factoring company reports ("ARMFPCLM.DAT"), index 1 ClaimNumber. No rules.
class _TTableARMidtFactoringPayedClaims : public TzvRecordTable<ARMidtFactoringPayedClaimsObject> {
public:
  explicit _TTableARMidtFactoringPayedClaims(TzvDatabase* database = nullptr);
};

// The second late-payment fee by claim amount ("ARBSFINC.DAT"), index 1 ClaimAmount: a row holds
// from its ClaimAmount up. Keeps default records.
class _TTableARBSFinanceCharge : public TzvRecordTable<ARBSFinanceChargeObject> {
public:
  static constexpr int kByClaimAmount = 1;

  explicit _TTableARBSFinanceCharge(TzvDatabase* database = nullptr);
};

}  // namespace zv
