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
  F(UserId, 1018, 21)                      \
  F(Password, 1032, 21)                    \
  F(Name, 1018, 41)                        \
  F(LastCompany, 1018, 9)                  \
  F(MainFormBoundsLeft, 1004, 4)           \
  F(MainFormBoundsTop, 1004, 4)            \
  F(MainFormBoundsWidth, 1004, 4)          \
  F(MainFormBoundsHeight, 1004, 4)         \
  F(WindowState, 1029, 1)                  \
  F(UserDirectory, 1018, 81)               \
  F(SystemMenuId, 1018, 21)                \
  F(LastMenuFileName, 1018, 81)            \
  F(Closed, 1023, 1)                       \
  F(Employee, 1018, 11)                    \
  F(HasAdminRights, 1023, 1)               \
  F(SystemMenuIdChanged, 1023, 1)          \
  F(NotifyOnEDIORDERS, 1023, 1)            \
  F(NotifyOnEDICUSRES, 1023, 1)            \
  F(LanguageCode, 1018, 6)                 \
  F(MD5String, 1018, 33)                   \
  F(LockedSalesperson, 1018, 11)           \
  F(NoSystemMenuRights, 1023, 1)           \
  F(NoInfoTreeRights, 1023, 1)             \
  F(NoCostPriceInfoRights, 1023, 1)        \
  F(Dim1, 1018, 11)                        \
  F(UsesTimeClockFromZV, 1023, 1)          \
  F(ShowWelcomeScreen, 1023, 1)            \
  F(DefaultCompany, 1018, 9)               \
  F(SPSODiscPersClosed, 1023, 1)           \
  F(SPSOUnitPriceClosed, 1023, 1)          \
  F(SPSOPriceGroupClosed, 1023, 1)         \
  F(HasASPServiceRights, 1023, 1)          \
  F(SPSOVATChangeClosed, 1023, 1)          \
  F(AllwaysUseUserMail, 1023, 1)           \
  F(EmailAddress, 1018, 81)                \
  F(SMTPHost, 1018, 81)                    \
  F(POPHost, 1018, 81)                     \
  F(EmailUserName, 1018, 81)               \
  F(EmailPassword, 1032, 41)               \
  F(ShortName, 1018, 11)                   \
  F(MouseSelectCell, 1023, 1)              \
  F(SOAllowedToChangeMargin, 1023, 1)      \
  F(HideToolButtonCaption, 1023, 1)        \
  F(INItemQualityControlUser, 1023, 1)     \
  F(TimeClockRightsToChange, 1029, 1)      \
  F(PjTimeJournalsScope, 1029, 1)          \
  F(PjCostJournalsScope, 1029, 1)          \
  F(INCanUnitChangeItems, 1023, 1)         \
  F(IsAccountantLogin, 1023, 1)            \
  F(UserType, 1029, 1)                     \
  F(DisableCompanyImport, 1023, 1)         \
  F(DisableCompanyExport, 1023, 1)         \
  F(SPAAuthentication, 1023, 1)            \
  F(SMTPSecureType, 1029, 1)               \
  F(SMTPPort, 1004, 4)                     \
  F(SMTPUsername, 1018, 81)                \
  F(SMTPPassword, 1032, 41)                \
  F(APConfirmNoInvoiceChange, 1023, 1)     \
  F(GLOnlyEmployeeDim1Trans, 1023, 1)      \
  F(DisableSupporterAccess, 1023, 1)       \
  F(CC, 1018, 81)                          \
  F(BCC, 1018, 81)                         \
  F(UserRoles, 1018, 81)                   \
  F(SpecialRights, 1018, 81)               \
  F(UserExternalId, 1018, 41)              \
  F(HashedPassword, 1018, 65)              \
  F(HashedPasswordSalt, 1018, 33)          \
  F(ExternalCredentialsExpireDate, 1040, 8) \
  F(EncryptedEmailPassword, 1018, 129)     \
  F(EncryptedSMTPPassword, 1018, 129)      \
  F(SMTPSSLVersion, 1004, 4)

#define ZV_LOGGEDIN_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(RecordType, 1004, 4)        \
  F(System, 1018, 21)           \
  F(UserId, 1018, 21)           \
  F(CompanyId, 1018, 9)         \
  F(MACAddress, 1018, 18)       \
  F(LoggedInTime, 1040, 8)      \
  F(ComputerName, 1018, 41)     \
  F(WindowHandle, 1004, 4)      \
  F(TaskId, 1004, 4)            \
  F(ProcessId, 1004, 4)         \
  F(RDCClient, 1023, 1)         \
  F(SessionName, 1018, 41)      \
  F(TerminalName, 1018, 41)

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

class _TTableUsers : public _TBaseTableUsers {
public:
  using _TBaseTableUsers::_TBaseTableUsers;
};

// "LOGGEDIN" in the SYSTEM folder: one row per open login, locked while the login lasts. Index 1
// is UserId, index 2 (RecordType, UserId, System).
class _TTableLoggedIn : public TzvRecordTable<LoggedInObject> {
public:
  explicit _TTableLoggedIn(TzvDatabase* database = nullptr);
};

}  // namespace zv
