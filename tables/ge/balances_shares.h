// Opening balances of customers and vendors (a head and its lines) and the company's shareholders
// with their shares (a head per shareholder, a line per share).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GESALDOHEAD_FIELDS(F)          \
  ZV_HEAD_RECORD_HEADER(F)                \
  F(SaldoType, idtCombo, 1)               \
  F(Description, idtZString, 61)          \
  F(AccountPeriod, idtZString, 11)        \
  F(Voucher, idtZString, 13)              \
  F(Filler, idtMemo, 40, 0, true)

#define ZV_GESALDOLINE_FIELDS(F)          \
  ZV_LINE_RECORD_HEADER(F)                \
  F(Account, idtZString, 13)              \
  F(SaldoDate, idtDate, 4)                \
  F(Text, idtZString, 41)                 \
  F(Amount, idtDouble, 8)                 \
  F(CurrencyCode, idtZString, 5)          \
  F(Exchange, idtDouble, 8)               \
  F(CurAmount, idtDouble, 8)              \
  F(Filler, idtMemo, 40, 0, true)

#define ZV_GESHARESHEAD_FIELDS(F)         \
  ZV_HEAD_RECORD_HEADER(F)                \
  F(Shareholder, idtZString, 13)          \
  F(Name, idtZString, 61)                 \
  F(SSNumber, idtZStringIdNumber, 11)     \
  F(Address1, idtZString, 41)             \
  F(Address2, idtZString, 41)             \
  F(Address3, idtZString, 41)             \
  F(ZipCode, idtZString, 11)              \
  F(CountryCode, idtZString, 4)           \
  F(Phone, idtZString, 21)                \
  F(Email, idtZString, 81)                \
  F(VotingRight, idtBoolean, 1)           \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GESHARESLINE_FIELDS(F)         \
  ZV_LINE_RECORD_HEADER(F)                \
  F(ShareId, idtZString, 21)              \
  F(NominalValue, idtDouble, 8)           \
  F(IssueDate, idtDate, 4)                \
  F(SaleDate, idtDate, 4)                 \
  F(DoNotUseEndField, idtByte, 1)

// The opening-balance files have registry rows without a class: their layouts name none.
extern const TzvTableLayout kGeSaldoHeadLayout;    // GESALDOH, table id 10259
extern const TzvTableLayout kGeSaldoLineLayout;    // GESALDOL, table id 10260
extern const TzvTableLayout kGeSharesHeadLayout;   // GESHHEAD, table id 10411
extern const TzvTableLayout kGeSharesLineLayout;   // GESHLINE, table id 10412

ZV_LAYOUT_OBJECT(GeSaldoHeadObject, kGeSaldoHeadLayout, ZV_GESALDOHEAD_FIELDS)
ZV_LAYOUT_OBJECT(GeSaldoLineObject, kGeSaldoLineLayout, ZV_GESALDOLINE_FIELDS)
ZV_LAYOUT_OBJECT(GeSharesHeadObject, kGeSharesHeadLayout, ZV_GESHARESHEAD_FIELDS)
ZV_LAYOUT_OBJECT(GeSharesLineObject, kGeSharesLineLayout, ZV_GESHARESLINE_FIELDS)

extern const TzvTableClassInfo k_TTableGeSaldoHeadClass;
extern const TzvTableClassInfo k_TTableGeSaldoLineClass;
extern const TzvTableClassInfo k_TTableGeSharesHeadClass;
extern const TzvTableClassInfo k_TTableGeSharesLineClass;

// An opening-balance batch. Index 1 is (SaldoType, AccountPeriod).
class _TTableGeSaldoHead : public TzvRecordTable<GeSaldoHeadObject, _BaseHeadTable> {
public:
  explicit _TTableGeSaldoHead(TzvDatabase* database = nullptr);
};

// An opening balance of a customer or vendor. Index 0 is (HeadId, SequenceNumber), 1 Account.
// The table works for customers (SaldoType 0) or vendors (1), set before it opens; Account is
// looked up, named in Text and checked as one of those.
class _TTableGeSaldoLine : public TzvRecordTable<GeSaldoLineObject, _BaseLineTable> {
public:
  explicit _TTableGeSaldoLine(TzvDatabase* database = nullptr);
  void SetSaldoType(int32_t saldoType);
  int32_t SaldoType() const { return fSaldoType; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // Raises "saldoType verður að vera af týpunni(...)" for a type other than 0 and 1.
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;

private:
  int32_t fSaldoType = 0;
  bool fSaldoTypeSet = false;
};

// A shareholder. Index 1 is the RecordId again (the lines find their head on it), 2 Shareholder.
class _TTableGeSharesHead : public TzvRecordTable<GeSharesHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByRecordIdAgain = 1;

  explicit _TTableGeSharesHead(TzvDatabase* database = nullptr);
};

// A share of a shareholder. Index 0 is (HeadId, SequenceNumber), 1 ShareId.
class _TTableGeSharesLine : public TzvRecordTable<GeSharesLineObject, _BaseLineTable> {
public:
  explicit _TTableGeSharesLine(TzvDatabase* database = nullptr);
  // The shares-head table the line works against, set by its user; not owned.
  _TTableGeSharesHead* SharesHead = nullptr;
  // The head table's record object on this line's head. Raises "Error
  // _TTableGeSharesLine.GetGeSharesHeadObj" without a head table.
  GeSharesHeadObject& GetGeSharesHeadObj();
};

}  // namespace zv
