/*
 * Keeps the payroll's task list to one row per number and ties a row's account to the ledger.
 * Validate gathers the failures of its rules and, once they pass, leaves a note that they were
 * asked; InternalPost takes that note and repeats the number rule under a lock before writing.
 * Both ask through TakenNumberRefusal, so the wording and the test are the same at both moments. A
 * row posted without the note goes straight to the inherited write.
 */
#include "tables/pr/pr_dimension3.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPRDimension3Fields[] = {ZV_CLSDIM3_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPRDimension3Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Number"}},
};

}  // namespace

// Initialised at compile time, so other static objects can refer to the layout whatever the order
// of start-up.
constinit const TzvTableLayout kClsDim3Layout{
    .PhysicalName = "IDCLSDIM", .TableId = IDITABLECLSDIMENSION3, .DisplayName = "Viðfangsefni launa",
    .Fields = kPRDimension3Fields, .Keys = kPRDimension3Keys, .Folder = TzvDataFolder::Company, .Class = &k_TTableCLSDim3Class};

ZV_TABLE_CLASS(_TTableCLSDim3, kTzvTableClass);

_TTableCLSDim3::_TTableCLSDim3(TzvDatabase* database) : TzvRecordTable(database, kClsDim3Layout) {}

void _TTableCLSDim3::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().GLPayrollAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
}

// The field reported is the first failing rule's.
void _TTableCLSDim3::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ClsDim3Object& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    // Keeps the earliest failing field while later rules still add their messages.
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string number = _BOff_(o.Number->AsString());
  // The search for a taken number runs only for a number that is filled in, so an empty one gets a
  // single message.
  if (number.empty())
    fail(zvFormatString("Slá verður inn númer viðfangsefnis.", {}, 3024113), o.Number);
  else if (const std::string taken = TakenNumberRefusal(); !taken.empty())
    fail(taken, o.Number);
  const std::string account = _BOff_(o.GLPayrollAccount->AsString());
  // The account is optional: only one that is filled in must exist in the ledger.
  if (!account.empty() && !GLAccountExists(db, account, false))
    fail(zvFormatString("Bókhaldslykill er ekki til", {}, 3045760), o.GLPayrollAccount);
  ThrowValidateMessageIfNeeded(messages, failed);
  // Reached only when no rule has thrown, so the note stands for a row that passed.
  NoteRulesAsked();
}

std::string _TTableCLSDim3::TakenNumberRefusal() {
  ClsDim3Object& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The record id is read from the row the lookup found on the shared table, so the order of the
  // two tests matters. Record 5 finding itself under its number is no clash; record 8 finding
  // record 5 is.
  if (!CLSDim3Exists(db, o.Number->AsString(), false) ||
      db.SharedTable(IDITABLECLSDIMENSION3).FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger())
    return {};
  return zvFormatString("Þegar er til færsla með tilteknu númeri viðfangsefnis", {}, 3045798);
}

void _TTableCLSDim3::InternalPost() {
  // The number's key takes duplicates: validated, the rule is asked again under a lock of the
  // number, so that of two users adding one number at once the later is refused.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // The refusal goes in as a function, so that it is asked afresh once the lock is held and not
  // answered from what Validate saw.
  WriteOnceUnderCodeLock(*this, _BOff_(Obj().Number->AsString()), [this] { return TakenNumberRefusal(); },
                         Obj().Number, [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
