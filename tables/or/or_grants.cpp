/*
 * Defines the record table for the grants of a fund, from its fields and keys to the rules for
 * storing and deleting a row. One list of memo fields drives the lookup fields the constructor
 * adds, their filling in DoOnLookupfields and their writing in InternalPost. Validate gathers its
 * complaints and leaves a flag that InternalPost consumes, so that a new grant's code is tested
 * again under its lock. A change of the codes is stopped by GrantKeyChangeOrphans in both steps,
 * and a deletion by ORGrant_CanDelete.
 */
#include "tables/or/or_grants.h"

#include <functional>
#include <utility>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/fund_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/lookup_family.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_account.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_grant_rules.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kORGrantsFields[] = {ZV_ORGRANT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kORGrantsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("FundCode"), AltCollate("Grant")}},
};

// The explanation memos of the application's fields: field, misc id, caption.
struct MemoField {
  const char* Name;
  // Part of the key the memo is stored under, together with the table id and the grant's RecordId;
  // a changed number would no longer find the texts already saved.
  int32_t MiscId;
  const char* Label;
};
// A row added here gets its lookup field, its loading and its saving with it, since the
// constructor and the methods below walk the whole list. Name is also what FieldByNameZv finds the
// field by.
constexpr MemoField kMemos[] = {
    {"AmountDesc", 301, "Upphæð, nánari lýsing"},         {"UnitCountDesc", 302, "Einingafjöldi, nánari lýsing"},
    {"CountDesc", 303, "Fjöldi, nánari lýsing"},          {"LocationDesc", 304, "Staðsetning, nánari lýsing"},
    {"OrganizerDesc", 305, "Á vegum hvers, nánari lýsing"}, {"PeriodDesc", 306, "Tímabil, nánari lýsing"},
    {"CommentDesc", 307, "Athugasemd, nánari lýsing"},     {"Text1Desc", 308, "Ítartexti, nánari lýsing"},
    {"Text2Desc", 309, "Ítartexti 2, nánari lýsing"},      {"PurposeDesc", 310, "Vegna, nánari lýsing"},
    {"ReferenceDesc", 311, "Tilvísun, nánari lýsing"},     {"DescriptionDesc", 312, "Skýring, nánari lýsing"},
};

bool ORGrantsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

ZV_TABLE_CLASS(_TTableORGrant, kTzvTableClass);

constinit const TzvTableLayout kORGrantLayout{
    .PhysicalName = "ORGRANT", .TableId = IDTABLEORGRANT, .DisplayName = "Styrkir",
    .Fields = kORGrantsFields, .Keys = kORGrantsKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableORGrantClass};

_TTableORGrant::_TTableORGrant(TzvDatabase* database) : TzvRecordTable(database, kORGrantLayout) {
  AddLookupField("FundName", zvFormatString("Nafn sjóðs", {}, 0), ftString, 61, nullptr, false, 0, 0);
  for (const MemoField& m : kMemos)
    AddLookupField(m.Name, zvFormatString(m.Label, {}, 0), ftString, 2001, nullptr, false, 0, 0);
}

void _TTableORGrant::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORGrantObject& o = *fObj;
  o.FundCode->Viewid = IDTABLEDOFUNDS;
  o.Grant->Viewid = IDTABLEORGRANT;
  o.Account->Viewid = o.CostAccount->Viewid = o.PaidinadvanceAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.BankAccount->Viewid = IDTABLEGLBANKACCOUNTS;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Group->Viewid = IDTABLEGEGROUPS;
  o.Group->SubViewid = _cbGroupORGrantGroups;
  o.NOT_USED2->SetVisible(false);
  for (TzvField* f : {o.AllowsTravelCost, o.AmountPerUnitOfTravel, o.StaticTravelAmount}) f->SetActive(true);
}

