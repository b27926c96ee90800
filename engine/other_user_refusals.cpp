// The statuses that mean another user's work came first, with the system's words for each.
#include "engine/other_user_refusals.h"

#include <string>

#include "engine/record_manager_call.h"
#include "foundation/exception.h"
#include "foundation/log_session.h"
#include "vocabulary/status_texts.h"

namespace zv {

namespace {

using status_words::kChanged;
using status_words::kDeleted;
using status_words::kHeld;

// The head of the record manager's own text of a status (engine/db_error.cpp).
constexpr std::string_view kRecordManagersText = "Database error number: ";

struct OtherUserRefusal {
  int16_t Status;
  std::string_view Sentence;
  bool NamesRegister = false;  // the sentence speaks of a record: its register is said after it
};

// A status that comes to mean another user's work (a wait given up, a deadlock) joins here.
constexpr OtherUserRefusal kOtherUserRefusals[] = {
    {rmstatus::InvalidRecordAddress, kDeleted, true},
    {rmstatus::Conflict, kChanged, true},
    {rmstatus::RecordInUse, kHeld},
    {rmstatus::FileInUse, kHeld},
    // A wait refused because it closed a circle meets the same user as one that ran out: the other
    // is at work on it, and the whole try is rolled back so that it can be made again.
    {rmstatus::DeadLock, kHeld},
};

[[noreturn]] void RaiseWords(const EzvDatabaseError& cause, const std::string& words, TField* field) {
  // The user reads the words; whoever looks into it later finds the record manager's own.
  MainLogSession().LogError(words + " " + cause.RawText());
  if (dynamic_cast<const EzvInvalidBookmarkError*>(&cause) != nullptr)
    throw EzvInvalidBookmarkError(words, cause.ErrorNumber, field, cause.RawText());
  throw EzvDatabaseError(words, cause.ErrorNumber, field, cause.RawText());
}

// An error of a status no other words take, built by DbErrorOf (its words the status's, naming the
// register): logged and raised.
[[noreturn]] void RaiseRefused(const EzvDatabaseError& e) {
  MainLogSession().LogError(e.RawText());
  throw e;
}

const OtherUserRefusal* RefusalOf(int32_t status) {
  for (const OtherUserRefusal& r : kOtherUserRefusals)
    if (r.Status == status) return &r;
  return nullptr;
}

[[noreturn]] void RaiseInWords(const EzvDatabaseError& cause, const OtherUserRefusal& refusal,
                               std::string_view registerName) {
  RaiseWords(cause,
             refusal.NamesRegister ? status_words::Said(refusal.Sentence, registerName)
                                   : status_words::Said(refusal.Sentence),
             cause.Field());
}

}  // namespace

std::string_view OtherUserSentence(int32_t status) {
  const OtherUserRefusal* refusal = RefusalOf(status);
  return refusal != nullptr ? refusal->Sentence : std::string_view();
}

bool DeletedByAnotherUser(const EzvDatabaseError& cause) {
  return cause.ErrorNumber == rmstatus::InvalidRecordAddress;
}

bool HeldByAnotherUser(const EzvDatabaseError& cause) {
  return cause.ErrorNumber == rmstatus::RecordInUse || cause.ErrorNumber == rmstatus::FileInUse ||
         cause.ErrorNumber == rmstatus::DeadLock;
}

void RaiseInWordsWhenAnotherUsersWork(const EzvDatabaseError& cause, std::string_view registerName) {
  if (const OtherUserRefusal* refusal = RefusalOf(cause.ErrorNumber)) RaiseInWords(cause, *refusal, registerName);
}

void RefuseWrite(std::string_view fmt, const std::vector<FormatArg>& args, int32_t status,
                 const TzvStatusPlace* place) {
  const std::string_view registerName = place != nullptr ? std::string_view(place->Register) : std::string_view();
  const EzvDatabaseError e = DbErrorOf(fmt, args, status, nullptr, registerName);
  RaiseInWordsWhenAnotherUsersWork(e, registerName);
  if (place != nullptr && e.ErrorNumber == rmstatus::DuplicateKey) RaiseKeyTaken(e, *place);
  RaiseRefused(e);
}

void RefuseInRegister(std::string_view registerName, std::string_view fmt, const std::vector<FormatArg>& args,
                      int32_t status) {
  const EzvDatabaseError e = DbErrorOf(fmt, args, status, nullptr, registerName);
  RaiseInWordsWhenAnotherUsersWork(e, registerName);
  RaiseRefused(e);
}

void RaiseKeyTaken(const EzvDatabaseError& cause, const TzvStatusPlace& place) {
  RaiseWords(cause, status_words::KeyTaken(status_words::KeyValuesText(place.Key), place.Register),
             place.Field != nullptr ? place.Field : cause.Field());
}

void RefuseCommit(int32_t status) {
  const EzvDatabaseError e = DbErrorOf("Error Commiting (%d).", {status}, status);
  RaiseInWordsWhenAnotherUsersWork(e);
  if (e.ErrorNumber == rmstatus::DuplicateKey) RaiseWords(e, status_words::KeyTakenAtCommit(), nullptr);
  RaiseRefused(e);
}

void RaiseTakenByAnotherUser(const EzvDatabaseError& cause, const std::string& refusal, TField* field) {
  MainLogSession().LogError(refusal + " " + cause.RawText());
  throw EzvDatabaseError(refusal, cause.ErrorNumber, field != nullptr ? field : cause.Field(), cause.RawText());
}

std::string UserTextOf(const std::exception& e) {
  const auto* status = dynamic_cast<const EzvDatabaseError*>(&e);
  const std::string text = e.what();
  if (status == nullptr || text.find(kRecordManagersText) == std::string::npos) return text;
  MainLogSession().LogError(text);
  return status_words::StatusUnexplained(status->ErrorNumber);
}

void RaiseWithStatusOf(const std::exception& cause, const std::string& words) {
  const auto* status = dynamic_cast<const EzvDatabaseError*>(&cause);
  if (status == nullptr) throw Exception(words);
  MainLogSession().LogError(words + " " + status->RawText());
  throw EzvDatabaseError(words, status->ErrorNumber, status->Field(), words + " " + status->RawText());
}

void RaiseFileHeldAlone(const EzvDatabaseError& cause, std::string_view registerName) {
  RaiseWords(cause, status_words::FileHeldAlone(registerName), cause.Field());
}

void RaiseDeletedByAnotherUser(const EzvDatabaseError& cause, std::string_view registerName) {
  RaiseInWords(cause, *RefusalOf(rmstatus::InvalidRecordAddress), registerName);
}

void RaiseChangedByAnotherUser(const EzvDatabaseError& cause, std::string_view registerName) {
  RaiseInWords(cause, *RefusalOf(rmstatus::Conflict), registerName);
}

void RaisePostedByAnotherUser(const EzvDatabaseError& cause) {
  RaiseInWords(cause, *RefusalOf(rmstatus::RecordInUse), {});
}

}  // namespace zv
