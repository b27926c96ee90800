/*
 * Keeps elections: ballots with their questions and options, the voters admitted to a ballot, and
 * the answers joined to voters through hashed links. Each table loads its memo texts in the
 * lookups, takes the changed ones before its post and writes them in the same transaction as the
 * record; deletes take dependent rows along in the same way. Whether a ballot is open is judged by
 * its status and by a shared clock that corrects local time with network time. Voters are checked
 * once in validation and again under a lock at the post, and their posts and deletes are written
 * to the action log.
 */
#include "tables/or/or_elections.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/network_time.h"
#include "foundation/counted_noun.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/md5.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// For secondary keys whose value several records may share and which may change on an edit. Keys
// declared with 0 have neither property.
constexpr uint16_t kORElectionsDup = kdDuplicates | kdModifiable;

constexpr TzvFieldDecl kBallotFields[] = {ZV_ORELBALL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBallotKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORElectionsDup, {"DateFrom"}},
};

constexpr TzvFieldDecl kORElectionsHeadFields[] = {ZV_ORELHEAD_FIELDS(ZV_FIELD_DECL)};
// The last key leads with BallotId, so the questions of a ballot can be found by the ballot's id
// alone, already in HeadSequence order.
constexpr TzvKeyDecl kORElectionsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORElectionsDup, {"HeadSequence"}},
    {kORElectionsDup, {"BallotId", "HeadSequence"}},
};

constexpr TzvFieldDecl kORElectionsLineFields[] = {ZV_ORELLINE_FIELDS(ZV_FIELD_DECL)};
// The first key is modifiable but allows no duplicates: an option can be renumbered, yet two
// options of one question can't hold the same sequence number.
constexpr TzvKeyDecl kORElectionsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
};

constexpr TzvFieldDecl kAnswerFields[] = {ZV_ORELANS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAnswerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORElectionsDup, {"QuestionId", "AnswerId"}},
};

constexpr TzvFieldDecl kVoterFields[] = {ZV_ORELVOTR_FIELDS(ZV_FIELD_DECL)};
// One definition of "this member in this ballot" (index 3) serves the voter's own rule and the
// member lookups: it leads with the voter type as index 2 does, so one seek answers it for any kind
// of voter.
constexpr TzvKeyDecl kVoterKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORElectionsDup, {"VoterType", "BallotId"}},
    {kORElectionsDup, {"VoterType", "Number"}},
    {kORElectionsDup, {"VoterType", "Number", "BallotId"}},
};

constexpr TzvFieldDecl kORElectionsLinkFields[] = {ZV_ORELLVA_FIELDS(ZV_FIELD_DECL)};
// A link is found from the voter's side by his hash within a ballot. The hash can only be rebuilt
// from the voter's number and salt, see HashValue.
constexpr TzvKeyDecl kORElectionsLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORElectionsDup, {"AnswerId"}},
    {kORElectionsDup, {"VoterHash", "BallotId"}},
};

// Stem, id, keys and class differ per table and the rest is the same for all six. The position of
// a key in its array is the index number the table code selects by, so keys must not be reordered.
#define ZV_ELECTION_LAYOUT(layout, stem, id, name, fields, keys, cls)                          \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name, \
                                        .Fields = fields, .Keys = keys,                       \
                                        .Folder = TzvDataFolder::Company, .Class = &cls};

// The memo pages of a ballot or a question.
struct MemoText {
  // Field is the name the lookup field is found by. The two label numbers exist because a ballot
  // and a question show the same field under different texts, and MiscId tells the memos of one
  // record apart in the memo table.
  const char* Field;
  const char* Label;
  int32_t BallotLabelNumber;
  int32_t HeadLabelNumber;
  int32_t MiscId;
};
constexpr MemoText kMemoTexts[] = {{"Terms", "Skilmálar", 3038740, 3038810, 200},
                                   {"Instructions", "Leiðbeiningar", 3038741, 3038811, 201}};
// The letters a memo text holds. The field takes more, so that a longer text reaches the post whole
// and is refused there, naming the field, instead of being cut to what fits without a word.
constexpr size_t kMemoTextLetters = 2001;
// Must stay well above kMemoTextLetters, or an overlong text would be cut in the field and never
// reach the length check in ModifiedMemos.
constexpr int kMemoFieldCapacity = 65536;
constexpr int32_t kORElectionsLineMemoPage = 201;

