/*
 * Describes five resource tables (owners, groups, resources, bookings and booking periods) and
 * carries out the saving and deleting of groups, resources and periods. Each column list is
 * expanded into a field array, which a layout joins with its keys and table class, and a table
 * takes up its layout when constructed. Saving or deleting a group, resource or period marks the
 * matching database cache dirty after the write. Deleting a group or a resource first locks the
 * group's row as a booking does, then asks the delete guard, and only then removes the row, all in
 * one transaction.
 */
#include "tables/em/em_resources.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "engine/zv_field.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking_types.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// Saving and reading a group's note must use the same id. Changing it would leave notes already
// stored out of reach.
constexpr int32_t kGroupMemoMiscId = 200;

// F is applied once to each column in turn, with name, type and size, so the order here is the
// order of kOwnerFields. The entries stand without commas between them; the macro passed as F has
// to supply the separators.
#define ZV_EMRGOWN_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, idtZString, 21)                \
  F(Name, idtZString, 61)                  \
  F(OwnerType, idtLongInt, 4)              \
  F(PhoneNumber80, idtZString, 21)         \
  F(FaxNumber, idtZString, 21)             \
  F(EmailAddress, idtZString, 101)         \
  F(OpenAllYear, idtBoolean, 1)            \
  F(OpenFrom, idtDateTime, 8)              \
  F(OpenTo, idtDateTime, 8)                \
  F(Dim1, idtZString, 11)                  \
  F(ChannelManagerPropertyKey, idtZString, 41) \
  F(ChannelManagerPropertyId, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)

// A group is known by GroupId together with OwnerRecordId, where 0 means no owner. OwnerNumber,
// ExtraDesc and ParentGroupDescription are not columns: they are calculated fields, filled from
// other tables when a row is looked up.
#define ZV_EMRGROUP_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(GroupId, idtZString, 21)                 \
  F(Description, idtZString, 61)             \
  F(Count, idtLongInt, 4)                    \
  F(MaxBookingPercent, idtLongInt, 4)        \
  F(Color, idtLongInt, 4)                    \
  F(Linked, idtBoolean, 1)                   \
  F(LinkType, idtLongInt, 4)                 \
  F(Owned, idtBoolean, 1)                    \
  F(OwnerRecordId, idtLongInt, 4)            \
  F(MaxLinkCount, idtLongInt, 4)             \
  F(ResourceType, idtLongInt, 4)             \
  F(AllocateResource, idtBoolean, 1)         \
  F(PickupDropOffPlace, idtBoolean, 1)       \
  F(ForeignDescription, idtZString, 61)      \
  F(ResourceBookingPeriod, idtZString, 11)   \
  F(ParentGroupId, idtZString, 7)            \
  F(Active, idtBoolean, 1)                   \
  F(ResourcePriceType, idtLongInt, 4)        \
  F(Accommodation, idtBoolean, 1)            \
  F(DatePeriodAvailability, idtBoolean, 1)   \
  F(CalendarOptions, idtLongInt, 4)          \
  F(CalcInQuotedPrice, idtBoolean, 1)        \
  F(CalcInCostPrice, idtBoolean, 1)          \
  F(PrintVoucher, idtBoolean, 1)             \
  F(AllowOverBooking, idtBoolean, 1)         \
  F(AllowCommission, idtBoolean, 1)          \
  F(CommissionPercent, idtDouble, 8)         \
  F(DatePeriodOnInvoice, idtBoolean, 1)      \
  F(VoucherReportNumber, idtZString, 11)     \
  F(ForeignVoucherReportNumber, idtZString, 11) \
  F(ShowOnWeb, idtBoolean, 1)                \
  F(PrintOnItinerary, idtBoolean, 1)         \
  F(ChannelManagerRoomId, idtLongInt, 4)     \
  F(ChannelManagerPriceId, idtZString, 21)   \
  F(ItemCode, idtZString, 21)                \
  F(DoNotUseEndField, idtByte, 1)

