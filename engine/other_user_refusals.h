// The refusals a user's write, delete, lock or commit meets when another user's work came first (the
// record deleted or changed since it was read, or held past the lock's wait), or when another record
// holds one of the record's unique keys: said in the system's words (vocabulary/status_texts.h), the
// record manager's status kept in the log and in the error's number, so that callers that retry on
// a status still see it. One table of statuses (other_user_refusals.cpp) says which statuses mean
// another user's work; every path of the engine that writes, deletes or locks a record or ends a
// transaction, and every module that meets such a status itself, goes through it.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db_error.h"
#include "vocabulary/status_texts.h"

namespace zv {

// Where a write met a key another record holds: the table's register (its display name, else its
// file name), the key's fields as the user reads them (none when the key is not known) and the
// field the error points at (the key's first; may be none).
struct TzvStatusPlace {
  std::string Register;
  std::vector<status_words::TKeyFieldText> Key;
  TField* Field = nullptr;
};

// The system's sentence for a record-manager status that means another user's work came first, or
// empty for any other status.
std::string_view OtherUserSentence(int32_t status);

// Whether the record manager's status means the record read a moment ago is gone (43), or that
// another user holds it or its file (84, 85; also after a wait that ran out, or 78, a wait refused
// because the holder waits for this user in turn).
bool DeletedByAnotherUser(const EzvDatabaseError& cause);
bool HeldByAnotherUser(const EzvDatabaseError& cause);

// When the status of `cause` is one of the table's: logs `cause` and raises an error of the same
// class (EzvInvalidBookmarkError stays one) with the status and the table's sentence, naming
// `registerName` when given (the register of the record met; a sentence about the document).
// Otherwise returns, and the caller raises `cause` as it is.
void RaiseInWordsWhenAnotherUsersWork(const EzvDatabaseError& cause, std::string_view registerName = {});

// Formats fmt with args as DbError does and raises it, in words when `status` is one of the table's;
// with `place`, naming its register, and a duplicate key (5) in the words that name it
// (RaiseKeyTaken).
[[noreturn]] void RefuseWrite(std::string_view fmt, const std::vector<FormatArg>& args, int32_t status,
                              const TzvStatusPlace* place = nullptr);

// The same for a read or any other call of a table on its file (a step, a seek, a position): the
// storage busy past its wait answers 85, which is said in words as any other user's work.
[[noreturn]] inline void RefuseCall(std::string_view fmt, const std::vector<FormatArg>& args, int32_t status) {
  RefuseWrite(fmt, args, status);
}

// RefuseCall of a table of the register `registerName`: the words of another user's work name it; a
// duplicate key keeps the record manager's text for the table's own words (TzvTable::KeyPlace).
[[noreturn]] void RefuseInRegister(std::string_view registerName, std::string_view fmt,
                                   const std::vector<FormatArg>& args, int32_t status);

// Logs `cause` (a duplicate key, 5) and raises EzvDatabaseError with its status and the words that
// a record of that key is in the register already ("Færsla með lyklinum ... er þegar til í ...").
[[noreturn]] void RaiseKeyTaken(const EzvDatabaseError& cause, const TzvStatusPlace& place);

// The commit of a transaction refused with `status`: raises the record manager's text for it
// ("Error Commiting (N).") in words when the status means another user's work, or with the words
// that another user stored one of the transaction's keys meanwhile (5); any other status as it is.
// The transaction is over either way: nothing of it was kept.
[[noreturn]] void RefuseCommit(int32_t status);

// The text of `e` for a message a user reads: an engine error still in the record manager's own text
// (a status no user's work explains: a disk or file fault) is said in words with its status
// ("Villa í gagnagrunni (staða N)."), its text logged; any other error's own text.
std::string UserTextOf(const std::exception& e);

// Raises `words` (a module's message that puts UserTextOf(cause) among its own words) as the error
// of `cause`: an EzvDatabaseError keeps its number and field, so that a caller still sees the
// status, and the raw text of the cause is logged and kept; any other cause gives an Exception.
[[noreturn]] void RaiseWithStatusOf(const std::exception& cause, const std::string& words);

// Logs `cause` (an open refused with 85) and raises EzvDatabaseError with its status and the words
// that another program has the file of `registerName` open alone.
[[noreturn]] void RaiseFileHeldAlone(const EzvDatabaseError& cause, std::string_view registerName);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that the document was
// deleted by another user, naming `registerName` when given.
[[noreturn]] void RaiseDeletedByAnotherUser(const EzvDatabaseError& cause, std::string_view registerName = {});

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that the document
// was changed by another user since it was read, naming `registerName` when given.
[[noreturn]] void RaiseChangedByAnotherUser(const EzvDatabaseError& cause, std::string_view registerName = {});

// Logs `cause` and raises EzvDatabaseError with its status, `refusal` (the words of the rule
// the write now breaks, because another user's write came first: a code taken a moment ago) and
// `field`, the rule's field (else the cause's).
[[noreturn]] void RaiseTakenByAnotherUser(const EzvDatabaseError& cause, const std::string& refusal, TField* field);

// Logs `cause` and raises EzvDatabaseError with its status and the sentence that another user is
// posting the document.
[[noreturn]] void RaisePostedByAnotherUser(const EzvDatabaseError& cause);

}  // namespace zv
