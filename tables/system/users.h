// The installation's user register (SYSTEM folder): identity, menu, window layout, rights flags,
// language and e-mail settings of each user. The facade's user services read it.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_USERS_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(UserId, idtZString, 21)                \
  F(Password, idtPassword, 21)             \
  F(Name, idtZString, 41)                  \
  F(LastCompany, idtZString, 9)            \
  F(MainFormBoundsLeft, idtLongInt, 4)     \
  F(MainFormBoundsTop, idtLongInt, 4)      \
  F(MainFormBoundsWidth, idtLongInt, 4)    \
  F(MainFormBoundsHeight, idtLongInt, 4)   \
  F(WindowState, idtCombo, 1)              \
  F(UserDirectory, idtZString, 81)         \
  F(SystemMenuId, idtZString, 21)          \
  F(LastMenuFileName, idtZString, 81)      \
  F(Closed, idtBoolean, 1)                 \
  F(Employee, idtZString, 11)              \
  F(HasAdminRights, idtBoolean, 1)         \
  F(SystemMenuIdChanged, idtBoolean, 1)    \
  F(NotifyOnEDIORDERS, idtBoolean, 1)      \
  F(NotifyOnEDICUSRES, idtBoolean, 1)      \
  F(LanguageCode, idtZString, 6)           \
  F(MD5String, idtZString, 33)             \
  F(LockedSalesperson, idtZString, 11)     \
  F(NoSystemMenuRights, idtBoolean, 1)     \
  F(NoInfoTreeRights, idtBoolean, 1)       \
  F(NoCostPriceInfoRights, idtBoolean, 1)  \
  F(Dim1, idtZString, 11)                  \
  F(UsesTimeClockFromZV, idtBoolean, 1)    \
  F(ShowWelcomeScreen, idtBoolean, 1)      \
  F(DefaultCompany, idtZString, 9)         \
  F(SPSODiscPersClosed, idtBoolean, 1)     \
  F(SPSOUnitPriceClosed, idtBoolean, 1)    \
  F(SPSOPriceGroupClosed, idtBoolean, 1)   \
  F(HasASPServiceRights, idtBoolean, 1)    \
  F(SPSOVATChangeClosed, idtBoolean, 1)    \
  F(AllwaysUseUserMail, idtBoolean, 1)     \
  F(EmailAddress, idtZString, 81)          \
  F(SMTPHost, idtZString, 81)              \
  F(POPHost, idtZString, 81)               \
  F(EmailUserName, idtZString, 81)         \
  F(EmailPassword, idtPassword, 41)        \
  F(ShortName, idtZString, 11)             \
  F(MouseSelectCell, idtBoolean, 1)        \
  F(SOAllowedToChangeMargin, idtBoolean, 1) \
  F(HideToolButtonCaption, idtBoolean, 1)  \
  F(INItemQualityControlUser, idtBoolean, 1) \
  F(TimeClockRightsToChange, idtCombo, 1)  \
  F(PjTimeJournalsScope, idtCombo, 1)      \
  F(PjCostJournalsScope, idtCombo, 1)      \
  F(INCanUnitChangeItems, idtBoolean, 1)   \
  F(IsAccountantLogin, idtBoolean, 1)      \
  F(UserType, idtCombo, 1)                 \
  F(DisableCompanyImport, idtBoolean, 1)   \
  F(DisableCompanyExport, idtBoolean, 1)   \
  F(SPAAuthentication, idtBoolean, 1)      \
  F(SMTPSecureType, idtCombo, 1)           \
  F(SMTPPort, idtLongInt, 4)               \
  F(SMTPUsername, idtZString, 81)          \
  F(SMTPPassword, idtPassword, 41)         \
  F(APConfirmNoInvoiceChange, idtBoolean, 1) \
  F(GLOnlyEmployeeDim1Trans, idtBoolean, 1) \
  F(DisableSupporterAccess, idtBoolean, 1) \
  F(CC, idtZString, 81)                    \
  F(BCC, idtZString, 81)                   \
  F(UserRoles, idtZString, 81)             \
  F(SpecialRights, idtZString, 81)         \
  F(UserExternalId, idtZString, 41)        \
  F(HashedPassword, idtPassword, 65)        \
  F(HashedPasswordSalt, idtPassword, 33)    \
  F(ExternalCredentialsExpireDate, idtDateTime, 8) \
  F(EncryptedEmailPassword, idtPassword, 129) \
  F(EncryptedSMTPPassword, idtPassword, 129) \
  F(SMTPSSLVersion, idtLongInt, 4)

#define ZV_LOGGEDIN_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(RecordType, idtLongInt, 4)  \
  F(System, idtZString, 21)     \
  F(UserId, idtZString, 21)     \
  F(CompanyId, idtZString, 9)   \
  F(MACAddress, idtZString, 18) \
  F(LoggedInTime, idtDateTime, 8) \
  F(ComputerName, idtZString, 41) \
  F(WindowHandle, idtLongInt, 4) \
  F(TaskId, idtLongInt, 4)      \
  F(ProcessId, idtLongInt, 4)   \
  F(RDCClient, idtBoolean, 1)   \
  F(SessionName, idtZString, 41) \
  F(TerminalName, idtZString, 41)

extern const TzvTableLayout kUsersLayout;     // USERS, table id 12035
extern const TzvTableLayout kLoggedInLayout;  // LOGGEDIN, table id 12037

class LoggedInObject : public TFieldsBaseObject {
public:
  LoggedInObject() : TFieldsBaseObject(kLoggedInLayout) {}
  ZV_RECORD_SLOTS(ZV_LOGGEDIN_FIELDS)
};

class UserObject : public TFieldsBaseObject {
public:
  UserObject() : TFieldsBaseObject(kUsersLayout) {}
  ZV_RECORD_SLOTS(ZV_USERS_FIELDS)
};

extern const TzvTableClassInfo k_TBaseTableUsersClass;
extern const TzvTableClassInfo k_TTableUsersClass;
extern const TzvTableClassInfo k_TTableLoggedInClass;

// "USERS.DAT" in the SYSTEM folder. Index 1 is UserId, index 3 leads with Employee.
class _TBaseTableUsers : public TzvRecordTable<UserObject> {
public:
  explicit _TBaseTableUsers(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableUsersClass); }
};

// The working class: which fields the logged-on user may see, a new user's defaults, the fields
// kept consistent, the rules of a valid user and who may not be deleted. Used on the thread of
// its database, which must be the facade.
class _TTableUsers : public _TBaseTableUsers {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByUserId = 1;
  static constexpr int kByEmployee = 3;

  explicit _TTableUsers(TzvDatabase* database = nullptr);
  // Set before opening by a host that shows a simplified user screen: level 1 hides the
  // dimension, level 2 the dimension and the employee.
  bool SimpleMode = false;
  uint8_t SimpleModeLevel = 0;

  // The rules of a valid user; raises the engine's validation error with the first broken one.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Refuses the administrator (the text in errorText), the logged-on user, a user with an open
  // login and a user with an API key (those three show their message and leave errorText empty).
  using TzvTable::CanDelete;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoAfterOpen() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  void InternalPost() override;
  void DoFieldChange(TzvField& field) override;
};

// "LOGGEDIN" in the SYSTEM folder: one row per open login, locked while the login lasts. Index 1
// is UserId, index 2 (RecordType, UserId, System).
class _TTableLoggedIn : public TzvRecordTable<LoggedInObject> {
public:
  static constexpr int kByUserId = 1;
  static constexpr int kByRecordTypeUserIdSystem = 2;

  explicit _TTableLoggedIn(TzvDatabase* database = nullptr);
};

}  // namespace zv
