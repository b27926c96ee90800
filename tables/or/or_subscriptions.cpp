/*
 * Keeps the registers of subscription fee types, heads, issues and payment-mode set-ups, and
 * answers whether a subscription counts, which invoice carries it and whether a meal subscriber is
 * within his terms. One company setting, read through IssueMode, decides whether subscriptions are
 * measured by issue or by date; it steers the head's visible fields, its validation and the
 * existence queries alike. Subscriptions and issues refer to a head by its number, so the head's
 * post and delete guard that number. Some queries open tables of their own while others move
 * tables obtained from the database object, so a caller cannot count on such a table's index or
 * position afterwards.
 */
#include "tables/or/or_subscriptions.h"

#include <string>

#include "engine/db_error.h"
#include "engine/record_header.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/member_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_link.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_member_fees.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_shared_tables.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

#define ZV_ORFEETYP_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)      \
  F(Feetype, idtZString, 11)      \
  F(Description, idtZString, 51)
constexpr TzvFieldDecl kFeeTypeFields[] = {ZV_ORFEETYP_FIELDS(ZV_FIELD_DECL)};
// Key 0 is the record id. Key 1 has no kdDuplicates, so a fee type code occurs once, and
// kdModifiable lets the code be changed on a stored row.
constexpr TzvKeyDecl kFeeTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Feetype")}},
};

#define ZV_ORFEEHEA_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(Number, idtZString, 13)                    \
  F(Name, idtZString, 51)                      \
  F(NOT_USED_NumberOfMembers, idtLongInt, 4)   \
  F(DefaultInItem, idtZString, 21)             \
  F(DefaultPaymentMode, idtZString, 5)         \
  F(DefaultPaymentTerm, idtZString, 5)         \
  F(PerCalcFirstInvoice, idtLongInt, 4)        \
  F(PerNumberOfItems, idtLongInt, 4)           \
  F(PerFrequency, idtLongInt, 4)               \
  F(VISAContractNumber, idtZString, 21)        \
  F(VISACompanyNumber, idtZString, 21)         \
  F(EUROCompanyNumber, idtZString, 21)         \
  F(IssueLast, idtZString, 7)                  \
  F(IssueNext, idtZString, 7)                  \
  F(InvoicedIssueFrom, idtZString, 7)          \
  F(InvoicedIssueTo, idtZString, 7)            \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kFeeHeadFields[] = {ZV_ORFEEHEA_FIELDS(ZV_FIELD_DECL)};
// Number is unique while Name may repeat, so a head is identified by its number and a seek by name
// can meet several heads.
constexpr TzvKeyDecl kFeeHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};

// Issue has the same size as the head's four issue fields, so values can be compared between the
// two tables as text.
#define ZV_ORFEEHIS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(FeeHeadNumber, idtZString, 13)       \
  F(Issue, idtZString, 7)                \
  F(UnitPrice, idtDouble, 8)             \
  F(UnitPriceWithTax, idtDouble, 8)      \
  F(IssueDate, idtDate, 4)               \
  F(Dim1, idtZString, 13)                \
  F(Dim2, idtZString, 13)                \
  F(Dim3, idtZString, 13)                \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kIssueFields[] = {ZV_ORFEEHIS_FIELDS(ZV_FIELD_DECL)};
// An issue is unique within its head: two heads can both have 202403, one head cannot have it
// twice. Several issues may share an IssueDate.
constexpr TzvKeyDecl kIssueKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("FeeHeadNumber"), "Issue"}},
    {kdDuplicates | kdModifiable, {"IssueDate"}},
};

#define ZV_ORMEMSET_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(PaymentMode, idtZString, 5)      \
  F(MemberFeeType, idtLongInt, 4)
constexpr TzvFieldDecl kFeeSetupFields[] = {ZV_ORMEMSET_FIELDS(ZV_FIELD_DECL)};
// The unique key on PaymentMode allows one set-up row for a payment mode, so a mode leads to a
// single MemberFeeType.
constexpr TzvKeyDecl kFeeSetupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PaymentMode")}},
};

// An issue is typed as six characters, four of the year and two of the number within it: 202403 is
// number 03 of 2024. The issue's post cuts the text at these positions.
constexpr int kIssueInput = 6;
// The subscriber kind of person.
constexpr int32_t kSubscriber = _cbCRMLTSubscriptor;

