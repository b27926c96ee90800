// The older member data set of the membership module: its own member register, group data lines
// (among them the meal subscriptions with their weekday set), funds with their ledger journal
// set-up and automatic codes, member points and their rules, and the remittance returns received
// from employers as XML (head, lines, per-employee breakdown, link to journals). Plain stores; the
// group data lines show their group's, payer's and item's names, the weekdays and the allergy.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kMeMemberLayout;                 // MEMEMBER, table id 10496
extern const TzvTableLayout kMEGroupDataLineLayout;          // MEGDLINE, table id 10499
extern const TzvTableLayout kMEFundLayout;                   // MEFUNDS, table id 10507
extern const TzvTableLayout kMEFundsGLJournalLayout;         // MEFUGLJ, table id 10512
extern const TzvTableLayout kMEFundAutomaticCodeLayout;      // MEFUNDAU, table id 10513
extern const TzvTableLayout kMeMemberPointsTransLayout;      // MEPOINTS, table id 10519
extern const TzvTableLayout kMeMemberPointCalcRulesLayout;   // MEPORULE, table id 10520
extern const TzvTableLayout kIDBXMLHeadLayout;               // IDBXMLH, table id 11798
extern const TzvTableLayout kIDBXMLLineLayout;               // IDBXMLL, table id 11799
extern const TzvTableLayout kIDBXMLLinkLayout;               // IDBXMLLN, table id 11800
extern const TzvTableLayout kIDBXMLBreakdownLayout;          // IDBXMLB, table id 11821

extern const TzvTableClassInfo k_TTableMeMemberClass;
extern const TzvTableClassInfo k_TTableMEGroupDataLineClass;
extern const TzvTableClassInfo k_TTableMEMembersLineClass;
extern const TzvTableClassInfo k_TTableMEFundClass;
extern const TzvTableClassInfo k_TTableMEFundsGLJournalClass;
extern const TzvTableClassInfo k_TTableMEFundAutomaticCodeClass;
extern const TzvTableClassInfo k_TTableMeMemberPointsTransClass;
extern const TzvTableClassInfo k_TTableMeMemberPointCalcRulesClass;
extern const TzvTableClassInfo k_TTableIDBXMLHeadClass;
extern const TzvTableClassInfo k_TTableIDBXMLLineClass;
extern const TzvTableClassInfo k_TTableIDBXMLLinkClass;
extern const TzvTableClassInfo k_TTableIDBXMLBreakdownClass;

// The weekday bits of ValidForDays: bit 0 Sunday .. bit 6 Saturday.
constexpr int32_t kMEEveryWeekday = 0x7F;

// "MEMEMBER.DAT": index 1 Number (right-justified). Keeps a default record.
class _TTableMeMember : public TzvTable {
public:
  explicit _TTableMeMember(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The group data lines ("MEGDLINE.DAT"), index 0 (HeadId, SequenceNumber), with their group's and
// group type's names, the paying customer's name, e-mail, payment mode and memo mark, the item's
// name, an "x" for each weekday of ValidForDays, the birth year of the member's identity number
// and "Sérfæði" for a member with an allergy record. Each only while its field is active.
class _TTableMEGroupDataLine : public TzvTable {
public:
  static constexpr int kByGroupTypeRecordIdMemberNumber = 2;

  explicit _TTableMEGroupDataLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// The same file read as the members' lines, without names: the class the registry gives for it.
// The card number shows its last four digits; the password is masked.
class _TTableMEMembersLine : public TzvTable {
public:
  explicit _TTableMEMembersLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Funds of the member payments: index 1 FundId.
class _TTableMEFund : public TzvTable {
public:
  explicit _TTableMEFund(TzvDatabase* database = nullptr);
};

// The ledger journal set-up of the funds: index 1 (CompanyId, SetupType).
class _TTableMEFundsGLJournal : public TzvTable {
public:
  explicit _TTableMEFundsGLJournal(TzvDatabase* database = nullptr);
};

// Automatic codes of the funds: index 1 (AutomaticCodeType, AutomaticCode).
class _TTableMEFundAutomaticCode : public TzvTable {
public:
  static constexpr int kByFundRecordId = 2;

  explicit _TTableMEFundAutomaticCode(TzvDatabase* database = nullptr);
};

// Member points: index 1 (MemberNumber, TransDate).
class _TTableMeMemberPointsTrans : public TzvTable {
public:
  explicit _TTableMeMemberPointsTrans(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Point rules: index 1 (DateFrom, RuleType).
class _TTableMeMemberPointCalcRules : public TzvTable {
public:
  explicit _TTableMeMemberPointCalcRules(TzvDatabase* database = nullptr);
};

// Remittance returns received as XML: index 1 (Employer, Period).
class _TTableIDBXMLHead : public TzvTable {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableIDBXMLHead(TzvDatabase* database = nullptr);
};

// The received text of a return: index 0 (HeadId, SequenceNumber).
class _TTableIDBXMLLine : public TzvTable {
public:
  explicit _TTableIDBXMLLine(TzvDatabase* database = nullptr);
};

// Which journal a return became: index 1 JournalFixedSeqNumber, 2 HeadRecordId.
class _TTableIDBXMLLink : public TzvTable {
public:
  explicit _TTableIDBXMLLink(TzvDatabase* database = nullptr);
};

// A return's amounts per employee: index 0 (HeadId, SequenceNumber).
class _TTableIDBXMLBreakdown : public TzvTable {
public:
  explicit _TTableIDBXMLBreakdown(TzvDatabase* database = nullptr);
};

}  // namespace zv
