// Record objects: the named fields of one record layout. A record object class has one field slot
// per field of its record, in record order, and a last slot DoNotUseEndField; a table binds the
// slots to its own fields (BindRecordObject), or the object gets free-standing fields from the
// table definition (AssignFields). Slots are declared with ZV_RECORD_SLOTS from the same field
// list that declares the layout, so the two cannot drift apart in code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/field_list.h"

namespace zv {

struct TzvTableLayout;
class TTableFieldManager;
class TzvDatabase;

// Whether bindings check that slots and table definition agree (on; nothing turns it off).
extern bool CHECK_SIZE_AND_OBJ;

// Base of every record object. The slots are fixed at construction; a slot's reference stays
// valid for the object's life. Not copyable; used on the thread of its table.
class TFieldsBaseObject : public TzvFieldList {
public:
  // Slots named after the layout's fields, then DoNotUseEndField.
  explicit TFieldsBaseObject(const TzvTableLayout& layout);
  // Slots named as given (DoNotUseEndField among them when the class declares it).
  TFieldsBaseObject(std::vector<std::string> slotNames, std::string physicalTableName, int fillerSize);
  ~TFieldsBaseObject() override;

  const std::string& PhysicalTableName() const { return fPhysicalTableName; }
  std::string StringTag;

  int SlotCount() const { return static_cast<int>(fSlotNames.size()); }
  const std::string& SlotName(int position) const { return fSlotNames.at(static_cast<size_t>(position)); }
  // The position of the slot of that name (without regard to the case of a-z), or -1.
  int SlotIndex(std::string_view name) const;
  TzvField* SlotField(int position) const { return fSlots.at(static_cast<size_t>(position)); }
  void SetSlot(int position, TzvField* field) { fSlots.at(static_cast<size_t>(position)) = field; }
  // The slot that named accessors refer to (see ZV_RECORD_SLOTS).
  TzvField*& SlotRef(const char* name);

private:
  std::vector<std::string> fSlotNames;
  std::vector<TzvField*> fSlots;
  std::string fPhysicalTableName;
};

// Declares one named slot member per entry of a field list macro: F(Name, type, size, ...).
#define ZV_RECORD_SLOT_MEMBER(name, ...) ::zv::TzvField*& name = SlotRef(#name);
#define ZV_RECORD_SLOTS(FIELDS) FIELDS(ZV_RECORD_SLOT_MEMBER)
// One TzvFieldDecl per entry of the same list.
#define ZV_FIELD_DECL(name, ...) ::zv::TzvFieldDecl{#name, __VA_ARGS__},

// Binds a record object to a table's data fields (the table's LinkObjToFields): every data field
// that has a slot of its name goes into the object's list and its slot. The object becomes an
// object link of `table`. With CHECK_SIZE_AND_OBJ and without `skipObjectCheck`, a slot out of the
// definition's order raises "Misræmi á tab-file og obj-class..." and slots beyond the last bound
// field raise "obj-class er nýrri en tab-file..." (zv::Exception). Answers the object record size
// (bound sizes plus the filler, 0 without a filler or without the check) and gives the table's
// field list the object's filler size.
int32_t BindRecordObject(TFieldsBaseObject& object, TzvFieldList& tableFields, TzvFieldHost* table,
                         const std::string& tableName, bool skipObjectCheck);

// Binds the calculated fields (given in creation order) to the slots named like each field without
// its last character ("LineNextSeqNumber_" -> LineNextSeqNumber). No order check.
void BindCalcFieldsObject(TFieldsBaseObject& object, std::span<TzvField* const> calcFields,
                          TzvFieldHost* table);

// Gives a free-standing object fields of its own (kind ifkBuffer, owned by the object) from the
// table definition of `tableName` in `tableDefPath` (the dictionary first, when given): one field
// per definition whose name has a slot, labelled in `language` when the label has a text number.
// Raises the filer's errors.
void AssignFields(TFieldsBaseObject& object, const std::string& tableName,
                  const std::string& tableDefPath, TTableFieldManager* dictionary,
                  const std::string& language = {});
// The same with the database's table-definition path, table-field manager and user language;
// no database raises 10000 "No database for table "%s".".
void AssignFields(TFieldsBaseObject& object, const std::string& tableName, const TzvDatabase* database);

}  // namespace zv
