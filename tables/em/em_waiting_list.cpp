// The waiting list of resources (rooms of hotels) that were not free when asked for.
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"

namespace zv {

namespace {


// Lookups and validation pass the customer, room and group codes through here before testing them
// for empty, so both judge a blank code alike.
std::string EMWaitingListTrimmed(const std::string& text) { return _BOff_(text, ' '); }

}  // namespace


_TTableEMWaitingList::_TTableEMWaitingList(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMWaitingListLayout);
}

// Adds the four columns that DoOnLookupfields fills from the codes and owner id of the row. Their
// labels are picked once, as the columns are created, so BookingType has to be set before then;
// changing it later leaves the old wording in place.
void _TTableEMWaitingList::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  const bool hotel = BookingType == kEMKindHotel;
  auto text = [](const char* t, int32_t n) { return zvFormatString(t, {}, n); };
  AddLookupField("OwnerNumber", hotel ? text("Hótel", 3032717) : text("Eigandi", 3032518), ftString, 21, nullptr,
                 false, 0, 0);
  AddLookupField("CustomerName", text("Nafn skuldunauts", 3031241), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("ResourceDescription",
                 hotel ? text("Herbergi - Lýsing", 3037714) : text("Nafn undirforða", 3037625), ftString, 61, nullptr,
                 false, 0, 0);
  AddLookupField("ResourceGroupDescription",
                 hotel ? text("Tegund - Lýsing", 3037713) : text("Nafn forða", 3036921), ftString, 51, nullptr, false,
                 0, 0);
}

void _TTableEMWaitingList::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("Customer")->StringRJust = true;
  FieldByNameZv("Customer")->Viewid = IDTABLEARCUSTOMERS;
  FieldByNameZv("ResourceGroupID")->Viewid = IDTABLEEMRESOURCEGROUP;
  FieldByNameZv("ResourceCode")->Viewid = IDTABLEEMRESOURCE;
  // OwnerNumber is no field of the waiting list's own but the lookup column added in
  // DoCreateCalcFields, so that method must have run before this line.
  FieldByNameZv("OwnerNumber")->Viewid = IDTABLEEMRESOURCEGROUPOwner;
  for (const char* hidden : {"ResourceCode", "ParticipantCount"}) FieldByNameZv(hidden)->SetVisible(false);
  FieldByNameZv("RegisterDate")->DisplayFormat = "ddddd hh:mm";
  // Other kinds of booking keep the labels the fields already have; only hotels rename them, to
  // speak of rooms and nights.
  if (BookingType != kEMKindHotel) return;
  auto label = [&](const char* field, const char* text, int32_t number) {
    FieldByNameZv(field)->SetDisplayLabel(zvFormatString(text, {}, number));
  };
  label("ResourceGroupID", "Tegund herbergis", 3037711);
  label("ResourceCode", "Herbergi", 3037712);
  label("ResourceGroupCount", "Fjöldi herbergja", 3037758);
  label("NumberOfDays", "Fjöldi nátta", 3037759);
}

// Works from the stored ResourceOwnerRecId towards the readable number and names. Each column is
// filled only while its field is active, and a blank code skips its lookup altogether.
void _TTableEMWaitingList::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t owner = FieldByNameZv("ResourceOwnerRecId")->AsInteger();
  if (TzvField* f = FieldByNameZv("OwnerNumber"); f->Active()) {
    f->SetAsString(EMGetResourceGroupOwnerNumber(db, owner));
    // InternalPost takes a modified OwnerNumber as typed by the user and resolves it back to an
    // id. Clearing the flag keeps a number that was merely looked up for display from setting off
    // that step.
    f->SetModified(false);
  }
  const std::string customer = EMWaitingListTrimmed(FieldByNameZv("Customer")->AsString());
  if (TzvField* f = FieldByNameZv("CustomerName"); f->Active() && !customer.empty())
    f->SetAsString(CustomerName(db, customer));
  // Room and group codes are looked up together with the owner id, so a description depends on
  // both the code and the owner of the row.
  const std::string resource = EMWaitingListTrimmed(FieldByNameZv("ResourceCode")->AsString());
  if (TzvField* f = FieldByNameZv("ResourceDescription"); f->Active() && !resource.empty())
    f->SetAsString(EMResourceDescription(db, resource, owner));
  const std::string group = EMWaitingListTrimmed(FieldByNameZv("ResourceGroupID")->AsString());
  if (TzvField* f = FieldByNameZv("ResourceGroupDescription"); f->Active() && !group.empty())
    f->SetAsString(EMResourceGroupDescription(db, group, owner));
}