// Any value but zero means issue mode. The callers that loop read it once beforehand and pass it
// on, so one search is judged by one mode.
bool IssueMode(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(setting::kOrSubscriptionBuildType) != 0; }

// A subscription row (the fee table stands on it) counts today.
bool SubscriptionValid(TzvTable& fee, bool issueMode) {
  // The order of the tests is the rule: a disabled row never counts, even when it is free of
  // charge, and a free row counts whatever its dates are.
  if (fee.FieldByNameZv("IsDisabled")->AsBoolean()) return false;
  if (fee.FieldByNameZv("IsFreeOfCharge")->AsBoolean()) return true;
  // In issue mode the row's dates are not looked at; the range of issues is kept on the receiver's
  // link and tested by ReceiverValid.
  if (issueMode) return true;
  const int32_t today = static_cast<int32_t>(MachineDate());
  // An empty DateFrom is 0 and therefore lies before any day, so such a row has already begun.
  if (today < fee.FieldByNameZv("DateFrom")->AsInteger()) return false;
  const int32_t to = fee.FieldByNameZv("DateTo")->AsInteger();
  // The last day is included and 0 means no end: a DateTo of today still counts, one of yesterday
  // does not.
  return to == 0 || to >= today;
}

// A receiver's link counts for the head's next issue (issue mode) or today.
bool ReceiverValid(TzvTable& link, const std::string& issueNext, bool issueMode) {
  // An inactive link is refused in both modes, before any range is read.
  if (link.FieldByNameZv("Inactive")->AsBoolean()) return false;
  if (issueMode) {
    // Without a next issue there is nothing to compare with, so the link counts whatever its range
    // is. A missing head also gives an empty text here.
    if (issueNext.empty()) return true;
    if (StringMin(issueNext, link.FieldByNameZv("IssueFrom")->AsString()) < 0) return false;
    const std::string to = link.FieldByNameZv("IssueTo")->AsString();
    // IssueTo is the first issue no longer covered, unlike DateTo below, which is still covered.
    // With IssueFrom 202401 and IssueTo 202406, a next issue of 202405 counts and 202406 does not;
    // an empty IssueTo sets no end.
    return to.empty() || StringMin(to, issueNext) > 0;
  }
  const int32_t today = static_cast<int32_t>(MachineDate());
  // The same day rule as for the subscription row, applied to the link's own dates, so a receiver
  // can start later or stop earlier than the subscription he belongs to.
  if (today < link.FieldByNameZv("DateFrom")->AsInteger()) return false;
  const int32_t to = link.FieldByNameZv("DateTo")->AsInteger();
  return to == 0 || to >= today;
}

// The head's next issue, "" when the head is missing.
std::string HeadIssueNext(TzvDefaultDatabase& db, const std::string& head, bool* found = nullptr) {
  // The existence check has to come first: it leaves the shared head table on the head, and
  // IssueNext is read from that position. The found flag tells a missing head from one whose next
  // issue is empty, as both return an empty text.
  const bool exists = ORFeeHeadExists(db, head);
  if (found != nullptr) *found = exists;
  return exists ? db.SharedTable(IDTABLEORFEEHEAD).FieldByNameZv("IssueNext")->AsString() : "";
}

}  // namespace

// Makes the class info, the layout and the constructor of a plain table in one go. The layout
// points at the class info by its pasted name, k followed by the class name and Class, so that
// name must match the one declared in the header. constinit makes the compiler refuse a layout
// that would need building at run time.
#define ZV_OR_SUBSCRIPTION_TABLE(cls, layout, stem, id, name, fields, keys)                       \
  ZV_TABLE_CLASS(cls, kTzvTableClass);                                                            \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name, \
                                        .Fields = fields, .Keys = keys,                          \
                                        .Folder = TzvDataFolder::Company, .Class = &k##cls##Class}; \
  cls::cls(TzvDatabase* database) : TzvTable(database) { UseLayout(layout); }

ZV_OR_SUBSCRIPTION_TABLE(_TTableORFeeType, kORFeeTypeLayout, "ORFEETYP", IDTABLEORFEETYPE, "Tegundir gjalda",
                         kFeeTypeFields, kFeeTypeKeys)
ZV_OR_SUBSCRIPTION_TABLE(_TTableORFeeHead, kORFeeHeadLayout, "ORFEEHEA", IDTABLEORFEEHEAD, "Áskriftir",
                         kFeeHeadFields, kFeeHeadKeys)

