/*
 * Implements the in-memory hotel set-up, in which a hotel owns its room types and each type owns
 * its rooms. Setters store a value and raise the object's changed flag, and lists hand out
 * references after checking the index. Removing a member frees it but keeps the id of a stored
 * record, so that whoever stores the set-up can still learn what was taken out. Adding or removing
 * a room also renews its type's room count, which the hotel's total is built from. The check for
 * repeated room numbers looks across all the types of a hotel and is a separate call that no
 * setter makes.
 */
#include "booking/hotel_model.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

// Shared by all the list getters. The reference points at an object the list still owns, so it
// must not be used after that member is removed.
template <class T>
T& HotelModelAt(const std::vector<std::unique_ptr<T>>& list, int i) {
  // The negative test comes first, so only an index of zero or more is converted to the unsigned
  // size type.
  if (i < 0 || static_cast<size_t>(i) >= list.size()) RaiseHotelListIndex(i, list.size());
  return *list[static_cast<size_t>(i)];
}

// Frees the member when held, its record id kept unless it was never stored.
template <class T>
void RemoveMember(std::vector<std::unique_ptr<T>>& list, const T* member, TIntegerList& deleted) {
  // Members are matched by address, not by number or id; an equal copy is not found, and the list
  // then stays as it was.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == member; });
  if (it == list.end()) return;
  // The id is read before the erase, because erasing frees the object and leaves the caller's
  // pointer dangling.
  if ((*it)->GetRecordId() != -1) deleted.Add((*it)->GetRecordId());
  list.erase(it);
}

// Numbers joined by commas; one holding a blank, comma or quote stands in double quotes (its
// quotes doubled).
std::string CommaText(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) {
    if (!out.empty()) out += ',';
    // Plain numbers go in as they are. The numbers 101 and 12 B give 101,"12 B".
    if (s.find_first_of(" ,\"") == std::string::npos) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += '"';
  }
  return out;
}

}  // namespace

// The message counts from one: index 3 in a list of 3 is reported as item 4. The index is widened
// before 1 is added, so even the largest int does not overflow.
void RaiseHotelListIndex(int index, size_t count) {
  throw Exception(Format("Listinn hefur %s atriði; atriði númer %s er ekki til.",
                         {std::to_string(count), std::to_string(static_cast<long long>(index) + 1)}));
}

// Fills the fields directly instead of through the setters, so a newly made room does not count as
// changed.
THotelRoom::THotelRoom(int32_t recId, std::string number, std::string description, int32_t maxGuests, bool isDirty,
                       bool inActive)
    : fRecordId(recId), fNumber(std::move(number)), fDescription(std::move(description)), fMaxGuests(maxGuests),
      fIsDirty(isDirty), fInActive(inActive) {}

// These setters raise the flag even when the new value equals the old one, and setting the record
// id counts as a change too.
void THotelRoom::SetRecordId(int32_t value) { fRecordId = value, fChangedFlag = true; }
void THotelRoom::SetNumber(const std::string& value) { fNumber = value, fChangedFlag = true; }
void THotelRoom::SetDescription(const std::string& value) { fDescription = value, fChangedFlag = true; }
void THotelRoom::SetMaxGuests(int32_t value) { fMaxGuests = value, fChangedFlag = true; }
void THotelRoom::SetIsDirty(bool value) { fIsDirty = value, fChangedFlag = true; }
void THotelRoom::SetInActive(bool value) { fInActive = value, fChangedFlag = true; }

THotelRoom& THotelRoomList::GetRoomInfo(int i) const { return HotelModelAt(fRooms, i); }
void THotelRoomList::Remove(const THotelRoom* roomInfo) { RemoveMember(fRooms, roomInfo, fDeletedRecIds); }