// A resource points to its group by code and owner, not by the group's RecordId.
// ResourceLinkNumber is text because it holds an employee, location or item code, depending on
// ResourceType.
#define ZV_EMRES_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, idtZString, 21)                \
  F(Description, idtZString, 61)           \
  F(Group, idtZString, 21)                 \
  F(ResourceType, idtLongInt, 4)           \
  F(ResourceLinkNumber, idtZString, 21)    \
  F(MaxLinkCount, idtLongInt, 4)           \
  F(OwnerRecordId, idtLongInt, 4)          \
  F(BookingRecId, idtLongInt, 4)           \
  F(IsDirty, idtBoolean, 1)                \
  F(Location, idtZString, 11)              \
  F(Supervisor, idtZString, 13)            \
  F(SupervisorName, idtZString, 61)        \
  F(SupervisorPhone, idtZString, 21)       \
  F(SupervisorEmail, idtZString, 101)      \
  F(ResourceBookingPeriod, idtZString, 11) \
  F(Inactive, idtBoolean, 1)               \
  F(DoNotUseEndField, idtByte, 1)

// A booking names its resource by ResourceOwnerRecId and ResourceCode, and its group by GroupId,
// not by their record ids. A changed resource number would not reach these rows, which is why
// Validate refuses to renumber a booked resource.
#define ZV_EMRBOOK_FIELDS(F)                     \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(ResourceCode, idtZString, 21)                \
  F(BookingNumber, idtZString, 21)               \
  F(DateFrom, idtDateTime, 8)                    \
  F(DateTo, idtDateTime, 8)                      \
  F(EventType, idtLongInt, 4)                    \
  F(State, idtLongInt, 4)                        \
  F(Options, idtLongInt, 4)                      \
  F(LabelColor, idtLongInt, 4)                   \
  F(ShowTimeAs, idtLongInt, 4)                   \
  F(NumberOfResourcesReserved, idtLongInt, 4)    \
  F(Status, idtLongInt, 4)                       \
  F(ConfirmationDeadline, idtDateTime, 8)        \
  F(NumberOfResourcesConfirmed, idtLongInt, 4)   \
  F(GroupId, idtZString, 21)                     \
  F(ResourceType, idtLongInt, 4)                 \
  F(ResourceLinkNumber, idtZString, 21)          \
  F(MaxResourceLinkCount, idtLongInt, 4)         \
  F(ResourceLinkCount, idtLongInt, 4)            \
  F(ResourceLinkMasterRecId, idtLongInt, 4)      \
  F(ResourceOwnerRecId, idtLongInt, 4)           \
  F(PriceRecId, idtLongInt, 4)                   \
  F(UseStatus, idtLongInt, 4)                    \
  F(ResourceBookingType, idtLongInt, 4)          \
  F(ValidTo, idtDateTime, 8)                     \
  F(MoveStartDateAfterValidtyEnd, idtBoolean, 1) \
  F(BookingNumberPostfix, idtZString, 11)        \
  F(PickupPlace, idtZString, 61)                 \
  F(DropOffPlace, idtZString, 61)                \
  F(ReservationRecId, idtLongInt, 4)             \
  F(CalcInQuotedPrice, idtBoolean, 1)            \
  F(CalcInCostPrice, idtBoolean, 1)              \
  F(InvoicedResourceBookingRecId, idtLongInt, 4) \
  F(PriceManuallyChanged, idtBoolean, 1)         \
  F(PriceGroup, idtLongInt, 4)                   \
  F(ChannelManagerBookId, idtZString, 41)        \
  F(DoNotUseEndField, idtByte, 1)

// The valid dates and the times are separate date-time columns, so one row can state a time span
// that applies over a range of dates.
#define ZV_EMRBOPER_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(PeriodGroupID, idtLongInt, 4)          \
  F(ValidDateFrom, idtDateTime, 8)         \
  F(ValidDateTo, idtDateTime, 8)           \
  F(TimeFrom, idtDateTime, 8)              \
  F(TimeTo, idtDateTime, 8)                \
  F(Options, idtLongInt, 4)                \
  F(Description, idtZString, 41)           \
  F(PeriodRatio, idtDouble, 8)             \
  F(TimeFromCalcMapping, idtDateTime, 8)   \
  F(TimeToCalcMapping, idtDateTime, 8)     \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kPeriodFields[] = {ZV_EMRBOPER_FIELDS(ZV_FIELD_DECL)};
