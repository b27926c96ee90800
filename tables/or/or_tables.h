// The remittance journals: a head per employer and period and a line per member with up to ten
// fund amounts, open and posted (the posted ones in files of their own with the open ones'
// fields). A company linked to a booking centre keeps them in the centre's folder. Their rules and
// posting come with the remittance work; the membership services read them here.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/higher_modules.h"
#include "tables/base/posted_table.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;
class _TTableORJournalLine;
class _TTableARCustomer;
class _TTableDoFund;
class _TTableORCustmrwezenLog;
class TCRMPerson;
class _TTableORJournalBankTransLink;
class _TTableGePaymentBatchLine;
class _TTableGePaymentBatchLineLink;

#define ZV_ORJOURNALHEAD_FIELDS(F)             \
  F(RecordId, idtLongInt, 4)                   \
  F(LineCounter, idtLongInt, 4)                \
  F(InUse, idtBoolean, 1)                      \
  F(InUseBy, idtZString, 21)                   \
  F(HeadType, idtLongInt, 4)                   \
  F(FixedFiller, idtMemo, 14, 0, true)         \
  F(RecordCreator, idtZString, 21)             \
  F(RecordCreated, idtTimeStamp, 8)            \
  F(RecordModifier, idtZString, 21)            \
  F(RecordModified, idtTimeStamp, 8)           \
  F(BatchId, idtLongInt, 4)                    \
  F(JournalType, idtLongInt, 4)                \
  F(Status, idtLongInt, 4)                     \
  F(JournalCreateType, idtLongInt, 4)          \
  F(JournalHeadType, idtLongInt, 4)            \
  F(JournalDate, idtDate, 4)                   \
  F(DateFrom, idtDate, 4)                      \
  F(DateTo, idtDate, 4)                        \
  F(Customer, idtZString, 13)                  \
  F(WorkplaceId, idtZString, 13)               \
  F(MembershipCompany, idtZString, 21)         \
  F(Reference, idtZString, 21)                 \
  F(TotalAmount, idtDouble, 8)                 \
  F(FundId1, idtZString, 11)                   \
  F(FundHeadText1, idtZString, 21)             \
  F(FundId2, idtZString, 11)                   \
  F(FundHeadText2, idtZString, 21)             \
  F(FundId3, idtZString, 11)                   \
  F(FundHeadText3, idtZString, 21)             \
  F(FundId4, idtZString, 11)                   \
  F(FundHeadText4, idtZString, 21)             \
  F(FundId5, idtZString, 11)                   \
  F(FundHeadText5, idtZString, 21)             \
  F(FundId6, idtZString, 11)                   \
  F(FundHeadText6, idtZString, 21)             \
  F(FundId7, idtZString, 11)                   \
  F(FundHeadText7, idtZString, 21)             \
  F(FundId8, idtZString, 11)                   \
  F(FundHeadText8, idtZString, 21)             \
  F(FundId9, idtZString, 11)                   \
  F(FundHeadText9, idtZString, 21)             \
  F(FundId10, idtZString, 11)                  \
  F(FundHeadText10, idtZString, 21)            \
  F(OriginRecordID, idtLongInt, 4)             \
  F(BookingStatus, idtLongInt, 4)              \
  F(LinkBatchId, idtLongInt, 4)                \
  F(CustomerName, idtZString, 51)              \
  F(DovuzuPayed, idtBoolean, 1)                \
  F(DovuzuId, idtZString, 27)                  \
  F(DovuzuChangeToPayed, idtBoolean, 1)        \
  F(BookingDate, idtDate, 4)                   \
  F(ExportDate, idtTimeStamp, 8)               \
  F(StarfsmenntSendingStatus, idtLongInt, 4)   \
  F(Group1, idtZString, 11)                    \
  F(Group2, idtZString, 11)                    \
  F(DoNotCheckFundRate, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORJOURNALLINE_FIELDS(F)             \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(LineId, idtLongInt, 4)                     \
  F(JournalDate, idtDate, 4)                   \
  F(Supporter, idtZString, 13)                 \
  F(Fund1Amount, idtDouble, 8)                 \
  F(Fund2Amount, idtDouble, 8)                 \
  F(Fund3Amount, idtDouble, 8)                 \
  F(Fund4Amount, idtDouble, 8)                 \
  F(Fund5Amount, idtDouble, 8)                 \
  F(Fund6Amount, idtDouble, 8)                 \
  F(Fund7Amount, idtDouble, 8)                 \
  F(Fund8Amount, idtDouble, 8)                 \
  F(Fund9Amount, idtDouble, 8)                 \
  F(Fund10Amount, idtDouble, 8)                \
  F(JobRatio, idtDouble, 8)                    \
  F(OtherFunds, idtDouble, 8)                  \
  F(DovuzuMembershipCompany, idtZString, 21)   \
  F(SubGroup1, idtZString, 11)                 \
  F(SubGroup2, idtZString, 11)                 \
  F(DateFrom, idtDate, 4)                      \
  F(DateTo, idtDate, 4)                        \
  F(ExportedDate, idtDate, 4)                  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORJournalHeadLayout;         // ORJHEAD, table id 10583
extern const TzvTableLayout kORJournalLineLayout;         // ORJLINE, table id 10584
extern const TzvTableLayout kORPostedJournalHeadLayout;   // ORPJHEAD, table id 10585
extern const TzvTableLayout kORPostedJournalLineLayout;   // ORPJLINE, table id 10586

ZV_LAYOUT_OBJECT(ORJournalHeadObject, kORJournalHeadLayout, ZV_ORJOURNALHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ORPostedJournalHeadObject, kORPostedJournalHeadLayout, ZV_ORJOURNALHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ORJournalLineObject, kORJournalLineLayout, ZV_ORJOURNALLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORPostedJournalLineObject, kORPostedJournalLineLayout, ZV_ORJOURNALLINE_FIELDS)

extern const TzvTableClassInfo k_TTableORJournalHeadClass;
extern const TzvTableClassInfo k_TTableORJournalLineClass;
extern const TzvTableClassInfo k_TTableORPostedJournalHeadClass;
extern const TzvTableClassInfo k_TTableORPostedJournalLineClass;

// Journal heads (BatchId the journal number): index 0 RecordId, 1 BatchId, 12 (DateTo, Customer,
// WorkplaceId, MembershipCompany), 13 (Customer, WorkplaceId, MembershipCompany, DateFrom), 19
// (Customer, JournalDate). Customer and WorkplaceId are right-justified.
//
// The ten fund slots (FundIdN, FundHeadTextN) say which fund each amount column of the lines is
// for: LoadFunds takes them from the settings "OR-FUND1NUMBER" .. and their headings, drops the
// funds not valid for the journal's union, or, with setting 25917, takes the funds valid for it in
// code order. A new open journal is dated today, takes the period of the journal made last (else
// this month) and, with setting 24706, the next reference (setting string 24731, advanced under
// the row's lock); a new posted journal is numbered from counter 39 unless BatchIdPreset. The
// post resets Status when the journal's key data change and writes the memo (300) and error text
// (500) memos. The employer's and the workplace's person columns (the latter prefixed
// "Workplace") follow Customer and WorkplaceId. With member-system type sub-company (or a main
// company with setting 24756), a new open journal names the company's own union.
class _TTableORJournalHead : public TzvRecordTable<ORJournalHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByBatch = 1, kByDateFromCustomer = 4, kByPeriodEnd = 12, kByEmployerPeriod = 13, kByEmployerDate = 19;
  static constexpr int kFundSlots = 10;
  explicit _TTableORJournalHead(TzvDatabase* database = nullptr);
  _TTableORJournalHead(TzvDatabase* database, const TzvTableLayout& layout);
  ~_TTableORJournalHead() override;
  TCRMPerson& EmployerPerson() { return *fEmployer; }
  TCRMPerson& WorkplacePerson() { return *fWorkplace; }

  void LoadFunds(TzvDatabase* database);
  void ClearFunds();
  // The slot's fields; an index outside 1..10 raises the engine's range error (10013).
  TzvField& GetFundId(int index);
  TzvField& GetFundHeadText(int index);
  // The slot (1..10) of the fund code; raises "Finn ekki sjóð %s í skilagreina %s" without one.
  int FundIndex(const std::string& fundCode);
  // The employer's name, else the national register's name of the number; "" without an employer.
  std::string GetCustomerName();
  // A posted journal keeps the BatchId its maker gives.
  bool BatchIdPreset = false;
  // Delete keeps the received file's hash (the same remittance cannot be received again).
  bool DoNotDeleteMD5Hash = false;
  // No lookups, calculated fields, line defaults or head updates (private head copies).
  bool DoSkipLookupAndCalcFields = false;
  // Offered the posted GL journal of a posted head being deleted; false vetoes its delete.
  std::function<bool(TzvTable& glJournalHead)> OnDeleteGlJournal;

  // The line table whose rows belong to this head (none unlinks).
  void LinkLineDetail(_TTableORJournalLine* lines) { fLines = lines; }
  _TTableORJournalLine* LinkedLines() const { return fLines; }
  // A line about to change the head puts it in edit state (remembering one already editing);
  // PostFromLine posts it and, when it had been editing, puts it back. Both do nothing while the
  // head itself is posting.
  void EditFromLine();
  void PostFromLine();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableORJournalLine* fLines = nullptr;
  bool fMasterInEditMode = false, fInLinePost = false, fPosting = false;
  std::unique_ptr<TCRMPerson> fEmployer, fWorkplace;
  void InternalDeleteLines();
};

