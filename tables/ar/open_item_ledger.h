// The open-item ledger that the customer ledger and the vendor ledger both are: one entry per
// booked movement of a party (customer or vendor), with its amounts in the company's and the
// entry's currency, its settled part, its monthly balance rows and its memo. What the two ledgers
// share lives here once; each keeps only what makes it differ (its party field, kind field, due
// dates, calculated columns, and what a post or delete does beyond the common frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/zv_table.h"

// The fields of a ledger entry that both ledgers keep alike, from its code to its approver: texts,
// invoice number and due date, the journal it came from, its side and amounts, dimensions,
// currency and rate, exchange-difference marks, the settled part and the approval.
#define ZV_OPEN_ITEM_ENTRY_FIELDS(F)    \
  F(Code, idtLongInt, 4)                \
  F(Text, idtZString, 41)               \
  F(Reference, idtZString, 13)          \
  F(InvoiceNumber, idtZString, 13)      \
  F(DueDate, idtDate, 4)                \
  F(JournalHCode, idtZString, 5)        \
  F(JournalHType, idtLongInt, 4)        \
  F(DebCred, idtCombo, 4, 25)           \
  F(Amount, idtDouble, 8)               \
  F(InputAmount, idtDouble, 8)          \
  F(ABSAmount, idtDouble, 8)            \
  F(Dim1, idtZString, 13)               \
  F(Dim2, idtZString, 13)               \
  F(Dim3, idtZString, 13)               \
  F(CurrencyCode, idtZString, 5)        \
  F(Exchange, idtDouble, 8)             \
  F(CurAmount, idtDouble, 8)            \
  F(ExchAdjusted, idtBoolean, 1)        \
  F(LastExchAdj, idtLongInt, 4)         \
  F(ExchStatus, idtLongInt, 4)          \
  F(SettleAmount, idtDouble, 8)         \
  F(SettleCurAmount, idtDouble, 8)      \
  F(SettledType, idtCombo, 4, 26)       \
  F(SettledId, idtLongInt, 4)           \
  F(Approved, idtBoolean, 1)            \
  F(ApprovedBy, idtZString, 13)

namespace zv {

class TzvDefaultDatabase;
class TzvOpenItemBalanceTable;
class _TTableBaseSettleTable;

// What differs between the two ledgers in the common rules.
struct TzvOpenItemRules {
  const char* PartyField;       // "Customer" or "Vendor"
  const char* RecordTypeField;  // the entry kind: "ARRecordType" or "APRecordType"
  int32_t TableId;              // the ledger's table id, under which its memos are kept
  // When the settled amount turns zero: true clears the settled kind only while the entry's own
  // currency amount is not zero (and leaves the settled amounts and id to a later change of the
  // kind); false clears it whenever it is set, together with the settled amounts and id.
  bool SettleZeroKeepsId;
  bool DeletesMemo;  // a deleted entry takes its memo rows with it
};

// A ledger table of open items. Every post and delete keeps the party balances in step, writes a
// changed memo and dissolves the settlement the change breaks, in one transaction with the write.
// Raises what the engine raises. Used on the thread of its database.
class TzvOpenItemLedgerTable : public TzvTable {
public:
  // The keys both ledgers share; Party is the customer or the vendor.
  static constexpr int kByRecordId = 0;
  static constexpr int kByOriginHeadIdSequenceNumber = 1;
  static constexpr int kByPartyJournalDateOrigin = 2;  // Party, JournalDate, Origin, HeadId, SequenceNumber

  explicit TzvOpenItemLedgerTable(TzvDatabase* database = nullptr);
  ~TzvOpenItemLedgerTable() override;

  // Shows only the entries not fully settled and, when a currency is given, only those in it;
  // on an open table the two fields the condition reads are switched on. The condition stays
  // until the table is freed.
  void ActivateViewFilter(const std::string& currencyCode);

  // Takes the current entry out of (isDelete) or puts it into the party balances; while editing,
  // the old values are taken out first, and nothing moves when party, amount, date, dimensions,
  // side and kind are unchanged. An entry without a date belongs to no month and moves nothing.
  void MoveBalance(bool editState, bool isDelete);

  // Set by the settlement engine on the ledger table it writes through: its posts then dissolve
  // no settlement.
  bool fIsSettling = false;

protected:
  virtual const TzvOpenItemRules& Rules() const = 0;
  // The party's due date for a journal date.
  virtual uint32_t PartyDueDate(TzvDefaultDatabase& db, const std::string& party, uint32_t date) = 0;
  // New, unopened companions of this ledger's own kind: its balance table, its settlement table
  // and a second ledger table.
  virtual std::unique_ptr<TzvOpenItemBalanceTable> MakeBalanceTable() = 0;
  virtual std::unique_ptr<_TTableBaseSettleTable> MakeSettledTable() = 0;
  virtual std::unique_ptr<TzvOpenItemLedgerTable> MakeLedgerTable() = 0;
  // What a post does inside its transaction after the write, the memo and the dissolve.
  virtual void AfterPostWrite() {}

  // The companions, made and opened on this table's database on first need.
  TzvOpenItemBalanceTable& BalanceCompanion();
  _TTableBaseSettleTable& SettledCompanion();
  TzvOpenItemLedgerTable& LedgerCompanion();

  // Binds the common fields; the amount fields get the company's decimals, the settled parts
  // and the rate are never summed in views, the memo marks the record modified.
  void DoCreateFields() override;
  // Fills the memo column when it is active.
  void DoOnLookupfields() override;
  // The amount, rate, due-date and settled-part rules of an entry.
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;
  void InternalEdit() override;
  void InternalInsert() override;
  void InternalCancel() override;

  TzvField* fMemoText = nullptr;
  // While set, posts leave the balances alone (a rebuild adds the entry itself).
  bool fSkipBalance = false;

private:
  void NormaliseCurrency();
  // The settlement the post of an edit breaks: the old settled id, unless the settled amounts
  // and the id are what they were; 0 for none.
  int32_t SettlementToDissolve();
  void Dissolve(int32_t recordId, int32_t settledId);

  TzvField *fParty = nullptr, *fRecordType = nullptr, *fRecordId = nullptr, *fAmount = nullptr,
           *fCurAmount = nullptr, *fInputAmount = nullptr, *fABSAmount = nullptr, *fDebCred = nullptr,
           *fExchange = nullptr, *fCurrencyCode = nullptr, *fJournalDate = nullptr, *fDueDate = nullptr,
           *fSettleAmount = nullptr, *fSettleCurAmount = nullptr, *fSettledType = nullptr,
           *fSettledId = nullptr, *fDims[3] = {};
  std::string fViewFilterCurrencyCode;
  std::unique_ptr<TzvOpenItemBalanceTable> fBalance;
  std::unique_ptr<_TTableBaseSettleTable> fSettled;
  std::unique_ptr<TzvOpenItemLedgerTable> fOther;
};

}  // namespace zv
