// The refusals a user meets when another user got to a document first: said in words, the record
// manager's status kept in the log and in the error.
#pragma once

#include "engine/db_error.h"

namespace zv {

// Whether the record manager's status means the record read a moment ago is gone (43) or that
// another user holds it (84, also after a wait that ran out, or 78, a wait refused because the
// holder waits for this user in turn), the ways another user's work on a document shows.
bool DeletedByAnotherUser(const EzvDatabaseError& cause);
bool HeldByAnotherUser(const EzvDatabaseError& cause);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that the document was
// deleted by another user.
[[noreturn]] void RaiseDeletedByAnotherUser(const EzvDatabaseError& cause);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that the document
// was changed by another user since it was read.
[[noreturn]] void RaiseChangedByAnotherUser(const EzvDatabaseError& cause);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that another user is
// posting the document.
[[noreturn]] void RaisePostedByAnotherUser(const EzvDatabaseError& cause);

}  // namespace zv
