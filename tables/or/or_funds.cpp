/*
 * Holds the fund and fund group files and the rules for saving, renaming and deleting their rows.
 * Validate gathers the broken rules and, if none stops it, sets fRulesValidated; InternalPost
 * takes that flag, clears it and writes. A new row is written under a lock on its code, and the
 * taken-code check goes along when the flag was set. A fund's code cannot change while
 * transactions, grants or journals name it, and that test stands in both steps because a post may
 * come without a Validate. Fund groups follow the same path with fewer rules.
 */
#include "tables/or/or_funds.h"

#include <functional>
#include <memory>
#include <utility>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/fund_lookups.h"
#include "lookups/company_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/or/member_system.h"
#include "tables/or/or_fund_transactions.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_grants.h"
#include "tables/or/or_tables.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kORFundsFields[] = {ZV_DOFUNDS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kORFundsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("FundCode")}},
};

constexpr TzvFieldDecl kGroupFields[] = {ZV_DOFUNDGROUP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableDoFund, kTzvTableClass);
ZV_TABLE_CLASS(_TTableOrFundGroup, kTzvTableClass);

constinit const TzvTableLayout kDoFundLayout{
    .PhysicalName = "DOFUNDS", .TableId = IDTABLEGEDIMENSION3, .DisplayName = "Sjóðir",
    .Fields = kORFundsFields, .Keys = kORFundsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoFundClass};

constinit const TzvTableLayout kDoFundGroupLayout{
    .PhysicalName = "DOFUNDGR", .TableId = IDTABLEDOFUNDGROUPS, .DisplayName = "Sjóðsflokkar",
    .Fields = kGroupFields, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrFundGroupClass};

_TTableDoFund::_TTableDoFund(TzvDatabase* database) : TzvRecordTable(database, kDoFundLayout) {}

void _TTableDoFund::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  DoFundObject& o = *fObj;
  o.FundCode->Viewid = o.ParentFundCode->Viewid = IDTABLEDOFUNDS;
  o.FundGroup->Viewid = IDTABLEDOFUNDGROUPS;
  o.Dim1->Viewid = o.DimzvCompany->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.MembershipNumber->Viewid = o.AllMembersAreActiveMembComp->Viewid = IDTABLEMEMBERSHIPCOMPANY;
  o.FundzvCompany->Viewid = IDTABLECOMPANY;
  for (TzvField* f : {o.GLIncomeAccount, o.GLContraAccount, o.IncomeAcczvCompany, o.TaxAccountzvCompany,
                      o.TempBookingAccount, o.HeadCompanyServiceAccount, o.UnpaidAccountzvCompany,
                      o.UnpaidAccountToFund})
    f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  for (TzvField* f : {o.GLBankAccount, o.BankAcczvCompany, o.GLBankAccountIncoming, o.BankAccIncomingzvCompany})
    f->Viewid = IDTABLEGLBANKACCOUNTS;
  o.SubGroup->Viewid = o.MembersGroupLine->Viewid = o.CustomerLineGroup->Viewid = IDTABLEORGROUPLINE;
  for (TzvField* f : {o.AllMembersAreActiveInGroup, o.MembersGroupHead}) {
    f->Viewid = IDTABLEORGROUPHEAD;
    f->SubViewid = ORGroupType::kMembers;
  }
  o.AllMembersAreActiveCustomer->Viewid = IDTABLEARCUSTOMERS;
  o.AllMembersAreActiveWorkplace->Viewid = IDTABLEARWORKPLACE;
  for (TzvField* f : {o.HasAllDocumentsReport, o.NeedsDocumentsReport}) {
    f->Viewid = IDTABLEGEREPORTS;
    f->SubViewid = _cbORApplicationForm;
  }
}

