// The guests of a hotel booking and the extra costs of a booking, in memory. Giving a guest a room
// links the guest to it through the hotel service of the guest's database (the registry's); an
// extra cost is one item sold with the booking, stored as a booking sale line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/integer_list.h"
#include "tables/em/em_sale_line_origins.h"

namespace zv {

class TzvDefaultDatabase;

// Why a guest stays: personal, conference, business.
enum TEMParticipantVisitReason : int32_t { kVisitPersonal = 0, kVisitConference = 1, kVisitBusiness = 2 };

// What a guest is made of, each value named where it is given: a guest read from its row, or a
// new one (record id -1) with what is known of it.
struct THotelGuestValues {
  // Every member has its default, so that a caller names only the values it has.
  std::string FullName{}, CountryCode{}, Number{}, RoomId{}, BookingNumber{}, BookingDescription{},
      TravelAgentBookingId{};
  int32_t NumberType = 0;  // the values of the guest table's ParticipantsType
  TEMParticipantVisitReason VisitReason = kVisitPersonal;
  int32_t RecordId = -1;  // -1: a guest not stored yet
  bool CheckedIn = false;      // present now
  bool HasCheckedIn = false;   // has arrived in the stay's span
  bool HasCheckedOut = false;  // has left in the stay's span
  double ArrivalDate = 0, CheckoutDate = 0;
  int32_t HotelId = 0, BookingRecId = 0;
  TzvDefaultDatabase* Db = nullptr;  // none: the registry's
};

class THotelGuest {
public:
  explicit THotelGuest(THotelGuestValues values);
  // A copy of the values Create takes (not the room booking, room group or price set-up).
  std::unique_ptr<THotelGuest> CopyOf() const;

  const std::string& FullName() const { return fFullName; }
  const std::string& CountryCode() const { return fCountryCode; }
  int32_t NumberType() const { return fNumberType; }
  TEMParticipantVisitReason VisitReason() const { return fVisitReason; }
  const std::string& Number() const { return fNumber; }
  const std::string& RoomId() const { return fRoomId; }
  const std::string& BookingNumber() const { return fBookingNumber; }
  int32_t BookingRecId() const { return fBookingRecId; }
  int32_t RecordId() const { return fRecordId; }
  bool CheckedIn() const { return fCheckedIn; }
  bool HasCheckedIn() const { return fHasCheckedIn; }
  bool HasCheckedOut() const { return fHasCheckedOut; }
  double ArrivalDate() const { return fArrivalDate; }
  double CheckoutDate() const { return fCheckoutDate; }
  bool GetChangedFlag() const { return fChangedFlag; }
  int32_t HotelId() const { return fHotelId; }
  const std::string& BookingDescription() const { return fBookingDescription; }
  const std::string& TravelAgentBookingId() const { return fTravelAgentBookingId; }
  int32_t RoomGroupId() const { return fRoomGroupId; }

  void SetFullName(const std::string& value) { fFullName = value, Changed(); }
  void SetCountryCode(const std::string& value) { fCountryCode = value, Changed(); }
  void SetVisitReason(TEMParticipantVisitReason value) { fVisitReason = value, Changed(); }
  // A customer's number also gives the guest the customer's name and country.
  void SetNumber(const std::string& value);
  // Moves the guest to the room through the hotel service: off the former room, onto the new one
  // (none for an empty value), all in one transaction; on a failure the guest keeps its room.
  void SetRoomId(const std::string& value);
  // A failed operation's way back after its rollback: the room as it was, the service not told.
  void PutBackRoomId(const std::string& value) { fRoomId = value; }
  void SetBookingNumber(const std::string& value) { fBookingNumber = value, Changed(); }
  void SetRecordId(int32_t value) { fRecordId = value, Changed(); }
  void SetCheckedIn(bool value) { fCheckedIn = value, Changed(); }
  // Whether the guest's row says present as far as this object knows (as read, or as last
  // stored): a store writes the presence only when it was changed here, so that it never undoes
  // a check-in or check-out the front desk made meanwhile.
  bool PresenceChanged() const { return fCheckedIn != fCheckedInAsStored; }
  void SetPresenceStored(bool value) { fCheckedInAsStored = value; }
  void SetArrivalDate(double value) { fArrivalDate = value, Changed(); }
  void SetCheckoutDate(double value) { fCheckoutDate = value, Changed(); }
  void SetRoomGroupId(int32_t value) { fRoomGroupId = value, Changed(); }

  int32_t ResourceBookingRecId = 0;
  int32_t OptionSelectionRecId = 0;

private:
  void Changed() { fChangedFlag = true; }
  TzvDefaultDatabase& Db() const;

