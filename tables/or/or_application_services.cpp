/*
 * Decides whether a grant application can be accepted, books the credit that reverses one, and
 * answers questions about grant amounts and payments. ORCanAcceptApplication returns at the first
 * refusal among its form and lookup checks, then gathers warnings from the grant rules,
 * ORValidateMembershipRules and GetLastORApplicationGrantDate. ORCreateCreditApplication works
 * inside one transaction and lets RefuseACreditedApplication count the matching applications
 * before anything is written. Many steps read a shared table of the database object which a lookup
 * such as ORGrantExists has just placed on its record, so the lookup has to stay directly before
 * the reads that rely on it.
 */
#include "tables/or/or_application_services.h"

#include <cmath>
#include <memory>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/fund_lookups.h"
#include "lookups/grant_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/member_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grant_rule_manager.h"
#include "tables/or/or_journal_utils.h"
#include "tables/or/or_member_tables.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

constexpr int32_t kMemberMustBeActive = 24769, kJournalsControlActive = 24770, kRetiredActive = 24771,
                  kDisabledActive = 24772, kWarnSameGrant = 24776;

// A control is on at exactly 1; any other stored number leaves its rule off.
bool On(TzvDefaultDatabase& db, int32_t control) { return db.GetGeCtrlNumber(control) == 1; }
// True for an empty text and for one of spaces only, so a padded code with nothing in it counts as
// not filled in. A tab or other white space counts as content.
bool ORApplicationServicesBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
bool Flag(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsBoolean(); }

// The first warning gets no separator, so the text does not begin with a line break. A later one
// starts on a new line, or after an empty line when emptyLineBefore is set.
void AddWarning(std::string& warnings, const std::string& text, bool emptyLineBefore) {
  if (!warnings.empty()) warnings += emptyLineBefore ? "\n\n" : "\n";
  warnings += text;
}

}  // namespace