// The room count is taken as given while the list of rooms starts empty, so the two can differ
// until a room is added or removed.
TRoomTypeInfo::TRoomTypeInfo(int32_t recId, std::string roomTypeId, std::string roomDescription,
                             int32_t numberOfRooms, int32_t maxBookingPercent, int32_t color, int32_t ownerRecId,
                             int32_t maxGuests)
    : fRecordId(recId), fRoomTypeId(std::move(roomTypeId)), fRoomTypeDescription(std::move(roomDescription)),
      fNumberOfRooms(numberOfRooms), fRoomTypeColor(color), fMaxBookingPercent(maxBookingPercent),
      fOwnerRecId(ownerRecId), fMaxGuests(maxGuests) {}

void TRoomTypeInfo::SetRoomTypeDescription(const std::string& value) { fRoomTypeDescription = value, fChangedFlag = true; }
void TRoomTypeInfo::SetNumberOfRooms(int32_t value) { fNumberOfRooms = value, fChangedFlag = true; }
void TRoomTypeInfo::SetMaxBookingPercent(int32_t value) { fMaxBookingPercent = value, fChangedFlag = true; }
void TRoomTypeInfo::SetRoomTypeColor(int32_t value) { fRoomTypeColor = value, fChangedFlag = true; }

void TRoomTypeInfo::SetMaxGuests(int32_t maxGuests) {
  fMaxGuests = maxGuests;
  // Goes through each room's setter so that the rooms are flagged as well. Rooms added later keep
  // the value they come with.
  for (int i = 0; i < fRooms.Count(); ++i) fRooms.GetRoomInfo(i).SetMaxGuests(maxGuests);
  fChangedFlag = true;
}

void TRoomTypeInfo::SetRoomTypeId(const std::string& roomTypeId) {
  // Tested before anything is assigned, so a refused change leaves both the id and the flag
  // untouched.
  if (!CanChangeRoomTypeId())
    throw Exception(zvFormatString(
        "Það er ekki hægt að breyta auðkenni herbergistegundar eftir að búið er að stofna herbergi", {}, 3027108));
  fRoomTypeId = roomTypeId;
  fChangedFlag = true;
}

void TRoomTypeInfo::AddRoomInfo(std::unique_ptr<THotelRoom> roomInfo) {
  fRooms.Add(std::move(roomInfo));
  // The count now follows the list: a type made with 10 rooms and an empty list has 1 after the
  // first room is added.
  fNumberOfRooms = fRooms.Count();
}

void TRoomTypeInfo::RemoveRoomInfo(const THotelRoom* roomInfo) {
  fRooms.Remove(roomInfo);
  fNumberOfRooms = fRooms.Count();
}

// Compares exactly, so two numbers that differ only in letter case are different rooms here.
int TRoomTypeInfo::GetCount(const std::string& roomId) const {
  int n = 0;
  for (int i = 0; i < fRooms.Count(); ++i) n += fRooms.GetRoomInfo(i).GetNumber() == roomId ? 1 : 0;
  return n;
}

TRoomTypeInfo& TRoomTypeInfoList::GetRoomtypeInfo(int i) const { return HotelModelAt(fRoomtypes, i); }

void TRoomTypeInfoList::Add(std::unique_ptr<TRoomTypeInfo> roomtypeInfo) {
  fRoomtypes.push_back(std::move(roomtypeInfo));
  fChangedFlag = true;
}

void TRoomTypeInfoList::Delete(const TRoomTypeInfo* roomtypeInfo) {
  RemoveMember(fRoomtypes, roomtypeInfo, fDeletedRecIds);
}

int32_t TRoomTypeInfoList::GetRoomCount() const {
  int32_t n = 0;
  // Adds up the counts the types carry, not the lengths of their room lists, so a type whose rooms
  // are not in its list still counts.
  for (const auto& t : fRoomtypes) n += t->GetNumberOfRooms();
  return n;
}