namespace {

constexpr int32_t kFundGroupSetting = 24762;      // "OR-GROUPFORFUNDS"
constexpr int32_t kControllerGroupSetting = 24767;  // "OR-GROUPHEADFORFUNDCONTROLLER"

// A fund rule's failure: its field, unless an earlier rule failed (then the earlier field).
class FundRules {
public:
  explicit FundRules(TzvTable& table) : fTable(table) {}
  // fFirst is set once and then kept, so End reports the gathered texts against the field that
  // failed first, while each text is still handed on with its own field.
  void Fail(TField* field, const std::string& text) {
    if (fFirst == nullptr) fFirst = field;
    fTable.ThrowOrAddValidateMessage(text, field, fMessages);
  }
  // Puts the text on the field that failed first, if there is one. With FundCode already failed, a
  // bad MembersGroupHead is reported on FundCode; with no earlier failure it is reported on
  // MembersGroupHead.
  void FailOnFirst(TField* field, const std::string& text) { Fail(fFirst != nullptr ? fFirst : field, text); }
  void End() { fTable.ThrowValidateMessageIfNeeded(fMessages, fFirst); }

private:
  TzvTable& fTable;
  std::string fMessages;
  TField* fFirst = nullptr;
};

std::string Label(TzvField* f) { return f->DisplayLabel(); }
std::string Shown(TzvField* f) { return f->DisplayText(); }
bool Set(TzvField* f) { return !BOff(f->AsString()).empty(); }

// The bank account fields hold a record id as text; an empty one, or text that does not convert to
// a number, becomes 0.
int32_t BankRecordId(const std::string& text) {
  int32_t id = 0;
  return TryStrToInt(BOff(text), id) ? id : 0;
}

}  // namespace

// kDoFundLayout gives the table the id IDTABLEGEDIMENSION3; this class uses the same layout but
// goes by IDTABLEDOFUNDS.
_TTableOrFund::_TTableOrFund(TzvDatabase* database) : _TTableDoFund(database) { SetTableID(IDTABLEDOFUNDS); }

namespace {

constexpr int32_t kDataVersion = 39321;  // "ZV-VERSION"
constexpr int32_t kLastVersionWithOldFundOrder = 440;

}  // namespace

void _TTableOrFund::InternalOpen() {
  // Installations of data version 440 and older keep fund definitions whose field order the
  // record no longer follows; they open without the order check. A version never recorded (0)
  // is no old version: the check stays.
  if (auto* db = dynamic_cast<TzvDefaultDatabase*>(Database())) {
    const int32_t version = db->GetSystemCtrlIntNumber(kDataVersion);
    // Must be set before the base class opens the file. Version 440 skips the check, 441 and 0 do
    // not; with another kind of database the setting stays as it was.
    SkipObjCheck = version > 0 && version <= kLastVersionWithOldFundOrder;
  }
  _TTableDoFund::InternalOpen();
  SetDisplayName(Dim3Caption(false, true));
}

void _TTableOrFund::InternalPost() {
  DoFundObject& o = *fObj;
  // A code that rows name is not renamed from under them, whether or not the rules ran.
  if (State() == dsEdit && FundCodeChangeOrphans())
    DbError("%s", {zvFormatString("Á hreyfingar.", {}, 3024733)}, dberr::FieldError, o.FundCode);
  // A fund with a FundzvCompany loses its own income, contra and bank accounts, and one without it
  // loses the accounts and dimension listed in the other branch. This runs at each post, after the
  // rules, so values typed in those fields are not kept.
  if (Set(o.FundzvCompany)) {
    for (TzvField* f : {o.GLIncomeAccount, o.GLContraAccount, o.GLBankAccount, o.GLBankAccountIncoming}) f->SetAsString("");
  } else {
    for (TzvField* f : {o.IncomeAcczvCompany, o.TaxAccountzvCompany, o.BankAcczvCompany, o.UnpaidAccountzvCompany,
                        o.DimzvCompany})
      f->SetAsString("");
  }
  // Reads the flag and clears it before the write, so one Validate counts for one post even when
  // the write fails.
  const bool validated = std::exchange(fRulesValidated, false);
  if (State() != dsInsert) {
    _TTableDoFund::InternalPost();
    return;
  }
  // Validate looked for the code before the lock was asked for, so another user may have added it
  // since; the check is handed on to be asked again. If Validate did not run, null goes in its
  // place.
  WriteOnceUnderCodeLock(*this, BOff(o.FundCode->AsString()),
                         validated ? std::function<std::string()>([this] { return TakenCodeRefusal(); }) : nullptr,
                         o.FundCode, [this] { _TTableDoFund::InternalPost(); });
}

