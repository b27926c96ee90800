// The posted general-ledger transactions: one row per posted journal, VAT or offset line in the
// company's "GLTRANS.DAT". Declared here with its keys so that installations carry the file; the
// balance upkeep of posting lives with the ledger's posting code.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLTRANS_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Origin, 1029, 1)                  \
  F(HeadId, 1000, 4)                  \
  F(SequenceNumber, 1011, 8)          \
  F(Account, 1018, 21)                \
  F(JournalDate, 1022, 4)             \
  F(Voucher, 1018, 21)                \
  F(JournalType, 1029, 1)             \
  F(Code, 1029, 1)                    \
  F(Text, 1018, 51)                   \
  F(Reference, 1018, 21)              \
  F(InvoiceNumber, 1018, 21)          \
  F(DueDate, 1022, 4)                 \
  F(TaxCode, 1018, 5)                 \
  F(TaxGroup, 1029, 1)                \
  F(TaxPercent, 1011, 8)              \
  F(JournalHCode, 1018, 11)           \
  F(JournalHType, 1029, 1)            \
  F(SubAccount, 1018, 21)             \
  F(DebCred, 1029, 1)                 \
  F(Amount, 1011, 8)                  \
  F(InputAmount, 1011, 8)             \
  F(ABSAmount, 1011, 8)               \
  F(Dim1, 1018, 11)                   \
  F(Dim2, 1018, 11)                   \
  F(Dim3, 1018, 11)                   \
  F(AllocateLevel, 1000, 4)           \
  F(CurrencyCode, 1018, 5)            \
  F(Exchange, 1011, 8)                \
  F(CurAmount, 1011, 8)               \
  F(ExchAdjusted, 1023, 1)            \
  F(LastExchAdj, 1022, 4)             \
  F(ExchStatus, 1029, 1)              \
  F(Krofunumer, 1018, 21)             \
  F(BankSettlement, 1023, 1)          \
  F(BankSettlementId, 1000, 4)        \
  F(IsBankSettled, 1023, 1)           \
  F(BankSettleDate, 1022, 4)          \
  F(MixedBuisnessRatio, 1011, 8)      \
  F(ContractBuisnessRatio, 1011, 8)   \
  F(PercentageOfVATUsed, 1011, 8)     \
  F(PeriodId, 1000, 4)                \
  F(Quantity, 1011, 8)                \
  F(NumberOfQuantity, 1011, 8)        \
  F(QuantityUnitCode, 1018, 11)       \
  F(RecordBridgeUsed, 1023, 1)        \
  F(GlExportDate, 1026, 8)            \
  F(PostOriginCode, 1018, 11)         \
  F(VATReportID, 1000, 4)             \
  F(VATReportGroup, 1000, 4)          \
  F(Not_USED_FundCode, 1018, 11)      \
  F(DoNotUseEndField, 1006, 1)

extern const TzvTableLayout kGLTransLayout;  // GLTRANS, table id 8196

class GLTransObject : public TFieldsBaseObject {
public:
  GLTransObject() : TFieldsBaseObject(kGLTransLayout) {}
  ZV_RECORD_SLOTS(ZV_GLTRANS_FIELDS)
};

extern const TzvTableClassInfo k_TTableGlTGransClass;

// "GLTRANS.DAT" in the company folder, table id 8196. Index 1 is (Origin, HeadId, SequenceNumber),
// 2 (PeriodId, Account), 3 (Account, JournalDate), 4 (JournalDate, Account, Code), 5 (PeriodId,
// Voucher). Voucher and SubAccount are right-justified.
class _TTableGlTGrans : public TzvRecordTable<GLTransObject> {
public:
  explicit _TTableGlTGrans(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