void AddMemoFields(TzvTable& table, bool ballot) {
  for (const MemoText& t : kMemoTexts)
    table.AddLookupField(t.Field,
                         zvFormatString(t.Label, {}, ballot ? t.BallotLabelNumber : t.HeadLabelNumber),
                         ftString, kMemoFieldCapacity, nullptr, false, 0, 0);
}

// The memo texts are lookup fields, not stored columns of the record. With this flag a change to a
// memo alone still counts as a change of the record, so that it reaches the post.
void MarkMemoFields(TzvTable& table) {
  for (const MemoText& t : kMemoTexts)
    if (TzvField* f = table.FieldByNameZv(t.Field)) f->RecordModifiedOnChange = true;
}

// Runs at each lookup of the record. An inactive field costs no memo read, and record id 0 gives
// an empty text instead of a search.
void ReadMemoFields(TzvTable& table, int32_t recordId) {
  TzvDefaultDatabase& db = GetDefaultDatabase(table);
  for (const MemoText& t : kMemoTexts) {
    TzvField* f = table.FieldByNameZv(t.Field);
    if (f == nullptr || !f->Active()) continue;
    f->SetAsString(recordId != 0 ? GetGeMemo(db, table.TableID(), recordId, t.MiscId, 0) : "");
    // Filling the field is not an edit. Without clearing the flag, ModifiedMemos would take the
    // loaded text for a change and the next post would write it back.
    f->SetModified(false);
  }
}

// The modified memo texts, taken before the post clears the flags. A text longer than a memo text
// holds is refused naming its field.
std::vector<std::pair<int32_t, std::string>> ModifiedMemos(TzvTable& table) {
  // Pairs of memo id and text, held apart from the fields so they outlive the post. An emptied
  // memo is included as an empty text.
  std::vector<std::pair<int32_t, std::string>> changed;
  for (const MemoText& t : kMemoTexts)
    if (TzvField* f = table.FieldByNameZv(t.Field); f != nullptr && f->Active() && f->Modified()) {
      std::string text = f->AsString();
      // Counts letters, not bytes: 2001 letters pass even when accented ones take two bytes each,
      // and 2002 are refused. The exception comes before any transaction is opened, so nothing has
      // been written.
      if (Utf8Length(text) > kMemoTextLetters)
        throw Exception(zvFormatString("%s: textinn má ekki vera lengri en %s.",
                                       {f->DisplayLabel(), CountedNoun(kMemoTextLetters, "stafur", "stafir")}, 0));
      changed.emplace_back(t.MiscId, std::move(text));
    }
  return changed;
}

// Call it inside the transaction of the post and after the record is written: a new record has its
// RecordId only then, and a failed memo must undo the record too.
void WriteMemos(TzvTable& table, int32_t recordId, const std::vector<std::pair<int32_t, std::string>>& changed) {
  TzvDefaultDatabase& db = GetDefaultDatabase(table);
  for (const auto& [miscId, text] : changed)
    InsertUpdateGeMemo(db, table.TableID(), recordId, miscId, 0, text, 0, table.Database());
}

// State shared by the whole process; Lock guards the other members. TakenAt is on the steady
// clock, so setting the computer's clock does not disturb the age of the offset.
struct ElectionClock {
  std::mutex Lock;
  std::function<TDateTime()> Set;
  std::optional<TDateTime> Offset;  // network time less local time
  std::chrono::steady_clock::time_point TakenAt;
};
ElectionClock& Clock() {
  static ElectionClock clock;
  return clock;
}
constexpr auto kOffsetKept = std::chrono::minutes(10);

}  // namespace

ZV_TABLE_CLASS(_TTableORElectionBallot, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORElectionHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableORElectionLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableORElectionAnswer, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORElectionVoter, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORElectionVoterAnswerLink, kTzvTableClass);

ZV_ELECTION_LAYOUT(kORElectionBallotLayout, "ORELBALL", IDTABLEORELECTIONBALLOT, "Kosningar", kBallotFields,
                   kBallotKeys, k_TTableORElectionBallotClass)
ZV_ELECTION_LAYOUT(kORElectionHeadLayout, "ORELHEAD", IDTABLEORELECTIONHEAD, "Kosningaliðir", kORElectionsHeadFields,
                   kORElectionsHeadKeys, k_TTableORElectionHeadClass)