// An issue names its head by number: the head's delete takes its issues, and an issue posted while
// another user deletes the head waits for him and is refused in words rather than left under no head.
// Its subscriptions name the head by the same number, through their field's view.
constexpr TzvReferenceDecl kIssueReferences[] = {{"FeeHeadNumber", IDTABLEORFEEHEAD, _TTableORFeeHead::kByNumber}};

// Written out by hand because the macro above has no place for References.
ZV_TABLE_CLASS(_TTableORFeeHeadIssue, kTzvTableClass);
constinit const TzvTableLayout kORFeeHeadIssueLayout{
    .PhysicalName = "ORFEEHIS", .TableId = IDTABLEORFEEHEADISSUE, .DisplayName = "Tölublöð",
    .Fields = kIssueFields, .Keys = kIssueKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORFeeHeadIssueClass, .References = kIssueReferences};
_TTableORFeeHeadIssue::_TTableORFeeHeadIssue(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORFeeHeadIssueLayout);
}
ZV_OR_SUBSCRIPTION_TABLE(_TTableORMemberFeeSetup, kORMemberFeeSetupLayout, "ORMEMSET", IDTABLEORMEMBERFEESETUP,
                         "Uppsetning greiðslumáta", kFeeSetupFields, kFeeSetupKeys)

#undef ZV_OR_SUBSCRIPTION_TABLE

// ---- heads

void _TTableORFeeHead::DoCreateFields() {
  // The base call creates the fields; the lookups by name below find nothing before it has run.
  TzvTable::DoCreateFields();
  FieldByNameZv("DefaultInItem")->Viewid = IDTABLEINITEMS;
  FieldByNameZv("DefaultPaymentMode")->Viewid = IDTABLEARPAYMENTMODES;
  FieldByNameZv("DefaultPaymentTerm")->Viewid = IDTABLEARPAYMENTTERMS;
  const char* issues[] = {"IssueLast", "IssueNext", "InvoicedIssueFrom", "InvoicedIssueTo"};
  const char* dated[] = {"PerCalcFirstInvoice", "PerNumberOfItems", "PerFrequency"};
  for (const char* name : issues) FieldByNameZv(name)->MaxInputLength = kIssueInput;
  // One of the two groups is hidden: the calculation period fields in issue mode, the issue fields
  // in date mode. Hidden fields still exist and keep their stored values, so switching the setting
  // does not clear them.
  if (IssueMode(GetDefaultDatabase(*this)))
    for (const char* name : dated) HideField(FieldByNameZv(name));
  else
    for (const char* name : issues) HideField(FieldByNameZv(name));
}