// Refusals end the check at once while warnings add up. A warning gathered before a refusal stays:
// a dead applicant with no fund filled in gives false with both texts set, so callers must go by
// the return value and not by which text is empty.
bool ORCanAcceptApplication(TzvDefaultDatabase& db, ORApplicationHeadObject& a, std::string& errorText,
                            std::string& warningText) {
  errorText.clear();
  warningText.clear();
  const auto refuse = [&](const std::string& text) {
    errorText = text;
    return false;
  };
  const std::string member = a.Member->AsString();
  // Caught before the lookup below, which raises for a member it does not find instead of giving a
  // text back.
  if (ORApplicationServicesBlank(member)) return refuse(zvFormatString("Það verður að fylla út umsækjanda", {}, 3028161));
  ORMemberExists(db, member, true);
  // The fields below are read from the record the member lookup has just found, so no other search
  // in this shared table may come in between.
  TzvTable& members = db.SharedTable(IDTABLEARCUSTOMERS);
  if (ORApplicationServicesBlank(members.FieldByNameZv("BankCode")->AsString()) || ORApplicationServicesBlank(members.FieldByNameZv("BankAccGroup")->AsString()) ||
      ORApplicationServicesBlank(members.FieldByNameZv("BankAccount")->AsString()))
    return refuse(zvFormatString("Bankaupplýsingar fyrir félagann %s eru ekki fullnægjandi", {_BOff(member)}, 3029276));
  if (Flag(members, "Dead")) AddWarning(warningText, zvFormatString("Viðkomandi umsækjandi er látinn.", {}, 3022226), false);
  if (Flag(members, "CannotApplyForGrants"))
    return refuse(zvFormatString("Viðkomandi umsækjandi er ekki styrkhæfur.", {}, 3028652));
  // Blocked alone does not refuse. Control 24769 has to be on, and a disabled member still passes
  // under 24772, a retired one under 24771. With 24769 and 24771 on, a blocked retired member
  // passes and a blocked member with neither mark is refused.
  if (Flag(members, "Blocked") && On(db, kMemberMustBeActive) &&
      !((On(db, kDisabledActive) && Flag(members, "Disabled")) || (On(db, kRetiredActive) && Flag(members, "Retierd"))))
    return refuse(zvFormatString("Viðkomandi umsækjandi er ekki virkur.", {}, 3022225));
  const std::string fund = a.FundCode->AsString(), grant = a.Grant->AsString();
  // The fund is settled before the grant because a grant is looked up by fund and grant together.
  if (ORApplicationServicesBlank(fund)) return refuse(zvFormatString("Það verður að fylla út sjóð", {}, 3028162));
  if (!ORFundExists(db, fund, false)) return refuse(zvFormatString("Viðkomandi sjóður er ekki til.", {}, 3023103));
  if (ORApplicationServicesBlank(grant)) return refuse(zvFormatString("Það verður að fylla út styrk", {}, 3028163));
  if (!ORGrantExists(db, fund, grant, false)) return refuse(zvFormatString("Viðkomandi styrkur er ekki til.", {}, 3032064));
  TzvTable& grants = db.SharedTable(IDTABLEORGRANT);
  if (Flag(grants, "Inactive")) return refuse(zvFormatString("Viðkomandi styrkur er óvirkur.", {}, 3032065));
  // An attachment is asked for only when its text is filled in. With texts 1 and 3 filled and only
  // the first marked as received, the loop passes n = 0 and 1 and refuses at n = 2.
  if (Flag(grants, "AllAttachmentsRequrited")) {
    TzvField* texts[] = {a.AttachmentText1, a.AttachmentText2, a.AttachmentText3, a.AttachmentText4};
    TzvField* data[] = {a.AttachmentData1, a.AttachmentData2, a.AttachmentData3, a.AttachmentData4};
    for (int n = 0; n < 4; ++n)
      if (!ORApplicationServicesBlank(texts[n]->AsString()) && !data[n]->AsBoolean())
        return refuse(zvFormatString(
            "Ekki er búið að skila öllum fylgigögnum og því er ekki hægt að samþykkja umsókn", {}, 3042534));
  }
  // A choice is demanded only when the grant names at least one of its eight purposes. Without
  // this test a grant that names none could not be accepted at all, as there would be nothing to
  // choose.
  if (Flag(grants, "PurposeSelectionRequired")) {
    bool anyPurpose = false;
    for (int n = 1; n <= 8; ++n) anyPurpose = anyPurpose || !ORApplicationServicesBlank(grants.FieldByNameZv("Purpose" + std::to_string(n))->AsString());
    if (anyPurpose && ORApplicationServicesBlank(_BOff(a.Purpose->AsString(), U'-')))
      return refuse(zvFormatString("Það verður að velja \"vegna\"", {}, 3042535));
  }
  const int32_t today = static_cast<int32_t>(MachineDate());
  // Dates are compared as packed integers, 0 meaning none. A meeting held today or earlier passes,
  // and so does an application still without a meeting date; a date on an application managed in
  // another way is ignored.
  if (a.ManagedBy->AsInteger() == _cbORMeeting && a.DateOfMeeting->AsInteger() != 0 &&
      a.DateOfMeeting->AsInteger() > today)
    return refuse(zvFormatString("Ekki má samþykkja umsókn fyrr en komið er að fundardagsetningunni %s",
                                 {FormattedDate(a.DateOfMeeting->AsInteger())}, 3044241));
  // The grant rules: this application counts as one use.
  TGrantInfoData info;
  {
    TORGrantRuleManager rules(db);
    // The member number is padded to kORMemberNumberWidth, as the head's Member field is
    // right-justified and an unpadded number would be a different key.
    info = rules.GetGrantAvailableData(Rjust(_BOff_(member), kORMemberNumberWidth), fund, grant, a.ApplicationDate->AsInteger(),
                                       a.RecordId->AsInteger());
  }
  const std::string name = ORMemberName(db, member);
  if (info.HasRules && info.ConditionFailed)
    AddWarning(warningText,
               zvFormatString("%s uppfyllir ekki þau skilyrði sem að nauðsynleg eru svo að hægt sé að sækja um þennan styrk",
                              {name}, 3043772),
               false);
  // With RuleCount 3 and AvailableCount 0 this warns, and the text gives 3 - 0 = 3 earlier
  // applications. With AvailableCount 1 there is still room for this application and nothing is
  // added.
  if (info.HasCountRules && info.RuleCount > 0 && info.AvailableCount < 1)
    AddWarning(warningText,
               zvFormatString("%s getur ekki sótt um styrk fyrir %s skipti.%sEinungis má sækja um styrkinn %s sinnum á "
                              "tímabilinu %s - %s, en áður er búið að sækja um hann %s sinnum",
                              {name, "1", "\n", std::to_string(info.RuleCount), FormattedDate(info.RuleDateFrom),
                               FormattedDate(info.RuleDateTo), std::to_string(info.RuleCount - info.AvailableCount)},
                              3028165),
               false);
  const double total = a.TotalAmount->AsFloat();
  // With 100000 allowed and 30000 left, a total of 40000 gives 30000 - 40000 = -10000 and warns,
  // naming 100000 - 30000 = 70000 as already granted. A total of exactly 30000 passes.
  if (info.HasAmountRules && info.HasRules && info.AvailableAmount - total < 0)
    AddWarning(warningText,
               zvFormatString("%s getur ekki sótt um styrk að upphæð %s.%sHámarks úthlutun á tímabilinu %s - %s er %s "
                              "kr., en áður er búið að úthluta %s kr",
                              {name, FormatNumber(total, 0, false), "\n", FormattedDate(info.RuleDateFrom),
                               FormattedDate(info.RuleDateTo), FormatNumber(info.RuleAmount, 0, false),
                               FormatNumber(info.RuleAmount - info.AvailableAmount, 0, false)},
                              3028166),
               false);
  std::string membership;
  // Failing the membership rules only warns here. The text must be added on false alone, since the
  // function can fill it on success too.
  if (!ORValidateMembershipRules(db, a, membership)) AddWarning(warningText, membership, true);
  if (On(db, kWarnSameGrant)) {
    // Passing the application's own record id keeps it from being found as its own predecessor. A
    // distance of 30 days still warns, 31 does not.
    const int32_t last = GetLastORApplicationGrantDate(db, member, fund, grant, total, a.RecordId->AsInteger());
    if (last != 0 && NumberOfDays(static_cast<uint32_t>(last), static_cast<uint32_t>(today)) <= 30)
      AddWarning(warningText,
                 zvFormatString("Félagsmaður sótti um sama styrk með sömu upphæð þann %s", {FormattedDate(last)}, 3030206),
                 true);
  }
  return true;
}

