/*
 * Defines the two tables that hold payables interest terms and their dated rates: the fields, the
 * keys and the rules a record must meet before it is stored. Validation gathers the broken rules
 * of a record and raises them together. A dated rate is checked twice for a date already taken,
 * once while validating and once more under a lock of its term just before the write. Both checks
 * go through one method that gives the message and the field it belongs to, so the user meets the
 * same refusal whichever check finds the clash.
 */
#include "tables/ap/ap_interest_terms.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/payables_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTermFields[] = {ZV_APINTERESTTERM_FIELDS(ZV_FIELD_DECL)};
// The code key lacks kdDuplicates, so a second term with the same code is refused by the table
// itself. Descriptions may repeat.
constexpr TzvKeyDecl kTermKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

constexpr TzvFieldDecl kDateFields[] = {ZV_APINTERESTTERMDATE_FIELDS(ZV_FIELD_DECL)};
// Each key on a date allows duplicates, so the table does not stop two rates of a term from
// sharing a date. That rule rests on TakenDateRefusal alone.
constexpr TzvKeyDecl kDateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code"), "InterestDateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Code"), "InterestDateTo"}},
    {kdDuplicates | kdModifiable, {"InterestDateFrom", AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {"InterestDateTo", AltCollate("Code")}},
};

}  // namespace

constinit const TzvTableLayout kAPInterestTermLayout{
    .PhysicalName = "APINTRST", .TableId = IDTABLEAPINTERESTTERM, .DisplayName = "Vaxtaskilmálar lánardrottna",
    .Fields = kTermFields, .RecordLength = 361, .Keys = kTermKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInterestTermClass};
constinit const TzvTableLayout kAPInterestTermDateLayout{
    .PhysicalName = "APINTDAT", .TableId = IDTABLEAPINTERESTTERMDATE, .DisplayName = "Vaxtaprósentur lánardrottna",
    .Fields = kDateFields, .RecordLength = 223, .Keys = kDateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInterestTermDateClass};

ZV_TABLE_CLASS(_TTableAPInterestTerm, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAPInterestTermDate, kTzvTableClass);

_TTableAPInterestTerm::_TTableAPInterestTerm(TzvDatabase* d) : TzvRecordTable(d, kAPInterestTermLayout) {}
_TTableAPInterestTermDate::_TTableAPInterestTermDate(TzvDatabase* d)
    : TzvRecordTable(d, kAPInterestTermDateLayout) {}

void _TTableAPInterestTerm::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  APInterestTermObject& o = Obj();
  TzvRuleList rules(*this);
  if (IsBlank(o.Code->AsString())) rules.Fail(o.Code, zvFormatString("Slá verður inn vaxtaskilmála.", {}, 3024537));
  if (IsBlank(o.InterestTxt->AsString()))
    rules.Fail(o.InterestTxt, zvFormatString("Slá verður inn texta á vaxtafærslu.", {}, 3024538));
  if (LeZero(o.AmountMinimum->AsFloat()))
    rules.Fail(o.AmountMinimum,
               zvFormatString("Lágmarksupphæð skuldar verður að vera jafnt og eða stærri en núll.", {}, 3024539));
  if (LeZero(o.InterestMinimum->AsFloat()))
    rules.Fail(o.InterestMinimum,
               zvFormatString("Lágmarksupphæð vaxta verður að vera jafnt og eða stærri en núll.", {}, 3024540));
  if (LeZero(o.Rate->AsFloat()))
    rules.Fail(o.Rate, zvFormatString("Vaxtaprósenta verður að vera jafnt og eða stærri en núll.", {}, 3024541));
  rules.End();
}

void _TTableAPInterestTermDate::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  APInterestTermDateObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string code = o.Code->AsString();
  const uint32_t from = o.InterestDateFrom->AsDate();
  const uint32_t to = o.InterestDateTo->AsDate();
  if (IsBlank(code)) rules.Fail(o.Code, zvFormatString("Vaxtaskilmálar verður að vera útfylltur.", {}, 3043075));
  if (from == 0) rules.Fail(o.InterestDateFrom, zvFormatString("Gildistími frá verður að vera útfylltur.", {}, 3024202));
  if (to == 0) rules.Fail(o.InterestDateTo, zvFormatString("Gildistími til verður að vera útfylltur.", {}, 3024203));
  // Equal dates are refused as well. An empty end date counts as 0, so it breaks this rule in
  // addition to the one above.
  if (from >= to)
    rules.Fail(o.InterestDateFrom,
               zvFormatString("Gildistími frá má ekki vera yngri en gildistími til.", {}, 3024204));
  if (LeZero(o.Rate->AsFloat()))
    rules.Fail(o.Rate, zvFormatString("Vaxtaprósenta verður að vera jafnt og eða stærri en núll.", {}, 3024205));
  TField* field = nullptr;
  if (const std::string taken = TakenDateRefusal(field); !taken.empty()) rules.Fail(field, taken);
  rules.End();
  // Reached only when End has raised nothing. The mark tells InternalPost that the rules were
  // asked for this record and must be asked again under the lock.
  NoteRulesAsked();
}

std::string _TTableAPInterestTermDate::TakenDateRefusal(TField*& field) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInterestTermDateObject& o = Obj();
  const std::string code = o.Code->AsString();
  const uint32_t from = o.InterestDateFrom->AsDate();
  const uint32_t to = o.InterestDateTo->AsDate();
  // The rate itself, saved again, is no other rate with the same dates: else a stored rate could
  // never be corrected.
  const int32_t self = o.RecordId->AsInteger();
  // The exists lookups leave this shared table on the rate they found, so its RecordId tells
  // whether that rate is another one or the record being saved.
  TzvTable& shared = db.SharedTable(IDTABLEAPINTERESTTERMDATE);
  auto other = [&](bool found) { return found && shared.FieldByNameZv("RecordId")->AsInteger() != self; };
  // The start is asked before the end, so when both are taken only the start is reported. With 1
  // January to 30 June stored, 1 January to 31 March is refused on its start, and 1 April to 30
  // June on its end.
  if (other(APInterestTermDateFromExists(db, code, from, false))) {
    field = o.InterestDateFrom;
    return zvFormatString("Gildistími frá %s er nú þegar til", {FormattedDate(from)}, 3043092);
  }
  if (other(APInterestTermDateToExists(db, code, to, false))) {
    field = o.InterestDateTo;
    return zvFormatString("Gildistími til %s er nú þegar til", {FormattedDate(to)}, 3043093);
  }
  return {};
}

void _TTableAPInterestTermDate::InternalPost() {
  // No two rates of a term start or end on one date: validated, the rule is asked again under a
  // lock of the term, so that of two users adding such rates at once the later one is refused.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // Refused on the field of the date that is taken, as the validation refuses it.
  auto refuse = [this] {
    TField* field = nullptr;
    if (const std::string taken = TakenDateRefusal(field); !taken.empty()) RefuseAtTheWrite(*this, taken, field);
    return std::string();
  };
  // The lock is on the term's code, so rates of different terms do not wait for each other. The
  // write calls the base class directly, since calling this method again would start the locking
  // over.
  WriteOnceUnderCodeLock(*this, _BOff_(Obj().Code->AsString()), refuse, nullptr,
                         [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
