// The engine's grid-layout operations on the facade: the layouts are default records of the
// system module, which fills the grid-layout ports at start-up.
#include "facade/default_database.h"
#include "facade/facade_ports.h"

namespace zv {

void TzvDefaultDatabase::SaveDefaultGridSetup(int32_t id, const TSaveViewInfo& gridInfo,
                                              uint8_t aType, int32_t sequenceNumber,
                                              int32_t defHeadId) {
  // Uses the same port as SaveViewInfo with the user fixed to "admin", so LoadViewInfo with that
  // id and the same other arguments asks for this layout.
  gFacadeSaveViewLayout(*this, id, gridInfo, "admin", aType, sequenceNumber, defHeadId);
}

TSaveViewInfo TzvDefaultDatabase::LoadViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                                               int32_t sequenceNumber, int32_t defHeadId) {
  // An empty userId goes to the port as it is; unlike in GetUser, the logged-on user is not put in
  // its place.
  return gFacadeLoadViewLayout(*this, id, std::string(userId), aType, sequenceNumber, defHeadId);
}

void TzvDefaultDatabase::SaveViewInfo(int32_t id, const TSaveViewInfo& gridInfo,
                                      std::string_view userId, uint8_t aType,
                                      int32_t sequenceNumber, int32_t defHeadId, bool forceSave) {
  (void)forceSave;  // every save is stored
  // With "admin" as userId this writes under the same key as SaveDefaultGridSetup.
  gFacadeSaveViewLayout(*this, id, gridInfo, std::string(userId), aType, sequenceNumber, defHeadId);
}

bool TzvDefaultDatabase::HasViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                                     int32_t sequenceNumber, int32_t defHeadId) {
  // Asks with the same five key values as LoadViewInfo, so the answer concerns the layout that a
  // load with equal arguments would request.
  return gFacadeHasViewLayout(*this, id, std::string(userId), aType, sequenceNumber, defHeadId);
}

void TzvDefaultDatabase::DeleteViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                                        int32_t sequenceNumber, int32_t defHeadId) {
  gFacadeDeleteViewLayout(*this, id, std::string(userId), aType, sequenceNumber, defHeadId);
}

}  // namespace zv