// The result alone tells whether the member passes. For a filled-in member warningText is set
// whatever the outcome, and only a blank member returns true with the text empty.
bool ORValidateMembershipRules(TzvDefaultDatabase& db, ORApplicationHeadObject& a, std::string& warningText) {
  warningText.clear();
  const std::string member = a.Member->AsString(), fund = a.FundCode->AsString();
  if (ORApplicationServicesBlank(member)) return true;
  bool result = true;
  // With control 24770 off, or no fund chosen yet, no rule is tested and the member passes.
  if (On(db, kJournalsControlActive) && !ORApplicationServicesBlank(fund)) {
    ORFundExists(db, fund, true);
    // Membership in a fund's alias funds counts as well. Fund A with the aliases B,C is checked as
    // the list A,B,C.
    std::string funds = fund;
    if (const std::string alias = db.SharedTable(IDTABLEGEDIMENSION3).FieldByNameZv("AliasFundCodes")->AsString();
        !ORApplicationServicesBlank(alias))
      funds += "," + alias;
    TOrJournalUtils utils;
    utils.Init(db);
    result = utils.CheckORMembershipRules(member, funds, 0, 2147483647);
  }
  // The exemptions are looked at only after the rules have failed. A member not found in the
  // register keeps the failed result, as there are no marks to read.
  if (!result && ORMemberExists(db, member, false)) {
    TzvTable& members = db.SharedTable(IDTABLEARCUSTOMERS);
    result = (On(db, kDisabledActive) && Flag(members, "Disabled")) || (On(db, kRetiredActive) && Flag(members, "Retierd"));
  }
  warningText = zvFormatString("Félagsmaður er ekki virkur í sjóðnum.", {}, 3029099);
  return result;
}

