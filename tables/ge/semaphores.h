// Cross-process semaphores on dedicated company control-number rows (GECTRLN). The lock
// bookmarks live in the database (TzvDefaultDatabase::fSOAutoAllocationBookmark ...), since they
// last as long as its connection.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Cross-process semaphores: no-wait multiple-record locks on dedicated control-number rows,
// held by this connection until released or closed. "On" answers true when this database
// now holds the lock; "InProcess" whether another user holds it.
bool SOAutoAllocationSemaphoreOn(TzvDefaultDatabase& db, int32_t actionIfFail);
bool SOAutoAllocationSemaphoreInProcess(TzvDefaultDatabase& db, int32_t actionIfFail);
void SOAutoAllocationSemaphoreOnOff(TzvDefaultDatabase& db);
std::string SOAutoAllocationSemaphoreFailMessage(TzvDefaultDatabase& db,
                                                 int32_t actionIfFailMessageId,
                                                 const std::string& detailFailText);
bool UnimazeRetreiveSemaphoreOn(TzvDefaultDatabase& db);
bool UnimazeRetreiveSemaphoreInProcess(TzvDefaultDatabase& db);
void UnimazeRetreiveSemaphoreOff(TzvDefaultDatabase& db);
bool InsertFromUBLSemaphoreOn(TzvDefaultDatabase& db);
bool InsertFromUBLSemaphoreInProcess(TzvDefaultDatabase& db);
void InsertFromUBLSemaphoreOff(TzvDefaultDatabase& db);
bool DbSemaphoreOn(TzvDefaultDatabase& db, int32_t theSemaphoreConstantKey,
                   int32_t& theSemaphoreBookmark);
bool DbSemaphoreInProcess(TzvDefaultDatabase& db, int32_t theSemaphoreConstantKey);
void DbSemaphoreOff(TzvDefaultDatabase& db, int32_t& theSemaphoreBookmark);

}  // namespace zv
