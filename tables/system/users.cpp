/*
 * Defines the installation's two tables of users and open logins, with their fields, indexes and
 * layouts, and the rules of the user register. The rules sit in overridden steps that call the
 * base step as well: opening hides fields the logged-on user may not see, a new row gets defaults,
 * a changed field fills in others, and posting derives the SSL version. Validation and deletion
 * ask the facade's user services, so the table's database must be the facade.
 */
#include "tables/system/users.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/message_boxes.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/system_lookups.h"
#include "platform/name_compare.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kUsersFields[] = {ZV_USERS_FIELDS(ZV_FIELD_DECL)};
// The position in this array is the index number that kByRecordId, kByUserId (1) and kByEmployee
// (3) refer to, so reordering the entries breaks those constants. Index 1 has no kdDuplicates,
// which keeps user ids unique.
constexpr TzvKeyDecl kUsersKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("UserId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
    {kdDuplicates | kdModifiable, {"UserExternalId"}},
};

constexpr TzvFieldDecl kLoggedInFields[] = {ZV_LOGGEDIN_FIELDS(ZV_FIELD_DECL)};
// Both user indexes allow duplicates, so one user can have several login rows, even with the same
// record type and system.
constexpr TzvKeyDecl kLoggedInKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserId")}},
    {kdDuplicates | kdModifiable, {"RecordType", AltCollate("UserId"), AltCollate("System")}},
};

// True for an empty text too, since find_first_not_of then also returns npos. Only the space
// character counts as blank, not a tab.
bool UsersIsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Dimension 1 is in use when the company's setting "GE-DIM1" says so; without a company there
// is no setting to read.
bool UserDim1Visible(TzvDefaultDatabase& db) {
  return !db.GetCompany().empty() && db.GetGeCtrlNumber(setting::kGeDim1) != 0;
}

}  // namespace

// constinit has the layout initialised at compile time, so it is ready for a table object built
// during static initialisation. The class info defined below is only referred to by address.
constinit const TzvTableLayout kLoggedInLayout{
    .PhysicalName = "LOGGEDIN", .TableId = IDTABLELOGGEDIN, .DisplayName = "Innskráningar",
    .Fields = kLoggedInFields, .RecordLength = 359, .Keys = kLoggedInKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableLoggedInClass};
ZV_TABLE_CLASS(_TTableLoggedIn, kTzvTableClass);

_TTableLoggedIn::_TTableLoggedIn(TzvDatabase* database) : TzvRecordTable(database, kLoggedInLayout) {}

constinit const TzvTableLayout kUsersLayout{
    .PhysicalName = "USERS", .TableId = IDTABLEUSERS, .DisplayName = "Notendur", .Fields = kUsersFields,
    .RecordLength = 1783, .Keys = kUsersKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUsersClass};

const TzvTableClassInfo k_TBaseTableUsersClass{"_TBaseTableUsers", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableUsers, k_TBaseTableUsersClass);

_TBaseTableUsers::_TBaseTableUsers(TzvDatabase* database) : TzvRecordTable(database, kUsersLayout) {}

_TTableUsers::_TTableUsers(TzvDatabase* database) : _TBaseTableUsers(database) {}

// The base step runs first because the lines after it write through the field pointers.
void _TTableUsers::DoCreateFields() {
  _TBaseTableUsers::DoCreateFields();
  UserObject& o = *fObj;
  o.Employee->StringRJust = true;
  o.SystemMenuId->Viewid = IDTABLEZVMENUS;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.LanguageCode->Viewid = IDTABLESUPPORTEDLANGUAGES;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.SMTPSSLVersion->SetDisplayLabel(zvFormatString("SSL útgáfa", {}, 3047857));
  o.POPHost->SetDisplayLabel(zvFormatString("Frá netfangi", {}, 3047858));
}

