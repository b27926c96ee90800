// The hotel set-up in memory: hotels, their room types and the rooms of each type, and room
// identities across hotels. The hotel service hands them out and takes them back for storing, so
// each object carries a changed flag raised by its setters, and the room-type and room lists keep
// the record ids of what was taken out of them. A record id of -1 marks an object not stored yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/integer_list.h"

namespace zv {

// Use of a room booking: unused, checked in, checked out.
enum TResourceBookingUseStatus : int32_t { kRbUsUnused = 0, kRbUsCheckedIn = 1, kRbUsCheckedOut = 2 };

class THotelRoom {
public:
  THotelRoom(int32_t recId, std::string number, std::string description, int32_t maxGuests, bool isDirty = false,
             bool inActive = false);
  int32_t GetRecordId() const { return fRecordId; }
  const std::string& GetNumber() const { return fNumber; }
  const std::string& GetDescription() const { return fDescription; }
  int32_t GetMaxGuests() const { return fMaxGuests; }
  bool GetIsDirty() const { return fIsDirty; }
  bool GetInActive() const { return fInActive; }
  bool HasChanged() const { return fChangedFlag; }
  void SetRecordId(int32_t value);
  void SetNumber(const std::string& value);
  void SetDescription(const std::string& value);
  void SetMaxGuests(int32_t value);
  void SetIsDirty(bool value);
  void SetInActive(bool value);

private:
  int32_t fRecordId;
  std::string fNumber, fDescription;
  bool fChangedFlag = false;
  int32_t fMaxGuests;
  bool fIsDirty, fInActive;
};

class THotelRoomList {
public:
  void Add(std::unique_ptr<THotelRoom> roomInfo) { fRooms.push_back(std::move(roomInfo)); }
  int Count() const { return static_cast<int>(fRooms.size()); }
  THotelRoom& GetRoomInfo(int i) const;
  const TIntegerList& GetDeletedRecIds() const { return fDeletedRecIds; }
  // Frees the room when held, keeping its record id among the deleted unless it is new.
  void Remove(const THotelRoom* roomInfo);

private:
  std::vector<std::unique_ptr<THotelRoom>> fRooms;
  TIntegerList fDeletedRecIds;
};

class TRoomTypeInfo {
public:
  TRoomTypeInfo(int32_t recId, std::string roomTypeId, std::string roomDescription, int32_t numberOfRooms,
                int32_t maxBookingPercent, int32_t color, int32_t ownerRecId, int32_t maxGuests);
  int32_t GetRecordId() const { return fRecordId; }
  const std::string& GetRoomTypeId() const { return fRoomTypeId; }
  const std::string& GetRoomTypeDescription() const { return fRoomTypeDescription; }
  int32_t GetNumberOfRooms() const { return fNumberOfRooms; }
  int32_t GetMaxBookingPercent() const { return fMaxBookingPercent; }
  int32_t GetRoomTypeColor() const { return fRoomTypeColor; }
  THotelRoomList& GetRooms() { return fRooms; }
  const THotelRoomList& GetRooms() const { return fRooms; }
  int32_t GetOwnerRecId() const { return fOwnerRecId; }
  int32_t GetMaxGuests() const { return fMaxGuests; }
  TResourceBookingUseStatus GetRoomUseStatus() const { return fRoomUseStatus; }
  bool HasChanged() const { return fChangedFlag; }

