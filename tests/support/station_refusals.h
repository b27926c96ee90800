// What a random step run by one of two stations may end in as the module's refusal: a message of
// the module's own, never the record manager's answer that the other station got in the way (a
// record changed or held under the step, a deadlock, a key the other inserted first). A module
// that locks where two users meet never lets those through to its user.
#pragma once

#include <exception>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "foundation/exception.h"

namespace zv::testing {

inline bool RefusedWithoutCollision(const std::exception& e) {
  if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
  const auto* db = dynamic_cast<const EzvDatabaseError*>(&e);
  if (db == nullptr) return true;
  constexpr int32_t kDuplicateKey = 5;
  const int32_t status = db->ErrorNumber;
  return status != rmstatus::Conflict && status != rmstatus::RecordInUse && status != rmstatus::FileInUse &&
         status != rmstatus::DeadLock && status != kDuplicateKey;
}

}  // namespace zv::testing
