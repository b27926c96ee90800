// The company's own record (company folder, one row): name, addresses, identifiers and bank data.
// The facade's company services read it; the record has no rules of its own.
#pragma once

#include <cstdint>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GECOMPANY_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(CompanyId, 1018, 9)                \
  F(Name, 1018, 31)                    \
  F(Address1, 1018, 31)                \
  F(Address2, 1018, 31)                \
  F(Address3, 1018, 31)                \
  F(ZipCode, 1018, 11)                 \
  F(City, 1018, 31)                    \
  F(CountryCode, 1018, 3)              \
  F(Sveitarfelag, 1018, 5)             \
  F(SSNumber, 1025, 11)                \
  F(VSKNumber, 1018, 7)                \
  F(Phone, 1018, 21)                   \
  F(PhoneLocal, 1018, 21)              \
  F(PhoneMobile, 1018, 21)             \
  F(Fax, 1018, 21)                     \
  F(Email, 1018, 41)                   \
  F(URL, 1018, 41)                     \
  F(Telex, 1018, 21)                   \
  F(Contact, 1018, 31)                 \
  F(TypeOfBusiness, 1004, 4)           \
  F(AtvgrCode, 1018, 6)                \
  F(BankCode, 1018, 9)                 \
  F(BankAccount, 1018, 11)             \
  F(BankAccType, 1018, 3)              \
  F(BankAccGroup, 1018, 5)             \
  F(SkipVATIncompany, 1023, 1)         \
  F(Baejarnumer, 1018, 11)             \
  F(Bunadarsambandssvaedi, 1018, 11)   \
  F(Landnumer, 1018, 11)               \
  F(FirstTimeSetup, 1004, 4)           \
  F(Password, 1032, 11)                \
  F(PayrollPassword, 1032, 11)         \
  F(OrlofBankCode, 1018, 9)            \
  F(TypeOfFarmCompany, 1004, 4)        \
  F(IFDEF, 1018, 31)                   \
  F(Address4, 1018, 31)                \
  F(WebNationLinkUN, 1018, 21)         \
  F(WebNationLinkPW, 1032, 21)         \
  F(AthleticClubNumber, 1018, 5)       \
  F(AtvgrCodeISAT2008, 1018, 7)        \
  F(ExtraFeeLicence, 1018, 11)         \
  F(ExtraFeeValidTo, 1022, 4)          \
  F(CompanyUsedForTesting, 1023, 1)    \
  F(CompanyBackgroundColor, 1004, 4)

extern const TzvTableLayout kGeCompanyLayout;  // GECOMP, table id 10240; 781 bytes with its filler

// The company record's fixed part as it lies in the record file.
struct GeCompanyRec {
  uint8_t Bytes[781];
};

class GeCompanyObject : public TFieldsBaseObject {
public:
  GeCompanyObject() : TFieldsBaseObject(kGeCompanyLayout) {}
  ZV_RECORD_SLOTS(ZV_GECOMPANY_FIELDS)
};

extern const TzvTableClassInfo k_TBaseTableGeCompClass;
extern const TzvTableClassInfo k_TTableGeCompClass;

// "GECOMP.DAT" in the company's folder. Index 1 is CompanyId.
class _TBaseTableGeComp : public TzvRecordTable<GeCompanyObject> {
public:
  explicit _TBaseTableGeComp(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeCompClass); }
};

class _TTableGeComp : public _TBaseTableGeComp {
public:
  using _TBaseTableGeComp::_TBaseTableGeComp;
};

}  // namespace zv