void _TTableORGrant::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  ORGrantObject& o = *fObj;
  // These are starting texts stored in the record itself, so each grant can be given other
  // captions later. The reference field has a required flag but no caption column, hence no entry
  // here.
  const std::pair<TzvField*, const char*> captions[] = {
      {o.AmountLabel, "Upphæð"},       {o.CountLabel, "Fjöldi skipta"}, {o.UnitCountLabel, "Einingafjöldi"},
      {o.LocationLabel, "Staðsetning"}, {o.OrganizerLabel, "Á vegum hvers"}, {o.PeriodLabel, "Tímabil"},
      {o.CommentLabel, "Athugasemd"},  {o.Text1Label, "Ítartexti"},    {o.Text2Label, "Ítartexti 2"},
      {o.PurposeLabel, "Vegna"},       {o.DescriptionLabel, "Skýring"},
  };
  for (const auto& [field, text] : captions) field->SetAsString(zvFormatString(text, {}, 0));
}

void _TTableORGrant::GetPurpose(int index, std::string& purpose) {
  if (index < 1 || index > 8) return;
  purpose = FieldByNameZv("Purpose" + std::to_string(index))->AsString();
}

int _TTableORGrant::GetPurposeCount() {
  // Counts down from the end, so gaps are included: with texts in Purpose1 and Purpose4 the result
  // is 4, and a caller walking 1 to 4 meets blanks at 2 and 3.
  for (int n = 8; n >= 1; --n)
    if (!ORGrantsBlank(FieldByNameZv("Purpose" + std::to_string(n))->AsString())) return n;
  return 0;
}

int32_t _TTableORGrant::GetFieldMiscId(const TzvField& field) {
  // Fields are matched by address, not by name, so the field has to come from this very table
  // object; the same field of another instance gives 0.
  for (const MemoField& m : kMemos)
    if (FieldByNameZv(m.Name) == &field) return m.MiscId;
  return 0;
}

bool _TTableORGrant::CanDelete(std::string& errorText) {
  return ORGrant_CanDelete(GetDefaultDatabase(*this), fObj->FundCode->AsString(), fObj->Grant->AsString(), errorText);
}

void _TTableORGrant::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* f = FieldByNameZv("FundName"); f->Active()) f->SetAsString(OrFundName(db, fObj->FundCode->AsString()));
  const int32_t recordId = fObj->RecordId->AsInteger();
  for (const MemoField& m : kMemos) {
    TzvField* f = FieldByNameZv(m.Name);
    if (!f->Active()) continue;
    // A record without an id yet has no memos to read, so its texts are blanked; this also clears
    // what the previous row left in the fields.
    f->SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, m.MiscId, 0) : "");
    // The mark is cleared so that a text just loaded does not pass for an edit: InternalPost
    // writes back the memos whose Modified is set.
    f->SetModified(false);
  }
}

