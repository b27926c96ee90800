/*
 * Keeps the four receivables tables that are keyed by a code, and works out due dates from the
 * payment terms. The functions at the end build on each other: a customer leads to a term code,
 * the code to a record, and that record's DueDate to a day, which one of them then moves off
 * weekends and holidays. They search through the database's shared tables, so a call changes the
 * index and current record there. Dates travel as packed integers, with 0 for no date. The
 * Validate methods gather broken rules and raise them at their end.
 */
#include "tables/ar/ar_terms.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_record_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/system/public_lists.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPaymentTermsFields[] = {ZV_ARPAYMENTTERMS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPaymentModesFields[] = {ZV_ARPAYMENTMODES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kInterestTermFields[] = {ZV_ARINTERESTTERM_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCollectionFields[] = {ZV_ARTERMSOFCOLLECTION_FIELDS(ZV_FIELD_DECL)};
// All four are keyed the same way: by their code and by their description.
constexpr TzvKeyDecl kCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

constexpr int kRuleBackwards = 20675;  // AR-BANKHOLIDAYDUEDATEALTERNATIVE
// GetDayOfWeek counts from Sunday as 1 to Saturday as 7; the week arithmetic in DueDate relies on
// Saturday being the highest.
constexpr int kSaturday = 7, kSunday = 1;

}  // namespace

constinit const TzvTableLayout kARPaymentTermsLayout{
    .PhysicalName = "ARPTERM", .TableId = IDTABLEARPAYMENTTERMS, .DisplayName = "Greiðsluskilmálar",
    .Fields = kPaymentTermsFields, .RecordLength = 176, .Keys = kCodeKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARPaymentTermsClass};
constinit const TzvTableLayout kARPaymentModesLayout{
    .PhysicalName = "ARPMODE", .TableId = IDTABLEARPAYMENTMODES, .DisplayName = "Greiðslumátar",
    .Fields = kPaymentModesFields, .RecordLength = 288, .Keys = kCodeKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARPaymentModesClass};
constinit const TzvTableLayout kARInterestTermLayout{
    .PhysicalName = "ARINTRST", .TableId = IDTABLEARINTERESTTERM, .DisplayName = "Vaxtaskilmálar",
    .Fields = kInterestTermFields, .RecordLength = 361, .Keys = kCodeKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARInterestTermClass};
constinit const TzvTableLayout kARTermsOfCollectionLayout{
    .PhysicalName = "ARCOTERM", .TableId = IDTABLEARTERMSOFCOLLECTION, .DisplayName = "Innheimtuskilmálar",
    .Fields = kCollectionFields, .RecordLength = 399, .Keys = kCodeKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARTermsOfCollectionClass};

ZV_TABLE_CLASS(_TTableARPaymentTerms, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARPaymentModes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARInterestTerm, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARTermsOfCollection, kTzvTableClass);

_TTableARPaymentTerms::_TTableARPaymentTerms(TzvDatabase* d) : TzvRecordTable(d, kARPaymentTermsLayout) {}
_TTableARPaymentModes::_TTableARPaymentModes(TzvDatabase* d) : TzvRecordTable(d, kARPaymentModesLayout) {}
_TTableARInterestTerm::_TTableARInterestTerm(TzvDatabase* d) : TzvRecordTable(d, kARInterestTermLayout) {}
_TTableARTermsOfCollection::_TTableARTermsOfCollection(TzvDatabase* d)
    : TzvRecordTable(d, kARTermsOfCollectionLayout) {}

// Works on the current record, so the caller must have found the term first. A fixed MonthDay
// settles the date alone; otherwise months, weeks and days are applied in that order, each
// starting from the day the step before reached. Counts of zero or below are skipped.
uint32_t _TTableARPaymentTerms::DueDate(uint32_t invoiceDate) {
  ARPaymentTermsObject& o = Obj();
  uint32_t d = invoiceDate;
  const int monthDay = o.MonthDay->AsInteger();
  if (monthDay != 0) {
    const uint32_t last = LastDayOfMonth(d);
    // A month too short for the fixed day is due on its last day: MonthDay 31 with an invoice of
    // 10 April gives 30 April.
    if (DateDay(last) < monthDay) return last;
    const uint32_t c = PackDate(DateYear(d), DateMonth(d), monthDay);
    // The fixed day may be the invoice day itself but not earlier. With MonthDay 15, an invoice of
    // 10 March is due 15 March, and one of 20 March is due 15 April.
    return c >= d ? c : IncMonth(c, 1);
  }
  const int months = o.MonthsAdded->AsInteger(), weeks = o.WeeksAdded->AsInteger(), days = o.NumberOfDays->AsInteger();
  // A term that counts past the calendar's last day is due on that day: counted on, the year
  // would run out of its place in the date (and the weeks out of their integer).
  const uint32_t kLastDay = PackDate(9999, 12, 31);
  constexpr int kCalendarYears = 10000;
  // Each limit is ten thousand years at the most months, weeks or days a year can touch, so a
  // larger count surely passes the last day. At the week limit, 7 * 530000 is 3710000, which still
  // fits an int.
  if (months > 12 * kCalendarYears || weeks > 53 * kCalendarYears || days > 366 * kCalendarYears) return kLastDay;
  // The first month counted is the invoice's own, and the result is a month's end: from 10 March,
  // 1 gives 31 March and 2 gives 30 April.
  if (months > 0) d = LastDayOfMonth(IncMonth(d, months - 1));
  if (weeks > 0) {
    // The first week runs to the Saturday of the current week, and each further one adds seven
    // days. From a Wednesday (4), 1 week moves 3 days and 2 weeks move 10; a Saturday with 1 week
    // stays put.
    d = IncDay(d, kSaturday - GetDayOfWeek(d));
    if (weeks > 1) d = IncDay(d, 7 * (weeks - 1));
  }
  // Days count from wherever months and weeks ended: 2 months and 10 days from 10 March go to 30
  // April and then 10 May.
  if (days > 0) d = IncDay(d, days);
  return DateYear(d) > 9999 ? kLastDay : d;
}

