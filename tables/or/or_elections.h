// Elections and polls among the members: ballots, their questions and answer options, the voters
// registered to a ballot, and the answers given, which are tied to their voter only through a
// salted hash of the voter's number. The voting service outside this system writes the answers,
// their links and each voter's salt; these tables find and remove them. Every voter added or
// removed is written twice to the action log: under the member and under the ballot.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "foundation/date_time.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

class TzvDefaultDatabase;
class TCRMPerson;
class _TTableGeActionLogg;

// These layouts carry headers of their own: no filler in the ballot, voter, link and option.
#define ZV_ORELBALL_FIELDS(F)           \
  F(RecordId, idtLongInt, 4)            \
  F(RecordCreator, idtZString, 21)      \
  F(RecordCreated, idtTimeStamp, 8)     \
  F(RecordModifier, idtZString, 21)     \
  F(RecordModified, idtTimeStamp, 8)    \
  F(Title, idtZString, 101)             \
  F(Footer, idtZString, 101)            \
  F(DateFrom, idtDateTime, 8)           \
  F(DateTo, idtDateTime, 8)             \
  F(VoterType, idtLongInt, 4)           \
  F(Color, idtLongInt, 4)               \
  F(BallotType, idtLongInt, 4)          \
  F(Status, idtLongInt, 4)              \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORELHEAD_FIELDS(F)             \
  ZV_HEAD_RECORD_HEADER(F)                \
  F(HeadSequence, idtLongInt, 4)          \
  F(BallotId, idtZString, 11)             \
  F(Title, idtZString, 101)               \
  F(Footer, idtZString, 101)              \
  F(AnswerType, idtLongInt, 4)            \
  F(Required, idtBoolean, 1)              \
  F(MultiSelect, idtBoolean, 1)           \
  F(HasBlankVote, idtBoolean, 1)          \
  F(MultiSelectMaxCount, idtLongInt, 4)   \
  F(MultiSelectMinCount, idtLongInt, 4)   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORELLINE_FIELDS(F)           \
  F(HeadId, idtLongInt, 4)              \
  F(SequenceNumber, idtLongInt, 4)      \
  F(LineId, idtLongInt, 4)              \
  F(RecordCreator, idtZString, 21)      \
  F(RecordCreated, idtTimeStamp, 8)     \
  F(RecordModifier, idtZString, 21)     \
  F(RecordModified, idtTimeStamp, 8)    \
  F(Answer, idtZString, 101)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORELANS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(QuestionId, idtLongInt, 4)          \
  F(AnswerId, idtLongInt, 4)            \
  F(StringAnswer, idtZString, 256)      \
  F(BoolAnswer, idtBoolean, 1)          \
  F(FloatAnswer, idtDouble, 8)          \
  F(IsBlankAnswer, idtBoolean, 1)       \
  F(AnswerOrigin, idtLongInt, 4)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORELVOTR_FIELDS(F)           \
  F(RecordId, idtLongInt, 4)            \
  F(RecordCreator, idtZString, 21)      \
  F(RecordCreated, idtTimeStamp, 8)     \
  F(RecordModifier, idtZString, 21)     \
  F(RecordModified, idtTimeStamp, 8)    \
  F(BallotId, idtZString, 11)           \
  F(Number, idtZString, 13)             \
  F(VoterType, idtLongInt, 4)           \
  F(HasVoted, idtBoolean, 1)            \
  F(VotingDate, idtDateTime, 8)         \
  F(RegistrationType, idtLongInt, 4)    \
  F(VoterSalt, idtDouble, 8)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORELLVA_FIELDS(F)            \
  F(RecordId, idtLongInt, 4)            \
  F(RecordCreator, idtZString, 21)      \
  F(RecordCreated, idtTimeStamp, 8)     \
  F(RecordModifier, idtZString, 21)     \
  F(RecordModified, idtTimeStamp, 8)    \
  F(AnswerId, idtLongInt, 4)            \
  F(BallotId, idtZString, 11)           \
  F(VoterHash, idtZString, 33)          \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORElectionBallotLayout;      // ORELBALL, table id 10636
extern const TzvTableLayout kORElectionHeadLayout;        // ORELHEAD, table id 10634
extern const TzvTableLayout kORElectionLineLayout;        // ORELLINE, table id 10633
extern const TzvTableLayout kORElectionAnswerLayout;      // ORELANS, table id 10635
extern const TzvTableLayout kORElectionVoterLayout;       // ORELVOTR, table id 10637
extern const TzvTableLayout kORElectionVoterAnswerLinkLayout;  // ORELLVA, table id 10638

ZV_LAYOUT_OBJECT(ORElectionBallotObject, kORElectionBallotLayout, ZV_ORELBALL_FIELDS)
ZV_LAYOUT_OBJECT(ORElectionHeadObject, kORElectionHeadLayout, ZV_ORELHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ORElectionLineObject, kORElectionLineLayout, ZV_ORELLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORElectionAnswerObject, kORElectionAnswerLayout, ZV_ORELANS_FIELDS)
ZV_LAYOUT_OBJECT(ORElectionVoterObject, kORElectionVoterLayout, ZV_ORELVOTR_FIELDS)
ZV_LAYOUT_OBJECT(ORElectionVoterAnswerLinkObject, kORElectionVoterAnswerLinkLayout, ZV_ORELLVA_FIELDS)

