// Logins of users: whether one is recorded, and this connection's own login row, kept locked while
// the connection holds it so that others see the login as open.
#include "tables/system/user_services.h"

#include <cstdlib>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/date_time.h"
#include "foundation/machine_identity.h"
#include "engine/key_value_lock.h"
#include "tables/system/company.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/menus.h"
#include "tables/system/user_groups.h"
#include "tables/system/user_links.h"
#include "lookups/system_lookups.h"
#include "tables/system/users.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"
#include "foundation/installation_defines.h"
#include "foundation/message_boxes.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/tracer.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "platform/name_compare.h"

namespace zv {

namespace {

// Strips spaces at both ends but leaves tabs and inner spaces. For "  ab c " the first non-blank
// is at 2 and the last at 5, so 4 characters remain, "ab c"; a text of spaces alone gives an empty
// string.
std::string TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

}  // namespace

// On success the shared table stays on the row found, and SetUserLoggedIn relies on that when it
// calls Edit straight afterwards.
bool UserLoggedInExists(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                        const std::string& system) {
  _TTableLoggedIn* t = getLoggedInTable(db);
  t->SetIndexNumber(_TTableLoggedIn::kByRecordTypeUserIdSystem);
  return t->Findkey({recordType, userId, system});
}

bool SetUserLoggedIn(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                     const std::string& system) {
  _TTableLoggedIn* t = getLoggedInTable(db);
  // The login's key is held while its row is looked for and made: two processes logging one user
  // in to one system at once each made a row, and one of them outlived every logout.
  const TKeyValueHold login(*t, "login " + std::to_string(recordType) + ":" + UpperNameCase(userId) + ":" +
                                    UpperNameCase(system));
  // An existing row is reused, so a repeated login refreshes its machine, time and company instead
  // of adding a second row.
  if (UserLoggedInExists(db, recordType, userId, system))
    t->Edit();
  else
    t->Insert();
  // A row refused at its write is dropped, not left for the next write on the shared table.
  TzvTableState undo;
  // Declared after the key hold, so it is destroyed first: a refused row is cancelled while the
  // login's key is still held.
  undo.OnExit([&] {
    if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
  });
  LoggedInObject& o = t->Obj();
  o.UserId->SetAsString(userId);
  o.RecordType->SetAsInteger(recordType);
  o.System->SetAsString(system);
  o.CompanyId->SetAsString(
      settings_rows::FieldOf(db.CurrentCompanyTable(), "CompanyId").AsString());
  o.MACAddress->SetAsString(GetMACAddressString());
  o.LoggedInTime->SetAsFloat(LocalNow());
  o.ComputerName->SetAsString(GetComputerName());
  o.TerminalName->SetAsString(GetTerminalName());
  const bool remote = RunningInRDC();
  o.RDCClient->SetAsBoolean(remote);
  if (remote) {
    // getenv returns null when the variable is not set, and a string_view must not be built from
    // null, hence the empty text in its place.
    const char* session = std::getenv("SESSIONNAME");
    o.SessionName->SetAsString(TrimBlanks(session ? session : ""));
  }
  t->Post();
  // Reached only when Post did not throw; an exception before this point leaves the exit handler
  // to cancel the row.
  undo.KeepChanges();
  // The row stays locked while this connection holds it, so others see the login as open.
  db.SetUserLoggedInBookmark(t->Lock(lmS_WAIT_LOCK).RecPtr);
  return true;
}

}  // namespace zv

// ---- users, flags, keys, groups and companies

namespace zv {

namespace {

using settings_rows::FieldOf;

bool IsAdministratorId(std::string_view id) { return SameNameNoCase(id, "admin"); }

// An empty user id stands for the database's own user.
std::string Wanted(TzvDefaultDatabase& db, const std::string& userId) {
  return userId.empty() ? db.UserId() : userId;
}

TzvTable& Users(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEUSERS); }

}  // namespace