// What matters is which field changed, not its new value. DueDate looks at MonthDay first, so a
// day left standing there would hide the counts.
void _TTableARPaymentTerms::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ARPaymentTermsObject& o = Obj();
  // The fixed day of the month and the counted terms exclude each other.
  if (&field == o.MonthsAdded || &field == o.WeeksAdded || &field == o.NumberOfDays) {
    o.MonthDay->SetAsInteger(0);
  } else if (&field == o.MonthDay) {
    o.MonthsAdded->SetAsInteger(0);
    o.WeeksAdded->SetAsInteger(0);
    o.NumberOfDays->SetAsInteger(0);
  }
}

void _TTableARPaymentTerms::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ARPaymentTermsObject& o = Obj();
  TzvRuleList rules(*this);
  if (IsBlank(o.Code->AsString())) rules.Fail(o.Code, zvFormatString("Slá verður inn greiðsluskilmála.", {}, 3006177));
  if (IsBlank(o.Description->AsString()))
    rules.Fail(o.Description, zvFormatString("Slá verður inn lýsingu", {}, 3037424));
  // Zero means that no fixed day is set and passes; -1 and 32 both fail.
  if (const int day = o.MonthDay->AsInteger(); day != 0 && (day < 1 || day > 31))
    rules.Fail(o.MonthDay, zvFormatString("Mánaðardagur þarf að vera á bilinu 1..31", {}, 3040604));
  // End raises what Fail has gathered, so a new rule has to stand above it.
  rules.End();
}

void _TTableARPaymentModes::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // The cheque and virtual credit card marks stay visible only where the system country is
  // _scEngland.
  if (GetDefaultDatabase(*this).SystemCountry() != _scEngland) {
    HideField(Obj().IsChequeType);
    HideField(Obj().IsVirtualCreditcardType);
  }
}

void _TTableARPaymentModes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ARPaymentModesObject& o = Obj();
  TzvRuleList rules(*this);
  if (IsBlank(o.Code->AsString())) rules.Fail(o.Code, zvFormatString("Slá verður inn greiðsluhátt.", {}, 3006178));
  if (IsBlank(o.Description->AsString()))
    rules.Fail(o.Description, zvFormatString("Slá verður inn lýsingu", {}, 3037422));
  rules.End();
}

void _TTableARInterestTerm::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ARInterestTermObject& o = Obj();
  TzvRuleList rules(*this);
  if (IsBlank(o.Code->AsString())) rules.Fail(o.Code, zvFormatString("Slá verður inn vaxtaskilmála.", {}, 3006179));
  if (IsBlank(o.Description->AsString()))
    rules.Fail(o.Description, zvFormatString("Slá verður inn lýsingu", {}, 3037421));
  if (IsBlank(o.InterestTxt->AsString()))
    rules.Fail(o.InterestTxt, zvFormatString("Slá verður inn texta á vaxtafærslu.", {}, 3006180));
  if (LeZero(o.AmountMinimum->AsFloat()))
    rules.Fail(o.AmountMinimum,
               zvFormatString("Lágmarksupphæð skuldar verður að vera jafnt og eða stærri en núll.", {}, 3006181));
  if (LeZero(o.InterestMinimum->AsFloat()))
    rules.Fail(o.InterestMinimum,
               zvFormatString("Lágmarksupphæð vaxta verður að vera jafnt og eða stærri en núll.", {}, 3006182));
  if (LeZero(o.Rate->AsFloat()))
    rules.Fail(o.Rate, zvFormatString("Vaxtaprósenta verður að vera jafnt og eða stærri en núll.", {}, 3006183));
  rules.End();
}