ZV_ELECTION_LAYOUT(kORElectionLineLayout, "ORELLINE", IDTABLEORELECTIONLINE, "Svarmöguleikar", kORElectionsLineFields,
                   kORElectionsLineKeys, k_TTableORElectionLineClass)
ZV_ELECTION_LAYOUT(kORElectionAnswerLayout, "ORELANS", IDTABLEORELECTIONANSWER, "Svör", kAnswerFields,
                   kAnswerKeys, k_TTableORElectionAnswerClass)
ZV_ELECTION_LAYOUT(kORElectionVoterLayout, "ORELVOTR", IDTABLEORELECTIONVOTER, "Kjósendur", kVoterFields,
                   kVoterKeys, k_TTableORElectionVoterClass)
ZV_ELECTION_LAYOUT(kORElectionVoterAnswerLinkLayout, "ORELLVA", IDTABLEORELECTIONVOTERANSWERLINK,
                   "Tengingar svara", kORElectionsLinkFields, kORElectionsLinkKeys, k_TTableORElectionVoterAnswerLinkClass)

#undef ZV_ELECTION_LAYOUT

// ---- time, hash, ballot state

TDateTime ElectionNow() {
  // Network time is asked for at most about every ten minutes and kept as a difference to local
  // time. With local time 12:00:00 and network time 12:00:05 the offset is 5 seconds, and a call
  // at local 12:04:00 gives 12:04:05 without going to the network.
  ElectionClock& c = Clock();
  std::unique_lock lock(c.Lock);
  // The function set runs while the lock is held, so it must not call ElectionNow or
  // SetElectionClock itself: the mutex is not recursive.
  if (c.Set) return c.Set();
  const auto now = std::chrono::steady_clock::now();
  if (!c.Offset || now - c.TakenAt > kOffsetKept) {
    // The lock is let go while the network is asked, so other callers don't wait for it at this
    // point. Two threads may then both ask; the offset stored last is kept.
    lock.unlock();
    const TDateTime local = LocalNow();
    const TDateTime offset = GetNTPDateTime() - local;
    lock.lock();
    c.Offset = offset;
    c.TakenAt = now;
  }
  return LocalNow() + *c.Offset;
}

// Replaces network time for every caller in the process until it is set again. An empty function
// brings network time back.
void SetElectionClock(std::function<TDateTime()> clock) {
  ElectionClock& c = Clock();
  std::lock_guard lock(c.Lock);
  c.Set = std::move(clock);
}

// Ties a voter to his answers without his number standing in the link. The number text and the way
// the salt is written out both enter the hash, so a change to either form would leave stored links
// unreachable.
std::string HashValue(const std::string& text, double number) { return MD5Hash(text + FloatToStr(number)); }

// A ballot that doesn't exist is not open. The exists check also leaves the shared ballot table on
// the ballot found, which is what the fields below are read from; don't put another lookup of
// ballots in between.
bool BallotIsOpen(TzvDefaultDatabase& db, const std::string& ballotId, TDateTime moment) {
  if (!ORElectionBallotExists(db, ballotId, false)) return false;
  TzvTable& ballot = db.SharedTable(IDTABLEORELECTIONBALLOT);
  // The status first: a ballot that is not open needs no time.
  if (ballot.FieldByNameZv("Status")->AsInteger() != kORBallotOpen) return false;
  // A moment of 0 stands for now. The start belongs to the period and the end does not: a ballot
  // from 10:00 to 12:00 is open at 10:00 and no longer at 12:00.
  if (moment == 0) moment = ElectionNow();
  return ballot.FieldByNameZv("DateFrom")->AsDateTime() <= moment && moment < ballot.FieldByNameZv("DateTo")->AsDateTime();
}

// Differs from BallotIsOpen in that DateTo is not looked at and any status but not started will
// do, so a ballot that has ended still counts as started.
bool BallotHasStarted(TzvDefaultDatabase& db, const std::string& ballotId) {
  if (!ORElectionBallotExists(db, ballotId, false)) return false;
  TzvTable& ballot = db.SharedTable(IDTABLEORELECTIONBALLOT);
  return ballot.FieldByNameZv("Status")->AsInteger() != kORBallotNotStarted &&
         ballot.FieldByNameZv("DateFrom")->AsDateTime() <= ElectionNow();
}

// ---- ballots

_TTableORElectionBallot::_TTableORElectionBallot(TzvDatabase* database)
    : TzvRecordTable(database, kORElectionBallotLayout) {
  AddMemoFields(*this, true);
}

