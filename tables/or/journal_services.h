// The membership module's services around the remittance journals: a member's or an employer's
// latest journal, whether a member or a fund may appear in one, the funds of the ten amount
// columns, the booking date and voucher of a journal, the date to book it on, and whether
// journals go to the general ledger.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// A journal line as the services answer it; LineType kPosted marks a line of a posted journal.
struct ORJournalLineValues {
  static constexpr int32_t kOpen = 0, kPosted = 1;
  int32_t HeadId = 0, LineId = 0, LineType = 0;
  std::string Supporter;
  int32_t DateFrom = 0, DateTo = 0;
  double JobRatio = 0;
  std::string DovuzuMembershipCompany;
};

// A journal head as the services answer it; Posted says from which file.
struct ORJournalHeadValues {
  int32_t RecordId = 0, BatchId = 0;
  bool Posted = false;
  std::string Customer, WorkplaceId, MembershipCompany, Reference;
  int32_t JournalDate = 0, DateFrom = 0, DateTo = 0, JournalCreateType = 0;
  double TotalAmount = 0;
};

// The member's latest line (index 7) of the open and of the posted journals: the posted one only
// when it starts later.
std::optional<ORJournalLineValues> ORLastJournalLine(TzvDefaultDatabase& db, const std::string& member);
// The head of that line.
std::optional<ORJournalHeadValues> ORLastJournalForMember(TzvDefaultDatabase& db, const std::string& member);
// The employer's latest journal up to today (index 19): the open one when it is no older.
std::optional<ORJournalHeadValues> ORLastJournalForCustomer(TzvDefaultDatabase& db, const std::string& customer);
// The journal made last: the open head with the highest record id, else the posted one.
std::optional<ORJournalHeadValues> ORLastCreatedJournal(TzvDefaultDatabase& db);
// The record id of the latest posted journal of the employer, workplace and union starting by the
// date (index 13), 0 when there is none.
int32_t OrHasOlderJournalALike(TzvDefaultDatabase& db, const std::string& customer, const std::string& workplaceId,
                               const std::string& membershipCompany, int32_t date);

// A member may appear in a journal when he exists; in an open journal also when the number is in
// the national register or is a legal identity number.
bool ORMemberValidInOrJournal(TzvDefaultDatabase& db, const std::string& member, bool isPostedTable);
// Whether the fund exists and its list of unions (comma-separated) names the membership number
// as a whole item, or is empty; an empty membership number is always valid.
bool ORDoFundValidInJournal(TzvDefaultDatabase& db, const std::string& fund, const std::string& membershipNumber);
// The same test on a fund's list of unions in hand (the fund controller reads funds of other
// companies' registers).
bool ORFundListNamesUnion(const std::string& fundUnions, const std::string& membershipNumber);

// The fund code of amount column 1..10 (settings "OR-FUND1NUMBER" ..); another index raises 10013.
std::string GetFundSetup(TzvDefaultDatabase& db, int index);
// The same for a union: with setting 25917 on, the index-th fund (in code order) valid for it.
std::string ORMemberShipFundSetup(TzvDefaultDatabase& db, int index, const std::string& membershipCompany);
// The fund kind of the ME fund's automatic code: 0 for "Starfshlutfall"; raises when the fund has
// no code.
int GetMeFundComboConstant(TzvDefaultDatabase& db, int32_t meFundRecordId);

// The first failing check of a journal's booking date and voucher, "" when both are acceptable:
// a date, a voucher, a voucher ending in a digit (when setting voucherTypeKey is on), an open
// accounting period holding the date, no such voucher in that period.
std::string ORCheckBookingDateAndVoucher(TzvDefaultDatabase& db, int32_t bookingDate, const std::string& voucher,
                                         int32_t voucherTypeKey, int32_t voucherStringKey);
// The date itself when its accounting period is open for journals, else the first day of the
// next open period; raises when there is none.
int32_t ORJournalDateForJournalBooking(TzvDefaultDatabase& db, int32_t journalDate);

// Whether journals are booked to the general ledger (setting 24690 off and not a booking centre,
// else OrMakeGLJournalForBookingCenter).
bool OrJournalBookToGLJounral(TzvDefaultDatabase& db);
// True only for the booking centres of kORGLBookingCentres, with setting 24690 off.
bool OrMakeGLJournalForBookingCenter(TzvDefaultDatabase& db);

// Sets the sending status of the posted journal of the record id; nothing when it is missing.
void UpdateORJournalStarfsmenntSendingStatus(TzvDefaultDatabase& db, int32_t recordId, int32_t status);

// Makes the customer of the record the table stands on when missing, and the workplace of the
// workplace table's record (when given and another number than the customer's) when missing; one
// transaction.
void ORCreateCustomerForJournal(TzvDefaultDatabase& db, TzvTable& arCustObj, TzvTable* arWorkPlace);

// The booking centres that make a general-ledger journal of their remittances.
inline constexpr const char* kORGLBookingCentres[] = {"CUSTMRSIGMA", "CUSTMRWREN", "CUSTMRFELDSPAR"};

}  // namespace zv
