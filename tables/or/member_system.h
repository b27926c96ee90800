// The member system of a company (settings 24695 and on): whether it is a sub-company, a booking
// centre or a main company, the main company's database a sub-company mirrors its members to, the
// dated group log of members that become active or inactive, and the removal of a member's action
// log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;

// Member-system types (setting 24695).
enum TOrMemberSystemType : int32_t {
  _mtNormal = 0,
  _mtMainCompanyWithSubCompanies = 1,
  _mtMainCompanyWithoutSubCompanies = 2,
  _mtSubCompany = 3,
  _mtBookingCenter = 4,
};

TOrMemberSystemType OrMemberSystemType(TzvDefaultDatabase& db);
bool CompanyIsSubCompany(TzvDefaultDatabase& db);
// Type booking centre, or setting 24720 is 1.
bool CompanyIsBookingCenter(TzvDefaultDatabase& db);
// Setting 24711: the default months of the active/inactive rule of the remittance journals.
int32_t ORActiveUnactiveDefaultMonths(TzvDefaultDatabase& db);

// A sub-company's main company (setting 24726, when another company than this one and not a
// booking centre), connected; null in every other case. The caller owns it.
std::unique_ptr<TzvDefaultDatabase> ORMainCompanyDatabase(TzvDefaultDatabase& db);

// Links the member into the head group of setting 24734 (nothing when it is empty), subgroup
// "+ <year>-<month name>-<day>" when he was blocked (became active) and "- ..." otherwise, made
// when missing; the link's description is the one given, else the day's. One transaction.
void ORLoggMemberToGroupFromActiveUnactive(TzvDefaultDatabase& db, const std::string& number, bool wasBlocked,
                                           const std::string& description);

// The next special voucher number: the text of setting string 24886 with its numeric tail advanced
// (width 10), which is written back; "" when the company has no such row. The row is locked
// before it is read and the advance written in one transaction, so two users never draw one
// number.
std::string ORNextSpecialVoucherNumber(TzvDefaultDatabase& db);
// The company's setting string with its numeric tail advanced (at most width characters), written
// back with the row locked from before it is read, in one transaction; "" when the company has no
// such row.
std::string AdvanceGeCtrlStringLocked(TzvDefaultDatabase& db, int32_t constant, int width);

// Whether the member may be deleted: not with customer-ledger rows, nor with activities, nor while
// a ballot names him as a voter; when not, errorText says why (else it is emptied).
bool OrMember_CanDelete(TzvDefaultDatabase& db, const std::string& number, std::string& errorText);

// Why the member's delete itself refuses him, empty when it does not: a ballot's voter row cannot
// go without its member (its delete logs against his customer record), so he stays while one
// names him.
std::string OrMemberDeleteRefusal(TzvDefaultDatabase& db, const std::string& number);

// Deletes the action-log entries of the member (link type 4, his customer-file RecordId; entries
// about one of his lines stay) on yourDatabase (null: the facade), in one transaction: the action
// log's own ORDeleteGeActionLoggs.
void ORDeleteGeActionLoggs(TzvDefaultDatabase& db, int32_t orMemberRecordId, TzvDatabase* yourDatabase = nullptr);

// The Description of the member's latest education: of his rows (index 1), walked from the last
// backwards, an open one (no DateTo) that started later, or, while the one chosen has ended, one
// that ended later, takes the place of the one chosen; an open row is never given up for one that
// ended. '' without rows.
std::string ORGetLatestEducationDescription(TzvDefaultDatabase& db, const std::string& member);

}  // namespace zv
