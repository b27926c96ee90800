// The refusals a user's write, delete or lock meets when another user's work came first (the
// record deleted or changed since it was read, or held past the lock's wait): said in the system's
// words, the record manager's status kept in the log and in the error's number, so that callers
// that retry on a status still see it. One table of statuses (other_user_refusals.cpp) says which
// statuses mean another user's work; every path of the engine that writes, deletes or locks a
// record, and every module that meets such a status itself, goes through it.
#pragma once

#include <string>
#include <string_view>

#include "engine/db_error.h"

namespace zv {

// The system's sentence for a record-manager status that means another user's work came first, or
// empty for any other status.
std::string_view OtherUserSentence(int32_t status);

// Whether the record manager's status means the record read a moment ago is gone (43), or that
// another user holds it or its file (84, 85; also after a wait that ran out, or 78, a wait refused
// because the holder waits for this user in turn).
bool DeletedByAnotherUser(const EzvDatabaseError& cause);
bool HeldByAnotherUser(const EzvDatabaseError& cause);

// When the status of `cause` is one of the table's: logs `cause` and raises an error of the same
// class (EzvInvalidBookmarkError stays one) with the status and the table's sentence. Otherwise
// returns, and the caller raises `cause` as it is.
void RaiseInWordsWhenAnotherUsersWork(const EzvDatabaseError& cause);

// Formats fmt with args as DbError does and raises it, in words when `status` is one of the table's.
[[noreturn]] void RefuseWrite(std::string_view fmt, const std::vector<FormatArg>& args, int32_t status);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that the document was
// deleted by another user.
[[noreturn]] void RaiseDeletedByAnotherUser(const EzvDatabaseError& cause);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that the document
// was changed by another user since it was read.
[[noreturn]] void RaiseChangedByAnotherUser(const EzvDatabaseError& cause);

// Logs `cause` and raises EzvDatabaseError with its status, `refusal` (the words of the rule
// the write now breaks, because another user's write came first: a code taken a moment ago) and
// `field`, the rule's field (else the cause's).
[[noreturn]] void RaiseTakenByAnotherUser(const EzvDatabaseError& cause, const std::string& refusal, TField* field);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that another user is
// posting the document.
[[noreturn]] void RaisePostedByAnotherUser(const EzvDatabaseError& cause);

}  // namespace zv