std::string _TTableOrFund::TakenCodeRefusal() {
  // Only a new row is tested, since an edited one would find itself under its own code. An empty
  // result means no refusal.
  if (State() != dsInsert || !DoFundExists(GetDefaultDatabase(*this), fObj->FundCode->AsString(), false)) return {};
  return zvFormatString("Þegar er til sjóður með þessu númeri.", {}, 3022800);
}

void _TTableOrFund::Validate(std::vector<std::string>* warningMessage) {
  _TTableDoFund::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  DoFundObject& o = *fObj;
  FundRules rules(*this);
  const std::string code = o.FundCode->AsString();
  // One chain, so the code gets at most one message: an empty code is not looked up, and the
  // search for rows under the old code runs only for an edit.
  if (BOff(code).empty())
    rules.Fail(o.FundCode, zvFormatString("Skrá þarf inn númer sjóðs.", {}, 3022799));
  else if (const std::string taken = TakenCodeRefusal(); !taken.empty())
    rules.Fail(o.FundCode, taken);
  else if (State() == dsEdit && FundCodeChangeOrphans())
    rules.Fail(o.FundCode, zvFormatString("Á hreyfingar.", {}, 3024733));
  if (Set(o.ParentFundCode) && !DoFundExists(db, o.ParentFundCode->AsString(), false))
    rules.Fail(o.ParentFundCode, zvFormatString("Yfirsjóður \"%s\" er ekki til.", {o.ParentFundCode->AsString()}, 3022801));
  if (Set(o.FundGroup) && !ORFundGroupExists(db, o.FundGroup->AsString(), false))
    rules.Fail(o.FundGroup, zvFormatString("Sjóðsflokkur \"%s\" er ekki til.", {o.FundGroup->AsString()}, 3022802));
  // A ledger account of this company: it exists and takes postings.
  auto account = [&](TzvField* f, int32_t missingText, int32_t notPostingText) {
    if (!Set(f)) return;
    // AccountTypeOfFoundAccount takes no number: it answers for the account GLAccountExists has
    // just found, so no other account look-up may come between the two. Type 0 passes as a posting
    // account, and a missing account gets only the first message.
    if (!GLAccountExists(db, f->AsString(), false))
      rules.Fail(f, zvFormatString("\"%s\" \"%s\" er ekki til.", {Label(f), Shown(f)}, missingText));
    else if (AccountTypeOfFoundAccount(db) != 0)
      rules.Fail(f, zvFormatString("\"%s\" \"%s\" er ekki bókunarlykill.", {Label(f), Shown(f)}, notPostingText));
  };
  account(o.GLIncomeAccount, 3022803, 3022804);
  account(o.GLContraAccount, 3022805, 3022806);
  auto bank = [&](TzvField* f) {
    if (Set(f) && !GLBankaccountExitsInCompany(db, "", BankRecordId(f->AsString())))
      rules.Fail(f, zvFormatString("\"%s\" \"%s\" er ekki til.", {Label(f), Shown(f)}, 3022807));
  };
  bank(o.GLBankAccount);
  if (CompanyIsSubCompany(db)) bank(o.GLBankAccountIncoming);
  account(o.TempBookingAccount, 3022805, 3022806);
  account(o.HeadCompanyServiceAccount, 3022805, 3022806);
  if (Set(o.SubGroup)) {
    // The fund stores only the line; the group it must belong to comes from the setting, so a
    // change of the setting can make a stored line fail at the next validation.
    const std::string group = db.GetGeCtrlString(kFundGroupSetting);
    if (!ORSubGroupExists(db, ORGroupType::kMembers, group, o.SubGroup->AsString(), false))
      rules.Fail(o.SubGroup, zvFormatString("%s \"%s\" er ekki til í yfirhóp %s",
                                            {Label(o.SubGroup), Shown(o.SubGroup), group}, 3024888));
  }
  if (Set(o.AllMembersAreActiveInGroup) &&
      !ORGroupExists(db, ORGroupType::kMembers, o.AllMembersAreActiveInGroup->AsString(), false))
    rules.Fail(o.AllMembersAreActiveInGroup,
               zvFormatString("%s \"%s\" er ekki til.",
                              {Label(o.AllMembersAreActiveInGroup), Shown(o.AllMembersAreActiveInGroup)}, 3029489));
  if (Set(o.AllMembersAreActiveCustomer)) {
    std::string list = o.AllMembersAreActiveCustomer->AsString();
    // GetSubString takes the next number off the front of list, which is a copy, so the field
    // stays as typed and the loop ends when the copy is used up. In "100,,200" the empty middle
    // part is skipped. The first unknown number ends the loop, giving one message for the field.
    while (!list.empty()) {
      const std::string number = _BOff_(GetSubString(list, ","));
      if (number.empty() || CustomerExists(db, number, false)) continue;
      rules.Fail(o.AllMembersAreActiveCustomer,
                 zvFormatString("%s \"%s\" er ekki til.", {Label(o.AllMembersAreActiveCustomer), number}, 3029490));
      break;
    }
  }
  if (Set(o.FundzvCompany)) {
    const std::string company = _BOff_(o.FundzvCompany->AsString());
    // With an unknown company nothing below can be looked up, so its accounts add no messages of
    // their own.
    if (!CompanyExists(db, company, false)) {
      rules.Fail(o.FundzvCompany, zvFormatString("zv Fjárhagsfyrirtæki \"%s\" er ekki til.", {company}, 3022808));
    } else {
      auto remote = [&](TzvField* f, int32_t missingText, int32_t notPostingText) {
        if (!Set(f)) return;
        bool postable = false;
        if (!AccountExistsInCompany(db, company, f->AsString(), postable))
          rules.Fail(f, zvFormatString("\"%s\" \"%s\" er ekki til í \"%s\".", {Label(f), Shown(f), company}, missingText));
        else if (!postable)
          rules.Fail(f, zvFormatString("\"%s\" \"%s\" er ekki bókunarlykill.", {Label(f), Shown(f)}, notPostingText));
      };
      auto remoteBank = [&](TzvField* f) {
        if (Set(f) && !GLBankaccountExitsInCompany(db, company, BankRecordId(f->AsString())))
          rules.Fail(f, zvFormatString("\"%s\" \"%s\" er ekki til í \"%s\".", {Label(f), Shown(f), company}, 3022813));
      };
      remote(o.IncomeAcczvCompany, 3022809, 3022810);
      remote(o.TaxAccountzvCompany, 3022811, 3022812);
      remoteBank(o.BankAcczvCompany);
      remoteBank(o.BankAccIncomingzvCompany);
      remote(o.UnpaidAccountzvCompany, 3022809, 3022812);
      // Unlike the accounts, an empty dimension is not skipped: where the company shows Dim1, the
      // look-up decides on the empty value as well.
      if (Dim1VisibleInCompany(db, company) && !Dim1ExistsInCompany(db, company, o.DimzvCompany->AsString()))
        rules.Fail(o.DimzvCompany, zvFormatString("\"%s\" \"%s\" er ekki til í \"%s\".",
                                                  {Label(o.DimzvCompany), Shown(o.DimzvCompany), company}, 3022809));
    }
  }
  const std::string head = o.MembersGroupHead->AsString(), line = o.MembersGroupLine->AsString();
  // Head and line must be given together. A head alone fails for the missing line, a line alone
  // for the missing head, and with both the line must exist under that head.
  if (Set(o.MembersGroupHead)) {
    if (!ORGroupExists(db, ORGroupType::kMembers, head, false))
      rules.FailOnFirst(o.MembersGroupHead, zvFormatString("Yfirhópurinn %s er ekki til", {head}, 3042792));
    if (!Set(o.MembersGroupLine))
      rules.FailOnFirst(o.MembersGroupLine,
                        zvFormatString("Það verður að skilgreina hóp ef yfirhópur er skilgreindur", {}, 3042793));
  }
  if (Set(o.MembersGroupLine)) {
    if (Set(o.MembersGroupHead) && !ORSubGroupExists(db, ORGroupType::kMembers, head, line, false))
      rules.FailOnFirst(o.MembersGroupLine,
                        zvFormatString("Hópurinn \"%s\" er ekki til í yfirhópnum \"%s\"", {line, head}, 3042795));
    else if (!Set(o.MembersGroupHead))
      rules.FailOnFirst(o.MembersGroupHead,
                        zvFormatString("Það verður að skilgreina yfirhóp ef hópur er skilgreindur", {}, 3042794));
  }
  if (Set(o.CustomerLineGroup)) {
    // As with SubGroup the upper group comes from a setting, here another one, and the group type
    // is customers, not members.
    const std::string group = db.GetGeCtrlString(kControllerGroupSetting);
    const std::string sub = o.CustomerLineGroup->AsString();
    if (!ORSubGroupExists(db, ORGroupType::kCustomers, group, sub, false))
      rules.FailOnFirst(o.CustomerLineGroup,
                        zvFormatString("Hópurinn \"%s\" er ekki til í yfirhópnum \"%s\"", {sub, group}, 3042795));
  }
  if (Set(o.Dim1) && !Dim1Exists(db, o.Dim1->AsString(), false))
    rules.Fail(o.Dim1, zvFormatString("\"%s\" \"%s\" er ekki til.", {Label(o.Dim1), Shown(o.Dim1)}, 3022814));
  if (Set(o.Dim2) && !Dim2Exists(db, o.Dim2->AsString(), false))
    rules.Fail(o.Dim2, zvFormatString("\"%s\" \"%s\" er ekki til.", {Label(o.Dim2), Shown(o.Dim2)}, 3022815));
  const int32_t from = o.GrantPeriodFrom->AsInteger(), to = o.GrantPeriodTo->AsInteger();
  // 0 and 0 means no period. Otherwise the first must be lower than the second: 0 and 5 pass, 5
  // and 5 fail, 3 and 0 fail, and 11 and 2 fail, so a period cannot wrap round.
  if ((from != 0 || to != 0) && from >= to)
    rules.FailOnFirst(o.GrantPeriodFrom, zvFormatString("\"%s\" verður að vera á undan \"%s\".",
                                                        {Label(o.GrantPeriodFrom), Label(o.GrantPeriodTo)}, 3036956));
  // A run that End stops by throwing does not set the flag below, which stands for rules that
  // passed.
  rules.End();
  fRulesValidated = true;
}