// Searches by user id alone, so a login row of any record type or system counts.
bool UserIsLoggedIn(TzvDefaultDatabase& db, const std::string& userId) {
  _TTableLoggedIn* t = getLoggedInTable(db);
  t->SetIndexNumber(_TTableLoggedIn::kByUserId);
  return t->Findkey({userId});
}

bool RemoveUserLoggedIn(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                        const std::string& system) {
  // A bookmark of 0 means this connection holds no login row. Nothing is deleted then, even if a
  // row with the same key exists.
  if (db.UserLoggedInBookmark() == 0) return false;
  _TTableLoggedIn* t = getLoggedInTable(db);
  // The lock is released and the bookmark cleared before the row is looked for. If the row is
  // already gone the result is false, but the connection no longer counts as holding a login, and
  // a second call stops at the first test.
  t->UnLock(db.UserLoggedInBookmark());
  db.SetUserLoggedInBookmark(0);
  t->SetIndexNumber(_TTableLoggedIn::kByRecordTypeUserIdSystem);
  if (!t->Findkey({recordType, userId, system})) return false;
  t->Delete();
  return true;
}

// An unknown record id gives an empty string, not an exception.
std::string GetUserIdFromUserRecId(TzvDefaultDatabase& db, int32_t userRecId) {
  TzvTable& t = Users(db);
  t.SetIndexNumber(_TTableUsers::kByRecordId);
  return t.Findkey({userRecId}) ? FieldOf(t, "UserId").AsString() : std::string();
}

// GetUser is called for its effect on the shared users table: the record id is then read from
// whatever row that table stands on.
int32_t UserRecordID(TzvDefaultDatabase& db, const std::string& userId) {
  db.GetUser(userId);
  return FieldOf(Users(db), "RecordId").AsInteger();
}

// Compares the id stored in the row GetUser arrived at, not the argument. Letter case does not
// matter, so "Admin" and "ADMIN" both match.
bool isAdmin(TzvDefaultDatabase& db, const std::string& userId) {
  db.GetUser(userId);
  const std::string found = FieldOf(Users(db), "UserId").AsString();
  return !found.empty() && IsAdministratorId(found);
}

// With raiseIfNot set, both a missing and a closed user raise, so a normal return means the user
// is open. Without it a missing user gives false, the same answer as an open one.
bool UserIsClosed(TzvDefaultDatabase& db, const std::string& userId, bool raiseIfNot) {
  TzvTable& t = Users(db);
  t.SetIndexNumber(_TTableUsers::kByUserId);
  if (!t.Findkey({userId})) {
    if (raiseIfNot) throw Exception(notexistsText(zvFormatString("Notandi", {}, 3030137), userId));
    return false;
  }
  const bool closed = FieldOf(t, "Closed").AsBoolean();
  if (closed && raiseIfNot) throw Exception(zvFormatString("Notandi %s er óvirkur.", {userId}, 3033359));
  return closed;
}

std::string UserSystemMenuId(TzvDefaultDatabase& db, const std::string& userId) {
  db.GetUser(userId);
  return FieldOf(Users(db), "SystemMenuId").AsString();
}

// The field's type decides how it is read, so the same call serves boolean flags and text fields:
// a text of "0" still counts as set.
bool UserFlag(TzvDefaultDatabase& db, const char* fieldName) {
  db.GetUser({});
  TzvField& f = FieldOf(Users(db), fieldName);
  // A flag kept as text counts as set when it holds anything.
  if (f.Group() == TzvDataGroup::ZS) return !f.AsString().empty();
  return f.AsBoolean();
}

bool UserIsINItemQualityControlUser(TzvDefaultDatabase& db, bool showMessage) {
  const bool flag = UserFlag(db, "INItemQualityControlUser");
  if (!flag && showMessage) {
    // UserFlag has just read its flag from this shared table, so the id and name in the message
    // come from the same row without another search.
    TzvTable& t = Users(db);
    ErrorBox(zvFormatString("Due to quality control. User %s %s is not permitted to create invoices.%sAfter "
                            "this dialog a confirmation dialog appears.",
                            {FieldOf(t, "UserId").AsString(), FieldOf(t, "Name").AsString(), "\n"}, 3038501));
  }
  return flag;
}