namespace {

// Whether `a` stands beside `b` as one application: the same member, fund and grant, purpose,
// dates and period, fields a credit copies and the work on an application leaves as they are.
bool SameApplication(TzvTable& a, TzvTable& b) {
  // The amounts are not compared here, because the caller has to tell equal ones from negated
  // ones.
  for (const char* name : {"Member", "FundCode", "Grant", "Purpose", "Description"})
    if (StringMin(a.FieldByNameZv(name)->AsString(), b.FieldByNameZv(name)->AsString()) != 0) return false;
  for (const char* name : {"ApplicationDate", "PeriodFrom", "PeriodTo"})
    if (a.FieldByNameZv(name)->AsInteger() != b.FieldByNameZv(name)->AsInteger()) return false;
  return true;
}

// Refuses the credit of `source` when it is reversed already. Nothing stored names the application
// a credit reverses, so the member's applications that stand beside it are counted: those of its
// amounts, itself among them, and those of the negated amounts (its credits, or the application
// it credits). A credit is made only while the first are more. Two of the same, credited once
// each, still take a credit each; an application of no amount reverses nothing and is not held.
void RefuseACreditedApplication(TzvDefaultDatabase& db, _TTableORApplicationHead& source) {
  ORApplicationHeadObject& s = source.Obj();
  const double total = s.TotalAmount->AsFloat(), applied = s.ApplicationAmount->AsFloat();
  if (IsZero(total) && IsZero(applied)) return;
  // A table of its own keeps source on the record being credited while this one is walked. Its
  // DoAfterScroll work is switched off, as it would load the grant's purposes for each row passed.
  _TTableORApplicationHead others(&db);
  others.SetDisableDoAfterScroll(true);
  others.Open();
  others.SetIndexNumber(_TTableORApplicationHead::kByMemberFundGrant);
  // The same values as lower and upper bound on the whole key limit the walk to this member's
  // applications for this fund and grant.
  others.SetRange({s.Member->AsVariant(), s.FundCode->AsVariant(), s.Grant->AsVariant()},
                  {s.Member->AsVariant(), s.FundCode->AsVariant(), s.Grant->AsVariant()});
  int alike = 0, reversing = 0;
  for (others.First(); !others.Eof(); others.Next()) {
    const ORApplicationHeadObject& o = others.Obj();
    if (!SameApplication(others, source)) continue;
    const double t = o.TotalAmount->AsFloat(), a = o.ApplicationAmount->AsFloat();
    // Both amounts have to agree in the same way. A row where one amount is equal and the other
    // differs counts for neither side.
    if (IsZero(t - total) && IsZero(a - applied)) ++alike;
    else if (IsZero(t + total) && IsZero(a + applied)) ++reversing;
  }
  // An application of 1000 not yet credited counts 1 alike and 0 reversing and passes; after its
  // credit of -1000 it is 1 against 1 and is refused. Two equal applications with one credit are 2
  // against 1, so a second credit is allowed. Crediting the credit itself meets 1 against 1 and is
  // refused.
  if (reversing >= alike)
    throw Exception(zvFormatString("Umsókn númer \"%s\" hefur þegar verið bakfærð.",
                                   {std::to_string(s.ApplicationNumber->AsInteger())}, 0));
}

}  // namespace