void _TTableUsers::DoAfterOpen() {
  _TBaseTableUsers::DoAfterOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  UserObject& o = Obj();
  // In simple mode level 1 hides Dim1 and level 2 hides Dim1 and Employee. Other levels hide
  // nothing by themselves, and the level has no effect while SimpleMode is false.
  if (!UserDim1Visible(db) || (SimpleMode && (SimpleModeLevel == 1 || SimpleModeLevel == 2)))
    HideField(o.Dim1);
  if (SimpleMode && SimpleModeLevel == 2) HideField(o.Employee);
  // Users who pass this test keep the rights fields, but see HasASPServiceRights only on an ASP
  // server. Those who fail it lose all the fields listed below, that one included.
  if (db.UserIsAdmin() || db.UserHasASPServiceRights({})) {
    if (!db.RunningOnASPServer) HideField(o.HasASPServiceRights);
  } else {
    for (TzvField* f : {o.HasAdminRights, o.LockedSalesperson, o.NoSystemMenuRights, o.NoInfoTreeRights,
                        o.NoCostPriceInfoRights, o.SOAllowedToChangeMargin, o.ShowWelcomeScreen,
                        o.SPSODiscPersClosed, o.SPSOUnitPriceClosed, o.SPSOPriceGroupClosed,
                        o.HasASPServiceRights, o.SPSOVATChangeClosed, o.APConfirmNoInvoiceChange,
                        o.GLOnlyEmployeeDim1Trans})
      HideField(f);
  }
  // This asks about admin rights separately from the test above, so the two groups of fields are
  // hidden independently of each other.
  if (db.UserHasAdminRights()) {
    // The EAN number setting names the company's address for received orders; without it nobody
    // is told of them.
    if (!db.GetCompany().empty() && db.GetGeCtrlString(setting::kEdiEanNumber).empty())
      HideField(o.NotifyOnEDIORDERS);
  } else {
    for (TzvField* f : {o.UserType, o.NotifyOnEDIORDERS, o.NotifyOnEDICUSRES}) HideField(f);
  }
  // These are hidden whatever rights the user has.
  for (TzvField* f : {o.HashedPassword, o.HashedPasswordSalt, o.ExternalCredentialsExpireDate})
    HideField(f);
}

void _TTableUsers::DoOnNewRecord() {
  _TBaseTableUsers::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  UserObject& o = Obj();
  // The same value that InternalPost derives for secure type 0.
  o.SMTPSSLVersion->SetAsInteger(-1);
  // The menu is filled in only when the register holds exactly one. The name is fixed, not read
  // from the register, and Validate still checks it like any other choice.
  if (OnlyOnezvMenu(db)) o.SystemMenuId->SetAsString("zvMain");
  o.ShowWelcomeScreen->SetAsBoolean(true);
  o.NoSystemMenuRights->SetAsBoolean(db.RunningOnASPServer);
}

void _TTableUsers::DoAfterInsert() {
  _TBaseTableUsers::DoAfterInsert();
  // The directory gets a generated name instead of the user id, so it does not depend on an id
  // that index 1 allows to change.
  Obj().UserDirectory->SetAsString(UniqueFileName());
}

void _TTableUsers::DoFieldChange(TzvField& field) {
  _TBaseTableUsers::DoFieldChange(field);
  UserObject& o = Obj();
  if (&field == o.Employee) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    std::string name;
    // An employee that is not found leaves Name as it was, and so does one with the same name,
    // which avoids a needless field change. Otherwise the employee's name replaces what was typed.
    if (GeEmployeeExists(db, o.Employee->AsString(), false, &name) &&
        StringMin(name, o.Name->AsString()) != 0)
      o.Name->SetAsString(name);
  } else if (&field == o.SMTPSecureType) {
    // Choosing a type overwrites the port: going from _cbSMTPNone to _cbSSL turns 25 into 465. A
    // port typed afterwards stays until the type changes again, and an unknown type leaves it
    // alone. The mask keeps the low byte, as the combo is one byte in the record.
    switch (o.SMTPSecureType->AsInteger() & 0xFF) {
      case _cbSMTPNone: o.SMTPPort->SetAsInteger(25); break;
      case _cbSSL: o.SMTPPort->SetAsInteger(465); break;
      case _cbTLS: o.SMTPPort->SetAsInteger(587); break;
      default: break;
    }
  }
}

void _TTableUsers::InternalPost() {
  UserObject& o = Obj();
  if (!o.POPHost->AsString().empty()) o.POPHost->SetAsString("");
  const int32_t secure = o.SMTPSecureType->AsInteger();
  // Type 0 gives -1, type 1 gives 1 and any other type gives 5. This is set before the base posts
  // the row, so an SSL version entered by hand is replaced on every post.
  o.SMTPSSLVersion->SetAsInteger(secure == 0 ? -1 : secure == 1 ? 1 : 5);
  _TBaseTableUsers::InternalPost();
}

