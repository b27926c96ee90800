// The company's extra registration data (COMPANY folder): its VAT and bank identifiers and what
// it sends e-invoices as. One row per company, keyed by its company id.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// The e-invoice service's password and key are kept as secrets: masked wherever shown.
#define ZV_GECOMPANYEXTRA_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(CompanyId, idtZString, 9)            \
  F(VATNumber, idtZString, 21)           \
  F(SENumber, idtZString, 21)            \
  F(BankAccountNumber, idtZString, 41)   \
  F(BankName, idtZString, 41)            \
  F(IBANNumber, idtZString, 41)          \
  F(SWIFTCode, idtZString, 21)           \
  F(GiroNumber, idtZString, 21)          \
  F(PBSNumber, idtZString, 21)           \
  F(FIKNumber, idtZString, 21)           \
  F(BankAccountName, idtZString, 41)     \
  F(BankgiroNumber, idtZString, 21)      \
  F(PostgiroNumber, idtZString, 21)      \
  F(UBLidentifierType, idtZString, 11)   \
  F(UBLidentifier, idtZString, 41)       \
  F(UBLName, idtZString, 61)             \
  F(UBLAddress1, idtZString, 61)         \
  F(UBLAddress2, idtZString, 61)         \
  F(UBLAddress3, idtZString, 61)         \
  F(UBLZipCode, idtZString, 11)          \
  F(UBLCity, idtZString, 41)             \
  F(UBLCountryCode, idtZString, 4)       \
  F(UBLUserName, idtZString, 41)         \
  F(UBLPassword, idtPassword, 41)        \
  F(UBLEncodeKey, idtPassword, 81)       \
  F(UBLServiceProviderId, idtZString, 41) \
  F(UBLUseTestWebService, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeCompanyExtraLayout;  // GECOMPEX, table id 10279

class GeCompanyExtraObject : public TFieldsBaseObject {
public:
  GeCompanyExtraObject() : TFieldsBaseObject(kGeCompanyExtraLayout) {}
  ZV_RECORD_SLOTS(ZV_GECOMPANYEXTRA_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeCompanyExtraClass;

// "GECOMPEX.DAT". Index 1 is CompanyId.
class _TTableGeCompanyExtra : public TzvRecordTable<GeCompanyExtraObject> {
public:
  explicit _TTableGeCompanyExtra(TzvDatabase* database = nullptr);
};

}  // namespace zv