void _TTableORFeeHead::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  std::string messages;
  TzvField* first = nullptr;
  // Complaints are gathered in messages, and the first field complained of is remembered so that
  // the closing throw can point at it. A new rule should go through fail, or its message misses
  // that throw.
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* number = FieldByNameZv("Number");
  if (number->AsString().empty())
    fail(zvFormatString("\"%s\" verður að fylla.", {number->DisplayLabel()}, 3029555), number);
  // In date mode the issue fields are hidden, so their contents are not judged and cannot block a
  // post the user has no means of correcting.
  if (IssueMode(GetDefaultDatabase(*this))) {
    bool issuesValid = true;
    // All four fields are tried before the range is looked at, so the user hears of every
    // malformed issue and not just the first.
    for (const char* name : {"IssueLast", "IssueNext", "InvoicedIssueFrom", "InvoicedIssueTo"}) {
      TzvField* f = FieldByNameZv(name);
      if (IssueValid(f->AsString(), false)) continue;
      issuesValid = false;
      fail(f->DisplayLabel() + " " + IssueErrorString(f->AsString()), f);
    }
    TzvField* from = FieldByNameZv("InvoicedIssueFrom");
    TzvField* to = FieldByNameZv("InvoicedIssueTo");
    // The range is tested once everything before it has passed, a missing number included, because
    // cutting a year out of a malformed issue would give a misleading second message. Two empty
    // ends mean no range and are left alone.
    if (issuesValid && messages.empty() && (!from->AsString().empty() || !to->AsString().empty())) {
      // The invoiced range must stay within one year, taken as the first four characters after
      // IssueAJust. From 202311 to 202402 is refused here with the message on the year, so the
      // order of the two ends is compared just for issues of one year.
      if (IssueAJust(from->AsString()).substr(0, 4) != IssueAJust(to->AsString()).substr(0, 4))
        fail(zvFormatString("%s og %s verður að koma fyrir á sama árinu!", {from->DisplayLabel(), to->DisplayLabel()},
                            3029564),
             to);
      else if (from->AsString() > to->AsString())
        fail(zvFormatString("%s verður að koma fyrir fyrr á árinu en %s!", {from->DisplayLabel(), to->DisplayLabel()},
                            3029565),
             to);
    }
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

bool _TTableORFeeHead::CanDelete(std::string& errorText) {
  // The base class's own reasons go first and their text is left as it stands.
  if (!TzvTable::CanDelete(errorText)) return false;
  TzvField* number = FieldByNameZv("Number");
  // Subscriptions on the head refuse the delete. Issues do not, since InternalDelete removes them
  // together with the head.
  if (!TableHasTransactions(GetDefaultDatabase(*this), &k_TTableORMemberFeeClass, _TTableORMemberFee::kByHead,
                            {Variant(number->AsString())}))
    return true;
  errorText = TransactionExistsText(number->DisplayLabel(), number->GetDisplayText());
  return false;
}

void _TTableORFeeHead::InternalPost() {
  TzvField* number = FieldByNameZv("Number");
  // Only an edit can take a number away from rows that already use it; a new head has no old
  // number to compare.
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*number);
    // The number as it was before the edit. If the old values do not reach this field, the current
    // number stands in, which makes the comparison below see no change.
    const std::string was = n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)].ToString()
                                                                        : number->AsString();
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // Both numbers pass through _BOff_ first, so a difference that it removes is not taken for a
    // renumbering. The two table searches run only when the number did change, which spares an
    // ordinary edit their cost. A head with subscriptions or issues keeps its number, since they
    // would otherwise name a head that no longer exists.
    if (StringMin(_BOff_(was), _BOff_(number->AsString())) != 0 &&
        (TableHasTransactions(db, &k_TTableORMemberFeeClass, _TTableORMemberFee::kByHead, {Variant(was)}) ||
         TableHasTransactions(db, &k_TTableORFeeHeadIssueClass, _TTableORFeeHeadIssue::kByHeadIssue, {Variant(was)})))
      DbError("%s", {TransactionExistsText(number->DisplayLabel(), _BOff_(was))}, dberr::FieldError, number);
  }
  TzvTable::InternalPost();
}

void _TTableORFeeHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before anything is deleted, while the table still stands on the head.
  const std::string number = FieldByNameZv("Number")->AsString();
  // Subscriptions, issues and head go in one transaction, the head last. A failure on the way
  // leaves all of them in place, so no row is left naming a deleted head.
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableORMemberFeeClass, _TTableORMemberFee::kByHead, {Variant(number)});
    TableDeleteTransactions(db, &k_TTableORFeeHeadIssueClass, _TTableORFeeHeadIssue::kByHeadIssue,
                            {Variant(number)});
    TzvTable::InternalDelete();
  });
}

// ---- issues

void _TTableORFeeHeadIssue::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("FeeHeadNumber")->Viewid = IDTABLEORFEEHEAD;
  // The same limit as on the head's issue fields, so both sides take the same form of issue.
  FieldByNameZv("Issue")->MaxInputLength = kIssueInput;
}

void _TTableORFeeHeadIssue::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  std::string messages;
  TzvField* first = nullptr;
  // Gathers the complaints in the same way as the head's Validate, with the first failing field
  // kept for the throw.
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* head = FieldByNameZv("FeeHeadNumber");
  TzvField* issue = FieldByNameZv("Issue");
  if (head->AsString().empty()) fail(zvFormatString("Skrá þarf inn %s", {head->DisplayLabel()}, 3029589), head);
  // Emptiness is tested apart from the form, so an empty issue gets one message asking for it and
  // not a second one about its form.
  if (issue->AsString().empty())
    fail(zvFormatString("Skrá þarf inn %s", {issue->DisplayLabel()}, 3029590), issue);
  else if (!IssueValid(issue->AsString(), false))
    fail(issue->DisplayLabel() + " " + IssueErrorString(issue->AsString()), issue);
  ThrowValidateMessageIfNeeded(messages, first);
}

bool _TTableORFeeHeadIssue::CanDelete(std::string& errorText) { return TzvTable::CanDelete(errorText); }

