// What a random step run by one of two stations may end in as the module's refusal: a message of
// the module's own, or the record manager's answer that the other station holds or changed the
// very record the step writes (two users on one entry: the second is refused); never that answer
// about a row the module moves for the step (a head's totals, a balance row), nor a deadlock or a
// key the other inserted first. A module that locks where two users meet never lets those through
// to its user.
#pragma once

#include <exception>
#include <string>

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
  if (status == rmstatus::DeadLock || status == kDuplicateKey) return false;
  if (status != rmstatus::Conflict && status != rmstatus::RecordInUse && status != rmstatus::FileInUse) return true;
  // The error's raw text names the files of the writes it passed through, "[HEAD.DAT] [ROW.DAT]
  // ... Database error ...": none or one is the record the step itself writes.
  const std::string text = db->RawText();
  const std::string before = text.substr(0, text.find("Database error"));
  size_t files = 0;
  for (size_t at = before.find(".DAT]"); at != std::string::npos; at = before.find(".DAT]", at + 1)) ++files;
  return files <= 1;
}

// What a step run by one user alone may end in as the module's refusal: a message of the module's
// own or its validation's, never another error of the database (with nobody else at work, a
// duplicate key or a lock is a fault).
inline bool RefusedInWords(const std::exception& e) {
  if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
  const auto* db = dynamic_cast<const EzvDatabaseError*>(&e);
  return db == nullptr || db->ErrorNumber == dberr::FieldValueInvalid;
}

}  // namespace zv::testing