void _TTableEMWaitingList::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  if (BookingType != kEMKindHotel) return;
  int32_t hotel = 0;
  // The id and the number are set together: the lookups of descriptions go by the id, while
  // Validate tests the number. When no hotel is answered, both stay as they were and the user has
  // to name one.
  if (GetOnlyHotelId(GetDefaultDatabase(*this), hotel)) {
    FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    FieldByNameZv("OwnerNumber")->SetAsString(EMGetResourceGroupOwnerNumber(GetDefaultDatabase(*this), hotel));
  }
  // Carries the time of day as well, which the field's display format shows. Rows of other kinds
  // get no default here, and Validate refuses a zero date.
  FieldByNameZv("RegisterDate")->SetAsFloat(LocalNow());
}

void _TTableEMWaitingList::InternalPost() {
  RunInTransaction(Database(), [&] {
    // The typed owner number becomes the stored id before the base class writes the row; after the
    // write it would come too late to be saved. An untouched number leaves the stored id alone.
    if (TzvField* owner = FieldByNameZv("OwnerNumber"); owner->Modified())
      FieldByNameZv("ResourceOwnerRecId")
          ->SetAsInteger(EMGetResourceGroupOwnerRecId(GetDefaultDatabase(*this), owner->AsString()));
    TzvTable::InternalPost();
  });
}