void _TTableORFeeHeadIssue::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string head = FieldByNameZv("FeeHeadNumber")->AsString();
  const std::string issue = FieldByNameZv("Issue")->AsString();
  // The sales group and the issue are stored in one transaction: if the issue is refused, a group
  // made for it disappears too.
  RunInTransaction(Database(), [&] {
    // A group code is made when the head has two characters and the issue six; otherwise the issue
    // is stored without a group. The code drops the century: head 12 with issue 202403 gives
    // 122403. The lengths also keep the cuts into the issue text within bounds.
    if (head.size() == 2 && issue.size() == 6) {
      const std::string code = head + issue.substr(2, 4);
      // Two users adding issues of one group at once: the group is made once.
      _TTableGeGroups groups(Database());
      groups.Open();
      // The first function looks for the group and the second makes it if it is missing. An
      // existing group is left as it is, so a later change of the issue's date does not reach its
      // ReleaseDate.
      FindOrMakeUnderKeyLock(groups, _TTableGeGroups::CodeLock(_cbGroupSOHeadGroup, code),
                             [&] { return GeGroupsExists(db, _cbGroupSOHeadGroup, code); },
                             [&] {
                               groups.Insert();
                               GeGroupsObject& g = groups.Obj();
                               g.GroupType->SetAsInteger(_cbGroupSOHeadGroup);
                               g.Group->SetAsString(code);
                               // The issue is turned round for reading: 202403 becomes the head's
                               // name followed by "03. tbl. 2024".
                               g.Description->SetAsString(
                                   ORFeeHeadName(db, head) + " " +
                                   zvFormatString("%s. tbl. %s", {issue.substr(4, 2), issue.substr(0, 4)}, 3029588));
                               g.ReleaseDate->SetAsInteger(FieldByNameZv("IssueDate")->AsInteger());
                               groups.Post();
                             });
    }
    TzvTable::InternalPost();
  });
}

// ---- queries

bool OrSubscriptionExists(TzvDefaultDatabase& db, const std::string& typeId, const std::string& customerId,
                          const std::string& subscriberId) {
  // A missing head does not end this search. Its next issue is then empty, which in issue mode
  // lets any active link pass; the overload without a customer returns false instead.
  const std::string issueNext = HeadIssueNext(db, typeId);
  const bool issueMode = IssueMode(db);
  _TTableGePersonLink links(&db);
  // Switched on before the table opens because the loop below compares the person's AliasNumber_.
  // The other overload reads no such field and leaves it off.
  links.GePersonObjActive = true;
  links.Open();
  links.SetIndexNumber(_TTableGePersonLink::kByORMemFeeRecordId);
  _TTableORMemberFee fees(&db);
  fees.Open();
  fees.SetIndexNumber(_TTableORMemberFee::kByFeeType);
  // Both ends are equal, so the range holds the customer's rows under this fee type whose middle
  // key part is false.
  fees.SetRange({Variant(typeId), Variant(false), Variant(customerId)},
                {Variant(typeId), Variant(false), Variant(customerId)});
  for (fees.First(); !fees.Eof(); fees.Next()) {
    if (!SubscriptionValid(fees, issueMode)) continue;
    const int32_t fee = fees.Obj().RecordId->AsInteger();
    // The links are ranged anew for each subscription that counts, which leaves its own receivers
    // to be walked.
    links.SetRange({Variant(fee)}, {Variant(fee)});
    for (links.First(); !links.Eof(); links.Next()) {
      TzvField* alias = links.FieldByNameZv("AliasNumber_");
      // A link table without the alias field gives no match rather than an error. One receiver
      // that matches and is valid settles the answer.
      if (alias != nullptr && StringMin(_BOff(alias->AsString()), _BOff(subscriberId)) == 0 &&
          ReceiverValid(links, issueNext, issueMode))
        return true;
    }
  }
  return false;
}

