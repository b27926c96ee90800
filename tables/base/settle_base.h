// The base of the settlement tables of receivables and payables: a row records how much of one
// open ledger transaction was settled, and shows fourteen values of that transaction, read only
// while one of them is in use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/record_header.h"
#include "engine/zv_table.h"

namespace zv {

// The settlement fields after the record header; PARTY is Customer or Vendor.
#define ZV_SETTLEMENT_FIELDS(F, PARTY)  \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(SettlementId, idtLongInt, 4)        \
  F(LinkToRecordId, idtLongInt, 4)      \
  F(SettlementAmount, idtDouble, 8)     \
  F(SettlementCurAmount, idtDouble, 8)  \
  F(GroupId, idtLongInt, 4)             \
  F(OriginId, idtLongInt, 4)            \
  F(PARTY, idtZString, 13)              \
  F(JournalDate, idtDate, 4)            \
  F(CurrencyCode, idtZString, 5)        \
  F(APARSettleBatch, idtLongInt, 4)

extern const TzvTableClassInfo k_TTableBaseSettleTableClass;

// A settlement table (receivables 8459, payables 8708). The settlement fields are bound by
// position; the party field is right-justified. The Trans* calculated fields show the linked
// transaction (RecordId = LinkToRecordId), whose table is opened at the first calculation that
// needs it; another table id raises "TableId not set for <table>" then.
class _TTableBaseSettleTable : public TzvTable {
public:
  static constexpr int kBySettlementId = 1;
  static constexpr int kByGroupId = 2;

  explicit _TTableBaseSettleTable(TzvDatabase* database = nullptr);
  ~_TTableBaseSettleTable() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseSettleTableClass); }

  // Makes and opens the ledger transaction table of the table id, once.
  void CreateTableTrans();

  TzvField* SettlementId() const { return fSettlementId; }
  TzvField* LinkToRecordId() const { return fLinkToRecordId; }
  TzvField* SettlementAmount() const { return fSettlementAmount; }
  TzvField* SettlementCurAmount() const { return fSettlementCurAmount; }
  TzvField* GroupId() const { return fGroupId; }
  TzvField* OriginId() const { return fOriginId; }
  TzvField* Vendor() const { return fVendor; }
  TzvField* Customer() const { return fCustomer; }
  TzvField* JournalDate() const { return fJournalDate; }
  TzvField* CurrencyCode() const { return fCurrencyCode; }
  TzvField* APARSettleBatch() const { return fAPARSettleBatch; }
  // The calculated field of that name ("TransAmount" ...); none before the table is open.
  TzvField* TransField(int position) const { return fTrans[static_cast<size_t>(position)]; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  TzvField *fSettlementId = nullptr, *fLinkToRecordId = nullptr, *fSettlementAmount = nullptr,
           *fSettlementCurAmount = nullptr, *fGroupId = nullptr, *fOriginId = nullptr,
           *fVendor = nullptr, *fCustomer = nullptr, *fJournalDate = nullptr,
           *fCurrencyCode = nullptr, *fAPARSettleBatch = nullptr;
  std::array<TzvField*, 14> fTrans{};
  std::unique_ptr<TzvTable> fTableTrans;
};

}  // namespace zv