void setUserMouseSelectCell(TzvDefaultDatabase& db, bool value) {
  TzvTable& t = Users(db);
  t.SetIndexNumber(_TTableUsers::kByUserId);
  // Without a row for the current user the setting is dropped silently.
  if (!t.Findkey({db.UserId()})) return;
  t.Edit();
  FieldOf(t, "MouseSelectCell").SetAsBoolean(value);
  t.Post();
}

// Does nothing for a user who is no longer in the users table, so it has to run before the user's
// own record is deleted.
void RemoveUserFromUserCompanyTable(TzvDefaultDatabase& db, const std::string& userId) {
  if (!UserExists(db, userId, false)) return;
  TzvTable& t = db.SharedTable(IDTABLEUSERCOMPANY);
  t.SetIndexNumber(_TTableUserCompany::kByUserIdCompany);
  // Only the leading segment of (UserId, Company) is given, so the range covers the user's rows in
  // all companies. The loop below has no Next because it counts on Delete moving on to the
  // following row: three rows take three passes.
  t.SetRange({userId}, {userId});
  t.First();
  while (!t.Eof()) t.Delete();
}

bool UserHasAPIKey(TzvDefaultDatabase& db, const std::string& userId) {
  TzvTable& t = db.SharedTable(&k_TTableUserApiKeysClass);
  t.SetIndexNumber(_TTableUserApiKeys::kByUserId);
  return t.Findkey({userId});
}

bool UserAPIKeyExists(TzvDefaultDatabase& db, const std::string& apiKey) {
  // A blank key is no key: a row whose key was left empty never stands for its user.
  if (apiKey.find_first_not_of(" \t") == std::string::npos) return false;
  TzvTable& t = db.SharedTable(&k_TTableUserApiKeysClass);
  t.SetIndexNumber(_TTableUserApiKeys::kByApiKey);
  return t.Findkey({apiKey});
}

// Depends on UserAPIKeyExists having left the shared keys table on the matching row, from which
// the user id is read. A blank or unknown key gives an empty string.
std::string GetUserFromAPIKey(TzvDefaultDatabase& db, const std::string& apiKey) {
  return UserAPIKeyExists(db, apiKey) ? FieldOf(db.SharedTable(&k_TTableUserApiKeysClass), "UserId").AsString()
                                      : std::string();
}

bool UserHasNotification(TzvDefaultDatabase&, const std::string&) { return false; }

// The members come in sequence number order. A group without members gives a null pointer instead
// of an empty list, so callers must test before using it.
std::unique_ptr<std::vector<std::string>> GetUserListByGroupId(TzvDefaultDatabase& db, int32_t groupRecId) {
  TzvTable& t = db.SharedTable(IDTABLEUSERGROUPLINES);
  t.SetIndexNumber(_TTableUserGroupLine::kByHeadIdSequenceNumber);
  t.SetRange({groupRecId}, {groupRecId});
  t.First();
  if (t.Eof()) return nullptr;
  auto list = std::make_unique<std::vector<std::string>>();
  for (; !t.Eof(); t.Next()) list->push_back(FieldOf(t, "UserId").AsString());
  return list;
}

// Goes from the group's text id to its record id, because the member lines know their head only by
// the latter. An unknown group gives false, and the scan stops at the first matching member.
bool UserInUserGroup(TzvDefaultDatabase& db, const std::string& userId, const std::string& userGroupId) {
  TzvTable& heads = db.SharedTable(IDTABLEUSERGROUPHEADS);
  heads.SetIndexNumber(_TTableUserGroupHead::kByUserGroupId);
  if (!heads.Findkey({userGroupId})) return false;
  const int32_t headId = FieldOf(heads, "RecordId").AsInteger();
  TzvTable& lines = db.SharedTable(IDTABLEUSERGROUPLINES);
  lines.SetIndexNumber(_TTableUserGroupLine::kByHeadIdSequenceNumber);
  lines.SetRange({headId}, {headId});
  for (lines.First(); !lines.Eof(); lines.Next())
    if (StringMin(FieldOf(lines, "UserId").AsString(), userId) == 0) return true;
  return false;
}

