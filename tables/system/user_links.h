// What hangs on a user in the SYSTEM folder besides his record: his defaults per company
// (USERCOMP) and the API keys that let other systems use his account (UAPIKEYS).
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_USERCOMPANY_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(UserId, idtZString, 21)                \
  F(Company, idtZString, 9)                \
  F(DefaultAccountPeriod, idtZString, 7)   \
  F(DefaultInvoiceDate, idtDate, 4)        \
  F(MenuId, idtZString, 21)

// The key is a secret: masked wherever it is shown or exported.
#define ZV_USERAPIKEYS_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(UserId, idtZString, 21)                \
  F(MediaType, idtZString, 41)             \
  F(ApiKey, idtPassword, 37)               \
  F(Company, idtZString, 9)

extern const TzvTableLayout kUserCompanyLayout;  // USERCOMP, table id 12045
extern const TzvTableLayout kUserApiKeysLayout;  // UAPIKEYS, table id 12124

class UserCompanyObject : public TFieldsBaseObject {
public:
  UserCompanyObject() : TFieldsBaseObject(kUserCompanyLayout) {}
  ZV_RECORD_SLOTS(ZV_USERCOMPANY_FIELDS)
};

class UserApiKeysKeysObject : public TFieldsBaseObject {
public:
  UserApiKeysKeysObject() : TFieldsBaseObject(kUserApiKeysLayout) {}
  ZV_RECORD_SLOTS(ZV_USERAPIKEYS_FIELDS)
};

extern const TzvTableClassInfo k_TBaseTableUserCompanyClass;
extern const TzvTableClassInfo k_TTableUserCompanyClass;
extern const TzvTableClassInfo k_TTableUserApiKeysClass;

// "USERCOMP.DAT": a user's default period, invoice date and menu in one company. Index 1 is
// (UserId, Company).
class _TBaseTableUserCompany : public TzvRecordTable<UserCompanyObject> {
public:
  explicit _TBaseTableUserCompany(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableUserCompanyClass); }
};

class _TTableUserCompany : public _TBaseTableUserCompany {
public:
  static constexpr int kByUserIdCompany = 1;

  using _TBaseTableUserCompany::_TBaseTableUserCompany;
};

// "UAPIKEYS.DAT": index 1 UserId, 2 (UserId, MediaType), 3 ApiKey. A new row gets a fresh key
// from the system's random source; a row whose key was emptied or blanked is never stored.
class _TTableUserApiKeys : public TzvRecordTable<UserApiKeysKeysObject> {
public:
  static constexpr int kByUserId = 1;
  static constexpr int kByApiKey = 3;

  explicit _TTableUserApiKeys(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoOnNewRecord() override;
  void InternalPost() override;
};

}  // namespace zv
