/*
 * Answers questions about customers and their ledger entries, makes customers from a register row
 * or a bare number, and takes settlements apart. Most look-ups move the database's shared tables:
 * FindCustomer places the customer table, and its callers then read the record it stands on, so
 * another look-up in between changes what they read. Code that writes records arms a TzvTableState
 * to cancel the insert or edit, and disarms it with KeepChanges only after the post.
 * ArSettleDissolve chooses the customer tables and the index, then hands over to SettleDissolve,
 * which a flag on the database keeps from running inside itself.
 */
#include "tables/ar/ar_operations.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/fund_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/base/settle_base.h"
#include "tables/ge/activity_link.h"
#include "tables/system/public_list_layouts.h"
#include "tables/system/public_lists.h"
#include "tables/system/public_shared_tables.h"

namespace zv {

namespace {

_TTableARCustomer& Customers(TzvDefaultDatabase& db) {
  return static_cast<_TTableARCustomer&>(db.SharedTable(&k_TTableARCustomerClass));
}

_TTableARTrans& AROperationsLedger(TzvDefaultDatabase& db) {
  return static_cast<_TTableARTrans&>(db.SharedTable(&k_TTableARTransClass));
}

// The shared customer table on the customer, or false.
bool FindCustomer(TzvDefaultDatabase& db, const std::string& customer) {
  _TTableARCustomer& t = Customers(db);
  t.SetIndexNumber(_TTableARCustomer::kByNumber);
  return t.Findkey({Variant(_BOff_(customer))});
}

// Makes no search of its own: it relies on CustomerLedgerCodeExists leaving the shared
// posting-group table on the code. The object follows that table, so a later move changes what it
// reads.
ARLedgerCodesObject* LedgerCodeObject(TzvDefaultDatabase& db, const std::string& code) {
  if (!CustomerLedgerCodeExists(db, code, false)) return nullptr;
  return &static_cast<_TTableARLedgerCodes&>(db.SharedTable(&k_TTableARLedgerCodesClass)).Obj();
}

// Restores a flag when the dissolve ends, however it ends.
class FlagGuard {
public:
  // The old value is saved before the new one is written, so the destructor puts back what was
  // there rather than plain false.
  FlagGuard(bool& flag, bool value) : fFlag(flag), fSaved(flag) { fFlag = value; }
  ~FlagGuard() { fFlag = fSaved; }
  // A copy would restore the flag a second time, possibly after someone else had set it.
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

private:
  bool& fFlag;
  bool fSaved;
};

}  // namespace

int32_t GetCustomerCount(TzvDefaultDatabase& db) {
  _TTableARCustomer& t = Customers(db);
  t.SetIndexNumber(_TTableARCustomer::kByRecordId);
  int32_t count = 0;
  // Reads record by record, so the cost grows with the file, and the shared table ends up past its
  // last record.
  for (t.First(); !t.Eof(); t.Next()) ++count;
  return count;
}

void CreateFromNationCustomer(TzvDefaultDatabase& db, const std::string& number, int32_t recType,
                              _TTableARCustomer* customerTable) {
  _TTableNation& nation = *GetNationTable(db);
  nation.SetIndexNumber(_TTableNation::kByPersIdNumber);
  if (!nation.Findkey({Variant(Utf8Cut(_BOff(number), 10))})) return;
  const bool shared = customerTable == nullptr;
  _TTableARCustomer& customers = shared ? Customers(db) : *customerTable;
  if (shared) customers.Insert();
  TzvTableState undo;
  // Without this, a field or post that raises would leave the shared table in insert. On the
  // caller's table nothing is undone: the fields set so far stay, and cancelling is up to the
  // caller.
  undo.OnExit([&] { if (shared) customers.Cancel(); });
  ARCustomerObject& o = customers.Obj();
  const NationObject& n = nation.Obj();
  o.RecType->SetAsInteger(recType);
  o.Number->SetAsString(_BOff(number));
  // An empty identity number, county, ISAT number or citizenship is skipped, so a caller's record
  // in edit keeps its old value. Name, address and zip code are written even when empty.
  if (const std::string id = n.PersIdNumber->AsString(); !id.empty()) o.SSNumber->SetAsString(id);
  o.Name->SetAsString(n.Name->GetDisplayText());
  // Gender 3 in the register is a legal person, which the customer's gender does not know.
  if (const std::string gender = _BOff_(n.Gender->AsString());
      gender.size() == 1 && gender[0] >= '0' && gender[0] <= '9' && gender != "3")
    o.Gender->SetAsInteger(gender[0] - '0');
  o.Address1->SetAsString(n.Address->GetDisplayText());
  o.ZipCode->SetAsString(n.Zipcode->GetDisplayText());
  if (const std::string county = n.County->AsString(); !county.empty()) o.CountyCode->SetAsString(county);
  if (const std::string isat = n.ISATNumber->AsString(); !isat.empty()) o.ISATNumber->SetAsString(isat);
  if (const std::string country = n.Citizenship->AsString(); !country.empty())
    o.CountryCode->SetAsString(country);
  if (shared) customers.Post();
  undo.KeepChanges();
}

void CreateNoneExistsCustomer(TzvDefaultDatabase& db, const std::string& number, int32_t recType,
                              const std::string& name) {
  // Looked for and written under the number's hold: two users making the same customer at once
  // make it once, the later one finding it made.
  RunInTransaction(&db, [&] {
    HoldCustomerNumberUntilTransactionEnds(db, number);
    // Leaves only the lambda: the transaction ends with nothing written, and the existing customer
    // keeps its own record type and name.
    if (FindCustomer(db, number)) return;
    _TTableARCustomer& customers = Customers(db);
    customers.Insert();
    TzvTableState undo;
    undo.OnExit([&] { customers.Cancel(); });
    customers.Obj().RecType->SetAsInteger(recType);
    customers.Obj().Number->SetAsString(number);
    customers.Obj().Name->SetAsString(name);
    customers.Post();
    undo.KeepChanges();
  });
}

bool ARCustomer_HasTransactions(TzvDefaultDatabase& db, const std::string& number) {
  _TTableARTrans& t = AROperationsLedger(db);
  t.SetIndexNumber(_TTableARTrans::kByPartyJournalDateOrigin);
  // The search also stops on a neighbour when the customer has no entry: asked for 100 with
  // entries only for 105, it can land on 105. The comparison below decides.
  t.FindNearest({Variant(number)}, true);
  if (!t.Eof() && _StringMin_(t.Obj().Customer->AsString(), number) == 0) return true;
  // A member's remittances are his transactions too.
  return ORMemberHasJournalLine(db, number);
}

bool ARCustomer_HasGeActivities(TzvDefaultDatabase& db, const std::string& number) {
  TzvTable& t = db.SharedTable(IDTABLEGEACTIVITYLINK);
  t.SetIndexNumber(kGeActivityLinkByTypeAndNumber);
  // Links of another type that carry the same number do not count.
  return t.Findkey({Variant(1), Variant(number)});
}

bool ARCustomer_CanDelete(TzvDefaultDatabase& db, const std::string& number, std::string& errorText) {
  errorText.clear();
  // The ledger is asked first, so a customer with both entries and activities gets only the
  // message about entries.
  if (ARCustomer_HasTransactions(db, number)) {
    errorText = zvFormatString("Skuldunautur á sér hreyfingar og því má ekki fella hann!", {}, 3006158);
    return false;
  }
  if (ARCustomer_HasGeActivities(db, number)) {
    errorText = zvFormatString("Skuldunautur er skráður með aðgerðir og því má ekki fella hann!", {}, 3021236);
    return false;
  }
  return true;
}

ARLedgerCodesObject* ArPayerLedgerCode(TzvDefaultDatabase& db, const std::string& customer) {
  if (!FindCustomer(db, customer)) return nullptr;
  // Copied out before the second FindCustomer moves the same table on to the payer. The LedgerCode
  // read last is therefore the payer's and not the customer's.
  const std::string payer = Customers(db).Obj().PayerNumber->AsString();
  if (BOff(payer).empty() || !FindCustomer(db, payer)) return nullptr;
  return LedgerCodeObject(db, Customers(db).Obj().LedgerCode->AsString());
}

// An empty answer can mean either an unknown customer or one without a payer.
std::string ArCustomerPayer(TzvDefaultDatabase& db, const std::string& customer) {
  return FindCustomer(db, customer) ? Customers(db).Obj().PayerNumber->AsString() : std::string();
}

std::string ArCustomerPaymentTerm(TzvDefaultDatabase& db, const std::string& customer) {
  return FindCustomer(db, customer) ? Customers(db).Obj().PaymentTerm->AsString() : std::string();
}

// Walks the same shared table that ArPayerLedgerCode's object belongs to, so read what is needed
// from that object before calling this.
bool IsARCustomerAccount(TzvDefaultDatabase& db, const std::string& account) {
  auto& codes = static_cast<_TTableARLedgerCodes&>(db.SharedTable(&k_TTableARLedgerCodesClass));
  codes.SetIndexNumber(_TTableARLedgerCodes::kByRecordId);
  for (codes.First(); !codes.Eof(); codes.Next())
    if (StringMin(codes.Obj().LedgerAccount->AsString(), account) == 0) return true;
  return false;
}

bool ARTransactionFullySettled(TzvDefaultDatabase& db, int32_t salesType, int32_t invoiceNumber, bool /*raiseIfNot*/) {
  _TTableARTrans& t = AROperationsLedger(db);
  t.SetIndexNumber(_TTableARTrans::kByOriginHeadIdSequenceNumber);
  t.FindNearest({Variant(salesType), Variant(invoiceNumber)}, true);
  // The nearest search may land on another document when this one has no entry, so both key parts
  // are checked before the amounts are trusted.
  if (t.Eof() || t.Obj().Origin->AsInteger() != salesType || t.Obj().HeadId->AsInteger() != invoiceNumber)
    return false;
  // Exactly zero: a tenth of a penny left open is still open.
  return t.Obj().Amount->AsFloat() - t.Obj().SettleAmount->AsFloat() == 0;
}

// Works in two passes: the first looks through the settlement's rows for the entry's own row, only
// to learn its group; the second walks the whole group, corrects the other entries and deletes the
// rows. The entry recordId itself is not changed here, so its own settlement fields are left to
// the caller.
void SettleDissolve(TzvDefaultDatabase& db, _TTableBaseSettleTable& settleTable, TzvTable& transTable,
                    int32_t recordId, int32_t settledId) {
  // Posting and deleting below can lead back here through the tables' own rules; the flag turns
  // such a call into nothing.
  if (settledId == 0 || db.fInSettleDissolve) return;
  FlagGuard dissolving(db.fInSettleDissolve, true);
  // The ledger's own post must not settle again while the group comes apart.
  auto* ledger = dynamic_cast<_TTableARTrans*>(&transTable);
  // Gives the guard something to hold when transTable is not the customer ledger and so has no
  // fIsSettling.
  bool ignored = false;
  FlagGuard settling(ledger ? ledger->fIsSettling : ignored, true);
  settleTable.SetIndexNumber(_TTableBaseSettleTable::kBySettlementId);
  settleTable.SetRange({Variant(settledId)}, {Variant(settledId)});
  int32_t group = 0;
  bool found = false;
  {
    TzvTableState restore;
    // Never disarmed, so the range is lifted on the break and at the end of the loop as well as on
    // an error. The second pass needs the table free for its own range.
    restore.OnExit([&] { settleTable.CancelRange(); });
    for (settleTable.First(); !settleTable.Eof(); settleTable.Next())
      if (settleTable.OriginId()->AsInteger() == recordId) {
        group = settleTable.GroupId()->AsInteger();
        found = true;
        break;
      }
  }
  // A flag of its own is used because a group id of 0 would otherwise look like no row.
  if (!found) return;
  // Fetched by name because transTable may be another ledger's class with the same columns.
  TzvField* settleCur = transTable.FieldByNameZv("SettleCurAmount");
  TzvField* curAmount = transTable.FieldByNameZv("CurAmount");
  TzvField* settledType = transTable.FieldByNameZv("SettledType");
  TzvField* settleAmount = transTable.FieldByNameZv("SettleAmount");
  TzvField* settleIdField = transTable.FieldByNameZv("SettledId");
  RunInTransaction(settleTable.Database(), [&] {
    settleTable.SetIndexNumber(_TTableBaseSettleTable::kByGroupId);
    settleTable.SetRange({Variant(group)}, {Variant(group)});
    TzvTableState giveBack;
    giveBack.OnExit([&] { settleTable.CancelRange(); });
    // There is no Next: Delete brings the following row up, and a Next as well would skip every
    // second row.
    for (settleTable.First(); !settleTable.Eof();) {
      // A row whose entry is no longer found is still deleted; there is just nothing to correct.
      if (settleTable.OriginId()->AsInteger() != recordId &&
          transTable.Findkey({Variant(settleTable.OriginId()->AsInteger())})) {
        transTable.Edit();
        TzvTableState undo;
        undo.OnExit([&] { transTable.Cancel(); });
        // With 1000 settled and a row of 400, 600 is left and the entry stays settled in part,
        // type 1. With 400 settled, nothing is left and the settlement is cleared. At two decimals
        // a remainder of 0.004 also counts as nothing.
        settleCur->SetAsFloat(settleCur->AsFloat() - settleTable.SettlementCurAmount()->AsFloat());
        // Not zero once rounded to the decimals the field shows.
        const bool left = RoundNumber(settleCur->AsFloat(), static_cast<int16_t>(settleCur->Decimals)) != 0;
        if (left) {
          settledType->SetAsInteger(1);
        } else if (NotZero(curAmount->AsFloat())) {
          // Writing the zeros outright also removes any remainder too small to show. An entry
          // whose CurAmount is itself zero takes neither branch and keeps its type and SettledId.
          settledType->SetAsInteger(0);
          settleAmount->SetAsFloat(0);
          settleCur->SetAsFloat(0);
          settleIdField->SetAsInteger(0);
        }
        transTable.Post();
        undo.KeepChanges();
      }
      settleTable.Delete();
    }
    // Disarmed first, so that the range is cancelled once, by the call below.
    giveBack.KeepChanges();
    settleTable.CancelRange();
  });
}

void ArSettleDissolve(TzvDefaultDatabase& db, int32_t recordId, int32_t settledId) {
  // Asked here too, before the tables are touched, so that a refused call does not change the
  // shared ledger's index.
  if (settledId == 0 || db.fInSettleDissolve) return;
  auto& settle = static_cast<_TTableARSettled&>(db.SharedTable(&k_TTableARSettledClass));
  _TTableARTrans& ledger = AROperationsLedger(db);
  ledger.SetIndexNumber(_TTableARTrans::kByRecordId);
  SettleDissolve(db, settle, ledger, recordId, settledId);
}

}  // namespace zv