// Starts with an empty list of room types, never a null one, because GetRoomTypes and GetRoomCount
// use the pointer without testing it.
THotelInfo::THotelInfo(std::string hotelNumber, std::string hotelName, int32_t hotelId, bool openAllYear,
                       double openFrom, double openTo, std::string phoneNumber, std::string faxNumber,
                       std::string emailAddress, std::string dim1)
    : fHotelId(hotelId), fHotelNumber(std::move(hotelNumber)), fHotelName(std::move(hotelName)),
      fOpenAllYear(openAllYear), fOpeningDate(openFrom), fClosingDate(openTo), fPhoneNumber(std::move(phoneNumber)),
      fFaxNumber(std::move(faxNumber)), fEmailAddress(std::move(emailAddress)),
      fRoomTypes(std::make_unique<TRoomTypeInfoList>()), fDim1(std::move(dim1)) {}

void THotelInfo::SetHotelName(const std::string& newName) {
  if (newName == fHotelName) return;
  fHotelName = newName;
  fChangedFlag = true;
}

void THotelInfo::SetHotelNumber(const std::string& number) {
  if (number == fHotelNumber) return;
  fHotelNumber = number;
  fChangedFlag = true;
}

// Unlike the name and number setters, these raise the flag whether or not the value differs.
void THotelInfo::SetOpenAllYear(bool value) { fOpenAllYear = value, fChangedFlag = true; }
void THotelInfo::SetOpeningDate(double value) { fOpeningDate = value, fChangedFlag = true; }
void THotelInfo::SetClosingDate(double value) { fClosingDate = value, fChangedFlag = true; }
void THotelInfo::SetPhoneNumber(const std::string& value) { fPhoneNumber = value, fChangedFlag = true; }
void THotelInfo::SetFaxNumber(const std::string& value) { fFaxNumber = value, fChangedFlag = true; }
void THotelInfo::SetEmailAddress(const std::string& value) { fEmailAddress = value, fChangedFlag = true; }

void THotelInfo::SetHotelId(int32_t hotelId) {
  // A hotel made with -1 takes 7 and from then on ignores any other id. The changed flag is not
  // touched.
  if (fHotelId == -1) fHotelId = hotelId;
}

void THotelInfo::SetRoomTypes(std::unique_ptr<TRoomTypeInfoList> roomTypes) {
  // Null is turned into an empty list, which keeps the pointer usable. The former list is freed
  // together with the deleted ids it held.
  fRoomTypes = roomTypes ? std::move(roomTypes) : std::make_unique<TRoomTypeInfoList>();
  fChangedFlag = true;
}

// Takes each room of each type and looks for its number first within the type, then in the other
// types. All repeats are collected before raising, so one message names them all.
void THotelInfo::CheckForDuplicates() const {
  std::vector<std::string> found;
  // A repeated number is met once for each room that has it, so it is added only if it is not in
  // the list yet.
  auto add = [&](const std::string& number) {
    for (const std::string& s : found)
      if (StringMin(s, number) == 0) return;
    found.push_back(number);
  };
  const TRoomTypeInfoList& types = *fRoomTypes;
  for (int t = 0; t < types.Count(); ++t) {
    const TRoomTypeInfo& type = types.GetRoomtypeInfo(t);
    for (int r = 0; r < type.GetRooms().Count(); ++r) {
      const std::string& number = type.GetRooms().GetRoomInfo(r).GetNumber();
      // The count includes the room itself, so two or more means a repeat within the type. The
      // other types need not be searched then.
      if (type.GetCount(number) >= 2) {
        add(number);
        continue;
      }
      // Room 101 in two types is found from both sides, and the helper above still lists it once.
      for (int u = 0; u < types.Count(); ++u)
        if (u != t && types.GetRoomtypeInfo(u).GetCount(number) > 0) add(number);
    }
  }
  if (!found.empty())
    throw Exception(zvFormatString("Eftirfarandi herbergisnúmer koma fyrir oftar enn einu sinni: %s",
                                   {CommaText(found)}, 3028857));
}

THotelInfo& THotelInfoList::GetHotelInfo(int i) const { return HotelModelAt(fList, i); }
THotelRoomId& THotelRoomIdList::GetRoom(int i) const { return HotelModelAt(fRoomList, i); }

}  // namespace zv
