/*
 * Registers the stock's item groups and items with the general module and lets it find an item's
 * picture sub-folder. The two sub-folder functions differ only in index and key type and share one
 * search, which opens its own item table.
 */
#include "tables/in/in_ports_for_ge.h"

#include <memory>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/ge/ge_ports.h"
#include "tables/in/in_items.h"

namespace zv {

namespace {

// These arrays have static storage, so they remain valid however long the general module refers to
// them.
constexpr TGeBudgetBreakOnRegister kStockBreakOn[] = {
    {.Type = 4, .TableId = IDTABLEINGROUPS, .NameField = "Description", .Caption = {"Vöruflokkur", 3018204}},
    {.Type = 5, .TableId = IDTABLEINITEMS, .NameField = "Description", .Caption = {"Vara", 3018205}},
};

constexpr TGePersonKindRegister kStockKinds[] = {
    {.Kind = 12, .TableId = IDTABLEINITEMS},
};

constexpr int32_t kItemDefaultBrowseImagePath = 24664;  // INDEFAULTBROWSEIMAGEPATH

// The item's own picture sub-folder: the item of the key on the index; empty when there is none.
std::string ImageSubFolder(TzvDefaultDatabase& db, int index, const Variant& key) {
  // A table of its own leaves the position and index of the shared item table untouched for other
  // code.
  std::unique_ptr<TzvTable> items;
  CreateOpenTable(&db, items, IDTABLEINITEMS);
  items->SetIndexNumber(index);
  // The key's type must suit the index: a number for the record id, a text for the code.
  if (!items->Findkey({key})) return {};
  TzvField* field = items->FieldByNameZv("ImageSubFolder");
  // A missing field gives the same empty result as a missing item.
  return field ? field->AsString() : std::string();
}

std::string ImageSubFolderOfRecord(TzvDefaultDatabase& db, int32_t recordId) {
  return ImageSubFolder(db, _TTableINItems::kByRecordId, Variant(recordId));
}

std::string ImageSubFolderOfCode(TzvDefaultDatabase& db, const std::string& code) {
  return ImageSubFolder(db, _TTableINItems::kByItemCode, Variant(code));
}

// Pairs the base folder setting with a search by record id; the port filled below searches by code
// instead.
constexpr TGeOwnPictureFolder kItemPictures[] = {
    {.TableId = IDTABLEINITEMS, .BaseFolderSetting = kItemDefaultBrowseImagePath,
     .SubFolder = &ImageSubFolderOfRecord},
};

}  // namespace

void InstallStockPortsForGeneral() {
  gGeBudgetBreakOnRegisters.Add(kStockBreakOn);
  gGePersonKindRegisters.Add(kStockKinds);
  gGeOwnPictureFolders.Add(kItemPictures);
  gGeItemPictureSubFolder.Fill(&ImageSubFolderOfCode);
}

}  // namespace zv