  void SetRecordId(int32_t recordId) { fRecordId = recordId; }
  void SetRoomUseStatus(TResourceBookingUseStatus useStatus) { fRoomUseStatus = useStatus; }
  void SetRoomTypeDescription(const std::string& value);
  void SetNumberOfRooms(int32_t value);
  void SetMaxBookingPercent(int32_t value);
  void SetRoomTypeColor(int32_t value);
  // Every room of the type takes the same most-guests value (and is marked changed).
  void SetMaxGuests(int32_t maxGuests);
  bool CanChangeRoomTypeId() const { return fRooms.Count() == 0; }
  // Refused (3027108) once the type has rooms.
  void SetRoomTypeId(const std::string& roomTypeId);
  void AddRoomInfo(std::unique_ptr<THotelRoom> roomInfo);
  void RemoveRoomInfo(const THotelRoom* roomInfo);
  // How many rooms of the type have exactly that number.
  int GetCount(const std::string& roomId) const;

private:
  int32_t fRecordId;
  std::string fRoomTypeId, fRoomTypeDescription;
  int32_t fNumberOfRooms;
  int32_t fRoomTypeColor;
  int32_t fMaxBookingPercent;
  THotelRoomList fRooms;
  bool fChangedFlag = false;
  int32_t fOwnerRecId, fMaxGuests;
  TResourceBookingUseStatus fRoomUseStatus = kRbUsUnused;
};

class TRoomTypeInfoList {
public:
  int Count() const { return static_cast<int>(fRoomtypes.size()); }
  TRoomTypeInfo& GetRoomtypeInfo(int i) const;
  const TIntegerList& GetDeletedRecIds() const { return fDeletedRecIds; }
  void Add(std::unique_ptr<TRoomTypeInfo> roomtypeInfo);
  // Frees the type when held, keeping its record id among the deleted unless it is new.
  void Delete(const TRoomTypeInfo* roomtypeInfo);
  bool Changed() const { return fChangedFlag; }
  void ClearChangedFlag() { fChangedFlag = false; }
  int32_t GetRoomCount() const;

private:
  std::vector<std::unique_ptr<TRoomTypeInfo>> fRoomtypes;
  bool fChangedFlag = false;
  TIntegerList fDeletedRecIds;
};

class THotelInfo {
public:
  THotelInfo(std::string hotelNumber, std::string hotelName, int32_t hotelId, bool openAllYear, double openFrom,
             double openTo, std::string phoneNumber, std::string faxNumber, std::string emailAddress,
             std::string dim1);
  int32_t GetHotelRecId() const { return fHotelId; }
  const std::string& GetHotelNumber() const { return fHotelNumber; }
  const std::string& GetHotelName() const { return fHotelName; }
  bool OpenAllYear() const { return fOpenAllYear; }
  double GetOpeningDate() const { return fOpeningDate; }
  double GetClosingDate() const { return fClosingDate; }
  const std::string& GetPhoneNumber() const { return fPhoneNumber; }
  const std::string& GetFaxNumber() const { return fFaxNumber; }
  const std::string& GetEmailAddress() const { return fEmailAddress; }
  const std::string& GetDim1() const { return fDim1; }
  TRoomTypeInfoList& GetRoomTypes() { return *fRoomTypes; }
  const TRoomTypeInfoList& GetRoomTypes() const { return *fRoomTypes; }
  bool HasChanged() const { return fChangedFlag; }

  // Flag the hotel changed only when the value differs.
  void SetHotelName(const std::string& newName);
  void SetHotelNumber(const std::string& number);
  void SetOpenAllYear(bool value);
  void SetOpeningDate(double value);
  void SetClosingDate(double value);
  void SetPhoneNumber(const std::string& value);
  void SetFaxNumber(const std::string& value);
  void SetEmailAddress(const std::string& value);
  void SetDim1(const std::string& value) { fDim1 = value; }
  // A stored hotel keeps its id: only a new one (-1) takes it.
  void SetHotelId(int32_t hotelId);
  void SetRoomTypes(std::unique_ptr<TRoomTypeInfoList> roomTypes);
  void SetChanged(bool hasChanged) { fChangedFlag = hasChanged; }
  void ClearChangedFlag() { fChangedFlag = false; }
  int32_t GetRoomCount() const { return fRoomTypes->GetRoomCount(); }
  // Raises 3028857 naming each room number that stands twice in a type or in two types.
  void CheckForDuplicates() const;

private:
  int32_t fHotelId;
  std::string fHotelNumber, fHotelName;
  bool fOpenAllYear;
  double fOpeningDate, fClosingDate;
  std::string fPhoneNumber, fFaxNumber, fEmailAddress;
  std::unique_ptr<TRoomTypeInfoList> fRoomTypes;
  bool fChangedFlag = false;
  std::string fDim1;
};

class THotelInfoList {
public:
  void Add(std::unique_ptr<THotelInfo> hotelInfo) { fList.push_back(std::move(hotelInfo)); }
  int Count() const { return static_cast<int>(fList.size()); }
  THotelInfo& GetHotelInfo(int i) const;

private:
  std::vector<std::unique_ptr<THotelInfo>> fList;
};

// A room's identity across hotels, filled field by field by its maker.
struct THotelRoomId {
  std::string HotelNumber;
  int32_t HotelRecId = 0;
  std::string RoomNumber;
  double RecordModified = 0;  // the room row's last change
};

class THotelRoomIdList {
public:
  void Add(std::unique_ptr<THotelRoomId> room) { fRoomList.push_back(std::move(room)); }
  int Count() const { return static_cast<int>(fRoomList.size()); }
  THotelRoomId& GetRoom(int i) const;

private:
  std::vector<std::unique_ptr<THotelRoomId>> fRoomList;
};

// An index outside a hotel model list.
[[noreturn]] void RaiseHotelListIndex(int index, size_t count);

}  // namespace zv
