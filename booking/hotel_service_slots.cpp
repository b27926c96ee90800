// Every operation of the hotel interfaces until a service overrides it.
#include "booking/hotel_service_interfaces.h"
#include "booking/hotel_room_bookings.h"
#include "facade/default_database.h"
#include "tables/base/higher_modules.h"

namespace zv {

// The arguments are left unnamed because the body reads none of them; it raises with the
// operation's name whatever is passed. There is no return statement, so this and the other
// value-returning defaults depend on RaiseNotBuiltYet not coming back. If it did return, control
// would run off the end of a non-void function, which is undefined behaviour in C++.
int32_t IHotelRoomAllocationService::AllocateHotelRoom(const std::string&, const std::string&, const std::string&,
                                                       int32_t, double, double, int32_t, int32_t, int32_t, int32_t) {
  RaiseNotBuiltYet("AllocateHotelRoom");
}
// A bool operation raises here instead of answering false, so a caller can tell an operation the
// service does not provide from one that ran and reported failure.
bool IHotelRoomAllocationService::DeAllocateHotelRoom(int32_t, double, double, int32_t) {
  RaiseNotBuiltYet("DeAllocateHotelRoom");
}
// The name in the literal is typed by hand and the compiler does not compare it with the method.
// Renaming an operation means changing both, or the error will report the old name.
void IHotelRoomAllocationService::ChangeAllocation(int32_t, double, double, int32_t) {
  RaiseNotBuiltYet("ChangeAllocation");
}
void IHotelRoomAllocationService::MoveOutOfRoom(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("MoveOutOfRoom");
}
// The spelling of this name is shared by the declaration, the literal and the method of the same
// name on IHotelService. An override has to repeat it letter for letter, otherwise it declares a
// separate function and this default stays in force.
void IHotelRoomAllocationService::PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList&) {
  RaiseNotBuiltYet("PersistHoteRoomBookingOptionSelectionList");
}
// Unlike the defaults around it, this one does real work: it hands back the database that zv_db()
// supplies, so an allocation service can use it without overriding anything. The method is const
// but the reference is not, so code holding only a const service can still change the database
// through it. A service that must work on another database overrides this.
TzvDefaultDatabase& IHotelRoomAllocationService::GetDatabase() const { return zv_db(); }
// The result is a reference, so there is no null with which to say that no utilities exist;
// raising is the only way out here. An override must return an object that outlives the call, not
// a local one.
TBookingIndexUtils& IHotelService::GetBookingIndexUtils() { RaiseNotBuiltYet("GetBookingIndexUtils"); }
// Both parameters are non-const references that an override can fill. This default raises before
// writing to either, so the caller's number and string keep the values they had before the call.
void IHotelService::CreateNewHotelBooking(int32_t&, std::string&) { RaiseNotBuiltYet("CreateNewHotelBooking"); }
// The two forms of this query are told apart by their second argument: text here, a double in the
// other. Neither forwards to the other, so a service that supports both has to override both.
std::shared_ptr<IHotelRoomAvailabilityInfoList> IHotelService::GetAvailableRoomInfo(int32_t, const std::string&, double,
                                                                                    double) {
  RaiseNotBuiltYet("GetAvailableRoomInfo");
}
std::shared_ptr<IHotelRoomAvailabilityInfoList> IHotelService::GetAvailableRoomInfo(int32_t, double, double, int32_t) {
  RaiseNotBuiltYet("GetAvailableRoomInfo");
}
// The booking arrives by non-const reference, so an override is able to change the caller's
// object, and a temporary cannot be passed. The list comes back as a shared_ptr, which lets
// several holders keep it alive together.
std::shared_ptr<IHotelRoomAvailabilityInfoList> IHotelService::GetPossibleToRooms(int32_t, const std::string&,
                                                                                  const std::string&, int32_t, double,
                                                                                  double, THotelRoomBooking&) {
  RaiseNotBuiltYet("GetPossibleToRooms");
}
std::shared_ptr<IHotelRoomAvailabilityInfoList> IHotelService::GetPossibleSwitchRooms(int32_t, const std::string&,
                                                                                      const std::string&, int32_t,
                                                                                      double, double,
                                                                                      THotelRoomBooking&) {
  RaiseNotBuiltYet("GetPossibleSwitchRooms");
}
// A unique_ptr result makes the caller the sole owner of the list. The default raises instead of
// returning an empty pointer, so a caller does not get a null that could be mistaken for a hotel
// without rooms.
std::unique_ptr<THotelRoomInfoList> IHotelService::GetAllRoomInfo(int32_t, const std::string&) {
  RaiseNotBuiltYet("GetAllRoomInfo");
}
std::unique_ptr<THotelRoomInfoList> IHotelService::GetAllRoomInfoForHotel(const std::string&) {
  RaiseNotBuiltYet("GetAllRoomInfoForHotel");
}
bool IHotelService::LinkGuestToRoom(const std::string&, int32_t, int32_t, const std::string&) {
  RaiseNotBuiltYet("LinkGuestToRoom");
}
void IHotelService::UnlinkGuestFromRoom(const std::string&, int32_t, int32_t, const std::string&) {
  RaiseNotBuiltYet("UnlinkGuestFromRoom");
}
// This query is not derived from GetNumberOfUnlinkedGuests or the other guest methods; each
// default raises by itself. Overriding one of them does not make the rest work. The allocation of
// this name on IHotelRoomBookingService is likewise a separate default.
bool IHotelService::NoGuestsLinked(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("NoGuestsLinked");
}
int32_t IHotelService::GetNumberOfUnlinkedGuests(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("GetNumberOfUnlinkedGuests");
}
// Overloads raise with the same text, so the message GetGuests does not say whether the one-double
// or the two-double form was called. The call stack is needed to tell them apart.
std::unique_ptr<THotelGuestList> IHotelService::GetGuests(const std::string&, double) { RaiseNotBuiltYet("GetGuests"); }
std::unique_ptr<THotelGuestList> IHotelService::GetGuests(const std::string&, double, double) {
  RaiseNotBuiltYet("GetGuests");
}
std::unique_ptr<THotelGuestList> IHotelService::GetBookingGuests(const std::string&) {
  RaiseNotBuiltYet("GetBookingGuests");
}
std::string IHotelService::GetBookingGuestsString(const std::string&, const std::string&, const std::string&) {
  RaiseNotBuiltYet("GetBookingGuestsString");
}
// Three forms differ only in how many doubles follow the string: none, one or two. The shorter
// ones do not fill in values and call the longer one, so an override of the two-double form leaves
// the other two raising.
std::unique_ptr<THotelGuestList> IHotelService::GetPresentGuests(const std::string&) {
  RaiseNotBuiltYet("GetPresentGuests");
}
std::unique_ptr<THotelGuestList> IHotelService::GetPresentGuests(const std::string&, double) {
  RaiseNotBuiltYet("GetPresentGuests");
}
std::unique_ptr<THotelGuestList> IHotelService::GetPresentGuests(const std::string&, double, double) {
  RaiseNotBuiltYet("GetPresentGuests");
}
std::unique_ptr<THotelGuestList> IHotelService::GetPresentGuestsWithIncludedPriceOption(const std::string&,
                                                                                        const std::string&) {
  RaiseNotBuiltYet("GetPresentGuestsWithIncludedPriceOption");
}
// A double converts to bool without a cast. When two doubles are meant, pass the final bool
// explicitly as well, so that the four-argument form is chosen and the second double cannot end up
// as the flag of this one.
std::unique_ptr<THotelGuestList> IHotelService::GetArrivingGuests(const std::string&, double, bool) {
  RaiseNotBuiltYet("GetArrivingGuests");
}
std::unique_ptr<THotelGuestList> IHotelService::GetArrivingGuests(const std::string&, double, double, bool) {
  RaiseNotBuiltYet("GetArrivingGuests");
}
std::unique_ptr<THotelGuestList> IHotelService::GetDepartingGuests(const std::string&, double, bool) {
  RaiseNotBuiltYet("GetDepartingGuests");
}
std::unique_ptr<THotelGuestList> IHotelService::GetDepartingGuests(const std::string&, double, double, bool) {
  RaiseNotBuiltYet("GetDepartingGuests");
}
// The literal keeps the lower-case first letter of the method, as does persistGuestList, so a
// case-sensitive search for the reported name finds the definition.
void IHotelService::addGuest(const std::string&, THotelGuest&) { RaiseNotBuiltYet("addGuest"); }
void IHotelService::persistGuestList(int32_t, THotelGuestList&) { RaiseNotBuiltYet("persistGuestList"); }
int32_t IHotelService::GetHotelCount() { RaiseNotBuiltYet("GetHotelCount"); }
// The argument's type alone picks the overload. An id held as the text "12" comes here, while the
// number 12 goes to the int32_t form below; nothing converts between the two.
std::string IHotelService::GetHotelNameFromHotelId(const std::string&) { RaiseNotBuiltYet("GetHotelNameFromHotelId"); }
std::string IHotelService::GetHotelNameFromHotelId(int32_t) { RaiseNotBuiltYet("GetHotelNameFromHotelId"); }
std::unique_ptr<THotelInfoList> IHotelService::GetAllHotels() { RaiseNotBuiltYet("GetAllHotels"); }
std::unique_ptr<THotelInfo> IHotelService::GetHotelInfo(int32_t) { RaiseNotBuiltYet("GetHotelInfo"); }
int32_t IHotelService::GetHotelId(const std::string&) { RaiseNotBuiltYet("GetHotelId"); }
std::string IHotelService::GetHotelNumber(int32_t) { RaiseNotBuiltYet("GetHotelNumber"); }
// Five overloads share this name, and the argument types decide. GetAllRooms(5) matches int32_t
// exactly and GetAllRooms(5.0) matches double, so a stray decimal point asks a different question.
// A 64-bit integer fits neither exactly and the call is rejected as ambiguous, so cast it first.
std::unique_ptr<THotelRoomIdList> IHotelService::GetAllRooms() { RaiseNotBuiltYet("GetAllRooms"); }
std::unique_ptr<THotelRoomIdList> IHotelService::GetAllRooms(int32_t) { RaiseNotBuiltYet("GetAllRooms"); }
std::unique_ptr<THotelRoomIdList> IHotelService::GetAllRooms(double) { RaiseNotBuiltYet("GetAllRooms"); }
std::unique_ptr<THotelRoomIdList> IHotelService::GetAllRooms(int32_t, double) { RaiseNotBuiltYet("GetAllRooms"); }
std::unique_ptr<THotelRoomIdList> IHotelService::GetAllRooms(const std::string&) { RaiseNotBuiltYet("GetAllRooms"); }
int32_t IHotelService::GetAllocatedRoomCount(const std::string&, const std::string&, int32_t, double, double) {
  RaiseNotBuiltYet("GetAllocatedRoomCount");
}
int32_t IHotelService::GetAllocatedRoomCount(const std::string&) { RaiseNotBuiltYet("GetAllocatedRoomCount"); }
// The counts travel through the two trailing int32_t references, while the bool is a separate
// result. Here neither count is written, so a caller that catches the error must not read them as
// fresh values.
bool IHotelService::GetCheckInOutRoomCount(const std::string&, int32_t, const std::string&, int32_t, int32_t&,
                                           int32_t&) {
  RaiseNotBuiltYet("GetCheckInOutRoomCount");
}
// Of the four forms, this one and the one taking three strings-and-number arguments differ in the
// third argument alone: a double here, a string there. The longer forms add non-const references
// through which an override can pass back details of what it found.
bool IHotelService::IsRoomBooked(int32_t, const std::string&, double) { RaiseNotBuiltYet("IsRoomBooked"); }
bool IHotelService::IsRoomBooked(int32_t, const std::string&, double, std::string&, double&, double&) {
  RaiseNotBuiltYet("IsRoomBooked");
}
// The vector is a non-const reference that can receive several strings, where the six-argument
// form has room for one string and two doubles. Whatever the vector held before the call is still
// in it when this default raises.
bool IHotelService::IsRoomBooked(int32_t, const std::string&, double, std::vector<std::string>&) {
  RaiseNotBuiltYet("IsRoomBooked");
}
bool IHotelService::IsRoomBooked(int32_t, const std::string&, const std::string&) { RaiseNotBuiltYet("IsRoomBooked"); }
// Callers may name the first argument by number or by text, and each combination is its own
// default with no conversion between them. A service that overrides only the int32_t form still
// raises when called with two strings.
bool IHotelService::IsRoomCheckedIn(int32_t, const std::string&) { RaiseNotBuiltYet("IsRoomCheckedIn"); }
bool IHotelService::IsRoomCheckedIn(const std::string&, const std::string&) { RaiseNotBuiltYet("IsRoomCheckedIn"); }
bool IHotelService::IsRoomCheckedIn(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("IsRoomCheckedIn");
}
bool IHotelService::IsRoomCheckedIn(int32_t, const std::string&, double, std::string&) {
  RaiseNotBuiltYet("IsRoomCheckedIn");
}
bool IHotelService::IsRoomCheckedOut(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("IsRoomCheckedOut");
}
bool IHotelService::CancelCheckin(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("CancelCheckin");
}
bool IHotelService::CancelCheckout(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("CancelCheckout");
}
// The six-argument and three-argument forms are independent here: the short one does not supply
// the missing values and pass the work on. Overriding either leaves the other raising.
int32_t IHotelService::AddInvoiceLines(const std::string&, double, double, const std::string&, bool, int32_t) {
  RaiseNotBuiltYet("AddInvoiceLines");
}
int32_t IHotelService::AddInvoiceLines(const std::string&, const std::string&, bool) {
  RaiseNotBuiltYet("AddInvoiceLines");
}
// Four overloads return the same kind of list. The forms with extra strings are not reached from
// the shorter ones, so a service wanting optional filters has to link the overloads itself.
std::unique_ptr<THotelRoomStatusInfoList> IHotelService::GetRoomStatus(const std::string&, double) {
  RaiseNotBuiltYet("GetRoomStatus");
}
std::unique_ptr<THotelRoomStatusInfoList> IHotelService::GetRoomStatus(int32_t, double) {
  RaiseNotBuiltYet("GetRoomStatus");
}
std::unique_ptr<THotelRoomStatusInfoList> IHotelService::GetRoomStatus(int32_t, double, const std::string&) {
  RaiseNotBuiltYet("GetRoomStatus");
}
std::unique_ptr<THotelRoomStatusInfoList> IHotelService::GetRoomStatus(int32_t, double, const std::string&,
                                                                       const std::string&) {
  RaiseNotBuiltYet("GetRoomStatus");
}
std::unique_ptr<TRoomTypeInfoList> IHotelService::GetRoomTypes(int32_t) { RaiseNotBuiltYet("GetRoomTypes"); }
std::unique_ptr<TRoomTypeInfo> IHotelService::GetFirstRoomTypeInfo(int32_t) {
  RaiseNotBuiltYet("GetFirstRoomTypeInfo");
}
std::unique_ptr<THotelroomOptionsList> IHotelService::GetRoomOptions() { RaiseNotBuiltYet("GetRoomOptions"); }
// The price object is returned by shared_ptr, so it can be held jointly by the service and its
// callers. A change made through one holder is then seen by the others.
std::shared_ptr<THotelroomOptionSelectionPrice> IHotelService::GetRoomOptionSelection(int32_t, const std::string&,
                                                                                      double) {
  RaiseNotBuiltYet("GetRoomOptionSelection");
}
std::shared_ptr<THotelroomOptionsSelectionList> IHotelService::GetRoomTypeOptionSelectionList(int32_t,
                                                                                              const std::string&, bool,
                                                                                              const std::string&,
                                                                                              double) {
  RaiseNotBuiltYet("GetRoomTypeOptionSelectionList");
}
std::shared_ptr<THotelroomOptionsSelectionList> IHotelService::GetRoomTypeOptionSelectionList(int32_t, bool) {
  RaiseNotBuiltYet("GetRoomTypeOptionSelectionList");
}
std::shared_ptr<THotelroomOptionsSelectionList> IHotelService::GetRoomTypeOptionSelectionList(const std::string&,
                                                                                              const std::string&,
                                                                                              bool) {
  RaiseNotBuiltYet("GetRoomTypeOptionSelectionList");
}
// Take care with quoted literals: a call with just ("A", "B") selects this form, because a
// character pointer converts to bool by a built-in rule that ranks above building a std::string.
// The second text then arrives as true. Pass std::string objects where text is meant.
std::shared_ptr<THotelroomOptionsSelectionList> IHotelService::GetRoomTypeOptionSelectionList(const std::string&,
                                                                                              bool) {
  RaiseNotBuiltYet("GetRoomTypeOptionSelectionList");
}
// This name is overloaded on the class of its argument, single or multi selection, and so is
// removeRoomOptionsSelection. All four take a non-const reference, so the caller keeps ownership
// and must pass a named object, not a temporary.
void IHotelService::persistRoomOptionsSelection(THotelroomOptionSelectionPrice&) {
  RaiseNotBuiltYet("persistRoomOptionsSelection");
}
void IHotelService::removeRoomOptionsSelection(THotelroomOptionSelectionPrice&) {
  RaiseNotBuiltYet("removeRoomOptionsSelection");
}
void IHotelService::persistRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice&) {
  RaiseNotBuiltYet("persistRoomOptionsSelection");
}
void IHotelService::removeRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice&) {
  RaiseNotBuiltYet("removeRoomOptionsSelection");
}
// The Can... checks raise instead of refusing. Code that asks before deleting or renaming is
// therefore stopped at the question, and does not carry on with a false or true that no service
// worked out.
bool IHotelService::CanDeleteRoom(int32_t, const std::string&) { RaiseNotBuiltYet("CanDeleteRoom"); }
bool IHotelService::CanChangeRoomId(int32_t, const std::string&) { RaiseNotBuiltYet("CanChangeRoomId"); }
bool IHotelService::CanDeleteRoomType(int32_t, const std::string&) { RaiseNotBuiltYet("CanDeleteRoomType"); }
void IHotelService::PersistHotel(THotelInfo&) { RaiseNotBuiltYet("PersistHotel"); }
void IHotelService::RemoveHotel(THotelInfo&) { RaiseNotBuiltYet("RemoveHotel"); }
int32_t IHotelService::GetTotalHotelRoomCount() { RaiseNotBuiltYet("GetTotalHotelRoomCount"); }
// This does not forward to the method of the same name on IHotelRoomAllocationService. A service
// that implements IHotelService by using an allocation service has to write that hand-over in its
// own override.
void IHotelService::PersistHoteRoomBookingOptionSelectionList(THoteRoomBookingOptionSelectionList&) {
  RaiseNotBuiltYet("PersistHoteRoomBookingOptionSelectionList");
}
bool IHotelService::AllGuestsLinkedToRoom(const std::string&, THotelRoomBookings&) {
  RaiseNotBuiltYet("AllGuestsLinkedToRoom");
}
int32_t IHotelService::GetNumberOfGuestsLinkedToRoom(const std::string&, const std::string&) {
  RaiseNotBuiltYet("GetNumberOfGuestsLinkedToRoom");
}
int32_t IHotelService::GetNumberOfGuests(int32_t) { RaiseNotBuiltYet("GetNumberOfGuests"); }
bool IHotelService::NoRoomsCheckedIn(const std::string&) { RaiseNotBuiltYet("NoRoomsCheckedIn"); }
bool IHotelService::MaxNumberOfGuestLinked(const std::string&, int32_t, const std::vector<std::string>&) {
  RaiseNotBuiltYet("MaxNumberOfGuestLinked");
}
// The vector is returned by value, so the caller owns its strings outright. An empty vector stays
// available to overrides as a genuine answer, since this default raises instead of returning one.
std::vector<std::string> IHotelService::GetNonFullRoomIds(const std::string&, int32_t,
                                                          const std::vector<std::string>&) {
  RaiseNotBuiltYet("GetNonFullRoomIds");
}
int32_t IHotelService::GetNumberOfCheckedInRooms(const std::string&) { RaiseNotBuiltYet("GetNumberOfCheckedInRooms"); }
// Both overloads deliver their two numbers through references and report separately with a bool.
// Start the numbers at a known value before calling, because this default leaves them untouched.
bool IHotelService::GetRoomUsageCount(const std::string&, int32_t&, int32_t&) { RaiseNotBuiltYet("GetRoomUsageCount"); }
bool IHotelService::GetRoomUsageCount(const std::string&, int32_t, const std::vector<std::string>&, int32_t&,
                                      int32_t&) {
  RaiseNotBuiltYet("GetRoomUsageCount");
}
bool IHotelService::BookingContainsCheckedInRooms(const std::string&) {
  RaiseNotBuiltYet("BookingContainsCheckedInRooms");
}
bool IHotelService::AllRoomsCheckedIn(const std::string&, const std::string&) { RaiseNotBuiltYet("AllRoomsCheckedIn"); }
// The two check-in forms differ in the second argument, int32_t or string, and CheckoutRoom below
// follows the same pattern. A class that overrides just one overload hides the other when called
// through that class; a using-declaration brings it back.
void IHotelService::CheckInRoom(const std::string&, int32_t, const std::string&, double) {
  RaiseNotBuiltYet("CheckInRoom");
}
void IHotelService::CheckInRoom(const std::string&, const std::string&, const std::string&, double) {
  RaiseNotBuiltYet("CheckInRoom");
}
void IHotelService::CheckoutRoom(const std::string&, int32_t, const std::string&, double) {
  RaiseNotBuiltYet("CheckoutRoom");
}
void IHotelService::CheckoutRoom(const std::string&, const std::string&, const std::string&, double) {
  RaiseNotBuiltYet("CheckoutRoom");
}
void IHotelService::MoveOutOfRoom(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("MoveOutOfRoom");
}
// This default does not loop over CheckoutRoom, so a service that overrides only the single-room
// form still raises here. The override has to supply the loop.
void IHotelService::CheckoutAllRooms(const std::string&, double) { RaiseNotBuiltYet("CheckoutAllRooms"); }
void IHotelService::ChangeRoom(const std::string&, int32_t, const std::string&, const std::string&, double, bool) {
  RaiseNotBuiltYet("ChangeRoom");
}
void IHotelService::SwitchRooms(const std::string&, int32_t, const std::string&, const std::string&, bool) {
  RaiseNotBuiltYet("SwitchRooms");
}
// The parameter list equals that of IHotelRoomAllocationService::AllocateHotelRoom, yet the two
// defaults are unconnected. Because the signatures match, a class deriving from both interfaces
// can satisfy both with one function, and any change to one signature should be made in the other
// too.
int32_t IHotelService::AllocateHotelRoom(const std::string&, const std::string&, const std::string&, int32_t, double,
                                         double, int32_t, int32_t, int32_t, int32_t) {
  RaiseNotBuiltYet("AllocateHotelRoom");
}
bool IHotelService::DeAllocateHotelRoom(int32_t, double, double, int32_t) { RaiseNotBuiltYet("DeAllocateHotelRoom"); }
void IHotelService::ChangeAllocation(int32_t, double, double, int32_t) { RaiseNotBuiltYet("ChangeAllocation"); }
int32_t IHotelService::GetMaxGuests(int32_t, const std::string&, int32_t) { RaiseNotBuiltYet("GetMaxGuests"); }
void IHotelService::CancelHotelroomBooking(THotelRoomBooking&, int32_t) { RaiseNotBuiltYet("CancelHotelroomBooking"); }
void IHotelService::ReserveRooms(THotelRoomBooking&) { RaiseNotBuiltYet("ReserveRooms"); }
std::unique_ptr<THotelBooking> IHotelService::GetHotelBooking(const std::string&) {
  RaiseNotBuiltYet("GetHotelBooking");
}
std::vector<TDeletedHotelRoomBooking> IHotelService::GetHotelBookingDeletedRoomBookings(const std::string&, int32_t) {
  RaiseNotBuiltYet("GetHotelBookingDeletedRoomBookings");
}
// The first argument chooses between an existing table object, passed by reference, and a string
// key. Neither form looks up the table and calls the other. In both cases the caller becomes the
// sole owner of the returned booking.
std::unique_ptr<THotelRoomBooking> IHotelService::GetHotelRoomBooking(_TTableEMResourceBooking&, const std::string&,
                                                                      double) {
  RaiseNotBuiltYet("GetHotelRoomBooking");
}
std::unique_ptr<THotelRoomBooking> IHotelService::GetHotelRoomBooking(const std::string&, const std::string&, double,
                                                                      double) {
  RaiseNotBuiltYet("GetHotelRoomBooking");
}
std::unique_ptr<THotelRoomBookings> IHotelService::GetHotelRoomBookings(const std::string&, const std::string&, bool) {
  RaiseNotBuiltYet("GetHotelRoomBookings");
}
// The booking is passed by non-const reference and may be updated by an override while it is
// stored, whereas the options are const and only read. Raising happens before either is looked at,
// so a failed call leaves the booking as it was.
int32_t IHotelService::StoreHotelBooking(THotelBooking&, int32_t, const THotelBookingStoreOptions&) {
  RaiseNotBuiltYet("StoreHotelBooking");
}
bool IHotelService::GetBookingCheckInCheckOutDates(int32_t, const std::string&, const std::string&, double&, double&) {
  RaiseNotBuiltYet("GetBookingCheckInCheckOutDates");
}
std::unique_ptr<THagstofuReportData> IHotelService::GetHagstofuReportData(const std::string&, double, double, int32_t) {
  RaiseNotBuiltYet("GetHagstofuReportData");
}
std::unique_ptr<THotelCleaningReportItemList> IHotelService::GetRoomCleaningList(const std::string&, double, bool) {
  RaiseNotBuiltYet("GetRoomCleaningList");
}
std::shared_ptr<IHotelMemoReportData> IHotelService::GetMemoReportData(const std::string&, double, double,
                                                                       const std::string&) {
  RaiseNotBuiltYet("GetMemoReportData");
}
std::unique_ptr<THotelBookingList> IHotelService::GetHotelBookings(const std::string&, double, double) {
  RaiseNotBuiltYet("GetHotelBookings");
}
std::unique_ptr<THotelBookingList> IHotelService::GetHotelBookings(const std::string&, double) {
  RaiseNotBuiltYet("GetHotelBookings");
}
std::unique_ptr<THotelBookingList> IHotelService::GetArrivingHotelBookings(const std::string&, double) {
  RaiseNotBuiltYet("GetArrivingHotelBookings");
}
std::unique_ptr<THotelBookingList> IHotelService::GetArrivingHotelBookings(const std::string&, double, double) {
  RaiseNotBuiltYet("GetArrivingHotelBookings");
}
std::unique_ptr<THotelBookingList> IHotelService::GetDepartingHotelBookings(const std::string&, double) {
  RaiseNotBuiltYet("GetDepartingHotelBookings");
}
std::unique_ptr<THotelBookingList> IHotelService::GetDepartingHotelBookings(const std::string&, double, double) {
  RaiseNotBuiltYet("GetDepartingHotelBookings");
}
std::shared_ptr<IHotelRoomStatusList> IHotelService::GetRoomStatusList(const std::string&, double) {
  RaiseNotBuiltYet("GetRoomStatusList");
}
// Each entry is a shared_ptr inside a vector returned by value, so a caller may keep one status
// and drop the vector without the status being destroyed.
std::vector<std::shared_ptr<THotelRoomViewStatus>> IHotelService::GetRoomStatusListForRoom(int32_t, const std::string&,
                                                                                           double) {
  RaiseNotBuiltYet("GetRoomStatusListForRoom");
}
std::string IHotelService::GetBookingNumberForBookedHotelRoom(int32_t, const std::string&, double) {
  RaiseNotBuiltYet("GetBookingNumberForBookedHotelRoom");
}
std::shared_ptr<IRoomBookingInfo> IHotelService::GetHotelBookingInfo(const std::string&, int32_t, double) {
  RaiseNotBuiltYet("GetHotelBookingInfo");
}
std::string IHotelService::GetHotelBookingHint(IRoomBookingInfo&, const std::string&) {
  RaiseNotBuiltYet("GetHotelBookingHint");
}
std::unique_ptr<THotelRoom> IHotelService::GetHotelRoomInfo(int32_t, const std::string&) {
  RaiseNotBuiltYet("GetHotelRoomInfo");
}
void IHotelService::MarkRoomAsDirty(int32_t, const std::string&, const std::string&) {
  RaiseNotBuiltYet("MarkRoomAsDirty");
}
void IHotelService::MarkRoomAsDirty(const std::string&, const std::string&, const std::string&) {
  RaiseNotBuiltYet("MarkRoomAsDirty");
}
// Marking clean has a number form and a text form, as MarkRoomAsDirty does. MarkAllRoomsAsClean
// does not build on them, so all of these need their own override.
void IHotelService::MarkRoomAsClean(int32_t, const std::string&, const std::string&) {
  RaiseNotBuiltYet("MarkRoomAsClean");
}
void IHotelService::MarkRoomAsClean(const std::string&, const std::string&, const std::string&) {
  RaiseNotBuiltYet("MarkRoomAsClean");
}
void IHotelService::MarkAllRoomsAsClean(int32_t, const std::string&) { RaiseNotBuiltYet("MarkAllRoomsAsClean"); }
void IHotelService::MarkAllRoomsAsClean(const std::string&, const std::string&) {
  RaiseNotBuiltYet("MarkAllRoomsAsClean");
}
// The listener arrives as a shared_ptr by value, but nothing stores it here, so no registration
// remains after the error. An override that keeps the pointer also keeps the listener alive until
// it is removed.
void IHotelService::AddHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener>) {
  RaiseNotBuiltYet("AddHotelServiceChangeListener");
}
void IHotelService::RemoveHotelServiceChangeListener(std::shared_ptr<IHotelServiceChangeListener>) {
  RaiseNotBuiltYet("RemoveHotelServiceChangeListener");
}
void IHotelService::SetChangeListenerEnabled(bool) { RaiseNotBuiltYet("SetChangeListenerEnabled"); }
void IHotelService::InvokeChangeListeners(int32_t, int32_t, const std::string&, bool, bool, bool) {
  RaiseNotBuiltYet("InvokeChangeListeners");
}
// Notifications raise too; they are not silent no-ops. A service that has nobody to inform must
// override RoomChanged, RoomsChanged, GuestListChanged and BookingChanged with empty bodies if its
// own code calls them.
void IHotelService::RoomChanged(int32_t, const std::string&, const std::string&, int32_t) {
  RaiseNotBuiltYet("RoomChanged");
}
void IHotelService::RoomsChanged(int32_t, const std::string&, const std::vector<std::string>&) {
  RaiseNotBuiltYet("RoomsChanged");
}
void IHotelService::GuestListChanged(int32_t, const std::string&, const std::string&) {
  RaiseNotBuiltYet("GuestListChanged");
}
void IHotelService::GuestListChanged(int32_t, const std::string&, const std::vector<std::string>&) {
  RaiseNotBuiltYet("GuestListChanged");
}
void IHotelService::BookingChanged(int32_t) { RaiseNotBuiltYet("BookingChanged"); }
void IHotelService::MergeBookings(const std::string&, const std::string&) { RaiseNotBuiltYet("MergeBookings"); }
// Four arguments are non-const references: two strings, the booking and a number. None is touched
// before the raise, so a caller cannot take a half-filled booking from this default.
bool IHotelService::QuotationToHotelBooking(int32_t, double, double, std::string&, THotelBooking&, std::string&,
                                            int32_t&) {
  RaiseNotBuiltYet("QuotationToHotelBooking");
}
bool IHotelService::ConfirmHotelBooking(THotelBooking&) { RaiseNotBuiltYet("ConfirmHotelBooking"); }
int32_t IHotelService::ChangeHotelRoomBooking(int32_t, int32_t, double, double, const std::string&, int32_t) {
  RaiseNotBuiltYet("ChangeHotelRoomBooking");
}
// Eight numbers in a row mix int32_t and double, and C++ converts between them implicitly. A value
// of 7.9 given in the sixth place arrives as 7, and swapped neighbours of one type still compile,
// so check the order against the declaration.
int32_t IHotelService::ChangeHotelRoomTypeBooking(int32_t, int32_t, int32_t, double, double, int32_t, double, int32_t) {
  RaiseNotBuiltYet("ChangeHotelRoomTypeBooking");
}
int32_t IHotelService::ChangeHotelRoomTypeBooking(int32_t, const std::string&) {
  RaiseNotBuiltYet("ChangeHotelRoomTypeBooking");
}
int32_t IHotelService::RenameHotelRoomNumber(int32_t, const std::string&, const std::string&, const std::string&,
                                             int32_t) {
  RaiseNotBuiltYet("RenameHotelRoomNumber");
}
int32_t IHotelService::RenameHotelRoomType(int32_t, const std::string&, const std::string&,
                                           const std::vector<std::pair<int32_t, int32_t>>&) {
  RaiseNotBuiltYet("RenameHotelRoomType");
}
// The getters raise as well as the setters, so code cannot read a callback to test whether one is
// set. A service without splash support has to override these if its callers ask.
TOnInteger IHotelService::GetOnSetSplashCount() { RaiseNotBuiltYet("GetOnSetSplashCount"); }
TOnSplash IHotelService::GetOnSplash() { RaiseNotBuiltYet("GetOnSplash"); }
void IHotelService::SetOnSetSplashCount(TOnInteger) { RaiseNotBuiltYet("SetOnSetSplashCount"); }
void IHotelService::SetOnSplash(TOnSplash) { RaiseNotBuiltYet("SetOnSplash"); }
// IHotelRoomBookingService repeats several operations of IHotelService, here with the same
// parameters and the same reported name. The message alone does not show which interface was
// called.
void IHotelRoomBookingService::CancelHotelroomBooking(THotelRoomBooking&, int32_t) {
  RaiseNotBuiltYet("CancelHotelroomBooking");
}
void IHotelRoomBookingService::UpdateWaitList(double, double, const std::string&) {
  RaiseNotBuiltYet("UpdateWaitList");
}
void IHotelRoomBookingService::ReserveRooms(THotelRoomBooking&) { RaiseNotBuiltYet("ReserveRooms"); }
// The list is a const reference to unique_ptr elements, so the caller keeps ownership and an
// override cannot move entries out. The const does not reach the bookings themselves, which can
// still be changed through the pointers.
void IHotelRoomBookingService::WaitListToDb(const std::vector<std::unique_ptr<TWaitListBooking>>&, const std::string&) {
  RaiseNotBuiltYet("WaitListToDb");
}
int32_t IHotelRoomBookingService::GetMaxGuests(int32_t, const std::string&, int32_t) {
  RaiseNotBuiltYet("GetMaxGuests");
}
bool IHotelRoomBookingService::NoGuestsLinked(const std::string&, int32_t, const std::string&) {
  RaiseNotBuiltYet("NoGuestsLinked");
}

}  // namespace zv
