// The system module's lookups and its rows of the view-id table: companies, menus and languages
// of the installation.
#include "lookups/system_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/company_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

// Captions with the same text still carry different numbers: kUser and kUserInGroup both read
// "Notandi", kLanguage and kSupportedLanguage both "Tungumál". Pass the one that belongs to the
// table sought.
constexpr TzvLookupCaption kCompany{"Fyrirtæki", 3019345};
constexpr TzvLookupCaption kCompanyExtra{"Fyrirtæki-aukaupplýsingar", 3040589};
constexpr TzvLookupCaption kCompanyGroup{"Fyrirtækjahópur", 3038242};
constexpr TzvLookupCaption kCompanyInGroup{"Fyrirtæki í hóp", 3043291};
constexpr TzvLookupCaption kUser{"Notandi", 3030137};
constexpr TzvLookupCaption kUserGroup{"Notandahópur", 3023302};
constexpr TzvLookupCaption kUserInGroup{"Notandi", 3043253};
constexpr TzvLookupCaption kMenu{"Valmynd", 3038243};
constexpr TzvLookupCaption kLanguage{"Tungumál", 3038244};
constexpr TzvLookupCaption kSupportedLanguage{"Tungumál", 3038153};

// A text key that is empty is a miss without a seek.
bool SeekText(TzvTable& t, const std::string& key, bool raiseIfNot, const TzvLookupCaption& caption) {
  // The table is not moved here, so it may still stand on the row of an earlier lookup. Check the
  // answer before reading fields from it.
  if (key.empty()) return MissingKey(caption, key, raiseIfNot);
  return LookupExists(t, 1, key, raiseIfNot, caption);
}

std::string DescribeCompany(const TzvViewIdRequest& r) { return CompanyName(r.Db, r.Value); }
std::string DescribeMenu(const TzvViewIdRequest& r) { return ZvMenuDescription(r.Db, r.Value); }
// ZV_DESCRIBE passes just the database and the value, so this row needs a function of its own to
// ask for the local name.
std::string DescribeLanguage(const TzvViewIdRequest& r) { return LanguageName(r.Db, r.Value, false); }

// The order of rows is free, since the registry sorts them, but a view id may stand in one
// module's list only: a second 4134 anywhere makes the first FindViewIdLookup throw. Exists and
// Color are left null, so these ids keep the plain seek and have no colour.
constexpr TzvViewIdLookup kRows[] = {
    {4134, DescribeCompany},
    {12036, DescribeCompany},
    {12039, DescribeMenu},
    {12085, DescribeLanguage},
};

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, and
// view_id_modules.cpp takes this list's address. The list only points at kRows, which must
// therefore keep static storage.
extern const TzvViewIdLookupList kSystemViewIdLookups{"SYSTEM", kRows};

bool CompanyExists(TzvDefaultDatabase& db, int32_t recordId) {
  return LookupExists(db.SharedTable(IDTABLECOMPANY), 0, recordId, false, kCompany);
}

bool GeCompanyExtraExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return SeekText(db.SharedTable(IDTABLEGECOMPANYEXTRA), number, raiseIfNot, kCompanyExtra);
}

bool CompanyGroupHeadExists(TzvDefaultDatabase& db, const std::string& companyGroupId, bool raiseIfNot) {
  return SeekText(db.SharedTable(IDTABLECOMPANYGROUPHEADS), companyGroupId, raiseIfNot, kCompanyGroup);
}

bool CompanyGroupLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t itemType,
                            const std::string& itemId, bool raiseIfNot) {
  if (itemId.empty()) return MissingKey(kCompanyInGroup, itemId, raiseIfNot);
  // All three parts form the key, but a miss names just the last argument: for head 7, type 1,
  // item "A12" the message shows "A12".
  return LookupExists(db.SharedTable(IDTABLECOMPANYGROUPLINES), 1, {headId, itemType, itemId},
                      raiseIfNot, kCompanyInGroup, itemId);
}

bool CompanyGroupLinkExists(TzvDefaultDatabase& db, const std::string& companyGroupId,
                            const std::string& itemId, bool raiseIfNot) {
  // Either part being empty is a miss without a seek, and the group id is reported in both cases:
  // group "G1" with an empty item names "G1".
  if (companyGroupId.empty() || itemId.empty())
    return MissingKey(kCompanyGroup, companyGroupId, raiseIfNot);
  return LookupExists(db.SharedTable(IDTABLECOMPANYGROUPLINKS), 1, {companyGroupId, itemId},
                      raiseIfNot, kCompanyGroup, companyGroupId);
}

bool UserExists(TzvDefaultDatabase& db, int32_t userRecordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEUSERS), 0, userRecordId, raiseIfNot, kUser);
}

bool UserGroupHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The type of the key picks the overload and with it the index: the text "12" is sought as a
  // group's number in index 1, the integer 12 as a record id in index 0.
  return LookupExists(db.SharedTable(IDTABLEUSERGROUPHEADS), 1, number, raiseIfNot, kUserGroup);
}

bool UserGroupHeadExists(TzvDefaultDatabase& db, int32_t userGroupRecordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEUSERGROUPHEADS), 0, userGroupRecordId, raiseIfNot,
                      kUserGroup);
}

bool UserGroupLineExists(TzvDefaultDatabase& db, const std::string& headId, const std::string& userId,
                         bool raiseIfNot) {
  // The group's record id comes as text; the key holds it as a number.
  return LookupExists(db.SharedTable(IDTABLEUSERGROUPLINES), 1, {headId, userId}, raiseIfNot,
                      kUserInGroup, userId);
}

bool ZvMenuExists(TzvDefaultDatabase& db, const std::string& menuId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEZVMENUS), 1, menuId, raiseIfNot, kMenu);
}

bool LanguageExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLELANGUAGE), 1, number, raiseIfNot, kLanguage);
}

bool SupportedLanguageExists(TzvDefaultDatabase& db, const std::string& langCode, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLESUPPORTEDLANGUAGES), 1, langCode, raiseIfNot,
                      kSupportedLanguage);
}

std::string UserGroupHeadName(TzvDefaultDatabase& db, const std::string& number) {
  // The arguments may be evaluated in either order, because SharedTable only hands over the table
  // and the field is read inside LookupText, after the seek is done. Both calls must name the same
  // table, or the text would come from a row the seek never chose.
  return LookupText(UserGroupHeadExists(db, number, false), db.SharedTable(IDTABLEUSERGROUPHEADS),
                    "Name");
}

std::string ZvMenuDescription(TzvDefaultDatabase& db, const std::string& menuId) {
  // The text is returned by value, so a later seek that moves the shared menu table does not
  // change it.
  return LookupText(ZvMenuExists(db, menuId, false), db.SharedTable(IDTABLEZVMENUS), "Description");
}

std::string LanguageName(TzvDefaultDatabase& db, const std::string& number, bool englishName) {
  return LookupText(LanguageExists(db, number, false), db.SharedTable(IDTABLELANGUAGE),
                    englishName ? "EnglishName" : "LocalName");
}

}  // namespace zv