void _TTableORElectionBallot::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Color->SetDisplayLabel(zvFormatString("Litur", {}, 3038742));
  MarkMemoFields(*this);
}

void _TTableORElectionBallot::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ReadMemoFields(*this, fObj->RecordId->AsInteger());
}

// Messages are either thrown at once or gathered, and the final call reports the gathered ones on
// the first field that failed. The order of the checks therefore decides where the user is sent.
void _TTableORElectionBallot::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORElectionBallotObject& o = *fObj;
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  const TDateTime from = o.DateFrom->AsDateTime();
  const TDateTime to = o.DateTo->AsDateTime();
  // Required fields and a start in the future are asked of new ballots only. An empty date is 0
  // and so also lies before now: an empty start fails its own rule and the one on ballots already
  // begun.
  if (State() == dsInsert) {
    if (o.Title->AsString().empty()) fail(zvFormatString("Titilsvæði má ekki vera autt.", {}, 3039177), o.Title);
    if (from == 0) fail(zvFormatString("Byrjunardagsetning má ekki vera tóm.", {}, 3039178), o.DateFrom);
    if (to == 0) fail(zvFormatString("Lokadagsetning má ekki vera tóm.", {}, 3039179), o.DateTo);
    if (from < ElectionNow())
      fail(zvFormatString("Ekki er hægt að búa til kosningu sem er þegar hafin", {}, 3039066), o.DateFrom);
  } else if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*o.Status);
    const bool wasStarted = n >= 0 && n < static_cast<int>(old.size()) && !old[static_cast<size_t>(n)].IsNull() &&
                            old[static_cast<size_t>(n)].ToInt32() == _cbOrElBallotClosed;
    if (wasStarted && o.Status->AsInteger() == _cbOrElBallotClosed && from < ElectionNow())
      fail(zvFormatString("Kosning er nú þegar opin", {}, 3038743), o.DateFrom);
  }
  // Holds for inserts and edits alike. Equal dates pass, as only a start later than the end is
  // refused.
  if (from > to) fail(zvFormatString("Ekki er hægt að láta kosningu ljúka áður en hún hefst", {}, 3039067), o.DateTo);
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableORElectionBallot::InternalPost() {
  const auto memos = ModifiedMemos(*this);
  RunInTransaction(Database(), [&] {
    // Set on every post, whatever the field held. The ballot's voters are looked up with this same
    // voter type in InternalDelete and DeleteActivePoll.
    fObj->VoterType->SetAsInteger(kORElectionMemberVoters);
    TzvRecordTable::InternalPost();
    WriteMemos(*this, fObj->RecordId->AsInteger(), memos);
  });
}

// Questions, voters and memos go before the ballot, all in one transaction, so a failure leaves
// the ballot whole. The id is taken first, while the record is still there.
void _TTableORElectionBallot::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t id = fObj->RecordId->AsInteger();
  // Questions and voters hold the ballot's id as text, so the number is turned into a string for
  // the search values.
  const std::string key = std::to_string(id);
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableORElectionHeadClass, _TTableORElectionHead::kByBallot, {Variant(key)});
    TableDeleteTransactions(db, &k_TTableORElectionVoterClass, _TTableORElectionVoter::kByBallot,
                            {Variant(kORElectionMemberVoters), Variant(key)});
    DeleteGeMemo(db, TableID(), id, Database(), -1, -1);
    TzvRecordTable::InternalDelete();
  });
}

// The caller owns the table returned. It is opened on the ballot's own database, not on a default
// one.
std::unique_ptr<_TTableORElectionVoter> _TTableORElectionBallot::CreateTableORElectionVoter() {
  auto voters = std::make_unique<_TTableORElectionVoter>(Database());
  voters->Open();
  return voters;
}

// Removes every voter of the current ballot but keeps the ballot and its questions. The voters go
// one at a time through their own table, so that their answers, links and log entries are dealt
// with by the voter's delete. No transaction is opened around the whole loop.
void _TTableORElectionBallot::DeleteActivePoll() {
  auto voters = CreateTableORElectionVoter();
  const std::string key = std::to_string(fObj->RecordId->AsInteger());
  voters->SetIndexNumber(_TTableORElectionVoter::kByBallot);
  voters->SetRange({Variant(kORElectionMemberVoters), Variant(key)}, {Variant(kORElectionMemberVoters), Variant(key)});
  // There is no Next: after a delete the cursor stands on the following record, and a step forward
  // would skip every other voter.
  for (voters->First(); !voters->Eof();) voters->Delete();
}

