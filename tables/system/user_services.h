// Logins of users (LOGGEDIN): whether one is recorded, and this connection's own login row.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether a login row exists for the three values (index 2); the logins object stands on it.
bool UserLoggedInExists(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                        const std::string& system);
// Writes this connection's login row (edits the one of the same record type, user and system,
// else inserts one) with the company, machine and time, posts it and keeps it locked while the
// connection holds it. Raises the table's errors unchanged; answers true.
bool SetUserLoggedIn(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                     const std::string& system);

}  // namespace zv
