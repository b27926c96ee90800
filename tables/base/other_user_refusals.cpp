#include "tables/base/other_user_refusals.h"

#include <string>

#include "engine/record_manager_call.h"
#include "foundation/log_session.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

[[noreturn]] void RaiseInWords(const EzvDatabaseError& cause, const std::string& sentence) {
  // The user reads the sentence; whoever looks into it later finds the record manager's own.
  MainLogSession().LogError(sentence + " " + cause.what());
  throw EzvDatabaseError(sentence, cause.ErrorNumber);
}

}  // namespace

bool DeletedByAnotherUser(const EzvDatabaseError& cause) {
  return cause.ErrorNumber == rmstatus::InvalidRecordAddress;
}

// A wait refused because it closed a circle (78) meets the same user as one that ran out (84): the
// other is at work on it, and the whole try is rolled back so that it can be made again.
bool HeldByAnotherUser(const EzvDatabaseError& cause) {
  return cause.ErrorNumber == rmstatus::RecordInUse || cause.ErrorNumber == rmstatus::DeadLock;
}

void RaiseDeletedByAnotherUser(const EzvDatabaseError& cause) {
  RaiseInWords(cause, zvFormatString("Skjalinu hefur verið eytt af öðrum notanda.", {}, 0));
}

void RaiseChangedByAnotherUser(const EzvDatabaseError& cause) {
  RaiseInWords(cause, zvFormatString("Skjalinu hefur verið breytt af öðrum notanda.", {}, 0));
}

void RaisePostedByAnotherUser(const EzvDatabaseError& cause) {
  RaiseInWords(cause, zvFormatString("Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.", {}, 0));
}

}  // namespace zv