// The received electronic remittance (its XML head by record id) a journal came from: its origin,
// its sender's e-mail and the record id of its stored hash; "" or 0 when it is missing.
std::string ORSALOriginIdentifier(TzvDefaultDatabase& db, int32_t originRecordId);
std::string ORSALSenderEmail(TzvDefaultDatabase& db, int32_t originRecordId);
int32_t ORSALMd5HashID(TzvDefaultDatabase& db, int32_t originRecordId);

// The next reference of a new journal: setting string 24731 advanced (numeric tail, at most 12
// characters) and written back under the row's lock in one transaction.
std::string ORNextJournalReference(TzvDefaultDatabase& db);

// Journal lines: index 0 (HeadId, SequenceNumber), 2 (HeadId, Supporter), 7 (Supporter, DateFrom).
// Supporter, the member, is right-justified. Amount column n is for the fund of the head's slot n.
//
// An open journal's line is checked: one line per member (setting 24873 makes a second a
// warning) and some amount (a warning) on a typed-in journal, the job ratio, the subgroups, the
// member (or a number the register or the identity rules accept), membership of the union's
// group (a warning, setting 24743) and the identity number (setting 24878). Writing a posted
// journal's line teaches the member register: a missing member is made, logged into the month's
// new-member and union groups and into the line's subgroups, may be unblocked, and gets the
// career and membership the line reports (also in a sub-company's main company).
class _TTableORJournalLine : public TzvRecordTable<ORJournalLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByHeadMember = 2, kByMember = 7;
  explicit _TTableORJournalLine(TzvDatabase* database = nullptr);
  _TTableORJournalLine(TzvDatabase* database, const TzvTableLayout& layout);
  ~_TTableORJournalLine() override;

  // No lookups, defaults or head updates.
  bool DoSkipLookupAndCalcFields = false;
  // The post writes the record only.
  bool InFixMode = false;

  // Links the head table whose rows these lines belong to (none unlinks): the lines follow the
  // head's record.
  void LinkMaster(_TTableORJournalHead* head);
  // The linked head, else a private head copy moved to the line's head.
  _TTableORJournalHead& GetMasterTable();
  // Amount column n (1..10); another n raises the engine's range error (10013).
  TzvField& GetFunds(int n);
  double GetFundsAmount(int n);
  void SetFundsAmount(int n, double amount);
  // The amount of the head slot holding the fund (0 when none) and its setting.
  double GetFundAmount(const std::string& fundCode);
  void SetFundAmount(const std::string& fundCode, double amount);
  // Whether the line unblocks its member: a blocked member outside the manual groups, a line no
  // older than the reactivation window, an amount at or above the minimum; with changeIt he is
  // unblocked.
  bool DoMemberActiveStatusChange(bool changeIt, bool readMember);
  // Makes the member from the journal when the file has no member of the number; whether it did.
  bool CreateMemberIfNotExists();
  void Validate(std::vector<std::string>* warningMessage) override;
  TCRMPerson& MemberPerson() { return *fMember; }

  // Labels the amount columns with the head's fund headings and the subgroups with the names of
  // the head's groups.
  void SetFundsDisplayLabel(_TTableORJournalHead& head);

  // The fund view: the columns Fund_1 .. Fund_10 show the line's amount of the funds of the fund
  // file (index 1, the first ten; or the one fund of the code, all funds for an empty code), each
  // column's StringTag the fund code and StringTag2 its name; the rest are switched off. Answers
  // the count. ClearViewFunds forgets the view (and hides its columns when asked).
  int PrepareViewFunds();
  int PrepareViewFundsForFund(const std::string& fundCode);
  void ClearViewFunds(bool hide);
  // Fund-view column n (1..10); another n raises the engine's range error (10013).
  TzvField& GetViewFunds(int n);
  int ViewFundCount() const { return fViewFundCount; }

  // With a from or a to date, the lines pass only when their head's period end lies in the dates
  // (head index 12) and, with a fund code, the head holds that fund in a slot; lowestHeadId and
  // highestHeadId get the lowest and the highest head id passing. Without either date the filter
  // goes and the one before it is back.
  void PrepareFilterHeadPeriodFilter(const std::string& fundCode, int32_t fromDate, int32_t toDate,
                                     int32_t& lowestHeadId, int32_t& highestHeadId);
  // With a member, the lines pass only from the from date on (DateFrom); an empty member removes
  // the filter and the from date.
  void PrepareFilterHeadPeriodFilter(const std::string& member, int32_t fromDate);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The validation's words for another line of the journal for the line's member, else empty.
  std::string SameMemberText();
  // Where the member is once on a typed-in journal: looks for another line of the member again in
  // the write's transaction, under a lock of the journal's member, and refuses in the rule's words.
  void RefuseSameMemberAtTheWrite();
  // The validation ran for the coming post: only then is the member looked for at the write, as
  // lines some operations write without validation may name a member twice.
  bool fSameMemberValidated = false;
  _TTableORJournalHead* fHead = nullptr;
  TzvTableEvent fHeadAfterScroll;
  std::unique_ptr<TCRMPerson> fMember;
  int fViewFundCount = 0;
  // The head-period filter: the head ids passing and the filter it chains.
  std::unique_ptr<std::set<int32_t>> fHeadPeriodIds;
  std::function<void(TDataSet&, bool&)> fPrevHeadPeriodFilter;
  // The member's from-date filter and the filter it chains.
  bool fFromDateFilterOn = false;
  int32_t fFromDateFilter = 0;
  std::function<void(TDataSet&, bool&)> fPrevFromDateFilter;
  int PrepareViewFundsFor(const std::string* fundCode);
  std::unique_ptr<_TTableORJournalHead> fMyHead;
  std::unique_ptr<_TTableARCustomer> fMembers;
  std::unique_ptr<_TTableDoFund> fFunds;
  std::unique_ptr<TzvDefaultDatabase> fParentDatabase;
  _TTableARCustomer& Members();
  bool SeekMember();
  void AfterMasterScroll(TzvTable& head);
};

