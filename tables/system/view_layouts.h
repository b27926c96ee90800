// Users' saved grid and form layouts: blocks of exactly 2000 bytes (TSaveViewInfo) kept as
// default records of the caller's kind, item = the view's id, per user, sequence and head.
// A user argument that is empty means "admin"; the single character 0 the database's own user;
// for loading only, the single character 1 the layout for everyone.
#pragma once

#include <cstdint>
#include <string>

#include "engine/database.h"

namespace zv {

class TzvDefaultDatabase;

// Stores the layout for the user; every error is dropped.
void SaveViewInfo(TzvDefaultDatabase& db, int32_t id, const TSaveViewInfo& gridInfo,
                  const std::string& userId, int32_t aType, int32_t sequenceNumber,
                  int32_t defHeadId);
// The same for "admin".
void SaveDefaultGridSetup(TzvDefaultDatabase& db, int32_t id, const TSaveViewInfo& gridInfo,
                          int32_t aType, int32_t sequenceNumber, int32_t defHeadId);

// The user's layout; without one, the administrator's; else all zeros. An engine error is dropped
// (zeros) unless it is the engine's range error (10013), which is raised with any other failure.
TSaveViewInfo LoadViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId,
                           int32_t aType, int32_t sequenceNumber, int32_t defHeadId);

// Whether a layout of 2000 bytes is stored for exactly that user; false on any error.
bool HasViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                 int32_t sequenceNumber, int32_t defHeadId);

// The IndexNumber (bytes 1 to 4) of the layout LoadViewInfo gives; -1 on any error.
int32_t IndexNumberViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId,
                            int32_t aType, int32_t sequenceNumber, int32_t defHeadId);

// Deletes the user's layout; with an empty user, the layouts of every user, sequence and head of
// that view and kind. Every error is dropped.
void DeleteViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                    int32_t sequenceNumber, int32_t defHeadId);

}  // namespace zv