bool OrSubscriptionExists(TzvDefaultDatabase& db, const std::string& typeId, const std::string& subscriberId) {
  bool headFound = false;
  // The search goes from the person to his links and on to the subscription, the opposite way to
  // the overload with a customer, since here no customer is known to start from.
  const std::string issueNext = HeadIssueNext(db, typeId, &headFound);
  if (!headFound) return false;
  const bool issueMode = IssueMode(db);
  _TTableGePerson persons(&db);
  persons.Open();
  persons.SetIndexNumber(_TTableGePerson::kByPersonTypeAliasNumber);
  // Several persons of the subscriber kind may carry the same alias, so all of them are tried
  // before the answer is no.
  persons.SetRange({Variant(kSubscriber), Variant(subscriberId)}, {Variant(kSubscriber), Variant(subscriberId)});
  _TTableGePersonLink links(&db);
  links.Open();
  links.SetIndexNumber(_TTableGePersonLink::kByExtraLinkNumberToPersonTypeToNumber);
  _TTableORMemberFee fees(&db);
  fees.Open();
  fees.SetIndexNumber(_TTableORMemberFee::kByRecordId);
  for (persons.First(); !persons.Eof(); persons.Next()) {
    const Variant type(persons.FieldByNameZv("PersonType")->AsInteger());
    const Variant number(persons.FieldByNameZv("Number")->AsString());
    // The link key takes the head, the person's type and his number together, so his links to
    // other heads are not met.
    links.SetRange({Variant(typeId), type, number}, {Variant(typeId), type, number});
    for (links.First(); !links.Eof(); links.Next()) {
      // The link is judged first, from the row already at hand; the subscription is sought only
      // for a link that passes.
      if (!ReceiverValid(links, issueNext, issueMode)) continue;
      // A link whose subscription row is gone is passed over and the walk goes on.
      if (fees.Findkey({Variant(links.FieldByNameZv("ORMemFeeRecordId")->AsInteger())}) &&
          SubscriptionValid(fees, issueMode))
        return true;
    }
    links.CancelRange();
  }
  return false;
}

TzvTable* OrSubscriptionInvoice(TzvDefaultDatabase& db, int32_t orMemberFeeRecordId,
                                const std::string& /*orMemFeeHeadNumber*/, const std::string& customer) {
  // The result is this table standing on the invoice, or null when none is found. The caller
  // should read what he needs before the table is moved again.
  TzvTable& heads = *GetSoHeadPostedTable(db);
  // An id of 0 would match the lines that belong to no subscription, so the line search is left
  // out for it. The search of the heads below still runs and then finds a head whose own id is 0.
  if (orMemberFeeRecordId != 0) {
    TzvTable& lines = *GetSoLinePostedTable(db);
    lines.SetIndexNumber(_TTableSoLine::kByCustomerDateItemCode);
    lines.SetRange({Variant(customer)}, {Variant(customer)});
    int32_t headId = 0;
    // The key runs by customer and date, so walking backwards meets the latest line of the
    // subscription first.
    for (lines.Last(); !lines.Bof(); lines.Prior())
      if (lines.FieldByNameZv("OrFeeRecordId")->AsInteger() == orMemberFeeRecordId) {
        headId = lines.FieldByNameZv("HeadId")->AsInteger();
        break;
      }
    // The range is lifted before the table is left, or the next user of it would see this
    // customer's lines alone.
    lines.CancelRange();
    // If the line's head cannot be found, the search goes on among the heads instead of ending
    // with null.
    if (headId != 0) {
      heads.SetIndexNumber(_TTableSoHead::kByRecordId);
      if (heads.Findkey({Variant(headId)})) return &heads;
    }
  }
  // The heads are searched and compared by the customer number right-justified to 12 characters,
  // so 1234 gets eight characters in front. The unpadded number would fail the comparison in the
  // loop.
  const std::string number = Rjust(customer, 12);
  heads.SetIndexNumber(_TTableSoHead::kBySalesTypeCustomerInvoiceNumber);
  heads.FindNearest({Variant(0), Variant(number)}, false);
  // Going backwards by invoice number meets the newest invoice first, and the walk ends at the
  // first head of another customer. This finds subscriptions noted on the head itself and not on a
  // line.
  for (; !heads.Bof() && !heads.Eof() && heads.FieldByNameZv("Customer")->AsString() == number; heads.Prior())
    if (heads.FieldByNameZv("ORMemberFeeRecordId")->AsInteger() == orMemberFeeRecordId) return &heads;
  return nullptr;
}

std::string ORFeeHeadIdFromFeeRecordId(TzvDefaultDatabase& db, int32_t theORFeeRecordId) {
  TzvTable& links = db.SharedTable(IDTABLEGEPERSONLINK);
  links.SetIndexNumber(_TTableGePersonLink::kByORMemFeeRecordId);
  links.FindNearest({Variant(theORFeeRecordId)}, true);
  // The seek takes the nearest id from the wanted one upwards, so the row found must be compared:
  // with links for 48 and 52, a search for 50 stands on 52 and returns an empty text. The head
  // number comes from the link, so a subscription without links also gives an empty text.
  if (links.Eof() || links.FieldByNameZv("ORMemFeeRecordId")->AsInteger() != theORFeeRecordId) return "";
  return links.FieldByNameZv("ExtraLinkNumber")->AsString();
}

