// The ge module's part in every database: the hooks of the facade core it serves (the memo writer
// the engine's tables call) and the default of the memo unique number.
#pragma once

namespace zv {

class TzvDefaultDatabase;

// Fills the database's memo-writing hook (OnPutGeMemo, served by InsertUpdateGeMemo), its price
// visibility and lookup-list hooks and its table-open hooks.
void SetUpGeDatabase(TzvDefaultDatabase& database);

// Adds SetUpGeDatabase to the set-ups every new database runs and installs, once per process,
// the default of the next-memo-id setting (the highest memo unique id of the default database's
// memo table plus 1, 0 when that table cannot be read). Idempotent; the module calls it when its
// table classes are loaded, before the first database is made.
void InstallGeDatabaseServices();

}  // namespace zv