// A key without kdDuplicates admits one row for each value; here that is only RecordId. The last
// key lists the periods of one PeriodGroupID by start date and then by start time.
constexpr TzvKeyDecl kPeriodKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ValidDateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"TimeFrom"}},
    {kdDuplicates | kdModifiable, {"PeriodGroupID", "ValidDateFrom", "TimeFrom"}},
};

constexpr TzvFieldDecl kOwnerFields[] = {ZV_EMRGOWN_FIELDS(ZV_FIELD_DECL)};
// Number is unique on its own, so the number typed in a group's OwnerNumber field is enough to
// find one owner.
constexpr TzvKeyDecl kOwnerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"OwnerType", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"OwnerType", "RecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"ChannelManagerPropertyId"}},
};
constexpr TzvFieldDecl kGroupFields[] = {ZV_EMRGROUP_FIELDS(ZV_FIELD_DECL)};
// GroupId is unique only together with the owner: owners 5 and 7 may both have a group DBL, but
// owner 5 cannot have two. The key of OwnerRecordId and then GroupId is the order in which
// HoldEMResourceGroupAsABookingDoes passes its search values.
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId"), "OwnerRecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"OwnerRecordId", AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {"OwnerRecordId", "ResourceType", AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {"ResourceType", AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ResourceBookingPeriod")}},
    {kdDuplicates | kdModifiable, {"ChannelManagerRoomId"}},
};
constexpr TzvFieldDecl kResourceFields[] = {ZV_EMRES_FIELDS(ZV_FIELD_DECL)};
// Number is unique together with the owner, and the group is not part of that key. Room 101 of
// owner 5 can thus stand in one group only, while owner 7 may have a 101 as well. Validate looks
// for such a clash beforehand so that the user gets a worded message.
constexpr TzvKeyDecl kResourceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number"), "OwnerRecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("Number"), "OwnerRecordId"}},
    {kdDuplicates | kdModifiable, {"ResourceType", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"ResourceLinkNumber"}},
    {kdDuplicates | kdModifiable, {"BookingRecId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), "OwnerRecordId"}},
    {kdDuplicates | kdModifiable, {"IsDirty"}},
    {kdDuplicates | kdModifiable, {"OwnerRecordId", AltCollate("Group")}},
    {kdDuplicates | kdModifiable, {"Inactive"}},
    {kdDuplicates | kdModifiable, {"OwnerRecordId"}},
};
constexpr TzvFieldDecl kBookingFields[] = {ZV_EMRBOOK_FIELDS(ZV_FIELD_DECL)};
// Apart from RecordId these keys allow duplicates, so overlapping or repeated bookings are not
// stopped by the table itself. Several keys begin with the owner and a resource or group code and
// end in a date, which lets the bookings of one resource or group be read in date order.
constexpr TzvKeyDecl kBookingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("ResourceCode"), AltCollate("BookingNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "ResourceOwnerRecId", AltCollate("ResourceCode"), "DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "ResourceOwnerRecId"}},
    {kdDuplicates | kdModifiable, {"DateFrom", AltCollate("BookingNumber"), "ResourceOwnerRecId"}},
    {kdDuplicates | kdModifiable, {AltCollate("GroupId"), "DateFrom"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("ResourceCode"), "DateFrom"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("GroupId"), "DateFrom"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("GroupId"), "DateTo"}},
    {kdDuplicates | kdModifiable, {"ConfirmationDeadline"}},
    {kdDuplicates | kdModifiable, {"DateTo", "ResourceOwnerRecId"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("ResourceCode"), "DateTo"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "ResourceLinkMasterRecId"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "ResourceOwnerRecId", AltCollate("ResourceCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "ResourceOwnerRecId", AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "ResourceOwnerRecId", AltCollate("ResourceCode"), "DateTo"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "ResourceOwnerRecId", AltCollate("ResourceCode"), "UseStatus"}},
    {kdDuplicates | kdModifiable, {"PriceRecId"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("ResourceCode"), "DateFrom", "DateTo"}},
    {kdDuplicates | kdModifiable, {"ResourceBookingType", AltCollate("BookingNumber"), "ResourceOwnerRecId", AltCollate("GroupId"), "DateFrom"}},
    {kdDuplicates | kdModifiable, {"ResourceLinkMasterRecId"}},
    {kdDuplicates | kdModifiable, {"ValidTo"}},
    {kdDuplicates | kdModifiable, {"UseStatus"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), AltCollate("GroupId"), AltCollate("ResourceCode"), "DateFrom", "DateTo"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("GroupId"), AltCollate("ResourceCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ChannelManagerBookId")}},
};


}  // namespace

