// Event participants: the students of a seminar, the participants of an event and the guests of
// a hotel booking, one row per person on a booking, with who pays, the waiting list, the person
// and payer columns, and what a post or delete keeps in step: the booking's participant count and
// waiting list, the customer register, the participant's sale lines, the guest's room and memo.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/em/em_booking.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

class TCRMPerson;
class TzvDefaultDatabase;
class _TTableGeActionLogg;

extern const TzvTableLayout kEMParticipantsLayout;  // EMPART, table id 11347

extern const TzvTableClassInfo k_TTableEMParticipantsClass;

// Kinds of person (ParticipantsType: the person types of TComboBox_CRMLinkType, and none) and of
// payer (PayerType: TComboBox_EMPartPayerType).
enum TEMParticipantType : int32_t {
  kEMPersonProspect = _cbCRMLTProspects, kEMPersonCustomer = _cbCRMLTCustomers, kEMPersonSupporter = _cbCRMLTSupporter,
  kEMPersonEmployee = _cbCRMLTEmployees, kEMPersonVendor = _cbCRMLTVendors, kEMPersonOnRow = _cbCRMLTPerson,
  kEMPersonRelative = _cbCRMLTRelative, kEMPersonMember = _cbCRMLTMember, kEMPersonParticipant = _cbCRMLTParticipants,
  // No person: the participant is only what the row holds.
  kEMPersonNone = -1,
};
enum TEMPayerType : int32_t {
  kEMPayerParticipant = _cbEMPartPayerTypeSelf,
  kEMPayerCustomer = _cbEMPartPayerTypeCustomer,
  kEMPayerHotelBooking = _cbEMPartPayerTypeHotelBookingPayer,
};

// Keys by name.
constexpr int kEMParticipantsById = 0;
constexpr int kEMParticipantsByBooking = 1;             // EventBookingRecordId, LineId
constexpr int kEMParticipantsByBookingAndName = 2;      // EventBookingRecordId, ParticipantName
constexpr int kEMParticipantsByBookingAndTime = 3;      // EventBookingRecordId, BookingTime
constexpr int kEMParticipantsByBookingAndPerson = 6;    // EventBookingRecordId, ParticipantsType, Participants
constexpr int kEMParticipantsByBookingAndStatus = 7;    // EventBookingRecordId, BookingStatus
constexpr int kEMParticipantsByPayer = 8;               // PayerNumber
constexpr int kEMParticipantsByBookingAndResource = 9;  // EventBookingRecordId, Resource
constexpr int kEMParticipantsByPresence = 10;           // IsPresent, EventBookingRecordId

// The table. BookingType (1 seminar, 3 hotel, ...) is the kind of booking the object serves, set
// before it opens: the shown columns, defaults and rules depend on it. It owns two person views:
// the participant (the person its type and number point to) and the payer (columns "Payer...").
class _TTableEMParticipants : public TzvTable {
public:
  explicit _TTableEMParticipants(TzvDatabase* database = nullptr);
  ~_TTableEMParticipants() override;

  int32_t BookingType = 0;
  // Follows a booking table's row (or, with null, no longer).
  void LinkMaster(_TTableEMBooking* master);
  _TTableEMBooking* MasterTable() const { return fLink.Master(); }
  TCRMPerson& ParticipantPerson() { return *fPerson; }
  TCRMPerson& PayerPerson() { return *fPayer; }

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

  // The choices the type field offers, in the order shown: a person kept on the row
  // ("Þátttakandi"), a customer ("Skuldunautur") and a member (the register's member text).
  static std::vector<std::pair<int32_t, std::string>> ParticipantTypeChoices();
  // The action log, made on the table's database at the first request and open; owned here.
  _TTableGeActionLogg& CreateTableGeActionLogg();
  // Deletes the current participant's rows of the action log: the booking's rows (link type
  // booking, the booking's record id) that name this participant as their line. Takes part in
  // the caller's transaction.
  void DeleteActionLogg();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  TEMBookingLink fLink;
  std::unique_ptr<TCRMPerson> fPerson, fPayer;
  std::unique_ptr<_TTableGeActionLogg> fActionLog;

  void MasterScroll();
  // The booking the rules speak of: EventBookingRecordId, or the one of a typed booking number.
  int32_t RulesBookingId();
  // The validation's refusal of a person registered on the booking already (another row of his
  // number and kind), or empty.
  std::string RegisteredAlreadyRefusal(int32_t bookingId);
  // The validation ran for the coming post: its rule is checked again at the write (rows posted
  // without validation are not held to it).
  bool fRulesValidated = false;
  // Writes the changed person columns to the customer of the number (made when missing).
  void WritePersonToCustomer(TCRMPerson& person, const std::string& number);
  // The memo owner of the row: the person's record, or this row for persons kept on it.
  void MemoOwner(int32_t& tableId, int32_t& recordId);
};

// (A participant's name by type or by row: EMParticipantName, lookups/event_lookups.h.)
// "Gestur" for a hotel booking's guests, '' for any other kind.
std::string GetEMParticipantDefaultName(int32_t bookingKind);

}  // namespace zv
