// The posted general-ledger transactions: one row per posted journal, VAT or offset line in the
// company's "GLTRANS.DAT". The table keeps the balance file (GLABAL) in step itself: every insert,
// edit and delete of a row moves the matching buckets in the transaction that writes the row.
#pragma once

#include <array>
#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLTRANS_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Origin, idtCombo, 1)              \
  F(HeadId, idtInteger, 4)            \
  F(SequenceNumber, idtDouble, 8)     \
  F(Account, idtZString, 21)          \
  F(JournalDate, idtDate, 4)          \
  F(Voucher, idtZString, 21)          \
  F(JournalType, idtCombo, 1)         \
  F(Code, idtCombo, 1)                \
  F(Text, idtZString, 51)             \
  F(Reference, idtZString, 21)        \
  F(InvoiceNumber, idtZString, 21)    \
  F(DueDate, idtDate, 4)              \
  F(TaxCode, idtZString, 5)           \
  F(TaxGroup, idtCombo, 1)            \
  F(TaxPercent, idtDouble, 8)         \
  F(JournalHCode, idtZString, 11)     \
  F(JournalHType, idtCombo, 1)        \
  F(SubAccount, idtZString, 21)       \
  F(DebCred, idtCombo, 1)             \
  F(Amount, idtDouble, 8)             \
  F(InputAmount, idtDouble, 8)        \
  F(ABSAmount, idtDouble, 8)          \
  F(Dim1, idtZString, 11)             \
  F(Dim2, idtZString, 11)             \
  F(Dim3, idtZString, 11)             \
  F(AllocateLevel, idtInteger, 4)     \
  F(CurrencyCode, idtZString, 5)      \
  F(Exchange, idtDouble, 8)           \
  F(CurAmount, idtDouble, 8)          \
  F(ExchAdjusted, idtBoolean, 1)      \
  F(LastExchAdj, idtDate, 4)          \
  F(ExchStatus, idtCombo, 1)          \
  F(Krofunumer, idtZString, 21)       \
  F(BankSettlement, idtBoolean, 1)    \
  F(BankSettlementId, idtInteger, 4)  \
  F(IsBankSettled, idtBoolean, 1)     \
  F(BankSettleDate, idtDate, 4)       \
  F(MixedBuisnessRatio, idtDouble, 8) \
  F(ContractBuisnessRatio, idtDouble, 8) \
  F(PercentageOfVATUsed, idtDouble, 8) \
  F(PeriodId, idtInteger, 4)          \
  F(Quantity, idtDouble, 8)           \
  F(NumberOfQuantity, idtDouble, 8)   \
  F(QuantityUnitCode, idtZString, 11) \
  F(RecordBridgeUsed, idtBoolean, 1)  \
  F(GlExportDate, idtTimeStamp, 8)    \
  F(PostOriginCode, idtZString, 11)   \
  F(VATReportID, idtInteger, 4)       \
  F(VATReportGroup, idtInteger, 4)    \
  F(Not_USED_FundCode, idtZString, 11) \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLTransLayout;  // GLTRANS, table id 8196

class GLTransObject : public TFieldsBaseObject {
public:
  GLTransObject() : TFieldsBaseObject(kGLTransLayout) {}
  ZV_RECORD_SLOTS(ZV_GLTRANS_FIELDS)
};

extern const TzvTableClassInfo k_TTableGlTGransClass;

class _TTableGLAccBalance;

// "GLTRANS.DAT" in the company folder, table id 8196. Index 1 is (Origin, HeadId, SequenceNumber),
// 2 (PeriodId, Account), 3 (Account, JournalDate), 4 (JournalDate, Account, Code), 5 (PeriodId,
// Voucher). Voucher and SubAccount are right-justified.
// A post stores a local-currency row with the local code, rate 1 and CurAmount = Amount, and moves
// the balance rows of its period, account and dimensions together with the row: both are stored
// or neither. An edit moves balances only when a value that chooses a bucket changed (period,
// account, amount, date, a dimension, DebCred or Code); a due-date, text or stamp edit moves
// nothing. A delete takes the row's amount back out and deletes its export rows.
class _TTableGlTGrans : public TzvRecordTable<GLTransObject> {
public:
  static constexpr int kByAccountJournalDate = 3;
  static constexpr int kByOriginHeadIdSequenceNumber = 1;
  static constexpr int kByPeriodIdAccount = 2;
  static constexpr int kByPeriodIdVoucher = 5;
  static constexpr int kByJournalDateAccountCode = 4;

  explicit _TTableGlTGrans(TzvDatabase* database = nullptr);
  ~_TTableGlTGrans() override;
  // The private balance table, made and opened on this table's database on first use; owned here.
  _TTableGLAccBalance& CreateGLAccBalanceTable();

protected:
  void DoCreateFields() override;
  // The names of the account, dimensions and reference, the account's group and kind, debit and
  // credit, income and expenditure, and (with the municipal functions) the budget category,
  // institution and GFS code of the row. None of them is stored.
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;
  // Moves the row's amount into its buckets (out of them with reverse); for an edit, the old
  // values out and the new in, unless nothing that chooses a bucket changed.
  void InternalUpdateBalance(bool reverse);

private:
  std::unique_ptr<_TTableGLAccBalance> fBalance;
  // The looked-up fields of this open, in their declared order (none: not made).
  std::array<TzvField*, 18> fLookedUp{};
};

}  // namespace zv
