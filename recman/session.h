// Sessions and handles: who has which record file open, and where each handle stands. A session
// is a client id within this process; it owns its handles, each with its currency.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "recman/record_file.h"

namespace recman {

struct Session;

// One open of a record file through one position block. The position block carries the handle's
// number, so a copy of the block reaches the same handle.
struct Handle {
  uint32_t id = 0;
  Session* session = nullptr;
  std::shared_ptr<RecordFile> file;
  std::unique_ptr<KeyCursor> cursor;  // declared after file: destroyed first
  bool readOnly = false;
  bool exclusive = false;

  // Currency. key >= 0 with entry set: a logical position on that key; position != 0: the current
  // record (its image as last read or written, to detect changes by others). After a delete the
  // entry stays and position is 0, so Next and Previous continue from where the record was.
  int key = -1;
  std::string entry;
  bool entryPending = false;  // entry not yet computed from image and position
  uint32_t position = 0;
  std::string image;
  DuplicateInfo duplicate;

  // The key entry of the currency, computed when first needed (walks that stay live never need
  // it).
  const std::string& CurrentEntry() {
    if (entryPending) {
      entry = file->EntryOf(key, reinterpret_cast<const uint8_t*>(image.data()), position);
      entryPending = false;
    }
    return entry;
  }

  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

using ClientKey = std::array<uint8_t, 16>;

struct Session {
  ClientKey client{};
  std::map<uint32_t, std::unique_ptr<Handle>> handles;
};

}  // namespace recman