void _TTableORGrant::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORGrantObject& o = *fObj;
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  auto missing = [&](TzvField* f) {
    fail(f, zvFormatString("\"%s\" \"%s\" er ekki til.", {f->DisplayLabel(), f->AsString()}, 0));
  };
  const bool inserting = State() == dsInsert;
  const std::string fund = o.FundCode->AsString(), grant = o.Grant->AsString();
  // The fund is looked up on insert only, so a grant already stored still passes this rule when
  // its fund is no longer found.
  if (ORGrantsBlank(fund))
    fail(o.FundCode, zvFormatString("\"%s\" má ekki vera tómt.", {o.FundCode->DisplayLabel()}, 0));
  else if (inserting && !DoFundExists(db, fund, false))
    missing(o.FundCode);
  if (ORGrantsBlank(grant))
    fail(o.Grant, zvFormatString("\"%s\" má ekki vera tómt.", {o.Grant->DisplayLabel()}, 0));
  else if (const std::string taken = TakenCodeRefusal(); !taken.empty())
    fail(o.Grant, taken);
  // The accounts belong to the company keeping the fund's accounts.
  const auto checkAccounts = [&](TzvDefaultDatabase& accounts) {
    for (TzvField* f : {o.Account, o.PaidinadvanceAccount, o.CostAccount}) {
      if (ORGrantsBlank(f->AsString())) continue;
      // AccountTypeOfFoundAccount takes no account number: it speaks of the account that
      // AccountExists has just found in the same database, so the two calls must stay in this
      // order with no other account lookup between them.
      if (!AccountExists(accounts, f->AsString(), false))
        missing(f);
      else if (AccountTypeOfFoundAccount(accounts) != 0)
        fail(f, zvFormatString("\"%s\" \"%s\" er ekki bókunarlykill.", {f->DisplayLabel(), f->AsString()}, 0));
    }
    if (!ORGrantsBlank(o.BankAccount->AsString())) {
      // The bank account is kept as text but looked up by number. Text that is no number is looked
      // up as 0 rather than raising a conversion error.
      int32_t id = 0;
      if (!TryStrToInt(_BOff_(o.BankAccount->AsString()), id)) id = 0;
      if (!GLBankaccountExits(accounts, id, false)) missing(o.BankAccount);
    }
  };
  // A blank fund, a fund without a company and a company that does not exist all lead to the
  // grant's own database; otherwise the same checks run in the company's.
  const std::string company = ORGrantsBlank(fund) ? "" : ORFundCompany(db, fund);
  if (!ORGrantsBlank(company) && CompanyExists(db, company, false))
    RunInCompany(db, company, checkAccounts);
  else
    checkAccounts(db);
  if (!ORGrantsBlank(o.Dim1->AsString()) && !Dim1Exists(db, o.Dim1->AsString(), false)) missing(o.Dim1);
  if (!ORGrantsBlank(o.Dim2->AsString()) && !Dim2Exists(db, o.Dim2->AsString(), false)) missing(o.Dim2);
  const auto notBelowZero = [&](TzvField* f) {
    if (f->AsFloat() < 0) fail(f, zvFormatString("%s má ekki vera minna en 0.", {f->DisplayLabel()}, 0));
  };
  const int32_t restriction = o.GrantAmountRestrictions->AsInteger();
  if (restriction == _cbORGSAmountIsApplicationAmountRatio ||
      restriction == _cbORGSAmountIsApplicationAmountRatioWithMinConstraint) {
    TzvField* ratio = o.GrantAmountRestrictionRatio;
    // The accepted ratio is above 0 and up to 100: 0 has its own message, -5 goes to notBelowZero,
    // 100 passes and 100.5 is refused. Under other restriction kinds neither the ratio nor the
    // minimum is looked at.
    if (IsZero(ratio->AsFloat()))
      fail(ratio, zvFormatString("%s má ekki vera 0.", {ratio->DisplayLabel()}, 0));
    else if (ratio->AsFloat() < 0)
      notBelowZero(ratio);
    else if (ratio->AsFloat() > 100)
      fail(ratio, zvFormatString("%s má ekki vera stærra en 100.", {ratio->DisplayLabel()}, 0));
    notBelowZero(o.GrantAmountRestrictionMin);
  }
  notBelowZero(o.GrantMaxAmount);
  // Zero in either amount switches the comparison off. With a cap of 50000 a fixed amount of 60000
  // fails and 50000 passes; with a cap of 0 both pass.
  if (NotZero(o.GrantMaxAmount->AsFloat()) && NotZero(o.ConstantAmount->AsFloat()) &&
      o.ConstantAmount->AsFloat() > o.GrantMaxAmount->AsFloat())
    fail(o.ConstantAmount, zvFormatString("Föst upphæð styrks má ekki vera hærri en hámarksupphæð styrks", {}, 0));
  if (o.SortIndex->AsInteger() < 0)
    fail(o.SortIndex, zvFormatString("%s má ekki vera minna en 0.", {o.SortIndex->DisplayLabel()}, 0));
  if (State() == dsEdit && GrantKeyChangeOrphans()) fail(o.Grant, zvFormatString("Á hreyfingar.", {}, 3024733));
  ThrowValidateMessageIfNeeded(messages, first);
  fRulesValidated = true;
}

std::string _TTableORGrant::TakenCodeRefusal() {
  const ORGrantObject& o = *fObj;
  const std::string fund = o.FundCode->AsString(), grant = o.Grant->AsString();
  if (State() != dsInsert || ORGrantsBlank(grant) || !ORGrantExists(GetDefaultDatabase(*this), fund, grant, false))
    return {};
  return zvFormatString("\"%s\" \"%s\" er þegar til í sjóðnum \"%s\".", {o.Grant->DisplayLabel(), grant, fund}, 0);
}

