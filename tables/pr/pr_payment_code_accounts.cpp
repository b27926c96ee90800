/*
 * Keeps the rows that give a payment code its debit and credit ledger accounts for one employee,
 * employee group, department or payout method. Validate tests accounts, employee and department
 * against their own tables and ends with the check for a second row of the same code and key
 * value. InternalPost repeats that check while it holds the lock on the code's record, then copies
 * the code's text into a new row and stores it in the same transaction. The kind of code picks the
 * code table, which serves both the lock and the copied text.
 */
#include "tables/pr/pr_payment_code_accounts.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/pr/pr_pay_slip_lines.h"

namespace zv {

namespace {

// Read in DoCreateFields, and only where departments are shown: the value 1 gives Dim1 another
// label, and other values leave the label alone.
constexpr int32_t kSettingDim1FromPaySlipLines = 25000;

constexpr TzvFieldDecl kPRPaymentCodeAccountsFields[] = {ZV_PRPAYMENTCODEACCOUNT_FIELDS(ZV_FIELD_DECL)};
// The position in this array is the index number that the kPrAccountBy constants carry, so a key
// moved here must be moved there too. All but the record id allow duplicates, because a row made
// for a department has an empty employee and group, and many such rows of one code share that
// empty key. One row per filled key value is therefore kept by CheckOneRowPerKey and not by the
// index.
constexpr TzvKeyDecl kPRPaymentCodeAccountsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TypeOfPaymentCode", "PaymentCodeId"}},
    {kdDuplicates | kdModifiable, {"EmployeeNumber", "TypeOfPaymentCode", "PaymentCodeId"}},
    {kdDuplicates | kdModifiable, {"GLAccountGroup", "TypeOfPaymentCode", "PaymentCodeId"}},
    {kdDuplicates | kdModifiable, {"Dim1", "TypeOfPaymentCode", "PaymentCodeId"}},
};

// The code table of each kind of code that has one.
int32_t PRPaymentCodeAccountsCodeTableOf(int32_t typeOfPaymentCode) {
  // 0 stands for a kind without a code table: CodeOf then answers with an empty text and
  // InternalPost saves without a lock.
  switch (typeOfPaymentCode) {
    case kPrGeneralPaymentCode: return IDTABLEPRGENERALPAYMENTCODES;
    case kPrPenLabPaymentCode: return IDTABLEPRPENLABPAYMENTCODES;
    case kPrSystemPaymentCode: return IDTABLEPROTHERPAYMENTCODES;
    default: return 0;
  }
}

// The code (kind and record id) as its table has it; '' for a kind without a table or a code that
// is not there.
std::string CodeOf(TzvDefaultDatabase& db, int32_t typeOfPaymentCode, int32_t paymentCodeId) {
  const int32_t tableId = PRPaymentCodeAccountsCodeTableOf(typeOfPaymentCode);
  if (tableId == 0) return {};
  TzvTable& codes = db.SharedTable(tableId);
  TzvTableState state(codes);
  // Index 0 of the code tables is the record id, so the row finds its code by id whatever number
  // the code has now.
  state.Index(0);
  return codes.Findkey({Variant(paymentCodeId)}) ? codes.FieldByNameZv("Code")->AsString() : std::string();
}

// A row of one employee names him by number ("Starfsmaður ... finnst ekki"); his delete takes his
// rows with him.
constexpr TzvReferenceDecl kPaymentCodeAccountReferences[] = {
    {"EmployeeNumber", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};

}  // namespace

constinit const TzvTableLayout kPrPaymentCodeAccountLayout{
    .PhysicalName = "PRPCACC", .TableId = IDTABLEPRPAYMENTCODEACCOUNT, .DisplayName = "Bókhaldslyklar launaliða",
    .Fields = kPRPaymentCodeAccountsFields, .Keys = kPRPaymentCodeAccountsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPaymentCodeAccountClass, .References = kPaymentCodeAccountReferences};

ZV_TABLE_CLASS(_TTablePrPaymentCodeAccount, kTzvTableClass);

_TTablePrPaymentCodeAccount::_TTablePrPaymentCodeAccount(TzvDatabase* database)
    : TzvRecordTable(database, kPrPaymentCodeAccountLayout) {}

void _TTablePrPaymentCodeAccount::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrPaymentCodeAccountObject& o = Obj();
  o.DebetAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.CreditAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.EmployeeNumber->Viewid = IDTABLEGEEMPLOYEES;
  // Employee numbers sort as numbers, as in the employee register.
  o.EmployeeNumber->StringRJust = true;
  // The label is looked at only when the field is shown, so a hidden department field costs no
  // reading of the setting.
  if (!Dim1Visible(db))
    o.Dim1->SetViewHidden(true);
  else if (db.GetGeCtrlNumber(kSettingDim1FromPaySlipLines) == 1)
    o.Dim1->SetDisplayLabel(zvFormatString("Deild launalínu", {}, 3049099));
  // Hidden from view only: a payout method stored in the row still counts in Validate and in
  // CheckOneRowPerKey.
  o.UsePaymentMode->SetViewHidden(true);
  o.PaymentMode->SetViewHidden(true);
}