namespace {

// Whether a table's rows lead with the fund code on that index.
bool NamesFund(TzvTable&& table, int index, const std::string& code) {
  table.Open();
  table.SetIndexNumber(index);
  // Both bounds hold only the leading key field, so the range takes in the fund's rows whatever
  // the rest of the key holds; one row is enough to answer.
  table.SetRange({Variant(code)}, {Variant(code)});
  table.First();
  return !table.Eof();
}

// Whether a slot of an open or posted remittance journal names the fund (as its key compares).
// The slots have no index: the heads are read one at a time.
bool JournalSlotsName(TzvDatabase* database, const std::string& code) {
  for (bool posted : {false, true}) {
    std::unique_ptr<_TTableORJournalHead> heads =
        posted ? std::unique_ptr<_TTableORJournalHead>(std::make_unique<_TTableORPostedJournalHead>(database))
               : std::make_unique<_TTableORJournalHead>(database);
    heads->DoSkipLookupAndCalcFields = true;
    heads->Open();
    // Slots count from 1 to kFundSlots. The first match ends the search, but a code no journal
    // names costs a read of all open and posted heads.
    for (heads->First(); !heads->Eof(); heads->Next())
      for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n)
        if (StringMin(_BOff_(heads->GetFundId(n).AsString()), _BOff_(code)) == 0) return true;
  }
  return false;
}

}  // namespace

