// Start-up of the memo services: the facade's constructor calls it.
#pragma once

namespace zv {

class TzvDefaultDatabase;

// Installs, once per process, the default of the next-memo-id setting (the highest memo unique
// id of the default database's memo table plus 1), and gives the database its memo-writing hook.
void InstallMemoServices(TzvDefaultDatabase& database);

}  // namespace zv
