// The engine's grid-layout operations on the facade: the layouts are default records of the
// system module, which fills ViewLayouts at the database's set-up.
#include "facade/default_database.h"

namespace zv {

void TzvDefaultDatabase::SaveDefaultGridSetup(int32_t id, const TSaveViewInfo& gridInfo,
                                              uint8_t aType, int32_t sequenceNumber,
                                              int32_t defHeadId) {
  if (ViewLayouts.Save) ViewLayouts.Save(id, gridInfo, "admin", aType, sequenceNumber, defHeadId);
}

TSaveViewInfo TzvDefaultDatabase::LoadViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                                               int32_t sequenceNumber, int32_t defHeadId) {
  return ViewLayouts.Load ? ViewLayouts.Load(id, std::string(userId), aType, sequenceNumber, defHeadId)
                          : TSaveViewInfo{};
}

void TzvDefaultDatabase::SaveViewInfo(int32_t id, const TSaveViewInfo& gridInfo,
                                      std::string_view userId, uint8_t aType,
                                      int32_t sequenceNumber, int32_t defHeadId, bool forceSave) {
  (void)forceSave;  // every save is stored
  if (ViewLayouts.Save)
    ViewLayouts.Save(id, gridInfo, std::string(userId), aType, sequenceNumber, defHeadId);
}

bool TzvDefaultDatabase::HasViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                                     int32_t sequenceNumber, int32_t defHeadId) {
  return ViewLayouts.Has && ViewLayouts.Has(id, std::string(userId), aType, sequenceNumber, defHeadId);
}

void TzvDefaultDatabase::DeleteViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                                        int32_t sequenceNumber, int32_t defHeadId) {
  if (ViewLayouts.Delete) ViewLayouts.Delete(id, std::string(userId), aType, sequenceNumber, defHeadId);
}

}  // namespace zv
