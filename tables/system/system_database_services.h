// The system module's start-up: the set-ups it adds to every database made afterwards (the
// field-driven lookup hooks, a new record's stored defaults, the administrator's default-record
// service, the grid layouts).
#pragma once

namespace zv {

// Adds the system module's database set-ups; once per process, before the first database.
void InstallSystemDatabaseServices();

}  // namespace zv