bool _TTableOrFund::CanDelete(std::string& errorText) {
  // The text is filled in even when the delete is allowed, so the caller must go by the result.
  errorText = zvFormatString("Á hreyfingar.", {}, 3024733);
  return !NamesFund(_TTableOrFundTrans(Database()), kDoTransByFundGrant, fObj->FundCode->AsString());
}

// Compares the code before the edit with the one now in the record and looks for rows under the
// old one. Fund 10 changed to 20 while a grant names 10 gives true. Both callers test for dsEdit
// first.
bool _TTableOrFund::FundCodeChangeOrphans() {
  const std::vector<Variant> old = OldFieldValues();
  const int n = FieldNumber(*fObj->FundCode);
  if (n < 0 || n >= static_cast<int>(old.size())) return false;
  const std::string was = old[static_cast<size_t>(n)].ToString();
  if (StringMin(_BOff_(was), _BOff_(fObj->FundCode->AsString())) == 0 || BOff(was).empty()) return false;
  // The journals come last: the first two are searches by key, while the journal heads are read
  // one by one, and || stops at the first hit.
  return NamesFund(_TTableOrFundTrans(Database()), kDoTransByFundGrant, was) ||
         NamesFund(_TTableORGrant(Database()), _TTableORGrant::kByFundGrant, was) || JournalSlotsName(Database(), was);
}

