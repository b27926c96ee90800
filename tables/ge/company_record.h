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
  F(CompanyId, idtZString, 9)          \
  F(Name, idtZString, 31)              \
  F(Address1, idtZString, 31)          \
  F(Address2, idtZString, 31)          \
  F(Address3, idtZString, 31)          \
  F(ZipCode, idtZString, 11)           \
  F(City, idtZString, 31)              \
  F(CountryCode, idtZString, 3)        \
  F(Sveitarfelag, idtZString, 5)       \
  F(SSNumber, idtZStringIdNumber, 11)  \
  F(VSKNumber, idtZString, 7)          \
  F(Phone, idtZString, 21)             \
  F(PhoneLocal, idtZString, 21)        \
  F(PhoneMobile, idtZString, 21)       \
  F(Fax, idtZString, 21)               \
  F(Email, idtZString, 41)             \
  F(URL, idtZString, 41)               \
  F(Telex, idtZString, 21)             \
  F(Contact, idtZString, 31)           \
  F(TypeOfBusiness, idtLongInt, 4)     \
  F(AtvgrCode, idtZString, 6)          \
  F(BankCode, idtZString, 9)           \
  F(BankAccount, idtZString, 11)       \
  F(BankAccType, idtZString, 3)        \
  F(BankAccGroup, idtZString, 5)       \
  F(SkipVATIncompany, idtBoolean, 1)   \
  F(Baejarnumer, idtZString, 11)       \
  F(Bunadarsambandssvaedi, idtZString, 11) \
  F(Landnumer, idtZString, 11)         \
  F(FirstTimeSetup, idtLongInt, 4)     \
  F(Password, idtPassword, 11)         \
  F(PayrollPassword, idtPassword, 11)  \
  F(OrlofBankCode, idtZString, 9)      \
  F(TypeOfFarmCompany, idtLongInt, 4)  \
  F(IFDEF, idtZString, 31)             \
  F(Address4, idtZString, 31)          \
  F(WebNationLinkUN, idtZString, 21)   \
  F(WebNationLinkPW, idtPassword, 21)  \
  F(AthleticClubNumber, idtZString, 5) \
  F(AtvgrCodeISAT2008, idtZString, 7)  \
  F(ExtraFeeLicence, idtZString, 11)   \
  F(ExtraFeeValidTo, idtDate, 4)       \
  F(CompanyUsedForTesting, idtBoolean, 1) \
  F(CompanyBackgroundColor, idtLongInt, 4)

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
  static constexpr int kByCompanyId = 1;

  explicit _TBaseTableGeComp(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeCompClass); }
};

class _TTableGeComp : public _TBaseTableGeComp {
public:
  using _TBaseTableGeComp::_TBaseTableGeComp;
};

}  // namespace zv