// ---- questions and options

_TTableORElectionHead::_TTableORElectionHead(TzvDatabase* database) : TzvRecordTable(database, kORElectionHeadLayout) {
  AddMemoFields(*this, false);
}

void _TTableORElectionHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  MarkMemoFields(*this);
}

void _TTableORElectionHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ReadMemoFields(*this, fObj->RecordId->AsInteger());
}

void _TTableORElectionHead::InternalPost() {
  const auto memos = ModifiedMemos(*this);
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    WriteMemos(*this, fObj->RecordId->AsInteger(), memos);
  });
}

// The options are found by the question's id alone, the leading part of their key. Options and
// memos go before the question, in one transaction.
void _TTableORElectionHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t id = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableORElectionLineClass, _TTableORElectionLine::kByHeadIdSequenceNumber,
                            {Variant(id)}, this);
    DeleteGeMemo(db, TableID(), id, Database(), -1, -1);
    TzvRecordTable::InternalDelete();
  });
}

_TTableORElectionLine::_TTableORElectionLine(TzvDatabase* database) : TzvRecordTable(database, kORElectionLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), so sequence numbers run within a question.
  SetSeqNumberIndexNumer(0);
  AddLookupField("ExtraDescription", zvFormatString("Aukalýsing", {}, 3039474), ftString, 2001, nullptr, false, 0, 0);
}

void _TTableORElectionLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  if (TzvField* f = FieldByNameZv("ExtraDescription")) f->RecordModifiedOnChange = true;
}

void _TTableORElectionLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* f = FieldByNameZv("ExtraDescription");
  if (f == nullptr || !f->Active()) return;
  // The memo of an option is stored under its question: the question's id is the record, the
  // option's sequence number the memo id, and page 201 comes last. An option not yet tied to a
  // question shows an empty text.
  const int32_t head = fObj->HeadId->AsInteger();
  f->SetAsString(head != 0 ? GetGeMemo(GetDefaultDatabase(*this), TableID(), head, fObj->SequenceNumber->AsInteger(),
                                       kORElectionsLineMemoPage)
                           : "");
  f->SetModified(false);
}

void _TTableORElectionLine::InternalPost() {
  // The text and its modified flag are taken before the inherited post, which clears the flags.
  // Question id and sequence number are read after it, so the memo is filed under the values as
  // posted.
  TzvField* f = FieldByNameZv("ExtraDescription");
  const bool modified = f != nullptr && f->Active() && f->Modified();
  const std::string text = modified ? f->AsString() : "";
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    if (modified)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), TableID(), fObj->HeadId->AsInteger(),
                         fObj->SequenceNumber->AsInteger(), kORElectionsLineMemoPage, text, 0, Database());
  });
}

// Both key parts are read before the record goes. The sequence number limits the memo delete to
// this option, leaving those of the question's other options.
void _TTableORElectionLine::InternalDelete() {
  const int32_t head = fObj->HeadId->AsInteger();
  const int32_t sequence = fObj->SequenceNumber->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(GetDefaultDatabase(*this), TableID(), head, Database(), sequence, -1);
    TzvRecordTable::InternalDelete();
  });
}

// ---- answers and their links

_TTableORElectionAnswer::_TTableORElectionAnswer(TzvDatabase* database)
    : TzvRecordTable(database, kORElectionAnswerLayout) {}

void _TTableORElectionAnswer::InternalPost() {
  RunInTransaction(Database(), [&] { TzvRecordTable::InternalPost(); });
}

void _TTableORElectionAnswer::InternalDelete() {
  const int32_t id = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(GetDefaultDatabase(*this), TableID(), id, Database(), -1, -1);
    TzvRecordTable::InternalDelete();
  });
}

_TTableORElectionVoterAnswerLink::_TTableORElectionVoterAnswerLink(TzvDatabase* database)
    : TzvRecordTable(database, kORElectionVoterAnswerLinkLayout) {}

// ---- voters

_TTableORElectionVoter::_TTableORElectionVoter(TzvDatabase* database)
    : TzvRecordTable(database, kORElectionVoterLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}
_TTableORElectionVoter::~_TTableORElectionVoter() = default;