  TzvDefaultDatabase* fDb;
  std::string fFullName, fCountryCode;
  int32_t fNumberType;
  TEMParticipantVisitReason fVisitReason;
  std::string fNumber, fRoomId, fBookingNumber;
  int32_t fBookingRecId;
  int32_t fRecordId;
  bool fCheckedIn, fHasCheckedIn, fHasCheckedOut;
  bool fCheckedInAsStored;
  double fArrivalDate, fCheckoutDate;
  bool fChangedFlag = false;
  int32_t fHotelId;
  std::string fBookingDescription, fTravelAgentBookingId;
  int32_t fRoomGroupId = 0;
};

// Guests, owned or only referred to (a list that does not own them must not outlive them).
class THotelGuestList {
public:
  explicit THotelGuestList(bool ownsGuests) : fOwns(ownsGuests) {}
  ~THotelGuestList();
  THotelGuestList(const THotelGuestList&) = delete;
  THotelGuestList& operator=(const THotelGuestList&) = delete;

  void AddGuest(THotelGuest* guest) { fGuests.push_back(guest); }
  // Copies of the other list's guests, last first, each taken out of that list as it is copied.
  void AddGuests(THotelGuestList* guestList);
  THotelGuest& GetGuest(int i) const;
  // Keeps the record id among the deleted unless the guest is new; nothing for a guest not held.
  void RemoveGuest(const THotelGuest* guest);
  int Count() const { return static_cast<int>(fGuests.size()); }
  const TIntegerList& GetDeletedRecIds() const { return fDeletedRecIds; }
  // Once the deleted guests are gone from the tables.
  void ClearDeletedRecIds() { fDeletedRecIds.Clear(); }
  // What a failed store gives back.
  void SetDeletedRecIds(const TIntegerList& ids) { fDeletedRecIds = ids; }
  void SortByRoomIdsAndName();
  void SortByName();
  void UnlinkRoom(const std::string& roomNumber);
  void SetRoom(const std::string& roomNumber);
  int GetNumberOfGuestsInRoom(const std::string& roomNumber) const;
  void MoveGuests(const std::string& fromRoomNumber, const std::string& toRoomNumber);
  void SwithGuests(const std::string& roomId1, const std::string& roomId2);
  void ClearGuestList();
  // The guests of the room, in a list that does not own them.
  std::unique_ptr<THotelGuestList> GetGuestListByRoomId(const std::string& roomId) const;
  void SetGuest(int i, THotelGuest* value);

private:
  std::vector<THotelGuest*> GuestsOf(const std::string& room) const;

  std::vector<THotelGuest*> fGuests;
  bool fOwns;
  std::vector<std::unique_ptr<THotelGuest>> fCopies;  // made by AddGuests in a list that owns none
  TIntegerList fDeletedRecIds;
};

// Where a booking sale line came from: the sale lines' own origins, under the names the booking's
// extra costs have used (one typed in, one from the point of sale).
using TEMBookingSaleLineOrigin = TEMSaleLineOrigin;
constexpr TEMSaleLineOrigin kEMInputSaleLine = kEMSaleLineEntered;
constexpr TEMSaleLineOrigin kEMSaleLineFromZvPos = kEMSaleLineFromPos;

struct TExtraCost {
  TExtraCost(std::string resourceCode, std::string resourceGroupID, std::string itemCode,
             std::string itemDescription, double quantity, double itemPrice, double itemPriceWithTax,
             double itemPriceForeign, double itemPriceForeignWithTax, double itemDiscount, double itemDiscountWithTax,
             double itemDiscountPercent, double addTime, bool includedInPrice, TEMBookingSaleLineOrigin origin,
             int32_t priceRecID);
  TExtraCost(std::string itemCode, std::string itemDescription, double quantity, double itemPrice,
             double itemPriceWithTax, TEMBookingSaleLineOrigin origin);

  int32_t BookingRecordId = 0;
  // The sale line's record id; -1 until stored. A stored cost is not written again.
  int32_t RecordId = -1;
  std::string ResourceCode, ResourceGroupID, ItemCode, ItemDescription;
  double Quantity = 0, ItemPrice = 0, ItemPriceWithTax = 0, ItemPriceForeign = 0, ItemPriceForeignWithTax = 0;
  double ItemDiscount = 0, ItemDiscountWithTax = 0, ItemDiscountPercent = 0;
  double AddTime = 0;
  bool IncludedInPrice = false;
  TEMBookingSaleLineOrigin Origin = kEMInputSaleLine;
  int32_t PriceRecID = 0;
};

class TExtraCostList {
public:
  explicit TExtraCostList(bool ownsCosts) : fOwns(ownsCosts) {}
  ~TExtraCostList();
  TExtraCostList(const TExtraCostList&) = delete;
  TExtraCostList& operator=(const TExtraCostList&) = delete;
  void AddExtraCost(TExtraCost* obj) { fBookingSaleLines.push_back(obj); }
  void RemoveExtraCost(const TExtraCost* obj);
  int Count() const { return static_cast<int>(fBookingSaleLines.size()); }
  TExtraCost& GetExtraCost(int i) const;
  void SetExtraCost(int i, TExtraCost* value);
  // The first cost of the room type, or null.
  TExtraCost* GetExtraCost(const std::string& roomTypeId) const;

private:
  std::vector<TExtraCost*> fBookingSaleLines;
  bool fOwns;
};

}  // namespace zv