void _TTableUsers::Validate(std::vector<std::string>* warningMessage) {
  _TBaseTableUsers::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  UserObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  // Keeps the first field that failed and passes the text on. When ThrowOrAddValidateMessage
  // returns instead of throwing, the later checks still run and the closing call gets the gathered
  // messages with that first field.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string userId = o.UserId->AsString();
  if (isAdmin(db, userId) && !db.UserHasAdminRights())
    fail(o.UserId, zvFormatString(
                       "Einungis notandi Admin má breyta upplýsingum um Admin notanda.%sVinsamlegast velið ESC.",
                       {"\n"}, 3006663));
  // An empty id must not be stored, because the user services take it to mean the logged-on user.
  if (UsersIsBlank(userId)) fail(o.UserId, zvFormatString("Slá verður inn notanda.", {}, 3006664));
  const std::string menu = o.SystemMenuId->AsString();
  if (UsersIsBlank(menu)) fail(o.SystemMenuId, zvFormatString("Velja verður kerfisvalmynd.", {}, 3006665));
  // Being in the register is not enough: the menu's file must also be in the menu folder.
  if (!zvMenuOk(db, menu)) fail(o.SystemMenuId, zvFormatString("Kerfisvalmynd er ekki rétt.", {}, 3006666));
  // A changed menu is noticed at the user's next logon; a user not stored yet has none stored.
  if (StringMin(UserSystemMenuId(db, userId), menu) != 0) o.SystemMenuIdChanged->SetAsBoolean(true);
  const std::string employee = o.Employee->AsString();
  if (!UsersIsBlank(employee) && !GeEmployeeExists(db, employee, false))
    fail(o.Employee, zvFormatString("Starfsmaður er ekki til.", {}, 3006667));
  const std::string language = o.LanguageCode->AsString();
  if (!UsersIsBlank(language) && !SupportedLanguageExists(db, language, false))
    fail(o.LanguageCode,
         zvFormatString("Valið tungumál er ekki til sem tungumál kerfis.", {}, 3006668));
  // The two rights contradict each other: the user could change a margin while barred from seeing
  // the cost price information.
  if (o.SOAllowedToChangeMargin->AsBoolean() && o.NoCostPriceInfoRights->AsBoolean())
    fail(o.SOAllowedToChangeMargin,
         zvFormatString("Valið er að leyfa að breyta framlegð í sölu en ekki er leyfilegt að sjá "
                        "kostn.verðs upplýsingar.",
                        {}, 3031506));
  const std::string email = _BOff_(o.EmailAddress->AsString());
  // An empty address is accepted; only one that has been filled in must be well formed.
  if (!email.empty() && !ValidEmailAddress(email))
    fail(o.EmailAddress, zvFormatString("Innslegið netfang er ekki á réttu formi", {}, 3039137));
  ThrowValidateMessageIfNeeded(messages, first);
}

bool _TTableUsers::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string userId = Obj().UserId->AsString();
  if (isAdmin(db, userId)) {
    errorText = zvFormatString("Ekki er leyfilegt að fella notandann admin.", {}, 3031813);
    return false;
  }
  // The refusals below show their own box, so no text may be left here from an earlier call.
  errorText.clear();
  // Tested before the login check, which could also match the user's own login row and would then
  // give the less specific message.
  if (userId == db.UserId()) {
    ErrorBox(zvFormatString("Þú ert loggaður inn í kerfið og má því ekki fella.", {}, 3006670));
    return false;
  }
  if (UserIsLoggedIn(db, userId)) {
    ErrorBox(zvFormatString("Notandi %s er loggaður inn í kerfið%sog því má ekki fella hann.",
                            {userId, "\n"}, 3006671));
    return false;
  }
  if (UserHasAPIKey(db, userId)) {
    ErrorBox(zvFormatString(
        "Notandi %s er virkur í öðru kerfi (zvSorvi, zvTamlo, annað)%sog því má ekki fella hann.",
        {userId, "\n"}, 3048254));
    return false;
  }
  return true;
}

}  // namespace zv
