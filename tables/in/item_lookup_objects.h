// Lookup objects that give a host table the columns of the item (suffix "__IN") or the item group
// (suffix "__IG") its rows refer to: the host adds the fields while creating its calculated
// fields, binds them while creating its fields, switches the object on, and every lookup refresh
// of a row fills them.
#pragma once

#include <memory>
#include <string>

#include "tables/in/item_groups.h"
#include "tables/in/item_layouts.h"

namespace zv {

class TzvTable;
class _TTableINItems;
class _TTableInGroup;

// The item's columns on a host table. The object is made inactive; while inactive it fills nothing.
// Its private item and group tables open on the host's database at the first fill. Not copyable;
// used on the thread of the host.
class TItemsLookupClass {
public:
  explicit TItemsLookupClass(TzvTable& table);
  ~TItemsLookupClass();
  TItemsLookupClass(const TItemsLookupClass&) = delete;
  TItemsLookupClass& operator=(const TItemsLookupClass&) = delete;

  // Adds one lookup field per field of the item card, named F + "__IN" and captioned
  // prefix + "/" + the item field's label (the label alone without a prefix).
  void DoCreateCalcFields(const std::string& captionPrefix);
  // Binds fObj to the host's "__IN" fields. A host field of the suffix whose stem is no item field
  // raises zv::Exception "Misræmi í TItemsLookupClass.DoCreateFields- Vantar field:<stem>".
  void DoCreateFields();
  // Fills the bound fields for the current host row: the item `linkNumber`, or with isGroupItem
  // the group `linkNumber` (its id and description in the item's columns). Every bound field is
  // cleared first, so a row whose item or group is not found shows nothing.
  void DoOnLookupfields(const std::string& linkNumber, bool isGroupItem);
  void SetActive(bool value);
  bool Active() const { return fActive; }
  // Opens the private item and group tables when they are not open yet.
  void CreateInItemsTable();

  // The item's values on the host's fields, as the host reads them (fObj.UnitPrice1 ...).
  std::unique_ptr<InItemObject> fObj;

private:
  TzvTable& fTable;
  bool fActive = false;
  std::unique_ptr<_TTableINItems> fTableINItems;
  std::unique_ptr<_TTableInGroup> fTableInGroup;
};

// The item group's columns on a host table ("__IG"), the same way.
class TItemsGroupLookupClass {
public:
  explicit TItemsGroupLookupClass(TzvTable& table);
  ~TItemsGroupLookupClass();
  TItemsGroupLookupClass(const TItemsGroupLookupClass&) = delete;
  TItemsGroupLookupClass& operator=(const TItemsGroupLookupClass&) = delete;

  void DoCreateCalcFields(const std::string& captionPrefix);
  void DoCreateFields();
  // Fills the bound fields from the group `linkNumber`; a group not found leaves them cleared.
  void DoOnLookupfields(const std::string& linkNumber);
  void SetActive(bool value);
  bool Active() const { return fActive; }
  void CreateInItemsTable();

  std::unique_ptr<InGroupObject> fObj;

private:
  TzvTable& fTable;
  bool fActive = false;
  std::unique_ptr<_TTableInGroup> fTableInGroup;
};

}  // namespace zv
