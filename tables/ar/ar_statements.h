// Customer statements: a head with the customer's details, balances and ageing at the statement
// date, one line per customer-ledger entry shown and the figures per currency. A ledger entry
// keeps the number of the statement that showed it (StatementNumber).
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARSTATEMENTHEAD_FIELDS(F)         \
  ZV_HEAD_RECORD_HEADER(F)                   \
  F(Customer, idtZString, 13)                \
  F(CName, idtZString, 31)                   \
  F(CAddress1, idtZString, 31)               \
  F(CAddress2, idtZString, 31)               \
  F(CZipCode, idtZString, 11)                \
  F(CCountryCode, idtZString, 3)             \
  F(CSSNumber, idtZString, 11)               \
  F(CPhone, idtZString, 21)                  \
  F(StatementNumber, idtLongInt, 4)          \
  F(StatementDate, idtDate, 4)               \
  F(BeginingBalance, idtDouble, 8)           \
  F(EndBalance, idtDouble, 8)                \
  F(Aging0130, idtDouble, 8)                 \
  F(Aging3160, idtDouble, 8)                 \
  F(Aging6190, idtDouble, 8)                 \
  F(Aging91xx, idtDouble, 8)                 \
  F(TotalAging, idtDouble, 8)                \
  F(TotalCreditUnSettled, idtDouble, 8)      \
  F(Printed, idtBoolean, 1)                  \
  F(PrintedDate, idtTimeStamp, 8)            \
  F(TotalInvoices, idtDouble, 8)             \
  F(TotalPaid, idtDouble, 8)                 \
  F(TotalInterest, idtDouble, 8)             \
  F(ClaimDate, idtDate, 4)                   \
  F(ClaimDueDate, idtDate, 4)                \
  F(ClaimAmount, idtDouble, 8)               \
  F(ClaimNumber, idtLongInt, 4)              \
  F(Sedilgjald, idtDouble, 8)                \
  F(Filler, idtByte, 48)

#define ZV_ARSTATEMENTLINE_FIELDS(F)         \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(Customer, idtZString, 13)                \
  F(ARTransactionRecordId, idtLongInt, 4)    \
  F(SettleAmount, idtDouble, 8)              \
  F(SettleCurAmount, idtDouble, 8)           \
  F(SettledType, idtLongInt, 4)              \
  F(Filler, idtByte, 30)

#define ZV_ARSTATEMENTHEADEXTRA_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(ARSRHeadRecId, idtLongInt, 4)            \
  F(CurrencyCode, idtZString, 5)             \
  F(BeginingBalance, idtDouble, 8)           \
  F(EndBalance, idtDouble, 8)                \
  F(Aging0130, idtDouble, 8)                 \
  F(Aging3160, idtDouble, 8)                 \
  F(Aging6190, idtDouble, 8)                 \
  F(Aging91xx, idtDouble, 8)                 \
  F(TotalAging, idtDouble, 8)                \
  F(TotalCreditUnSettled, idtDouble, 8)      \
  F(TotalInvoices, idtDouble, 8)             \
  F(TotalPaid, idtDouble, 8)                 \
  F(TotalInterest, idtDouble, 8)             \
  F(ClaimAmount, idtDouble, 8)               \
  F(Sedilgjald, idtDouble, 8)                \
  F(Filler, idtByte, 50)

extern const TzvTableLayout kARStatementHeadLayout;       // ARSTHEAD, table id 8468, 435 bytes
extern const TzvTableLayout kARStatementLineLayout;       // ARSTLINE, table id 8469, 169 bytes
extern const TzvTableLayout kARStatementHeadExtraLayout;  // ARSTHEXT, table id 8482, 265 bytes

ZV_LAYOUT_OBJECT(ARStatementHeadObject, kARStatementHeadLayout, ZV_ARSTATEMENTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ARStatementLineObject, kARStatementLineLayout, ZV_ARSTATEMENTLINE_FIELDS)
ZV_LAYOUT_OBJECT(ARHExtraObject, kARStatementHeadExtraLayout, ZV_ARSTATEMENTHEADEXTRA_FIELDS)

extern const TzvTableClassInfo k_TTableARStatementHeadClass;
extern const TzvTableClassInfo k_TTableARStatementLineClass;
extern const TzvTableClassInfo k_TTableARStatementHeadExtraClass;

// "ARSTHEAD.DAT": index 1 (Customer, StatementNumber), 2 (CName, StatementNumber), 3
// StatementNumber. EMail shows the customer's e-mail address. A delete takes the statement's
// lines and currency rows with it and gives the entries it showed StatementNumber 0 again, in one
// transaction.
class _TTableARStatementHead : public TzvRecordTable<ARStatementHeadObject> {
public:
  static constexpr int kByCustomerStatementNumber = 1;

  explicit _TTableARStatementHead(TzvDatabase* database = nullptr);

  // Printed statements go from the newest down: a printed one that is not the customer's last
  // is refused with the reason in errorText. Unprinted ones may always go.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalDelete() override;
};

// "ARSTLINE.DAT": index 0 (HeadId, SequenceNumber), SequenceNumber numbered by the table; 1
// (Customer, ARTransactionRecordId).
class _TTableARStatementLine : public TzvRecordTable<ARStatementLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableARStatementLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// "ARSTHEXT.DAT": a statement's figures in one currency; index 1 (ARSRHeadRecId, CurrencyCode).
class _TTableARStatementHeadExtra : public TzvRecordTable<ARHExtraObject> {
public:
  static constexpr int kByARSRHeadRecIdCurrencyCode = 1;

  explicit _TTableARStatementHeadExtra(TzvDatabase* database = nullptr);
};

}  // namespace zv