// The layouts below take the addresses of the class objects for these tables, so these lines have
// to stand above them.
ZV_TABLE_CLASS(_TTableEMResourceGroupOwner, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMResourceGroup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMResource, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMResourceBookingPeriods, kTzvTableClass);

// constinit makes the compiler reject a layout that would need work at start-up, so a table built
// during static initialisation already finds it complete.
constinit const TzvTableLayout kEMResourceBookingPeriodsLayout{
    .PhysicalName = "EMRBOPER", .TableId = IDTABLEEMRESOURCEBOOKINGPERIODS, .DisplayName = "Tímabil bókana",
    .Fields = kPeriodFields, .Keys = kPeriodKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceBookingPeriodsClass};

constinit const TzvTableLayout kEMResourceGroupOwnerLayout{
    .PhysicalName = "EMRGOWN", .TableId = IDTABLEEMRESOURCEGROUPOwner, .DisplayName = "Forðaeigendur",
    .Fields = kOwnerFields, .Keys = kOwnerKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceGroupOwnerClass};
// Lookups, the shared tables and the stored notes all refer to groups by this table id. A
// different id would part the groups from their notes.
constinit const TzvTableLayout kEMResourceGroupLayout{
    .PhysicalName = "EMRGROUP", .TableId = IDTABLEEMRESOURCEGROUP, .DisplayName = "Flokkar forða",
    .Fields = kGroupFields, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceGroupClass};
constinit const TzvTableLayout kEMResourceLayout{
    .PhysicalName = "EMRES", .TableId = IDTABLEEMRESOURCE, .DisplayName = "Forði",
    .Fields = kResourceFields, .Keys = kResourceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceClass};
constinit const TzvTableLayout kEMResourceBookingLayout{
    .PhysicalName = "EMRBOOK", .TableId = IDTABLEEMRESOURCEBOOKING, .DisplayName = "Forðabókanir",
    .Fields = kBookingFields, .Keys = kBookingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceBookingClass};

// The layout is set during construction, so the columns and keys are known before the table can be
// opened.
_TTableEMResourceGroupOwner::_TTableEMResourceGroupOwner(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMResourceGroupOwnerLayout);
}
_TTableEMResourceGroup::_TTableEMResourceGroup(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMResourceGroupLayout);
}
_TTableEMResource::_TTableEMResource(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMResourceLayout);
}

