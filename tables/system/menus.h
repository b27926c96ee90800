// The installation's register of menus (SYSTEM folder): each menu names its file in the
// installation's menu folder. The register seeds itself with the main menu "zvMain" and never lets
// it go.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ZVMENUS_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(MenuId, idtZString, 21)        \
  F(MenuFile, idtZString, 81)      \
  F(Description, idtZString, 61)   \
  F(Filler, idtByte, 40)

extern const TzvTableLayout kZvMenusLayout;  // ZVMENUS, table id 12039

class zvMenusObject : public TFieldsBaseObject {
public:
  zvMenusObject() : TFieldsBaseObject(kZvMenusLayout) {}
  ZV_RECORD_SLOTS(ZV_ZVMENUS_FIELDS)
};

extern const TzvTableClassInfo k_TTableZvMenusClass;

// The main menu every installation has.
inline constexpr const char* kMainMenuId = "zvMain";
inline constexpr const char* kMainMenuFile = "zvMain.Mnu";

// Whether the menu file is in the menu folder. A name that is absolute or holds a folder
// separator or ".." names no file of the folder: false, without looking outside it.
bool MenuFileExists(const std::string& menuFolder, const std::string& menuFile);

// "ZVMENUS.DAT". Index 1 is MenuId.
class _TTableZvMenus : public TzvRecordTable<zvMenusObject> {
public:
  // The menu folder is the installation's (the paths manager's MenuPath).
  explicit _TTableZvMenus(TzvDatabase* database = nullptr);
  // The folder the menu files are checked in; a host that keeps them elsewhere sets it.
  const std::string& MenuPath() const { return fMenuPath; }
  void SetMenuPath(std::string value) { fMenuPath = std::move(value); }

  // A menu needs its id ("Slá verður inn auðkenni valmyndar.") and a file in the menu folder
  // ("Valmyndaskrá ekki til."); the first failing rule names the field.
  void Validate(std::vector<std::string>* warningMessage) override;
  // The main menu cannot be deleted: "zv aðalvalmynd má ekki fella." is shown and the delete
  // refused with an empty text.
  bool CanDelete(std::string& errorText) override;
  using TzvRecordTable::CanDelete;

protected:
  // An empty register gets the main menu, described by the installation's country.
  void DoAfterOpen() override;

private:
  std::string fMenuPath;
};

}  // namespace zv
