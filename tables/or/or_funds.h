// The fund register shared by donations and the unions' funds: the third posting dimension of the
// ledger is its fund code. Declared here with its keys; the funds' own rules come with the
// membership and remittance work.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_DOFUNDS_FIELDS(F)                    \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(FundCode, idtZString, 11)                   \
  F(Name, idtZString, 51)                       \
  F(XMLFundID, idtInteger, 4)                   \
  F(FundPercent, idtDouble, 8)                  \
  F(FundzvCompany, idtZString, 9)               \
  F(IncomeAcczvCompany, idtZString, 21)         \
  F(TaxAccountzvCompany, idtZString, 21)        \
  F(UnpaidAccountzvCompany, idtZString, 21)     \
  F(BankAcczvCompany, idtZString, 11)           \
  F(BankAccIncomingzvCompany, idtZString, 11)   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kDoFundLayout;  // DOFUNDS, table id 10244 (the third dimension)

class DoFundObject : public TFieldsBaseObject {
public:
  DoFundObject() : TFieldsBaseObject(kDoFundLayout) {}
  ZV_RECORD_SLOTS(ZV_DOFUNDS_FIELDS)
};

extern const TzvTableClassInfo k_TTableDoFundClass;

// "DOFUNDS.DAT" in the company folder, table id 10244, the id its file stem names (the unions'
// funds, id 11012, share the file); index 1 is FundCode. The accounts and bank accounts ending in
// zvCompany are kept in the fund's company (FundzvCompany).
class _TTableDoFund : public TzvRecordTable<DoFundObject> {
public:
  explicit _TTableDoFund(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