// Turns a typed owner number into the owner's record id, writes the row and then its note. The
// three steps share one transaction, so an unknown owner or a failed note does not leave a
// half-saved group.
void _TTableEMResourceGroup::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* extra = FieldByNameZv("ExtraDesc");
  // Decided before the row is written, so the answer does not depend on what posting does to the
  // field's Modified mark.
  const bool memoChanged = extra->Active() && extra->Modified();
  RunInTransaction(Database(), [&] {
    // A typed owner number names the owner; one that names none is refused rather than stored as
    // no owner. An empty one is no owner.
    TzvField* ownerNumber = FieldByNameZv("OwnerNumber");
    // An untouched number leaves OwnerRecordId alone. If the owner with number H1 has record id 7,
    // typing H1 stores 7, clearing the field stores 0, and typing a number that no owner has
    // raises an exception.
    if (ownerNumber->Modified()) {
      const std::string number = _BOff_(ownerNumber->AsString());
      const int32_t owner = number.empty() ? 0 : EMResourceGroupOwnerRecId(db, number, false);
      // The lookup returns 0 for an unknown number, and 0 is also the value for no owner. Both
      // tests are needed to tell a wrong number from an empty one.
      if (!number.empty() && owner == 0)
        throw Exception(notexistsText(zvFormatString("Forðaeigandi er ekki til", {}, 3024881), number));
      // Has to be set before the base post below, which writes the row.
      FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    }
    TzvTable::InternalPost();
    // The note is stored under the group's RecordId. That is an auto-increment key, so a new group
    // has its number only after the row is written.
    if (memoChanged)
      InsertUpdateGeMemo(db, IDTABLEEMRESOURCEGROUP, FieldByNameZv("RecordId")->AsInteger(), kGroupMemoMiscId, 0,
                         extra->AsString(), 0, Database());
  });
  // Reached only when the transaction has ended without an exception, so a refused save does not
  // mark the cache.
  db.DatabaseCache().EMResourceGroupCacheDirty(true);
}

// ExtraDesc and OwnerNumber can be edited, and InternalPost carries them into the note and into
// OwnerRecordId by these names. ParentGroupDescription is for display only; a save does not read
// it.
void _TTableEMResourceGroup::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("ExtraDesc", zvFormatString("Athugasemdir", {}, 3031086), ftString, 2001, nullptr, false, 0, 0);
  AddLookupField("OwnerNumber", BookingType == kEMKindHotel ? zvFormatString("Hótel", {}, 3032717)
                                                            : zvFormatString("Eigandi", {}, 3032518),
                 ftString, 11, nullptr, false, 0, 0);
  AddLookupField("ParentGroupDescription", zvFormatString("Nafn yfirflokks", {}, 3033393), ftString, 31, nullptr,
                 false, 0, 0);
}

void _TTableEMResourceGroup::DoCreateFields() {
  TzvTable::DoCreateFields();
  // OwnerNumber is a calculated field, so this line needs the base call to have created the
  // calculated fields as well.
  FieldByNameZv("OwnerNumber")->Viewid = IDTABLEEMRESOURCEGROUPOwner;
  // A hotel's groups are its room types.
  if (BookingType == kEMKindHotel) {
    FieldByNameZv("GroupId")->SetDisplayLabel(zvFormatString("Tegund", {}, 3032541));
    FieldByNameZv("Description")->SetDisplayLabel(zvFormatString("Lýsing", {}, 3032542));
  }
}

// Fills the calculated fields of the current row, each only when it is active. The two that
// InternalPost writes back are marked unmodified again afterwards.
void _TTableEMResourceGroup::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* ownerNumber = FieldByNameZv("OwnerNumber"); ownerNumber->Active()) {
    const int32_t owner = FieldByNameZv("OwnerRecordId")->AsInteger();
    // The number is read from the shared owner table only after the existence check has found the
    // row there. Owner 0 and an owner that is gone both show as empty text.
    ownerNumber->SetAsString(owner != 0 && EMResourceGroupOwnerExists(db, owner, false)
                                 ? db.SharedTable(IDTABLEEMRESOURCEGROUPOwner).FieldByNameZv("Number")->AsString()
                                 : std::string());
    // Without this, a later save would take the looked-up number for a typed one. For a group
    // whose owner 7 no longer exists the field is empty, so saving any other change would set
    // OwnerRecordId to 0.
    ownerNumber->SetModified(false);
  }
  if (TzvField* extra = FieldByNameZv("ExtraDesc"); extra->Active()) {
    extra->SetAsString(GetGeMemo(db, IDTABLEEMRESOURCEGROUP, FieldByNameZv("RecordId")->AsInteger(), kGroupMemoMiscId, 0));
    // InternalPost stores the note only when the field is modified. Clearing the mark keeps a mere
    // display of the row from causing a memo write at the next save.
    extra->SetModified(false);
  }
  if (TzvField* parent = FieldByNameZv("ParentGroupDescription"); parent->Active()) {
    const std::string id = FieldByNameZv("ParentGroupId")->AsString();
    // An empty parent id gives an empty name without a lookup. No mark is cleared here, since
    // InternalPost does not look at this field.
    parent->SetAsString(id.empty() ? std::string() : GeGroupsName(db, _cbGroupEMResourceParentGroup, id));
  }
}