int32_t ORCreateCreditApplication(TzvDefaultDatabase& db, int32_t applicationRecordId) {
  if (!ORApplicationHeadExists(db, applicationRecordId, false)) return 0;
  int32_t newId = 0;
  // Head and lines go together: a credit without its lines must never be left behind.
  RunInTransaction(&db, [&] {
    _TTableORApplicationHead source(&db);
    source.SetDisableDoAfterScroll(true);
    source.Open();
    // The member's applications are counted under a lock of his number until the transaction
    // ends: two users crediting one application at once would both find it not credited.
    if (!source.Findkey({Variant(applicationRecordId)})) return;
    // The lock is named by the member, so the record has to be read once before it can be taken.
    // It is read again afterwards because another user may have changed or deleted it while this
    // one waited.
    const TKeyValueHold credits(source, "credit/" + _BOff_(source.Obj().Member->AsString()));
    if (!source.Findkey({Variant(applicationRecordId)})) return;  // deleted meanwhile
    RefuseACreditedApplication(db, source);
    _TTableORApplicationHead credit(&db);
    credit.SetDisableDoAfterScroll(true);
    credit.Open();
    credit.Insert();
    // The new record's number is set aside here, because copying the fields puts the source's
    // number over it.
    const int32_t number = credit.Obj().ApplicationNumber->AsInteger();
    AssignFieldsValues(source, credit, -1, "");
    ORApplicationHeadObject& c = credit.Obj();
    c.ApplicationNumber->SetAsInteger(number);
    // The copied id belongs to the source; 0 lets the post give the credit an id of its own.
    c.RecordId->SetAsInteger(0);
    c.ApplicationAmount->SetAsFloat(-c.ApplicationAmount->AsFloat());
    c.TotalAmount->SetAsFloat(-c.TotalAmount->AsFloat());
    c.Status->SetAsInteger(_cbORApInProgress);
    credit.Post();
    // The id can be read only after the post, which assigns it.
    newId = c.RecordId->AsInteger();
    _TTableORApplicationLine lines(&db), copies(&db);
    lines.Open();
    copies.Open();
    lines.SetIndexNumber(_TTableORApplicationLine::kByHeadIdSequenceNumber);
    lines.SetRange({Variant(applicationRecordId)}, {Variant(applicationRecordId)});
    for (lines.First(); !lines.Eof(); lines.Next()) {
      copies.Insert();
      ORApplicationLineObject& from = lines.Obj();
      ORApplicationLineObject& to = copies.Obj();
      to.HeadId->SetAsInteger(newId);
      AssignFieldsValues(lines, copies, -1, "LINEID;");
      to.PaymentAmount->SetAsFloat(-from.PaymentAmount->AsFloat());
      // The marks are copied along with the other fields, but nothing has been paid or approved on
      // the credit yet.
      to.PaymentPaid->SetAsBoolean(false);
      to.PaymentApproved->SetAsBoolean(false);
      copies.Post();
    }
  });
  // Also 0 when the application was there at the first check but gone once the transaction looked
  // for it.
  return newId;
}

double GetORGrantSuggestedAmount(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& grant,
                                 double applicationAmount) {
  if (!ORGrantExists(db, fundCode, grant, false)) return 0;
  TzvTable& g = db.SharedTable(IDTABLEORGRANT);
  const double ratio = g.FieldByNameZv("GrantAmountRestrictionRatio")->AsFloat();
  const double minimum = g.FieldByNameZv("GrantAmountRestrictionMin")->AsFloat();
  const double cap = g.FieldByNameZv("GrantMaxAmount")->AsFloat();
  double result = 0;
  // For 50000 applied, a ratio of 50 and a minimum of 10000, the plain ratio gives 50000 * 50 /
  // 100 = 25000, and the ratio with the minimum taken off gives 40000 * 50 / 100 = 20000. An
  // amount below the minimum gives 0 in both. A restriction of another kind suggests 0.
  switch (g.FieldByNameZv("GrantAmountRestrictions")->AsInteger()) {
    case _cbORGSAmountIsApplicationAmount:
      result = applicationAmount;
      break;
    case _cbORGSAmountIsApplicationAmountRatio:
      result = applicationAmount < minimum ? 0 : applicationAmount * ratio / 100;
      break;
    case _cbORGSAmountIsApplicationAmountRatioWithMinConstraint:
      result = applicationAmount < minimum ? 0 : (applicationAmount - minimum) * ratio / 100;
      break;
    default:
      break;
  }
  // A cap of 0 means no cap. Rounding comes last, so the capped amount is rounded too.
  if (NotZero(cap) && result > cap) result = cap;
  return RoundNumber(result, static_cast<int16_t>(CompanyDecimals(db)));
}

