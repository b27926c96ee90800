// Resources (a room of a room type, a car of a class, a guide): their shown fields, the delete and
// renumber guards of a booked resource, and their rules in room or sub-resource wording.
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {


// The view id of a resource's link number by its linked type; 0 for no link.
int32_t LinkViewId(int32_t resourceType) {
  switch (resourceType) {
    case _cbEMRtEmployee: return IDTABLEGEEMPLOYEES;
    case _cbEMRtLocation: return IDTABLEEMLOCATION;
    case _cbEMRtItem: return IDTABLEINITEMS;
    default: return 0;
  }
}

}  // namespace

// The base call comes first because the lines after it look the fields up by name. Each view id
// set here picks the table a field's lookup opens.
void _TTableEMResource::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("Group")->Viewid = IDTABLEEMRESOURCEGROUP;
  FieldByNameZv("Supervisor")->Viewid = IDTABLEGEEMPLOYEES;
  // Booking periods are codes in the general groups table, so the sub view id narrows the lookup
  // to that one kind. The field is hidden, yet Validate still checks any value stored in it.
  TzvField* period = FieldByNameZv("ResourceBookingPeriod");
  period->Viewid = IDTABLEGEGROUPS;
  period->SubViewid = _cbGroupEMResourceBookingPeriod;
  period->SetVisible(false);
  // What the link number names depends on ResourceType, so it starts without a lookup;
  // DoFieldChange gives it one when the type is set.
  FieldByNameZv("ResourceLinkNumber")->Viewid = kEMResourceLinkNoView;
  FieldByNameZv("MaxLinkCount")->SetVisible(false);
  FieldByNameZv("Color")->FieldOptions = foColorCombox;
  if (BookingType == kEMKindHotel) {
    FieldByNameZv("Number")->SetDisplayLabel(zvFormatString("Herbergjanúmer", {}, 3032540));
    FieldByNameZv("Inactive")->SetDisplayLabel(zvFormatString("Óvirkt", {}, 3037563));
  }
}

// These four fields have no column of their own in the resource table. DoOnLookupfields fills them
// by the same names, so a name changed here must be changed there too. The lengths 7 and 61 match
// the group's ParentGroupId and Description columns.
void _TTableEMResource::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("ParentGroupDescription", zvFormatString("Nafn yfirflokks", {}, 3033392), ftString, 31, nullptr,
                 false, 0, 0);
  AddLookupField("ParentGroupId", zvFormatString("Yfirflokkur", {}, 3033391), ftString, 7, nullptr, false, 0, 0);
  AddLookupField("GroupDescription", zvFormatString("Nafn forða", {}, 3036921), ftString, 61, nullptr, false, 0, 0);
  AddLookupField("Color", zvFormatString("Litur", {}, 3031548), ftInteger, 4, nullptr, false, 0, 0);
}

// Takes all four values from one find of the resource's group, identified by group code and owner
// together.
void _TTableEMResource::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  const char* names[] = {"ParentGroupDescription", "ParentGroupId", "GroupDescription", "Color"};
  bool any = false;
  // With none of the four fields active the method returns before it touches the group table,
  // which spares a lookup for each row.
  for (const char* n : names) any = any || FieldByNameZv(n)->Active();
  if (!any) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // These start out empty and 0 and are written even when the group is not found, so a row with an
  // unknown group does not keep the values of the row before it.
  std::string parent, parentName, description;
  int32_t color = 0;
  if (EMResourceGroupExists(db, FieldByNameZv("Group")->AsString(), FieldByNameZv("OwnerRecordId")->AsInteger(),
                            false)) {
    // The successful check above leaves the shared table on the group's row. The values are copied
    // out here, before GeGroupsName makes a lookup of its own.
    TzvTable& g = db.SharedTable(IDTABLEEMRESOURCEGROUP);
    parent = g.FieldByNameZv("ParentGroupId")->AsString();
    description = g.FieldByNameZv("Description")->AsString();
    color = g.FieldByNameZv("Color")->AsInteger();
    if (!parent.empty()) parentName = GeGroupsName(db, _cbGroupEMResourceParentGroup, parent);
  }
  auto put = [&](const char* name, const Variant& value) {
    if (TzvField* f = FieldByNameZv(name); f->Active()) f->SetAsVariant(value);
  };
  put("ParentGroupId", Variant(parent));
  put("ParentGroupDescription", Variant(parentName));
  put("GroupDescription", Variant(description));
  put("Color", Variant(color));
}

// Keeps the lookup of ResourceLinkNumber in step with ResourceType; changes to other fields get
// only the base handling.
void _TTableEMResource::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  // The linked type decides what the link number names, so its lookup goes on the link number.
  if (field.FieldName() == "ResourceType") {
    const int32_t type = field.AsInteger();
    // The range test relies on the type constants running in order from none to item. A value
    // outside it leaves the lookup as it was, and "none" gets the explicit no-view id instead of
    // the 0 that LinkViewId would return.
    if (type >= _cbEMRtNone && type <= _cbEMRtItem)
      FieldByNameZv("ResourceLinkNumber")->Viewid =
          type == _cbEMRtNone ? kEMResourceLinkNoView : LinkViewId(type);
  }
}

// InternalDelete asks this again under the group's lock, so a caller's earlier answer is not
// relied on. errorText is written only on refusal.
bool _TTableEMResource::CanDelete(std::string& errorText) {
  const std::string number = FieldByNameZv("Number")->AsString();
  if (CanDeleteEMResource(GetDefaultDatabase(*this), number, FieldByNameZv("Group")->AsString(),
                          FieldByNameZv("OwnerRecordId")->AsInteger()))
    return true;
  errorText = zvFormatString("Ekki er hægt að fella herbergi %s þar sem það eru komnar bókanir á það.", {number},
                             3033179);
  return false;
}