// Locks the group's row until the current transaction ends, so it must be called inside one. It
// searches with a table object of its own on the caller's database, which leaves the caller's
// position alone while the lock belongs to the same transaction. The result is dropped on purpose:
// a group that is not found is no error here.
void HoldEMResourceGroupAsABookingDoes(TzvTable& t, int32_t owner, const std::string& groupId) {
  _TTableEMResourceGroup groups(t.Database());
  groups.Open();
  // The index must match the search values that follow, owner first and then group code.
  groups.SetIndexNumber(_TTableEMResourceGroup::kByOwnerAndGroupId);
  (void)FindkeyLockedUntilTransactionEnds(groups, {Variant(owner), Variant(groupId)});
}

// The bookings and rooms of a group name it: whoever deletes, asking CanDelete or not, it stays
// while they do. So does a room its bookings name. The guard is asked under the lock a booking
// takes, so a booking being written meanwhile is waited for and counted.
void _TTableEMResourceGroup::InternalDelete() {
  // The transaction keeps the lock from the first step through the guard to the delete. Without it
  // the lock would have nothing to last for, and a booking could be written between the guard's
  // answer and the delete.
  RunInTransaction(Database(), [&] {
    HoldEMResourceGroupAsABookingDoes(*this, FieldByNameZv("OwnerRecordId")->AsInteger(),
                                      FieldByNameZv("GroupId")->AsString());
    // Naming the class in the call runs this class's guard even if a derived class overrides
    // CanDelete. A refusal is thrown, which leaves the transaction before the row is touched.
    if (std::string refusal; !_TTableEMResourceGroup::CanDelete(refusal)) throw Exception(refusal);
    TzvTable::InternalDelete();
  });
  GetDefaultDatabase(*this).DatabaseCache().EMResourceGroupCacheDirty(true);
}
// A single write with no note or owner to resolve, so it opens no transaction itself. The cache is
// marked after the write, and an exception from the write skips the mark.
void _TTableEMResource::InternalPost() {
  TzvTable::InternalPost();
  GetDefaultDatabase(*this).DatabaseCache().EMResourceCacheDirty(true);
}
// Locks the resource's group, not the resource, because that is the row a booking locks. Two
// deletes within one group therefore wait for each other, even when they concern different rooms.
void _TTableEMResource::InternalDelete() {
  RunInTransaction(Database(), [&] {
    HoldEMResourceGroupAsABookingDoes(*this, FieldByNameZv("OwnerRecordId")->AsInteger(),
                                      FieldByNameZv("Group")->AsString());
    // The guard asks whether the resource is booked under its number, group and owner. Its text
    // becomes the message of the exception, so the user sees the same reason as from a direct
    // CanDelete call.
    if (std::string refusal; !_TTableEMResource::CanDelete(refusal)) throw Exception(refusal);
    TzvTable::InternalDelete();
  });
  GetDefaultDatabase(*this).DatabaseCache().EMResourceCacheDirty(true);
}

_TTableEMResourceBookingPeriods::_TTableEMResourceBookingPeriods(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMResourceBookingPeriodsLayout);
}
// The cache concerned is kept by period group, so a change to a single period marks that cache as
// a whole.
void _TTableEMResourceBookingPeriods::InternalPost() {
  TzvTable::InternalPost();
  GetDefaultDatabase(*this).DatabaseCache().EMResourceBookingPeriodGroupCacheDirty(true);
}
// The mark follows the delete, so a delete that raises leaves the cache as it was.
void _TTableEMResourceBookingPeriods::InternalDelete() {
  TzvTable::InternalDelete();
  GetDefaultDatabase(*this).DatabaseCache().EMResourceBookingPeriodGroupCacheDirty(true);
}

}  // namespace zv