// The posted journals, with the open ones' fields and keys.
//
// A posted head shows how far it is paid (calculated each time it is read): the settle and claim
// status of its customer-ledger row (origin 18, its BatchId; a claim journal, create type 5, by
// the claim number in Reference), the last payment date once settled, its voucher, the day it was
// paid on to the union, and the posted journal that reverses it.
class _TTableORPostedJournalHead : public TzvPostedTable<_TTableORJournalHead, ORPostedJournalHeadObject> {
public:
  explicit _TTableORPostedJournalHead(TzvDatabase* database = nullptr);
  ~_TTableORPostedJournalHead() override;
  // Whether a ledger row of the journal was found; settle and claim status start at -1.
  bool FindSettleClaimLastPaymentStatus(int32_t& settleStatus, int32_t& claimStatus, int32_t& lastPaymentDate);
  // The latest date the settlements of the row give, of payments of the amount's sign.
  int32_t FindLastPaymentDateFromSettleId(int32_t transRecordId, int32_t settledId, double amount);
  // The day the remittance was paid on to the union: for a claim journal the transfer of the
  // member-payment journal its Reference numbers, else the payment line of the bank transaction
  // linked to the journal; 0 when none.
  int32_t FindPaidToUnion();

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::string fLedgerVoucher;
  // The tables the paid-to-union date reads, opened on first use.
  std::unique_ptr<_TTableORJournalBankTransLink> fBankTransLinks;
  std::unique_ptr<_TTableGePaymentBatchLineLink> fPaymentLineLinks;
  std::unique_ptr<_TTableGePaymentBatchLine> fPaymentLines;
};

class _TTableORPostedJournalLine : public TzvPostedTable<_TTableORJournalLine, ORPostedJournalLineObject> {
public:
  explicit _TTableORPostedJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