void _TTableARTermsOfCollection::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Code and NextCollectionCode carry the same table id because the next step of collection is
  // another row of this table.
  fObj->Code->Viewid = IDTABLEARTERMSOFCOLLECTION;
  fObj->NextCollectionCode->Viewid = IDTABLEARTERMSOFCOLLECTION;
  fObj->ReportNumber->Viewid = IDTABLEGEREPORTS;
  fObj->ReportNumber->SubViewid = _cbARCollectionLetter;
  fObj->ForeignReportNumber->Viewid = IDTABLEGEREPORTS;
  fObj->ForeignReportNumber->SubViewid = _cbARCollectionLetter;
  HideField(fObj->Reserved1);
  HideField(fObj->Reserved2);
}

void _TTableARTermsOfCollection::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARTermsOfCollectionObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string code = o.Code->AsString();
  if (IsBlank(code)) rules.Fail(o.Code, zvFormatString("Slá verður inn innheimtuskilmála.", {}, 3006176));
  if (IsBlank(o.Description->AsString()))
    rules.Fail(o.Description, zvFormatString("Slá verður inn lýsingu", {}, 3037423));
  if (o.CollectionDateCount->AsInteger() < 0)
    rules.Fail(o.CollectionDateCount, zvFormatString("Fjöldi daga má ekki vera minna en 0.", {}, 3039464));
  // A blank next code is allowed and skips both tests below.
  if (const std::string next = o.NextCollectionCode->AsString(); !IsBlank(next)) {
    if (!ARTermsOfCollectionExists(db, next, false))
      rules.Fail(o.NextCollectionCode, zvFormatString("Næsta innheimtustig er ekki til.", {}, 3039465));
    // This test does not depend on the one before: a code not yet stored that names itself as its
    // next step breaks both rules and gets both messages.
    if (StringMin(next, code) == 0)
      rules.Fail(o.NextCollectionCode,
                 zvFormatString("Næsta innheimtustig má ekki vera sama og innheimtuskilmálarnir.", {}, 3039466));
  }
  // Report number 0 means that no letter is chosen, so it is not looked up; the foreign letter
  // follows the same rule.
  if (const int32_t report = o.ReportNumber->AsInteger(); report != 0 && !GeReportExists(db, report, false))
    rules.Fail(o.ReportNumber, zvFormatString("Innheimtubréf er ekki til.", {}, 3039467));
  if (const int32_t report = o.ForeignReportNumber->AsInteger(); report != 0 && !GeReportExists(db, report, false))
    rules.Fail(o.ForeignReportNumber, zvFormatString("Erlent innheimtubréf er ekki til.", {}, 3039468));
  rules.End();
}

// Returns 0 both for a missing invoice date and for an unknown term, so callers must be ready for
// no date. Findkey puts the shared table on the term that DueDate then reads.
uint32_t DueDateFromPaymentTerm(TzvDefaultDatabase& db, const std::string& paymentTerm, uint32_t invoiceDate) {
  if (invoiceDate == 0) return 0;
  auto& terms = static_cast<_TTableARPaymentTerms&>(db.SharedTable(&k_TTableARPaymentTermsClass));
  terms.SetIndexNumber(_TTableARPaymentTerms::kByCode);
  if (!terms.Findkey({Variant(paymentTerm)})) return 0;
  return terms.DueDate(invoiceDate);
}

uint32_t ARCustomerDueDate(TzvDefaultDatabase& db, const std::string& customer, uint32_t invoiceDate) {
  // An unknown customer is due on the invoice date itself, whereas a known customer whose term is
  // not found gets 0 from the call below.
  if (!CustomerExists(db, customer, false)) return invoiceDate;
  const std::string term = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("PaymentTerm")->AsString();
  return DueDateFromPaymentTerm(db, term, invoiceDate);
}

uint32_t DueDateFromPaymentTermAndBankHolidays(TzvDefaultDatabase& db, const std::string& paymentTerm,
                                               uint32_t invoiceDate) {
  uint32_t r = DueDateFromPaymentTerm(db, paymentTerm, invoiceDate);
  // Zero is not a day to step from, so it is handed back before the search for a working day.
  if (r == 0) return 0;
  TzvTable& holidays = db.SharedTable(IDTABLEHOLIDAYS);
  holidays.SetIndexNumber(_TTableHoliDays::kByHoliDay);
  // The direction is chosen once, before the loop, so the search cannot turn back on itself. A due
  // date on Saturday moves to Monday, or to Friday when the setting is 1.
  const int step = zv_db().GetGeCtrlNumber(kRuleBackwards) == 1 ? -1 : 1;
  for (;;) {
    // A row for the day counts only when its GeneralHoliday is set, and that field is read only
    // after Findkey has found the row.
    const bool holiday = holidays.Findkey({Variant(static_cast<int32_t>(r))}) &&
                         holidays.FieldByNameZv("GeneralHoliday")->AsBoolean();
    const int weekday = GetDayOfWeek(r);
    if (!holiday && weekday != kSaturday && weekday != kSunday) return r;
    // Each new day goes through both tests again, so a Saturday followed by a holiday on Monday
    // ends on Tuesday when stepping forwards.
    r = step > 0 ? IncDay(r, 1) : DecDay(r, 1);
  }
}

}  // namespace zv