void _TTableORElectionVoter::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORElectionVoterObject& o = *fObj;
  // Member numbers are right-justified in the key, so a search must use the same form to find the
  // voter.
  o.Number->StringRJust = true;
  o.Number->Viewid = IDTABLEARCUSTOMERS;
  o.BallotId->Viewid = IDTABLEORELECTIONBALLOT;
  // Salt and number together give the hash that leads to the voter's answers, so the salt is kept
  // out of view along with the voting fields.
  for (TzvField* hidden : {o.HasVoted, o.VotingDate, o.VoterSalt}) HideField(hidden);
  fCRMPerson->DoCreateFields();
}

void _TTableORElectionVoter::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("BallotTitle", zvFormatString("Kosning", {}, 3038973), ftString, 100, nullptr, false, 0, 0);
  fCRMPerson->DoCreateCalcFields("", "");
}

void _TTableORElectionVoter::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* title = FieldByNameZv("BallotTitle"); title != nullptr && title->Active())
    title->SetAsString(ORElectionBallotExists(db, fObj->BallotId->AsString(), false)
                           ? db.SharedTable(IDTABLEORELECTIONBALLOT).FieldByNameZv("Title")->AsString()
                           : "");
  // The person columns are looked up only while one of them is in use, taking the voter's number
  // as a customer number.
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTCustomers, fObj->Number->AsString(), "");
}

void _TTableORElectionVoter::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  // Tells the next InternalPost that the rules were checked, so that it checks them again under
  // the lock. A post without a validation before it skips that second check.
  fRulesValidated = true;
  std::string messages;
  if (const std::string refusal = VoterThereRefusal(); !refusal.empty())
    ThrowOrAddValidateMessage(refusal, fObj->Number, messages);
  ThrowValidateMessageIfNeeded(messages, fObj->Number);
}

// Gives the message to show, or an empty string when the voter may be added. Only inserts are
// checked: an existing voter being edited would find himself.
std::string _TTableORElectionVoter::VoterThereRefusal() {
  if (State() != dsInsert ||
      !ORElectionVoterExistsInBallot(GetDefaultDatabase(*this), fObj->Number->AsString(), fObj->BallotId->AsString(),
                                     false))
    return "";
  return zvFormatString("Kjósandi er nú þegar til staðar í kosningu.", {}, 3039181);
}

// Title and id for the log, such as "Board [12]" for ballot 12 titled Board. For a ballot that
// can't be found the id alone is returned.
std::string _TTableORElectionVoter::GetActionDescription(const std::string& ballotId) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!ORElectionBallotExists(db, ballotId, false)) return ballotId;
  return db.SharedTable(IDTABLEORELECTIONBALLOT).FieldByNameZv("Title")->AsString() + " [" + ballotId + "]";
}

// The log goes to the voter's own company: the voter table's database, whichever the process
// opened first.
void _TTableORElectionVoter::LogAction(int32_t customerRecordId, const std::string& ballotId,
                                       const std::string& defaultComment, int32_t subType) {
  if (!fActionLog) {
    fActionLog = std::make_unique<_TTableGeActionLogg>(Database());
    fActionLog->Open();
  }
  // A Comment set on the table by the caller replaces the default text in both rows, and stays in
  // force for later actions until it is emptied.
  const std::string comment = !Comment.empty() ? Comment : defaultComment;
  int32_t ballot = 0;
  // A ballot id that is not a number, or is too large for an int, is logged as 0 instead of
  // stopping the post or delete being logged.
  try {
    ballot = std::stoi(ballotId);
  } catch (const std::exception&) {
  }
  // One action gives two rows, so that it is found from either side. For customer 57 and ballot 12
  // they are (person, 57, 0) and (election, 12, 57).
  const struct {
    int32_t LinkType, LinkId, LinkLineId;
  } rows[] = {{_cbGeActionLoggLinkTypePerson, customerRecordId, 0},
              {_cbGeActionLoggLinkTypeElection, ballot, customerRecordId}};
  for (const auto& row : rows) {
    fActionLog->Insert();
    GeActionLoggObject& l = fActionLog->Obj();
    l.LinkType->SetAsInteger(row.LinkType);
    l.LinkId->SetAsInteger(row.LinkId);
    l.LinkLineId->SetAsInteger(row.LinkLineId);
    l.ActionDate->SetAsDateTime(LocalNow());
    l.ActionType->SetAsInteger(_cbGeActionLoggActionTypeElection);
    l.ActionSubType->SetAsInteger(subType);
    l.User->SetAsString(Database()->UserId());
    l.Detail->SetAsString(comment);
    fActionLog->Post();
  }
}