std::string ORFeeHeadNameFromFeeRecordId(TzvDefaultDatabase& db, int32_t theORFeeRecordId) {
  const std::string head = ORFeeHeadIdFromFeeRecordId(db, theORFeeRecordId);
  // An empty head number returns at once, without a name lookup.
  return head.empty() ? "" : ORFeeHeadName(db, head);
}

// ---- meal subscriptions

// The lines of a group type are walked for the password: the group data lines keep no key on it.
std::string ValidSubscription(TzvDefaultDatabase& db, int32_t groupTypeId, int32_t password, TDateTime theDate) {
  _TTableMEGroupDataLine lines(&db);
  lines.Open();
  lines.SetIndexNumber(_TTableMEGroupDataLine::kByGroupTypeRecordIdMemberNumber);
  // The range covers the lines of the one group type, so the same password under another type is
  // not found.
  lines.SetRange({Variant(groupTypeId)}, {Variant(groupTypeId)});
  const std::string wanted = std::to_string(password);
  // The stored text is compared with the number written out in digits. The first line with the
  // password decides: if its terms refuse the date, the exception goes to the caller and no
  // further line is tried.
  for (lines.First(); !lines.Eof(); lines.Next())
    if (_BOff(lines.FieldByNameZv("Password")->AsString()) == wanted) return SubscriptionValidation(db, lines, theDate);
  throw Exception("Fann ekki áskrift");
}

std::string SubscriptionValidation(TzvDefaultDatabase& db, TzvTable& meLine, TDateTime theDate) {
  // Judges the line the table stands on. A refusal is an exception whose text tells the reason,
  // and the order of the tests decides which reason is told when several apply; a return means the
  // subscription is valid and gives the member's name.
  const uint32_t toDate = static_cast<uint32_t>(meLine.FieldByNameZv("SubScriptionToDate")->AsInteger());
  const TDateTime from = PervasiveDateToDate(static_cast<uint32_t>(meLine.FieldByNameZv("SubScriptionFromDate")->AsInteger()));
  // A line holds the whole of its last day; a line without an end runs up to tomorrow.
  const bool open = toDate == 0 || DateYear(toDate) == 1;
  // Both ends are midnights. A last day of 10 June gives 11 June 0:00 as the end.
  const TDateTime end = open ? PervasiveDateToDate(MachineDate()) + 1 : PervasiveDateToDate(toDate) + 1;
  // A closed end is itself outside: with 10 June as last day, 10 June at 18:30 passes and 11 June
  // at 0:00 is refused. An open end is still inside, so tomorrow at 0:00 passes and anything later
  // is refused. The first day counts from its midnight.
  if (theDate < from || (open ? end < theDate : end <= theDate)) throw Exception("Utan gildistíma áskriftar");
  // ValidForDays holds one bit for a weekday, counted from 0, while the weekday number is one
  // higher: day 1 is looked up in bit 0.
  if (!TheBitIsSet(static_cast<uint32_t>(meLine.FieldByNameZv("ValidForDays")->AsInteger()), DayOfWeek(theDate) - 1))
    throw Exception("Ekki með áskrift á þessum vikudegi");
  if (meLine.FieldByNameZv("IsDisabled")->AsBoolean()) throw Exception("Áskrift merkt óvirk");
  // The packed date drops the time of day, so a day without service covers all of that day.
  const int32_t day = static_cast<int32_t>(DateToPervasiveDate(theDate));
  const int32_t school = meLine.FieldByNameZv("GroupTypeRecordId")->AsInteger();
  // The days without service are asked for from the widest to the narrowest: 0 and 0 for all
  // schools, then the line's group type, then its group as well. The member is thus told the
  // broadest reason that applies.
  if (MemberNoDateExists(db, day, 0, 0, false)) throw Exception("Frídagur í öllum skólum");
  if (MemberNoDateExists(db, day, school, 0, false)) throw Exception("Frídagur í skólanum þínum");
  if (MemberNoDateExists(db, day, school, meLine.FieldByNameZv("HeadId")->AsInteger(), false))
    throw Exception("Frídagur hjá bekknum þínum");
  return meLine.FieldByNameZv("MemberName")->AsString();
}

}  // namespace zv