// Stops at the first paid line. A batch with no lines, or an id that is not there, gives false;
// posted payment lines are not looked at.
bool ORHasPayedGrantPayments(TzvDefaultDatabase& db, int32_t paymentRecordId) {
  TzvTable& lines = db.SharedTable(IDTABLEORGRANTPAYMENTLINE);
  TzvTableState state(lines);
  state.Index(_TTableORGrantPaymentLine::kByHeadIdSequenceNumber)
      .Range({Variant(paymentRecordId)}, {Variant(paymentRecordId)});
  for (lines.First(); !lines.Eof(); lines.Next())
    if (Flag(lines, "RecordPaid")) return true;
  return false;
}

// Looks in the open payment lines first and in the posted ones only when nothing is found there.
// The first line found fills the whole result, without adding up several. All amounts stay 0 and
// the user empty when neither table has the line.
TORApplicationLinePaid ORApplicationLinePaidAmounts(TzvDefaultDatabase& db, int32_t applicationLineId) {
  TORApplicationLinePaid paid;
  for (int32_t table : {IDTABLEORGRANTPAYMENTLINE, IDTABLEORGRANTPOSTEDPAYMENTLINE}) {
    TzvTable& lines = db.SharedTable(table);
    lines.SetIndexNumber(_TTableORGrantPaymentLine::kByApplicationLine);
    if (!lines.Findkey({Variant(applicationLineId)})) continue;
    const auto amount = [&](const char* name) { return lines.FieldByNameZv(name)->AsFloat(); };
    paid.GrantAmount = amount("GrantAmount");
    paid.PaymentAmount = amount("PaymentAmount");
    paid.TaxAmount = amount("TaxAmount");
    paid.PersonalAllowanceAmount = amount("PersonalAllowanceAmount");
    paid.UnusedPersonalAllowance = amount("UnusedPersonalAllowance");
    paid.MembershipFee = amount("MembershipFee");
    paid.PaidByUser = lines.FieldByNameZv("RecordModifier")->AsString();
    break;
  }
  return paid;
}

// Walks the member's applications backwards by date, so the first one that fits is the latest and
// the search can stop there.
int32_t GetLastORApplicationGrantDate(TzvDefaultDatabase& db, const std::string& member, const std::string& fundCode,
                                      const std::string& grant, double amount, int32_t ignoreRecordId) {
  TzvTable& heads = db.SharedTable(IDTABLEORAPPLICATIONHEAD);
  TzvTableState state(heads);
  const Variant who(Rjust(_BOff_(member), kORMemberNumberWidth));
  state.Index(_TTableORApplicationHead::kByMemberDate).Range({who}, {who});
  for (heads.Last(); !heads.Bof(); heads.Prior()) {
    if (StringMin(heads.FieldByNameZv("FundCode")->AsString(), fundCode) != 0 ||
        StringMin(heads.FieldByNameZv("Grant")->AsString(), grant) != 0)
      continue;
    // The tolerance is smaller than the step between neighbouring doubles from 0.5 upwards, so
    // such amounts have to be exactly equal.
    if (std::fabs(heads.FieldByNameZv("TotalAmount")->AsFloat() - amount) > 1E-16) continue;
    if (heads.FieldByNameZv("RecordId")->AsInteger() == ignoreRecordId) continue;
    return heads.FieldByNameZv("ApplicationDate")->AsInteger();
  }
  return 0;
}

void UpdateORGrantsPaymentsStarfsmenntSendingStatus(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                                                    int32_t status) {
  _TTableORGrantPostedPaymentLine lines(&db);
  // Only one stored field is changed, so the calculated columns are not worked out for the row.
  lines.DoNotCalcFields = true;
  lines.Open();
  // The posted lines are searched with the index number of the open payment lines, so the two
  // tables must keep this key at the same place.
  lines.SetIndexNumber(_TTableORGrantPaymentLine::kByHeadIdSequenceNumber);
  if (!lines.Findkey({Variant(headId), Variant(sequenceNumber)})) return;
  lines.Edit();
  lines.Obj().StarfsmenntSendingStatus->SetAsInteger(status);
  lines.Post();
}

}  // namespace zv