void _TTableORElectionVoter::InternalPost() {
  ORElectionVoterObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool inserting = State() == dsInsert;
  const std::string ballotId = o.BallotId->AsString();
  // A voter added while the ballot is open is registered as such, whatever was chosen before. This
  // is settled ahead of the transaction, as judging the time may mean waiting for the network.
  if (inserting && BallotIsOpen(db, ballotId)) o.RegistrationType->SetAsInteger(kORVoterAddedWhileOpen);
  const bool appealed = o.RegistrationType->AsInteger() == kORVoterAddedWhileOpen;
  // Reads and clears the flag in one step, so one validation serves one post.
  const bool validated = std::exchange(fRulesValidated, false);
  RunInTransaction(Database(), [&] {
    // The voter is looked for again under the lock of his number in the ballot: two users adding
    // him at once would otherwise both find him missing.
    const TKeyValueHold voter(*this, ballotId + "/" + _BOff_(o.Number->AsString()));
    if (const std::string refusal = validated ? VoterThereRefusal() : std::string(); !refusal.empty())
      RefuseAtTheWrite(*this, refusal, o.Number);
    // Comes after the second check, which relies on the table still being in insert state. The log
    // rows follow inside the transaction, so a failure in logging also undoes the voter.
    TzvRecordTable::InternalPost();
    const int32_t customer = CustomerObject(db, o.Number->AsString()).FieldByNameZv("RecordId")->AsInteger();
    const std::string description = GetActionDescription(ballotId);
    if (appealed)
      LogAction(customer, ballotId, zvFormatString("Kjósandi kærður inn á kosningu: %s", {description}, 3039333),
                _cbGeActionLoogActionTypeElectionVoterAppealed);
    else
      LogAction(customer, ballotId, zvFormatString("Kjósanda bætt við kosningu: %s", {description}, 3039334),
                _cbGeActionLoogActionTypeElectionAddedVoter);
  });
}

void _TTableORElectionVoter::InternalDelete() {
  ORElectionVoterObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string ballotId = o.BallotId->AsString();
  const std::string number = o.Number->AsString();
  // Number, ballot and salt are copied while the record is there; the salt goes with it, and
  // without it the answers could no longer be traced to the voter.
  const double salt = o.VoterSalt->AsFloat();
  RunInTransaction(Database(), [&] {
    // A salt of 0 means there is no hash to search by, and answers and links are left alone.
    if (salt != 0) {
      const std::string hash = HashValue(_BOff(number), salt);
      // Both tables are opened on the first delete that needs them and kept for later ones, which
      // matters when a whole ballot's voters are removed in a row.
      if (!fAnswers) {
        fAnswers = std::make_unique<_TTableORElectionAnswer>(Database());
        fAnswers->Open();
        fLinks = std::make_unique<_TTableORElectionVoterAnswerLink>(Database());
        fLinks->Open();
      }
      fAnswers->SetIndexNumber(_TTableORElectionAnswer::kByRecordId);
      fLinks->SetIndexNumber(_TTableORElectionVoterAnswerLink::kByHash);
      fLinks->SetRange({Variant(hash), Variant(ballotId)}, {Variant(hash), Variant(ballotId)});
      // The answer goes before its link, since the link holds the only path to it. An answer
      // already gone is passed over and the link deleted still. Deleting moves the cursor on, so
      // there is no Next.
      for (fLinks->First(); !fLinks->Eof();) {
        if (fAnswers->Findkey({Variant(fLinks->Obj().AnswerId->AsInteger())})) fAnswers->Delete();
        fLinks->Delete();
      }
      // The link table is kept for the next voter and must not stay limited to this one's hash.
      fLinks->CancelRange();
    }
    const int32_t customer = CustomerObject(db, number).FieldByNameZv("RecordId")->AsInteger();
    TzvRecordTable::InternalDelete();
    // Written after the delete but in its transaction, from the values saved above, so that a
    // delete that fails leaves no entry saying the voter was removed.
    LogAction(customer, ballotId,
              zvFormatString("Kjósanda eytt úr kosningu: %s", {GetActionDescription(ballotId)}, 3039332),
              _cbGeActionLoggActionSubTypeDeleted);
  });
}

}  // namespace zv
