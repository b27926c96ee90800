/*
 * Keeps the register of menus usable from the first opening: an empty table is given its main
 * menu, and that row is then refused deletion. Validation ties each row to a real file, joining
 * the folder held in fMenuPath to the row's file name. That folder is read from the paths manager
 * at construction, so a host with another one must set it before rows are validated.
 */
#include "tables/system/menus.h"

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/installation_defines.h"
#include "foundation/message_boxes.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kMenusFields[] = {ZV_ZVMENUS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMenusKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("MenuId")}},
};

// A country not listed gets an empty description, which Validate does not object to.
std::string MainMenuDescription(TzvSupportedCountries country) {
  switch (country) {
    case _scIceland: return "zv - aðalvalmynd";
    case _scDenmark: return "zv - Hovedmenu";
    case _scSweden: return "zv - Huvudmeny";
    case _scEngland:
    case _scUSA: return "zv - Main Menu";
    default: return {};
  }
}

}  // namespace

constinit const TzvTableLayout kZvMenusLayout{
    .PhysicalName = "ZVMENUS", .TableId = IDTABLEZVMENUS, .DisplayName = "Valmyndir",
    .Fields = kMenusFields, .Keys = kMenusKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableZvMenusClass};

ZV_TABLE_CLASS(_TTableZvMenus, kTzvTableClass);

bool MenuFileExists(const std::string& menuFolder, const std::string& menuFile) {
  // A menu file is a plain name inside the menu folder; anything else would probe the disk
  // outside it on the word of a record.
  if (menuFile.empty() || menuFile.find_first_of("/\\:") != std::string::npos ||
      menuFile.find("..") != std::string::npos)
    return false;
  // The two parts are joined as they stand, so the folder must already end in a separator;
  // Validate sees to that with PathWithSlash.
  return FileExistsEx(menuFolder + menuFile);
}

_TTableZvMenus::_TTableZvMenus(TzvDatabase* database)
    : TzvRecordTable(database, kZvMenusLayout), fMenuPath(ThePathsManager().MenuPath()) {}

void _TTableZvMenus::DoAfterOpen() {
  TzvRecordTable::DoAfterOpen();
  First();
  if (!IsEmpty()) return;
  // A database of another type gives null here, and the description then falls back to the
  // Icelandic one.
  auto* db = dynamic_cast<TzvDefaultDatabase*>(Database());
  Insert();
  Obj().MenuId->SetAsString(kMainMenuId);
  Obj().MenuFile->SetAsString(kMainMenuFile);
  Obj().Description->SetAsString(MainMenuDescription(db ? db->SystemCountry() : _scIceland));
  try {
    Post();
  } catch (const EzvDatabaseError& e) {
    // Another user opening the empty register at the same moment seeded it first: his main menu
    // stands.
    Cancel();
    // The insert is cancelled before this test, so the table is out of insert mode even when
    // another error is passed on.
    if (e.ErrorNumber != rmstatus::DuplicateKey) throw;
    Refresh();
    First();
  }
}

void _TTableZvMenus::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TField* field = nullptr;
  auto fail = [&](TField* f, const std::string& text) {
    if (field == nullptr) field = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  if (BOff(Obj().MenuId->AsString()).empty())
    fail(Obj().MenuId, zvFormatString("Slá verður inn auðkenni valmyndar.", {}, 3006677));
  if (!MenuFileExists(PathWithSlash(fMenuPath), Obj().MenuFile->AsString()))
    fail(Obj().MenuFile, zvFormatString("Valmyndaskrá ekki til.", {}, 3006678));
  ThrowValidateMessageIfNeeded(messages, field);
}

bool _TTableZvMenus::CanDelete(std::string& errorText) {
  errorText.clear();
  if (Obj().MenuId->AsString() != kMainMenuId) return true;
  // The user is told here, so errorText stays empty and the false result alone carries the
  // refusal.
  ErrorBox(zvFormatString("zv aðalvalmynd má ekki fella.", {}, 3006679));
  return false;
}

}  // namespace zv