bool UserCanUseCompany(TzvDefaultDatabase& db, const std::string& company, const std::string& user) {
  if (db.UserIsAdmin()) return true;
  if (db.UserHasASPServiceRights({})) return true;
  if (FileExistsEx(TThePathsManager().ExePath() + "USVALID.TXT")) {
    // The file opens every company to every user: say so where the administrator will look.
    if (!db.fAllCompaniesOpenLogged) {
      GetSmartInspectTracer().LogMessage("USVALID.TXT opens every company to every user");
      db.fAllCompaniesOpenLogged = true;
    }
    return true;
  }
  // The company groups are consulted only when none of the tests above has settled the answer.
  return UserAndCompanyLinkExists(db, Wanted(db, user), company);
}

// Looks for a chain from the user's links to a company group, and from that group to a line
// holding the company.
bool UserAndCompanyLinkExists(TzvDefaultDatabase& db, const std::string& userId, const std::string& companyId) {
  TzvTable& heads = db.SharedTable(IDTABLECOMPANYGROUPHEADS);
  heads.SetIndexNumber(_TTableCompanyGroupHead::kByRecordId);
  // A range left by an earlier user of the shared table could make it look empty, and the next
  // test would then allow everything.
  heads.CancelRange();
  heads.First();
  // While no company group is defined at all, every user counts as linked to every company; the
  // first group created turns the restriction on.
  if (heads.Eof()) return true;
  TzvTable& lines = db.SharedTable(IDTABLECOMPANYGROUPLINES);
  TzvTable& links = db.SharedTable(IDTABLECOMPANYGROUPLINKS);
  lines.SetIndexNumber(_TTableCompanyGroupLine::kByHeadIdItemTypeItemId);
  // The heads were read by record id for the emptiness test; the loop searches them by the group's
  // text id, so the index has to change before it.
  heads.SetIndexNumber(_TTableCompanyGroupHead::kByCompanyGroupId);
  links.SetIndexNumber(_TTableCompanyGroupLink::kByItemId);
  links.SetRange({userId}, {userId});
  bool found = false;
  {
    TzvTableState restore;
    // Cancels the range however the block is left, an exception included, so that the next user of
    // the shared links table sees all rows.
    restore.OnExit([&] { links.CancelRange(); });
    for (links.First(); !links.Eof() && !found; links.Next()) {
      // A link whose group no longer exists is passed over, not taken as a failure.
      if (!heads.Findkey({FieldOf(links, "CompanyGroupId").AsString()})) continue;
      found = lines.Findkey({FieldOf(heads, "RecordId").AsInteger(), 0, companyId});
    }
  }
  return found;
}

bool OnlyOnezvMenu(TzvDefaultDatabase& db) {
  TzvTable& menus = db.SharedTable(&k_TTableZvMenusClass);
  // Done before counting, so that a range set by another user of the shared table is no longer in
  // force.
  menus.CancelRange();
  return menus.RecordCount() == 1;
}

bool zvMenuOk(TzvDefaultDatabase& db, const std::string& menuId) {
  // This call has to come first: the menu file name below is read from the row it leaves the
  // shared menus table on. A menu passes only if both its row and its file exist.
  if (!ZvMenuExists(db, menuId, false)) return false;
  auto& menus = static_cast<_TTableZvMenus&>(db.SharedTable(&k_TTableZvMenusClass));
  return MenuFileExists(PathWithSlash(menus.MenuPath()), menus.Obj().MenuFile->AsString());
}

}  // namespace zv
