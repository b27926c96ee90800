// Users' saved grid and form layouts: blocks of exactly 2000 bytes (TSaveViewInfo) kept as
// default records of the caller's kind, item = the view's id, per user, sequence and head.
// A user argument that is empty means "admin"; the single character 0 the database's own user;
// for loading only, the single character 1 the layout for everyone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/database.h"

namespace zv {

class TzvDefaultDatabase;

// The fields of a saved layout, each at its byte offset in the 2000 bytes (numbers little-endian,
// as the record files keep them). The byte blocks are kept as they are: the grid that saved them
// reads them.
struct TSaveViewFields {
  uint8_t VersionInfo = 0;                       // 0
  int32_t IndexNumber = 0;                       // 1
  int32_t Top = 0, Left = 0, Width = 0, Height = 0;  // 5, 9, 13, 17
  uint8_t Flagg = 0;                             // 21
  std::array<uint8_t, 4> Bookmark{};             // 22, the table bookmark
  int32_t PageLineHeight = 0, PanelBottomHeight = 0, PageIndex = 0;  // 26, 30, 34
  std::array<uint8_t, 31> PreviewColumn{};       // 38
  uint8_t SortColumnsCount = 0;                  // 69
  std::array<uint8_t, 2> SortColumnsOrder{};     // 70
  std::array<uint8_t, 60> SortColumns{};         // 72
  std::array<uint8_t, 24> PageOrder{};           // 132
  int16_t FontScale = 0;                         // 156
  std::array<uint8_t, 4> FillExx{};              // 158
  uint8_t AutoHeight = 0;                        // 162
  int32_t FieldCount = 0;                        // 163
  std::array<uint8_t, 1776> Fields{};            // 167
  std::array<uint8_t, 56> AnyValue{};            // 1943
  uint8_t Filler = 0;                            // 1999
};
TSaveViewFields ReadViewFields(const TSaveViewInfo& info);
TSaveViewInfo WriteViewFields(const TSaveViewFields& fields);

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

// The IndexNumber of the layout LoadViewInfo gives; -1 on any error.
int32_t IndexNumberViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId,
                            int32_t aType, int32_t sequenceNumber, int32_t defHeadId);

// Deletes the user's layout; with an empty user, the layouts of every user, sequence and head of
// that view and kind. Every error is dropped.
void DeleteViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                    int32_t sequenceNumber, int32_t defHeadId);

}  // namespace zv