// Each broken rule goes through fail, which remembers the first field concerned and hands the text
// on to be raised or gathered. Gathered messages are raised together by the last line, with that
// first field.
void _TTableEMResource::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* groupField = FieldByNameZv("Group");
  const std::string group = groupField->AsString();
  const int32_t owner = FieldByNameZv("OwnerRecordId")->AsInteger();
  // Stays false when the group is empty or unknown, so the number rules then use the sub-resource
  // wording.
  bool rooms = false;
  if (BOff(group).empty()) {
    fail(groupField, zvFormatString("Skrá þarf inn forða.", {}, 3036922));
  } else if (!EMResourceGroupExists(db, group, owner, false)) {
    fail(groupField, zvFormatString("Forðinn %s er ekki til.", {group}, 3036923));
  } else {
    // Reads the group row that the check in the branch above has just found in the shared table.
    rooms = db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("ResourceType")->AsInteger() ==
            kEMResourceTypeHotelRoom;
  }
  // Room and sub-resource texts have separate text numbers, so each wording is looked up under its
  // own number.
  auto worded = [&](const char* room, int32_t roomNumber, const char* other, int32_t otherNumber,
                    std::vector<FormatArg> args = {}) {
    return rooms ? zvFormatString(room, args, roomNumber) : zvFormatString(other, args, otherNumber);
  };
  TzvField* numberField = FieldByNameZv("Number");
  const std::string number = numberField->AsString();
  TzvTable& resources = db.SharedTable(IDTABLEEMRESOURCE);
  // Reads the shared resource table at the moment it is called, not here. It is therefore right
  // only straight after an EMResourceExists that returned true.
  auto otherGroup = [&] { return resources.FieldByNameZv("Group")->AsString(); };
  if (BOff(number).empty()) {
    fail(numberField, worded("Skrá þarf inn númer herbergis.", 3033180, "Skrá þarf inn númer undirforða.", 3036924));
  } else if (State() == dsInsert) {
    // A number must be unique for an owner across all its groups, but the same group is tried
    // first to give the simpler message. With room 101 in group DBL, a new 101 in DBL stops at
    // this test; a new 101 in SGL passes it, fails the next one, and the message names DBL.
    if (EMResourceExists(db, number, group, owner, false))
      fail(numberField, worded("Þegar er til herbergi með þessu númeri.", 3033181,
                               "Þegar er til undirforði með þessu númeri.", 3036925));
    else if (EMResourceExists(db, number, owner, false))
      fail(numberField, worded("Þegar er til herbergi með þessu númeri af tegundinni %s.", 3033915,
                               "Þegar er til undirforði með þessu númeri af tegundinni %s.", 3036926, {otherGroup()}));
  } else {
    std::string oldNumber;
    {
      // In the old-value state the field returns the number as it was before the edit. The inner
      // block ends right after the read, so the normal state is back before the checks below.
      const TDataSetState saved = SetTempState(dsOldValue);
      TzvTableState restore;
      restore.OnExit([this, saved] { RestoreState(saved); });
      oldNumber = numberField->AsString();
    }
    // A number that compares equal to the old one skips both checks, so other fields of a booked
    // resource can still be changed.
    if (StringMin(oldNumber, number) != 0) {
      // Bookings refer to a resource by its number, so the question is asked with the old one. The
      // duplicate check runs only when the renumbering itself is allowed, which gives one message
      // at most.
      if (!CanDeleteEMResource(db, oldNumber, group, owner))
        fail(numberField, worded("Ekki er leyfilegt að breyta númerinu á herbergi sem er búið að bóka á", 3033917,
                                 "Ekki er leyfilegt að breyta númerinu á undirforða sem er búið að bóka á", 3036927));
      else if (EMResourceExists(db, number, owner, false))
        fail(numberField, worded("Þegar er til herbergi með þessu númeri af tegundinni %s.", 3033915,
                                 "Þegar er til undirforði með þessu númeri af tegundinni %s.", 3036928,
                                 {otherGroup()}));
    }
  }
  TzvField* linkField = FieldByNameZv("ResourceLinkNumber");
  const std::string link = _BOff_(linkField->AsString());
  // For the three linked types the number must be filled in and must exist in that type's table.
  // Other types fall to the default, where the link number is not checked.
  switch (FieldByNameZv("ResourceType")->AsInteger()) {
    case _cbEMRtEmployee:
      if (link.empty())
        fail(linkField, zvFormatString("Það verður að skrá starfmann", {}, 3036951));
      else if (!GeEmployeeExists(db, link, false))
        fail(linkField, zvFormatString("Starfsmaður %s er ekki til", {link}, 3032071));
      break;
    case _cbEMRtLocation:
      if (link.empty())
        fail(linkField, zvFormatString("Það verður að skrá staðsetningu", {}, 3036952));
      else if (!EMLocationExists(db, link, false))
        fail(linkField, zvFormatString("Staðsetning %s er ekki til", {link}, 3032072));
      break;
    case _cbEMRtItem:
      if (link.empty())
        fail(linkField, zvFormatString("Það verður að skrá vöru", {}, 3036953));
      else if (!ItemCodeExists(db, link, false))
        fail(linkField, zvFormatString("Vara %s er ekki til", {link}, 3032073));
      break;
    default:
      break;
  }
  TzvField* periodField = FieldByNameZv("ResourceBookingPeriod");
  const std::string period = _BOff_(periodField->AsString());
  // The booking period is optional: an empty one passes, and a filled one must exist among the
  // general groups of that kind.
  if (!period.empty() && !GeGroupsExists(db, _cbGroupEMResourceBookingPeriod, period))
    fail(periodField, zvFormatString("Bókunartímabilið %s er ekki til.", {period}, 3032148));
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