void _TTableEMWaitingList::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool hotel = BookingType == kEMKindHotel;
  auto text = [&](const char* hotelText, int32_t hotelNumber, const char* otherText, int32_t otherNumber,
                  const std::vector<FormatArg>& args = {}) {
    return hotel ? zvFormatString(hotelText, args, hotelNumber) : zvFormatString(otherText, args, otherNumber);
  };
  std::string messages;
  TField* first = nullptr;
  // Adds a message under its field and remembers the field of the first failure, which is handed
  // over with the gathered messages at the end.
  auto fail = [&](const char* field, const std::string& message) {
    if (first == nullptr) first = FieldByNameZv(field);
    ThrowOrAddValidateMessage(message, FieldByNameZv(field), messages);
  };
  const std::string ownerNumber = EMWaitingListTrimmed(FieldByNameZv("OwnerNumber")->AsString());
  // Resolved from the number, not read from ResourceOwnerRecId, because a newly typed owner
  // reaches that field only in InternalPost. The group and room checks below use this id, so they
  // test against the owner about to be saved.
  const int32_t owner = EMGetResourceGroupOwnerRecId(db, ownerNumber);
  if (ownerNumber.empty())
    fail("OwnerNumber", text("Nauðsynlegt er að skrá hótel", 3037715, "Nauðsynlegt er að skrá eiganda", 3037716));
  else if (!EMResourceGroupOwnerExists(db, ownerNumber, false))
    fail("OwnerNumber", text("Hótel %s er ekki til", 3037717, "Eigandinn %s er ekki til", 3037718, {ownerNumber}));
  TzvField* customerField = FieldByNameZv("Customer");
  const std::string customer = EMWaitingListTrimmed(customerField->AsString());
  // The order of these branches matters: the blocked test reads the current row of the shared
  // customer table, so it relies on CustomerExists having just found the customer there.
  if (customer.empty()) {
    fail("Customer", zvFormatString("Nauðsynlegt er að skrá skuldunaut.", {}, 3037626));
  } else if (!CustomerExists(db, customer, false)) {
    fail("Customer", zvFormatString("Skuldunautur %s er ekki til.", {customerField->DisplayText()}, 3031377));
  } else if (db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Blocked")->AsBoolean()) {
    fail("Customer", zvFormatString("Skuldunautur %s er lokaður.", {customer}, 3033768));
  }
  // The two dates report under the field of the first rule that failed, when one did.
  if (FieldByNameZv("RegisterDate")->AsFloat() == 0)
    fail(first != nullptr ? first->FieldName().c_str() : "RegisterDate",
         zvFormatString("Nauðsynlegt að skrá dagsetningu á biðlistaskráningu.", {}, 3037719));
  // A departure date is not demanded: EMHasWaitListByDateRange counts a request without one as a
  // single night.
  if (FieldByNameZv("ArrivalDate")->AsFloat() == 0)
    fail(first != nullptr ? first->FieldName().c_str() : "ArrivalDate",
         zvFormatString("Nauðsynlegt að skrá dagsetningu á umbeðinnu bókunardagsetningu.", {}, 3037720));
  const std::string group = EMWaitingListTrimmed(FieldByNameZv("ResourceGroupID")->AsString());
  if (group.empty())
    fail("ResourceGroupID",
         text("Nauðsynlegt er að skrá tegund herbergis.", 3037721, "Nauðsynlegt er að skrá forða.", 3037722));
  else if (!EMResourceGroupExists(db, group, owner, false))
    fail("ResourceGroupID",
         text("Herbergjategundin %s er ekki til.", 3037723, "Forðinn %s er ekki til.", 3037724, {group}));
  // The room is optional, as a request may name just a group; a room that is given must exist
  // under the same owner.
  const std::string resource = EMWaitingListTrimmed(FieldByNameZv("ResourceCode")->AsString());
  if (!resource.empty() && !EMResourceExists(db, resource, owner, false))
    fail("ResourceCode", text("Herbergið %s er ekki til.", 3037725, "Undirforðinn %s er ekki til.", 3037726, {resource}));
  if (FieldByNameZv("ResourceGroupCount")->AsInteger() < 1)
    fail("ResourceGroupCount", text("Fjöldi herbergja verður að vera stærri en 0.", 3037727,
                                    "Fjöldi forða verður að vera stærri en 0.", 3037728));
  ThrowValidateMessageIfNeeded(messages, first);
}

bool EMHasWaitListByDateRange(TzvDefaultDatabase& db, int32_t hotelId, double dateFrom, double dateTo) {
  TzvTable& t = *db.ReturnTable(&k_TTableEMWaitingListClass);
  TzvTableState state(t);
  // Arrival order is what lets the loop stop early. It still starts at the first row, since a long
  // stay that began well before the span may reach into it.
  state.Index(kEMWaitingListByArrival);
  // A request counts when its stay overlaps the span: it arrives before the span ends and leaves
  // after the span begins, times of day included (one night when it names no departure), so a
  // long request is found for a span inside it and an afternoon arrival for its own day.
  for (t.First(); !t.Eof(); t.Next()) {
    const double arrival = t.FieldByNameZv("ArrivalDate")->AsFloat();
    // Every later row arrives at least as late, so none can overlap. The end is exclusive: with
    // dateTo 103, an arrival at 102.6 counts and one at 103 does not.
    if (arrival >= dateTo) break;
    double departure = t.FieldByNameZv("DepartureDate")->AsFloat();
    // Also covers a departure that is not after the arrival. Arrival 100.5 with departure 0
    // becomes 100.5 to 101.5, which overlaps a span from 101 to 102 but not one from 102 to 103.
    if (departure <= arrival) departure = arrival + 1;
    // Leaving exactly when the span begins is no overlap: a stay from 98 to 100 is passed over for
    // a span from 100. The first match for the hotel settles the answer.
    if (departure > dateFrom && t.FieldByNameZv("ResourceOwnerRecId")->AsInteger() == hotelId) return true;
  }
  return false;
}

std::vector<int32_t> GetWaitingListForResourceGroup(TzvDefaultDatabase&, int32_t, const std::string&, double, double) {
  return {};
}

}  // namespace zv