_TTableOrFundGroup::_TTableOrFundGroup(TzvDatabase* database) : TzvRecordTable(database, kDoFundGroupLayout) {}

void _TTableOrFundGroup::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->GroupId->Viewid = IDTABLEDOFUNDGROUPS;
}

void _TTableOrFundGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  const std::string id = fObj->GroupId->AsString();
  // The chain below yields at most one message, and it concerns GroupId, so FundRules is not
  // needed to remember a first field.
  std::string messages;
  if (BOff(id).empty())
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn númer flokks.", {}, 3022821), fObj->GroupId, messages);
  else if (const std::string taken = TakenIdRefusal(); !taken.empty())
    ThrowOrAddValidateMessage(taken, fObj->GroupId, messages);
  ThrowValidateMessageIfNeeded(messages, fObj->GroupId);
  fRulesValidated = true;
}

std::string _TTableOrFundGroup::TakenIdRefusal() {
  if (State() != dsInsert || !ORFundGroupExists(GetDefaultDatabase(*this), fObj->GroupId->AsString(), false)) return {};
  return zvFormatString("Þegar er til sjóðsflokkur með þessu númeri.", {}, 3022822);
}

void _TTableOrFundGroup::InternalPost() {
  const bool validated = std::exchange(fRulesValidated, false);
  if (State() != dsInsert) {
    TzvRecordTable::InternalPost();
    return;
  }
  // The taken-id check is handed on with the lock, since another user may have added the same
  // group after Validate looked.
  WriteOnceUnderCodeLock(*this, BOff(fObj->GroupId->AsString()),
                         validated ? std::function<std::string()>([this] { return TakenIdRefusal(); }) : nullptr,
                         fObj->GroupId, [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