extern const TzvTableClassInfo k_TTableORElectionBallotClass;
extern const TzvTableClassInfo k_TTableORElectionHeadClass;
extern const TzvTableClassInfo k_TTableORElectionLineClass;
extern const TzvTableClassInfo k_TTableORElectionAnswerClass;
extern const TzvTableClassInfo k_TTableORElectionVoterClass;
extern const TzvTableClassInfo k_TTableORElectionVoterAnswerLinkClass;

// The kind of voter every ballot has: members, by customer number.
inline constexpr int32_t kORElectionMemberVoters = _cbCRMLTMember;
// A ballot's Status: not started whatever its dates; open for voting within its window.
inline constexpr int32_t kORBallotNotStarted = _cbORElBallotNotStarted, kORBallotOpen = _cbORElBallotInProgress;
// A voter's RegistrationType when he was added while the ballot was open.
inline constexpr int32_t kORVoterAddedWhileOpen = 1;

// The present time of the elections' rules: the network time (the local clock when no server
// answers). The offset of the network time from the local clock is kept ten minutes, so that
// adding many voters asks the server once. A set clock answers instead (tests); an empty one
// gives the network time back.
TDateTime ElectionNow();
void SetElectionClock(std::function<TDateTime()> clock);

// The voter hash: MD5 (lower-case hexadecimal) of the text followed by the number in the general
// float format (15 significant digits, the process's decimal separator). The voting service
// writes the links with it, so the format is fixed: the same voter hashes differently under a
// point and under a comma.
std::string HashValue(const std::string& text, double number);

// Whether the ballot is open at the moment (0: now): Status 1 and DateFrom <= moment < DateTo.
// False for a ballot that does not exist. Leaves the shared ballot table on the ballot.
bool BallotIsOpen(TzvDefaultDatabase& db, const std::string& ballotId, TDateTime moment = 0);
// Whether the ballot has started: Status not 0 and DateFrom not after now.
bool BallotHasStarted(TzvDefaultDatabase& db, const std::string& ballotId);

class _TTableORElectionVoter;

// Ballots: index 0 the ballot id, 1 DateFrom. Terms and Instructions are memo pages (misc ids 200,
// 201). A new ballot needs a title and a window that has not begun; a started ballot of status 2
// keeps its start unless its status changes. The delete takes questions, options, voters (with
// their answers and log rows) and every memo of the ballot in one transaction.
class _TTableORElectionBallot : public TzvRecordTable<ORElectionBallotObject> {
public:
  explicit _TTableORElectionBallot(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  // A voter table of its own on this table's database, opened; the caller owns it.
  std::unique_ptr<_TTableORElectionVoter> CreateTableORElectionVoter();
  // Removes every voter of the current ballot, each by the voter's own delete.
  void DeleteActivePoll();

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Questions of a ballot: index 0 the record id, 2 (BallotId, HeadSequence). Terms and
// Instructions are memo pages (misc ids 200, 201). Deleted with their options and memos.
class _TTableORElectionHead : public TzvRecordTable<ORElectionHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByBallot = 2;
  explicit _TTableORElectionHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Answer options of a question, numbered within it on index 0 (HeadId, SequenceNumber). The
// option's ExtraDescription is its memo page (page 201, misc id its SequenceNumber, under the
// question's record id).
class _TTableORElectionLine : public TzvRecordTable<ORElectionLineObject, _BaseLineTable> {
public:
  explicit _TTableORElectionLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Answers given: index 0 the record id, 1 (QuestionId, AnswerId). They name no voter.
class _TTableORElectionAnswer : public TzvRecordTable<ORElectionAnswerObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableORElectionAnswer(TzvDatabase* database = nullptr);

protected:
  void InternalPost() override;
  void InternalDelete() override;
};

// The link of an answer to its voter's hash: index 1 AnswerId, 2 (VoterHash, BallotId).
class _TTableORElectionVoterAnswerLink : public TzvRecordTable<ORElectionVoterAnswerLinkObject> {
public:
  static constexpr int kByHash = 2;
  explicit _TTableORElectionVoterAnswerLink(TzvDatabase* database = nullptr);
};

// Voters of a ballot: index 1 (VoterType, BallotId), 2 (VoterType, Number), 3 (VoterType, Number,
// BallotId). Number is a member's customer number, right-justified; a member is in a ballot once.
// Shows the ballot's title (BallotTitle) and the member's person columns. A voter whose number is
// no customer can be neither posted nor deleted. Each add and delete is logged on the voter
// table's own database, with Comment when the caller set it, else the action's own text.
class _TTableORElectionVoter : public TzvRecordTable<ORElectionVoterObject> {
public:
  static constexpr int kByBallot = 1, kByNumberInBallot = 3;
  explicit _TTableORElectionVoter(TzvDatabase* database = nullptr);
  ~_TTableORElectionVoter() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  // The ballot's title, " [", its id and "]"; the id alone for a ballot that does not exist.
  std::string GetActionDescription(const std::string& ballotId);
  std::string Comment;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // A new voter is written under the lock of his number in the ballot and looked for again in the
  // write's transaction: of two users adding him at once, the second is refused with the
  // validation's message.
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The validation's refusal of a new voter the ballot has already, or empty.
  std::string VoterThereRefusal();
  // The validation ran for the coming post: its rule is checked again at the write.
  bool fRulesValidated = false;
  void LogAction(int32_t customerRecordId, const std::string& ballotId, const std::string& defaultComment,
                 int32_t subType);
  std::unique_ptr<TCRMPerson> fCRMPerson;
  std::unique_ptr<_TTableGeActionLogg> fActionLog;
  std::unique_ptr<_TTableORElectionAnswer> fAnswers;
  std::unique_ptr<_TTableORElectionVoterAnswerLink> fLinks;
};

}  // namespace zv