// The code's text is copied once, when the row is made; a later edit keeps it.
void _TTablePrPaymentCodeAccount::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrPaymentCodeAccountObject& o = Obj();
  // The code's record is what two users saving rows of one code both lock; it is held until the
  // row is committed, so the second one's check sees the first one's row.
  TzvTable* codes = nullptr;
  // 0 means that no lock is held, either because the kind has no table or because the code's
  // record was not found. The handler below then has nothing to release.
  int32_t bookmark = 0;
  if (const int32_t tableId = PRPaymentCodeAccountsCodeTableOf(o.TypeOfPaymentCode->AsInteger()); tableId != 0) {
    codes = &db.SharedTable(tableId);
    TzvTableState state(*codes);
    state.Index(0);
    if (codes->Findkey({Variant(o.PaymentCodeId->AsInteger())})) bookmark = codes->Lock(lmM_WAIT_LOCK).RecPtr;
  }
  // Inside a caller's transaction the lock stays until that one ends, as the row is committed
  // only then.
  TzvTableState locked;
  // Set up before the transaction starts, so a refusal or a failed post below also hands the lock
  // over for release. Table and bookmark are captured by value, as they stand after the lock was
  // taken.
  locked.OnExit([codes, bookmark] {
    if (bookmark != 0) UnLockWhenTransactionEnds(*codes, bookmark);
  });
  RunInTransaction(Database(), [&] {
    std::string messages;
    TField* failed = nullptr;
    // Every broken rule goes through here, but only the first one's field is kept. The throw after
    // the check comes before anything is stored.
    CheckOneRowPerKey([&](const std::string& text, TzvField* field) {
      if (failed == nullptr) failed = field;
      ThrowOrAddValidateMessage(text, field, messages);
    });
    ThrowValidateMessageIfNeeded(messages, failed);
    // When the code is not found the text already in PaymentCode stays, so a failed search does
    // not blank it.
    if (State() == dsInsert) {
      const std::string code = CodeOf(db, o.TypeOfPaymentCode->AsInteger(), o.PaymentCodeId->AsInteger());
      if (!code.empty()) o.PaymentCode->SetAsString(code);
    }
    TzvRecordTable::InternalPost();
  });
}

void _TTablePrPaymentCodeAccount::CheckOneRowPerKey(const std::function<void(const std::string&, TzvField*)>& fail) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrPaymentCodeAccountObject& o = Obj();
  const std::string employee = _BOff_(o.EmployeeNumber->AsString());
  const std::string group = _BOff_(o.GLAccountGroup->AsString());
  const std::string dim1 = _BOff_(o.Dim1->AsString());
  const bool byPaymentMode = o.UsePaymentMode->AsBoolean();
  // Another row of the same code (kind and record id) for the same key value.
  const Variant type(o.TypeOfPaymentCode->AsInteger());
  const Variant codeId(o.PaymentCodeId->AsInteger());
  // An edited row finds itself under its own key, so a row with this id is not counted as another
  // one.
  const int32_t self = o.RecordId->AsInteger();
  // A new row has no code of its own yet: the messages name the code it is being made for.
  std::string code = o.PaymentCode->AsString();
  if (code.empty()) code = CodeOf(db, o.TypeOfPaymentCode->AsInteger(), o.PaymentCodeId->AsInteger());
  TzvTable& rows = db.SharedTable(IDTABLEPRPAYMENTCODEACCOUNT);
  // Looks the value up together with kind and code id. For employee 12 and a code with record id 7
  // the key is 12, the kind, 7, so his rows for other codes do not match.
  auto another = [&](int index, const std::string& value) {
    rows.SetIndexNumber(index);
    return rows.Findkey({Variant(value), type, codeId}) && rows.FieldByNameZv("RecordId")->AsInteger() != self;
  };
  // An empty value is not looked up: rows made for a group or a department all have an empty
  // employee and would be taken for duplicates of each other.
  if (!employee.empty() && another(kPrAccountByEmployee, employee))
    fail(zvFormatString("Til er önnur færsla fyrir launalið %s og starfsmann %s.", {code, employee}, 3043114),
         o.EmployeeNumber);
  if (!group.empty() && another(kPrAccountByGroup, group))
    fail(zvFormatString("Til er önnur færsla fyrir launalið %s og flokk %s.", {code, group}, 3043115),
         o.GLAccountGroup);
  if (!dim1.empty() && another(kPrAccountByDepartment, dim1))
    fail(zvFormatString("Til er önnur færsla fyrir launalið %s og deild %s.", {code, dim1}, 3043116), o.Dim1);
  // No key holds the payout method, so all rows of the code are read in turn. The range has the
  // same lower and upper bound and so covers just this kind and code id.
  if (byPaymentMode) {
    const int32_t mode = o.PaymentMode->AsInteger();
    bool clash = false;
    {
      TzvTableState state(rows);
      state.Index(kPrAccountByCode).Range({type, codeId}, {type, codeId});
      for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rows.FieldByNameZv("RecordId")->AsInteger() == self) continue;
        // The method's number counts only in a row that has UsePaymentMode set. A row with the
        // same number but the mark off is no clash.
        if (rows.FieldByNameZv("UsePaymentMode")->AsBoolean() && rows.FieldByNameZv("PaymentMode")->AsInteger() == mode) {
          clash = true;
          break;
        }
      }
    }
    // Reported after the block above has ended, so the range on the shared table is no longer in
    // use if the callback throws.
    if (clash)
      fail(zvFormatString("Til er önnur færsla fyrir launalið %s og Útborgunarmáta %s.",
                          {code, _BOff_(o.PaymentMode->GetDisplayTextForValue(Variant(mode)))}, 3047970),
           o.PaymentMode);
  }
}

