// The membership module's answers to the facade about the open company's booking centre, and the
// table-open hook that sends the remittance journals of a company linked to a booking centre to
// the centre's database.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// The company id of the booking centre the open company sends its remittance journals to: when
// company setting 24767 is 1 and the company named by setting string 24727 is in the register;
// else empty.
std::string GetCompanyIfLinkToBookingCenter(TzvDefaultDatabase& db);

// Before a remittance journal head or line opens on a database with a company linked to a
// booking centre: points the table at the centre's database, made once (connected) and kept in
// the database's list. Raises what making or opening that database raises.
void SendJournalToBookingCenter(TzvDefaultDatabase& db, TzvTable& table);

// Installs SendJournalToBookingCenter on every database made afterwards, and fills the customer
// file's slots for deleting a member's group links and for the member delete rule.
void InstallMemberDatabaseServices();

}  // namespace zv
