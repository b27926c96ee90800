// A stand-in hotel service for tests that need a few of its operations: a test
// overrides those, and every other operation says in words that the stand-in
// was not asked it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "booking/hotel_service_interfaces.h"
#include "foundation/exception.h"

namespace zv::test {

// A test derives from this class and hands the object to code that works on an IHotelService.
// Calls through that interface dispatch to the test's overrides; the others land in the bodies
// below, where each one passes its own name to NotAsked, which throws. The class adds no data
// members, so whatever a test wants remembered between calls has to live in the derived class.
class THotelServiceStandIn : public IHotelService {
public:
  // The pattern of all the bodies: the parameters stay unnamed because nothing reads them, and a
  // method with a result needs no return statement because NotAsked is [[noreturn]] and control
  // can't reach the closing brace. The override keyword turns a signature that no longer matches
  // the interface into a compile error here, instead of leaving an unrelated overload behind.
  int32_t AllocateHotelRoom(const std::string&, const std::string&, const std::string&, int32_t, double, double,
                            int32_t, int32_t, int32_t, int32_t) override {
    NotAsked("AllocateHotelRoom");
  }
  // A bool operation throws instead of answering false, since false is an ordinary outcome: the
  // calling code would take its normal branch, and a test could pass without showing that it
  // depends on an operation nobody had supplied.
  bool DeAllocateHotelRoom(int32_t, double, double, int32_t) override { NotAsked("DeAllocateHotelRoom"); }
  void ChangeAllocation(int32_t, double, double, int32_t) override { NotAsked("ChangeAllocation"); }
  void MoveOutOfRoom(const std::string&, int32_t, const std::string&) override { NotAsked("MoveOutOfRoom"); }
  void PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList&) override {
    NotAsked("PersistHoteRoomBookingOptionSelectionList");
  }
  // The result is a reference, so there is no null or empty value that a default could give back.
  // An override has to refer to an object that outlives the call, such as a member of the derived
  // class, not a local variable.
  TBookingIndexUtils& GetBookingIndexUtils() override { NotAsked("GetBookingIndexUtils"); }
  // Both parameters are non-const references through which results can go back. The throw comes
  // before anything is assigned, so the caller's variables keep the values they had.
  void CreateNewHotelBooking(int32_t&, std::string&) override { NotAsked("CreateNewHotelBooking"); }
  // Overriding one overload in a derived class hides the other from calls made on the derived type
  // itself, though both stay reachable through IHotelService. A using-declaration for the name in
  // the derived class brings the hidden one back. The thrown text holds only the name, so it
  // doesn't tell which of the overloads was called.
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t, const std::string&, double,
                                                                       double) override {
    NotAsked("GetAvailableRoomInfo");
  }
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetAvailableRoomInfo(int32_t, double, double, int32_t) override {
    NotAsked("GetAvailableRoomInfo");
  }
  // The parameter list is the same as that of GetPossibleSwitchRooms, so the compiler can't notice
  // an override written under the wrong one of the two names. The name in the thrown text shows
  // which one the code really called.
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleToRooms(int32_t, const std::string&, const std::string&,
                                                                     int32_t, double, double,
                                                                     THotelRoomBooking&) override {
    NotAsked("GetPossibleToRooms");
  }
  std::shared_ptr<IHotelRoomAvailabilityInfoList> GetPossibleSwitchRooms(int32_t, const std::string&,
                                                                         const std::string&, int32_t, double, double,
                                                                         THotelRoomBooking&) override {
    NotAsked("GetPossibleSwitchRooms");
  }
  // A unique_ptr result passes ownership to the caller, so an override has to build a new list for
  // each call; a stored one can be moved out only once, and the next call would then get null.
  // Where the result is a shared_ptr, a test may keep one object and answer with it repeatedly,
  // but a change made by one holder is then seen by all.
  std::unique_ptr<THotelRoomInfoList> GetAllRoomInfo(int32_t, const std::string&) override {
    NotAsked("GetAllRoomInfo");
  }
  std::unique_ptr<THotelRoomInfoList> GetAllRoomInfoForHotel(const std::string&) override {
    NotAsked("GetAllRoomInfoForHotel");
  }
  bool LinkGuestToRoom(const std::string&, int32_t, int32_t, const std::string&) override {
    NotAsked("LinkGuestToRoom");
  }
  void UnlinkGuestFromRoom(const std::string&, int32_t, int32_t, const std::string&) override {
    NotAsked("UnlinkGuestFromRoom");
  }
  bool NoGuestsLinked(const std::string&, int32_t, const std::string&) override { NotAsked("NoGuestsLinked"); }
  int32_t GetNumberOfUnlinkedGuests(const std::string&, int32_t, const std::string&) override {
    NotAsked("GetNumberOfUnlinkedGuests");
  }
  // The number of doubles picks the overload: GetGuests(h, 5.0) comes here and GetGuests(h, 5.0,
  // 6.0) goes to the next one. Neither forwards to the other, so a test that overrides only this
  // one still gets the exception when the code asks with two.
  std::unique_ptr<THotelGuestList> GetGuests(const std::string&, double) override { NotAsked("GetGuests"); }
  std::unique_ptr<THotelGuestList> GetGuests(const std::string&, double, double) override { NotAsked("GetGuests"); }
  std::unique_ptr<THotelGuestList> GetBookingGuests(const std::string&) override { NotAsked("GetBookingGuests"); }
  std::string GetBookingGuestsString(const std::string&, const std::string&, const std::string&) override {
    NotAsked("GetBookingGuestsString");
  }
  std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string&) override { NotAsked("GetPresentGuests"); }
  std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string&, double) override {
    NotAsked("GetPresentGuests");
  }
  std::unique_ptr<THotelGuestList> GetPresentGuests(const std::string&, double, double) override {
    NotAsked("GetPresentGuests");
  }
  std::unique_ptr<THotelGuestList> GetPresentGuestsWithIncludedPriceOption(const std::string&,
                                                                           const std::string&) override {
    NotAsked("GetPresentGuestsWithIncludedPriceOption");
  }
  // Mind the last argument when calling on this class: GetArrivingGuests(h, 5.0, 6.0) has three
  // arguments and so selects this overload, with 6.0 silently converted to true. The form with two
  // doubles needs its bool written out as a fourth argument. GetDepartingGuests has the same pair
  // of signatures.
  std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string&, double, bool) override {
    NotAsked("GetArrivingGuests");
  }
  std::unique_ptr<THotelGuestList> GetArrivingGuests(const std::string&, double, double, bool) override {
    NotAsked("GetArrivingGuests");
  }
  std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string&, double, bool) override {
    NotAsked("GetDepartingGuests");
  }
  std::unique_ptr<THotelGuestList> GetDepartingGuests(const std::string&, double, double, bool) override {
    NotAsked("GetDepartingGuests");
  }
  void addGuest(const std::string&, THotelGuest&) override { NotAsked("addGuest"); }
  void persistGuestList(int32_t, THotelGuestList&) override { NotAsked("persistGuestList"); }
  int32_t GetHotelCount() override { NotAsked("GetHotelCount"); }
  std::string GetHotelNameFromHotelId(const std::string&) override { NotAsked("GetHotelNameFromHotelId"); }
  std::string GetHotelNameFromHotelId(int32_t) override { NotAsked("GetHotelNameFromHotelId"); }
  std::unique_ptr<THotelInfoList> GetAllHotels() override { NotAsked("GetAllHotels"); }
  std::unique_ptr<THotelInfo> GetHotelInfo(int32_t) override { NotAsked("GetHotelInfo"); }
  int32_t GetHotelId(const std::string&) override { NotAsked("GetHotelId"); }
  std::string GetHotelNumber(int32_t) override { NotAsked("GetHotelNumber"); }
  // The five overloads are told apart by argument type alone: GetAllRooms(3) takes the int32_t
  // form, GetAllRooms(3.0) the double form and GetAllRooms("3") the string form. A 64-bit integer
  // converts equally well to int32_t and double, so such a call is ambiguous and doesn't compile
  // until the argument is cast.
  std::unique_ptr<THotelRoomIdList> GetAllRooms() override { NotAsked("GetAllRooms"); }
  std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t) override { NotAsked("GetAllRooms"); }
  std::unique_ptr<THotelRoomIdList> GetAllRooms(double) override { NotAsked("GetAllRooms"); }
  std::unique_ptr<THotelRoomIdList> GetAllRooms(int32_t, double) override { NotAsked("GetAllRooms"); }
  std::unique_ptr<THotelRoomIdList> GetAllRooms(const std::string&) override { NotAsked("GetAllRooms"); }
  int32_t GetAllocatedRoomCount(const std::string&, const std::string&, int32_t, double, double) override {
    NotAsked("GetAllocatedRoomCount");
  }
  int32_t GetAllocatedRoomCount(const std::string&) override { NotAsked("GetAllocatedRoomCount"); }
  // The bool and the two int32_t references are separate results, and an override has to supply
  // all of them. Answering true without assigning the counts leaves the caller with whatever its
  // variables held before the call.
  bool GetCheckInOutRoomCount(const std::string&, int32_t, const std::string&, int32_t, int32_t&, int32_t&) override {
    NotAsked("GetCheckInOutRoomCount");
  }
  // The third argument separates this group: IsRoomBooked(1, "12", 5.0) comes here, while
  // IsRoomBooked(1, "12", "B7") goes to the form with two strings. The longer forms with a double
  // add non-const references, so they accept only named variables there, not literals or
  // temporaries.
  bool IsRoomBooked(int32_t, const std::string&, double) override { NotAsked("IsRoomBooked"); }
  bool IsRoomBooked(int32_t, const std::string&, double, std::string&, double&, double&) override {
    NotAsked("IsRoomBooked");
  }
  bool IsRoomBooked(int32_t, const std::string&, double, std::vector<std::string>&) override {
    NotAsked("IsRoomBooked");
  }
  bool IsRoomBooked(int32_t, const std::string&, const std::string&) override { NotAsked("IsRoomBooked"); }
  bool IsRoomCheckedIn(int32_t, const std::string&) override { NotAsked("IsRoomCheckedIn"); }
  bool IsRoomCheckedIn(const std::string&, const std::string&) override { NotAsked("IsRoomCheckedIn"); }
  bool IsRoomCheckedIn(const std::string&, int32_t, const std::string&) override { NotAsked("IsRoomCheckedIn"); }
  bool IsRoomCheckedIn(int32_t, const std::string&, double, std::string&) override { NotAsked("IsRoomCheckedIn"); }
  bool IsRoomCheckedOut(const std::string&, int32_t, const std::string&) override { NotAsked("IsRoomCheckedOut"); }
  bool CancelCheckin(const std::string&, int32_t, const std::string&) override { NotAsked("CancelCheckin"); }
  bool CancelCheckout(const std::string&, int32_t, const std::string&) override { NotAsked("CancelCheckout"); }
  int32_t AddInvoiceLines(const std::string&, double, double, const std::string&, bool, int32_t) override {
    NotAsked("AddInvoiceLines");
  }
  int32_t AddInvoiceLines(const std::string&, const std::string&, bool) override { NotAsked("AddInvoiceLines"); }
  // Four overloads that don't call each other. With an int32_t first, (1, 5.0) reaches the second,
  // one more string the third and two more strings the fourth; a string first reaches only this
  // one. A test therefore overrides exactly the form its code uses, or lets one override call
  // another itself.
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(const std::string&, double) override {
    NotAsked("GetRoomStatus");
  }
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t, double) override { NotAsked("GetRoomStatus"); }
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t, double, const std::string&) override {
    NotAsked("GetRoomStatus");
  }
  std::unique_ptr<THotelRoomStatusInfoList> GetRoomStatus(int32_t, double, const std::string&,
                                                          const std::string&) override {
    NotAsked("GetRoomStatus");
  }
  std::unique_ptr<TRoomTypeInfoList> GetRoomTypes(int32_t) override { NotAsked("GetRoomTypes"); }
  std::unique_ptr<TRoomTypeInfo> GetFirstRoomTypeInfo(int32_t) override { NotAsked("GetFirstRoomTypeInfo"); }
  std::unique_ptr<THotelroomOptionsList> GetRoomOptions() override { NotAsked("GetRoomOptions"); }
  std::shared_ptr<THotelroomOptionSelectionPrice> GetRoomOptionSelection(int32_t, const std::string&, double) override {
    NotAsked("GetRoomOptionSelection");
  }
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(int32_t, const std::string&, bool,
                                                                                 const std::string&, double) override {
    NotAsked("GetRoomTypeOptionSelectionList");
  }
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(int32_t, bool) override {
    NotAsked("GetRoomTypeOptionSelectionList");
  }
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string&, const std::string&,
                                                                                 bool) override {
    NotAsked("GetRoomTypeOptionSelectionList");
  }
  // A string literal converts to bool more readily than to std::string, so a call on this class
  // with just two literals, ("A", "B"), compiles and lands here with true as the second argument.
  // The form with two strings is reached only when its bool is given as well.
  std::shared_ptr<THotelroomOptionsSelectionList> GetRoomTypeOptionSelectionList(const std::string&, bool) override {
    NotAsked("GetRoomTypeOptionSelectionList");
  }
  // This name and removeRoomOptionsSelection each have a second overload for
  // TMultiHotelroomOptionSelectionPrice. The static type of the argument decides between them at
  // compile time, and the thrown text is the same for both.
  void persistRoomOptionsSelection(THotelroomOptionSelectionPrice&) override {
    NotAsked("persistRoomOptionsSelection");
  }
  void removeRoomOptionsSelection(THotelroomOptionSelectionPrice&) override { NotAsked("removeRoomOptionsSelection"); }
  void persistRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice&) override {
    NotAsked("persistRoomOptionsSelection");
  }
  void removeRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice&) override {
    NotAsked("removeRoomOptionsSelection");
  }
  bool CanDeleteRoom(int32_t, const std::string&) override { NotAsked("CanDeleteRoom"); }
  bool CanChangeRoomId(int32_t, const std::string&) override { NotAsked("CanChangeRoomId"); }
  bool CanDeleteRoomType(int32_t, const std::string&) override { NotAsked("CanDeleteRoomType"); }
  void PersistHotel(THotelInfo&) override { NotAsked("PersistHotel"); }
  void RemoveHotel(THotelInfo&) override { NotAsked("RemoveHotel"); }
  int32_t GetTotalHotelRoomCount() override { NotAsked("GetTotalHotelRoomCount"); }
  bool AllGuestsLinkedToRoom(const std::string&, THotelRoomBookings&) override { NotAsked("AllGuestsLinkedToRoom"); }
  int32_t GetNumberOfGuestsLinkedToRoom(const std::string&, const std::string&) override {
    NotAsked("GetNumberOfGuestsLinkedToRoom");
  }
  int32_t GetNumberOfGuests(int32_t) override { NotAsked("GetNumberOfGuests"); }
  bool NoRoomsCheckedIn(const std::string&) override { NotAsked("NoRoomsCheckedIn"); }
  bool MaxNumberOfGuestLinked(const std::string&, int32_t, const std::vector<std::string>&) override {
    NotAsked("MaxNumberOfGuestLinked");
  }
  // An empty vector would be a valid answer that callers may act on, so it can't stand for an
  // operation the test didn't supply.
  std::vector<std::string> GetNonFullRoomIds(const std::string&, int32_t, const std::vector<std::string>&) override {
    NotAsked("GetNonFullRoomIds");
  }
  int32_t GetNumberOfCheckedInRooms(const std::string&) override { NotAsked("GetNumberOfCheckedInRooms"); }
  bool GetRoomUsageCount(const std::string&, int32_t&, int32_t&) override { NotAsked("GetRoomUsageCount"); }
  bool GetRoomUsageCount(const std::string&, int32_t, const std::vector<std::string>&, int32_t&, int32_t&) override {
    NotAsked("GetRoomUsageCount");
  }
  bool BookingContainsCheckedInRooms(const std::string&) override { NotAsked("BookingContainsCheckedInRooms"); }
  bool AllRoomsCheckedIn(const std::string&, const std::string&) override { NotAsked("AllRoomsCheckedIn"); }
  // A void operation gives its caller nothing to check, so a test that expects this call overrides
  // it and records the arguments in members of its own. The strings have to be copied there: they
  // arrive by reference and may be temporaries that end with the call. An int32_t as second
  // argument selects this form, a string the next one.
  void CheckInRoom(const std::string&, int32_t, const std::string&, double) override { NotAsked("CheckInRoom"); }
  void CheckInRoom(const std::string&, const std::string&, const std::string&, double) override {
    NotAsked("CheckInRoom");
  }
  void CheckoutRoom(const std::string&, int32_t, const std::string&, double) override { NotAsked("CheckoutRoom"); }
  void CheckoutRoom(const std::string&, const std::string&, const std::string&, double) override {
    NotAsked("CheckoutRoom");
  }
  void CheckoutAllRooms(const std::string&, double) override { NotAsked("CheckoutAllRooms"); }
  void ChangeRoom(const std::string&, int32_t, const std::string&, const std::string&, double, bool) override {
    NotAsked("ChangeRoom");
  }
  void SwitchRooms(const std::string&, int32_t, const std::string&, const std::string&, bool) override {
    NotAsked("SwitchRooms");
  }
  int32_t GetMaxGuests(int32_t, const std::string&, int32_t) override { NotAsked("GetMaxGuests"); }
  void CancelHotelroomBooking(THotelRoomBooking&, int32_t) override { NotAsked("CancelHotelroomBooking"); }
  void ReserveRooms(THotelRoomBooking&) override { NotAsked("ReserveRooms"); }
  std::unique_ptr<THotelBooking> GetHotelBooking(const std::string&) override { NotAsked("GetHotelBooking"); }
  std::vector<TDeletedHotelRoomBooking> GetHotelBookingDeletedRoomBookings(const std::string&, int32_t) override {
    NotAsked("GetHotelBookingDeletedRoomBookings");
  }
  std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(_TTableEMResourceBooking&, const std::string&,
                                                         double) override {
    NotAsked("GetHotelRoomBooking");
  }
  std::unique_ptr<THotelRoomBooking> GetHotelRoomBooking(const std::string&, const std::string&, double,
                                                         double) override {
    NotAsked("GetHotelRoomBooking");
  }
  std::unique_ptr<THotelRoomBookings> GetHotelRoomBookings(const std::string&, const std::string&, bool) override {
    NotAsked("GetHotelRoomBookings");
  }
  // The booking is a non-const reference, so an override may write into the caller's object as
  // well as answer a number, while the options can only be read.
  int32_t StoreHotelBooking(THotelBooking&, int32_t, const THotelBookingStoreOptions&) override {
    NotAsked("StoreHotelBooking");
  }
  bool GetBookingCheckInCheckOutDates(int32_t, const std::string&, const std::string&, double&, double&) override {
    NotAsked("GetBookingCheckInCheckOutDates");
  }
  std::unique_ptr<THagstofuReportData> GetHagstofuReportData(const std::string&, double, double, int32_t) override {
    NotAsked("GetHagstofuReportData");
  }
  std::unique_ptr<THotelCleaningReportItemList> GetRoomCleaningList(const std::string&, double, bool) override {
    NotAsked("GetRoomCleaningList");
  }
  std::shared_ptr<IHotelMemoReportData> GetMemoReportData(const std::string&, double, double,
                                                          const std::string&) override {
    NotAsked("GetMemoReportData");
  }
  std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string&, double, double) override {
    NotAsked("GetHotelBookings");
  }
  std::unique_ptr<THotelBookingList> GetHotelBookings(const std::string&, double) override {
    NotAsked("GetHotelBookings");
  }
  std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string&, double) override {
    NotAsked("GetArrivingHotelBookings");
  }
  std::unique_ptr<THotelBookingList> GetArrivingHotelBookings(const std::string&, double, double) override {
    NotAsked("GetArrivingHotelBookings");
  }
  std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string&, double) override {
    NotAsked("GetDepartingHotelBookings");
  }
  std::unique_ptr<THotelBookingList> GetDepartingHotelBookings(const std::string&, double, double) override {
    NotAsked("GetDepartingHotelBookings");
  }
  std::shared_ptr<IHotelRoomStatusList> GetRoomStatusList(const std::string&, double) override {
    NotAsked("GetRoomStatusList");
  }
  // The vector is the caller's own copy, but its elements are shared pointers: an override that
  // answers from a stored vector still shares the status objects themselves with every caller.
  std::vector<std::shared_ptr<THotelRoomViewStatus>> GetRoomStatusListForRoom(int32_t, const std::string&,
                                                                              double) override {
    NotAsked("GetRoomStatusListForRoom");
  }
  std::string GetBookingNumberForBookedHotelRoom(int32_t, const std::string&, double) override {
    NotAsked("GetBookingNumberForBookedHotelRoom");
  }
  // GetHotelBookingHint takes an IRoomBookingInfo by reference, so this result has to be
  // dereferenced before it can be passed on. An override that answers null fits only code that
  // checks for it first.
  std::shared_ptr<IRoomBookingInfo> GetHotelBookingInfo(const std::string&, int32_t, double) override {
    NotAsked("GetHotelBookingInfo");
  }
  std::string GetHotelBookingHint(IRoomBookingInfo&, const std::string&) override { NotAsked("GetHotelBookingHint"); }
  std::unique_ptr<THotelRoom> GetHotelRoomInfo(int32_t, const std::string&) override { NotAsked("GetHotelRoomInfo"); }
  void MarkRoomAsDirty(int32_t, const std::string&, const std::string&) override { NotAsked("MarkRoomAsDirty"); }
  void MarkRoomAsDirty(const std::string&, const std::string&, const std::string&) override {
    NotAsked("MarkRoomAsDirty");
  }
  void MarkRoomAsClean(int32_t, const std::string&, const std::string&) override { NotAsked("MarkRoomAsClean"); }
  void MarkRoomAsClean(const std::string&, const std::string&, const std::string&) override {
    NotAsked("MarkRoomAsClean");
  }
  void MarkAllRoomsAsClean(int32_t, const std::string&) override { NotAsked("MarkAllRoomsAsClean"); }
  void MarkAllRoomsAsClean(const std::string&, const std::string&) override { NotAsked("MarkAllRoomsAsClean"); }
  void AddHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener>) override {
    NotAsked("AddHotelServiceChangeListener");
  }
  // Override this together with AddHotelServiceChangeListener when the code removes its listener
  // in a destructor. Destructors are noexcept by default, so the exception thrown here would end
  // the whole test program there instead of failing one test.
  void RemoveHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener>) override {
    NotAsked("RemoveHotelServiceChangeListener");
  }
  void SetChangeListenerEnabled(bool) override { NotAsked("SetChangeListenerEnabled"); }
  void InvokeChangeListeners(int32_t, int32_t, const std::string&, bool, bool, bool) override {
    NotAsked("InvokeChangeListeners");
  }
  // The change notices from here to BookingChanged don't reach InvokeChangeListeners or any
  // listener; each throws by itself. A test that wants a listener to hear of a change keeps the
  // registered listeners in the derived class and calls them from its own overrides.
  void RoomChanged(int32_t, const std::string&, const std::string&, int32_t) override { NotAsked("RoomChanged"); }
  void RoomsChanged(int32_t, const std::string&, const std::vector<std::string>&) override { NotAsked("RoomsChanged"); }
  void GuestListChanged(int32_t, const std::string&, const std::string&) override { NotAsked("GuestListChanged"); }
  void GuestListChanged(int32_t, const std::string&, const std::vector<std::string>&) override {
    NotAsked("GuestListChanged");
  }
  void BookingChanged(int32_t) override { NotAsked("BookingChanged"); }
  void MergeBookings(const std::string&, const std::string&) override { NotAsked("MergeBookings"); }
  bool QuotationToHotelBooking(int32_t, double, double, std::string&, THotelBooking&, std::string&, int32_t&) override {
    NotAsked("QuotationToHotelBooking");
  }
  bool ConfirmHotelBooking(THotelBooking&) override { NotAsked("ConfirmHotelBooking"); }
  int32_t ChangeHotelRoomBooking(int32_t, int32_t, double, double, const std::string&, int32_t) override {
    NotAsked("ChangeHotelRoomBooking");
  }
  int32_t ChangeHotelRoomTypeBooking(int32_t, int32_t, int32_t, double, double, int32_t, double, int32_t) override {
    NotAsked("ChangeHotelRoomTypeBooking");
  }
  int32_t ChangeHotelRoomTypeBooking(int32_t, const std::string&) override { NotAsked("ChangeHotelRoomTypeBooking"); }
  int32_t RenameHotelRoomNumber(int32_t, const std::string&, const std::string&, const std::string&, int32_t) override {
    NotAsked("RenameHotelRoomNumber");
  }
  int32_t RenameHotelRoomType(int32_t, const std::string&, const std::string&,
                              const std::vector<std::pair<int32_t, int32_t>>&) override {
    NotAsked("RenameHotelRoomType");
  }
  // These getters and setters don't work as a property, since nothing is stored. Code that reads a
  // handler, replaces it and later puts the old one back calls the getter once and the setter
  // twice, so a test of it overrides both and keeps the handler in a member.
  TOnInteger GetOnSetSplashCount() override { NotAsked("GetOnSetSplashCount"); }
  TOnSplash GetOnSplash() override { NotAsked("GetOnSplash"); }
  void SetOnSetSplashCount(TOnInteger) override { NotAsked("SetOnSetSplashCount"); }
  void SetOnSplash(TOnSplash) override { NotAsked("SetOnSplash"); }

protected:
  // Protected, so that an override serving only some arguments can pass the others on to it and
  // fail in the same words. It must leave by an exception on every path: returning from a
  // [[noreturn]] function is undefined behaviour, and the methods above with a result have nothing
  // to return. It is static because it needs no state of the object.
  [[noreturn]] static void NotAsked(const std::string& operation) {
    throw Exception("the stand-in hotel service is not asked " + operation + " here");
  }
};

}  // namespace zv::test