// The field reported is the first failing rule's.
void _TTablePrPaymentCodeAccount::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrPaymentCodeAccountObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  // Set by the first rule that has a field. The rule of the missing account passes none when
  // neither account flag is set, so with an unknown employee in the same row it is EmployeeNumber
  // that is reported.
  bool named = false;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (!named && field != nullptr) {
      failed = field;
      named = true;
    }
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string debet = _BOff_(o.DebetAccount->AsString());
  const std::string credit = _BOff_(o.CreditAccount->AsString());
  const std::string employee = _BOff_(o.EmployeeNumber->AsString());
  const std::string group = _BOff_(o.GLAccountGroup->AsString());
  const std::string dim1 = _BOff_(o.Dim1->AsString());
  const bool byPaymentMode = o.UsePaymentMode->AsBoolean();
  const bool dim1Visible = Dim1Visible(db);
  // One account of the two is enough. The flags choose the wording and the field, not whether the
  // rule holds.
  if (debet.empty() && credit.empty()) {
    if (IsCreditAccount && IsDebetAccount)
      fail(zvFormatString("Nauðsynlegt er að fylla út í annan hvorn bókhaldslykilinn.", {}, 3043106), o.DebetAccount);
    else
      fail(zvFormatString("Nauðsynlegt er að fylla út í bókhaldslykil.", {}, 3043107),
           IsDebetAccount ? o.DebetAccount : IsCreditAccount ? o.CreditAccount : nullptr);
  }
  // The row must say whom or what it is for, and a payout method is enough. The wording leaves out
  // the department where departments are not shown.
  if (employee.empty() && group.empty() && dim1.empty() && !byPaymentMode) {
    if (dim1Visible)
      fail(zvFormatString("Nauðsynlegt er að fylla út í eitt af sviðunum númer starfsmanns, bókhaldsflokkur "
                          "starfsmanns eða deild.",
                          {}, 3043108),
           o.DebetAccount);
    else
      fail(zvFormatString("Nauðsynlegt er að fylla út í annað af sviðunum númer starfsmanns eða bókhaldsflokkur "
                          "starfsmanns.",
                          {}, 3043109),
           o.DebetAccount);
  }
  // An empty account is passed over here, so a row with only one account is tested on that one
  // alone.
  if (!debet.empty() && !GLAccountExists(db, debet, false))
    fail(zvFormatString("Bókhaldslykill %s finnst ekki.", {debet}, 3043110), o.DebetAccount);
  if (!credit.empty() && !GLAccountExists(db, credit, false))
    fail(zvFormatString("Bókhaldslykill %s finnst ekki.", {credit}, 3043111), o.CreditAccount);
  if (!employee.empty() && !GeEmployeeExists(db, employee, false))
    fail(zvFormatString("Starfsmaður %s finnst ekki", {employee}, 3043112), o.EmployeeNumber);
  if (!dim1.empty() && !Dim1Exists(db, dim1, false))
    fail(zvFormatString("Deild %s finnst ekki", {dim1}, 3043113), o.Dim1);

  // This check runs without the code's lock and tells the user early. The one in InternalPost
  // decides between two users saving at the same time.
  CheckOneRowPerKey(fail);
  ThrowValidateMessageIfNeeded(messages, failed);
}

}  // namespace zv