bool _TTableORGrant::GrantKeyChangeOrphans() {
  // The codes as they were before the edit decide, because applications and rule lines still carry
  // the old ones. A field without an old value falls back to its present one and so counts as
  // unchanged.
  const std::vector<Variant> old = OldFieldValues();
  const auto was = [&](TzvField* f) {
    const int n = FieldNumber(*f);
    return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)].ToString() : f->AsString();
  };
  const std::string fund = was(fObj->FundCode), grant = was(fObj->Grant);
  if (StringMin(_BOff_(fund), _BOff_(fObj->FundCode->AsString())) == 0 &&
      StringMin(_BOff_(grant), _BOff_(fObj->Grant->AsString())) == 0)
    return false;
  // The same key serves as lower and upper bound, which narrows the range to this one pair of
  // codes, first in the application heads and then in the rule lines.
  const std::vector<Variant> key{Variant(fund), Variant(grant)};
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (LookupRangeExists(db.SharedTable(IDTABLEORAPPLICATIONHEAD), _TTableORApplicationHead::kByFundGrant, key, key, false))
    return true;
  _TTableORGrantRuleLine rules(Database());
  rules.Open();
  rules.SetIndexNumber(_TTableORGrantRuleLine::kByFundGrant);
  rules.SetRange(key, key);
  rules.First();
  return !rules.Eof();
}

void _TTableORGrant::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The codes that rows name are not changed from under them, whether or not the rules ran.
  if (State() == dsEdit && GrantKeyChangeOrphans())
    DbError("%s", {zvFormatString("Á hreyfingar.", {}, 3024733)}, dberr::FieldError, fObj->Grant);
  // Gathered before anything is written, from fields that are both active and modified; an
  // untouched or inactive memo keeps its stored text.
  std::vector<std::pair<int32_t, std::string>> memos;
  for (const MemoField& m : kMemos)
    if (TzvField* f = FieldByNameZv(m.Name); f->Active() && f->Modified()) memos.emplace_back(m.MiscId, f->AsString());
  const auto write = [&] {
    RunInTransaction(Database(), [&] {
      // The record goes first, so that RecordId, which the table numbers itself, is there for a
      // new grant's memos. The transaction keeps record and memos together: a memo that fails
      // takes the record back with it.
      TzvRecordTable::InternalPost();
      for (const auto& [misc, text] : memos)
        InsertUpdateGeMemo(db, TableID(), fObj->RecordId->AsInteger(), misc, 0, text, 1, Database());
    });
  };
  // Read and cleared in one step, so one validation serves one post, even if the write then fails.
  // A post without it hands WriteOnceUnderCodeLock no test to repeat under the lock.
  const bool validated = std::exchange(fRulesValidated, false);
  if (State() != dsInsert) {
    write();
    return;
  }
  // A new grant is written under its code's lock in the fund: of two users adding one grant at
  // once, the second meets the validation's words, not the record manager's duplicate key.
  WriteOnceUnderCodeLock(*this, _BOff_(fObj->FundCode->AsString()) + "/" + _BOff_(fObj->Grant->AsString()),
                         validated ? std::function<std::string()>([this] { return TakenCodeRefusal(); }) : nullptr,
                         fObj->Grant, write);
}

// A grant applications name stays, whoever deletes it: they would be left naming no grant.
void _TTableORGrant::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (std::string refusal; !ORGrant_CanDelete(db, fObj->FundCode->AsString(), fObj->Grant->AsString(), refusal))
    throw Exception(refusal);
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // The memos go before the row, both in one transaction, so a delete that fails leaves the
    // grant with its texts.
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    TzvRecordTable::InternalDelete();
  });
}

bool ORGrant_CanDelete(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& grant,
                       std::string& errorText) {
  errorText.clear();
  TzvTable& heads = db.SharedTable(IDTABLEORAPPLICATIONHEAD);
  if (!LookupRangeExists(heads, 5, {Variant(fundCode), Variant(grant)}, {Variant(fundCode), Variant(grant)}, false))
    return true;
  errorText = zvFormatString("Ekki er leyfilegt að fella styrk %s - %s þar sem hann er tengist umsóknum",
                             {grant, OrGrantName(db, fundCode, grant)}, 0);
  return false;
}

}  // namespace zv
