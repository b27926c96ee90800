/*
 * Keeps the dated availability and price rows of resource groups and answers questions from them:
 * how many units a group has on a date, whether its prices cover a period and what a booking
 * costs. Both tables store two moments but are edited through separate date and time fields, split
 * out during lookups and joined again on post. Validate checks the rules and sets a flag, which
 * InternalPost uses up when it posts under a lock for the owner and group. The query functions
 * read shared tables and rely on the existence lookups to place them on the right row.
 */
#include "tables/em/em_resource_prices.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_booking_periods.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_validation.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/in/in_items.h"
#include "tables/in/item_price_info.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Times are shown to the minute, without seconds.
constexpr const char* kClockFormat = "hh:nn";

// The whole part of a moment is its day and the fraction its clock time: 45000.75 splits into day
// 45000 and 0.75, which is 18:00.
double DatePart(double value) { return std::floor(value); }

// The four editing fields of the row's two moments, and the group's descriptions: both tables.
void CreateMomentFields(TzvTable& t) {
  // These fields have to exist before SetUpMomentFields and FillMomentFields run, as both use them
  // by name without a null test.
  t.AddLookupField("FromDate", zvFormatString("Dagur frá", {}, 3030581), ftDate, 8, nullptr, false, 0, 0);
  t.AddLookupField("ToDate", zvFormatString("Dagur til", {}, 3030582), ftDate, 8, nullptr, false, 0, 0);
  t.AddLookupField("FromTime", zvFormatString("Tími frá", {}, 3030583), ftTime, 8, nullptr, false, 0, 0);
  t.AddLookupField("ToTime", zvFormatString("Tími til", {}, 3030584), ftTime, 8, nullptr, false, 0, 0);
  t.AddLookupField("GroupDescription", zvFormatString("Nafn flokks", {}, 3030964), ftString, 61, nullptr, false, 0, 0);
  t.AddLookupField("ResourceDescription", zvFormatString("Nafn forða", {}, 3030965), ftString, 61, nullptr, false, 0,
                   0);
}

// The group field's name is a parameter because the availability table spells it GroupId and the
// price table GroupID.
void SetUpMomentFields(TzvTable& t, const char* groupField) {
  t.FieldByNameZv("FromTime")->DisplayFormat = kClockFormat;
  t.FieldByNameZv("ToTime")->DisplayFormat = kClockFormat;
  t.FieldByNameZv("ResourceCode")->Viewid = IDTABLEEMRESOURCE;
  t.FieldByNameZv(groupField)->Viewid = IDTABLEEMRESOURCEGROUP;
}

// Splits the stored moments into the editing fields: DateFrom 45000.5 gives FromDate 45000 and
// FromTime 0.5. A stored 0 gives 0 in both, which Validate later reads as a missing moment.
void FillMomentFields(TzvTable& t, const char* groupField) {
  const double from = t.FieldByNameZv("DateFrom")->AsFloat(), to = t.FieldByNameZv("DateTo")->AsFloat();
  auto put = [&](const char* name, double value) {
    TzvField* f = t.FieldByNameZv(name);
    f->SetAsFloat(value);
    // PostMoments tells a user's edit from this fill by the Modified flag, so the flag is cleared
    // after each write. Left set, it would make an untouched row look edited.
    f->SetModified(false);
  };
  put("FromDate", DatePart(from));
  put("ToDate", DatePart(to));
  put("FromTime", from - DatePart(from));
  put("ToTime", to - DatePart(to));
  TzvDefaultDatabase& db = GetDefaultDatabase(t);
  const int32_t owner = t.FieldByNameZv("OwnerRecordId")->AsInteger();
  if (TzvField* f = t.FieldByNameZv("GroupDescription"); f->Active())
    f->SetAsString(EMResourceGroupDescription(db, t.FieldByNameZv(groupField)->AsString(), owner));
  if (TzvField* f = t.FieldByNameZv("ResourceDescription"); f->Active())
    f->SetAsString(EMResourceDescription(db, t.FieldByNameZv("ResourceCode")->AsString(), owner));
}

// The edited moments: date field plus time field.
double EditedFrom(TzvTable& t) { return t.FieldByNameZv("FromDate")->AsFloat() + t.FieldByNameZv("FromTime")->AsFloat(); }
// Two blank parts add up to 0, the value Validate treats as not filled in.
double EditedTo(TzvTable& t) { return t.FieldByNameZv("ToDate")->AsFloat() + t.FieldByNameZv("ToTime")->AsFloat(); }

// Writes edited moments back into DateFrom and DateTo around the inherited post, in one transaction.
template <class F>
void PostMoments(TzvTable& t, F&& inheritedPost) {
  auto modified = [&](const char* name) { return t.FieldByNameZv(name)->Modified(); };
  // Changing either part marks the whole side as edited, since the stored moment is rebuilt from
  // date and time together.
  const bool fromEdited = modified("FromDate") || modified("FromTime");
  const bool toEdited = modified("ToDate") || modified("ToTime");
  // With no edited moment there is nothing to write back, so the inherited post runs without a
  // transaction of its own here.
  if (!fromEdited && !toEdited) {
    inheritedPost();
    return;
  }
  RunInTransaction(t.Database(), [&] {
    // Only the edited side is rewritten. Setting FromTime to 0.25 on day 45000 stores 45000.25 in
    // DateFrom and leaves DateTo as it was. The writes must precede the inherited post, which
    // would otherwise store the old moments.
    if (fromEdited) t.FieldByNameZv("DateFrom")->SetAsFloat(EditedFrom(t));
    if (toEdited) t.FieldByNameZv("DateTo")->SetAsFloat(EditedTo(t));
    inheritedPost();
  });
}


// The owner and group whose rows a dated row may not overlap, as the key of their lock.
std::string OwnersGroup(TzvTable& t, const char* groupField) {
  // The slash keeps pairs apart that would otherwise run together: owner 1 with group "23" gives
  // "1/23", owner 12 with group "3" gives "12/3".
  return t.FieldByNameZv("OwnerRecordId")->AsString() + "/" + _BOff_(t.FieldByNameZv(groupField)->AsString());
}

// A copy of the values of one price row, so that the pricing loops can go on without depending on
// where the shared table stands.
struct TPriceRow {
  int32_t RecordId = 0;
  std::string ResourceCode, GroupID, ItemCode;
  int32_t OwnerRecordId = 0;
  double DateFrom = 0, DateTo = 0;
};

// The group's price rows that end on or after the day, in the order of their end (ties by record).
std::vector<TPriceRow> PriceRowsFrom(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecId,
                                     double day) {
  TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEPRICES);
  t.SetIndexNumber(kEMResourcePricesByOwnerAndGroup);
  // Lower and upper bound are the same pair, in the index's order of owner and then group, so the
  // walk stays within one group of one owner.
  t.SetRange({Variant(ownerRecId), Variant(groupId)}, {Variant(ownerRecId), Variant(groupId)});
  std::vector<TPriceRow> rows;
  for (t.First(); !t.Eof(); t.Next()) {
    TPriceRow row{t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv("ResourceCode")->AsString(),
                  t.FieldByNameZv("GroupID")->AsString(),  t.FieldByNameZv("ItemCode")->AsString(),
                  t.FieldByNameZv("OwnerRecordId")->AsInteger(), t.FieldByNameZv("DateFrom")->AsFloat(),
                  t.FieldByNameZv("DateTo")->AsFloat()};
    // Callers pass a whole day, so a row that ended at 10:00 on that day is still kept.
    if (row.DateTo >= day) rows.push_back(std::move(row));
  }
  // The callers count on this order, which is made here and not taken from the index. Rows ending
  // 45005 and 45010 come in that order wherever they begin, and the record id makes ties come out
  // the same each time.
  std::stable_sort(rows.begin(), rows.end(), [](const TPriceRow& a, const TPriceRow& b) {
    return a.DateTo != b.DateTo ? a.DateTo < b.DateTo : a.RecordId < b.RecordId;
  });
  return rows;
}

}  // namespace

// Availability rows.

void _TTableEMResourceAvailability::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  CreateMomentFields(*this);
}
void _TTableEMResourceAvailability::DoCreateFields() {
  TzvTable::DoCreateFields();
  SetUpMomentFields(*this, "GroupId");
}
void _TTableEMResourceAvailability::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  // An edit of the moments' lookup fields alone must still post.
  SetModified(true);
}
// The split runs after the inherited lookups and leaves the four moment fields unmarked, ready to
// show which of them the user changes.
void _TTableEMResourceAvailability::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  FillMomentFields(*this, "GroupId");
}
// The edited moments are read before the post and captured by the overlap test. Exchanging the
// flag hands over whether Validate has passed and clears it at once, so one validation vouches for
// one post only; a later post without it passes false.
void _TTableEMResourceAvailability::InternalPost() {
  const double from = EditedFrom(*this), to = EditedTo(*this);
  PostDatedRowUnderFamilyLock(
      *this, OwnersGroup(*this, "GroupId"), std::exchange(fRulesValidated, false),
      [&] {
        return EMResourceAvailabilityDatesIntersect(GetDefaultDatabase(*this),
                                                    FieldByNameZv("OwnerRecordId")->AsInteger(),
                                                    FieldByNameZv("GroupId")->AsString(),
                                                    FieldByNameZv("RecordId")->AsInteger(), from, to);
      },
      [this] { PostMoments(*this, [this] { TzvTable::InternalPost(); }); });
}

// Works on the edited moments, not on DateFrom and DateTo, because those are not rewritten until
// PostMoments runs.
void _TTableEMResourceAvailability::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TEMValidation rules(*this);
  const double from = EditedFrom(*this), to = EditedTo(*this);
  TzvField* fromField = FieldByNameZv("FromDate");
  if (from == 0) rules.Fail(fromField, zvFormatString("Nauðsynlegt að skrá tímabil frá.", {}, 3032718));
  if (to == 0) rules.Fail(FieldByNameZv("ToDate"), zvFormatString("Nauðsynlegt að skrá tímabil til.", {}, 3032719));
  // Equal moments are refused as well, so an availability row must have some length.
  if (from >= to) rules.Fail(fromField, zvFormatString("Tímabil til verður að vera seinna en tímabil frá", {}, 3032720));
  // Zero is allowed and states that nothing is available in the period; only negative numbers are
  // refused.
  if (FieldByNameZv("Availability")->AsInteger() < 0)
    rules.Fail(FieldByNameZv("Availability"), zvFormatString("Fjöldi má ekki vera minni en 0.", {}, 3034486));
  if (EMResourceAvailabilityDatesIntersect(GetDefaultDatabase(*this), FieldByNameZv("OwnerRecordId")->AsInteger(),
                                           FieldByNameZv("GroupId")->AsString(),
                                           FieldByNameZv("RecordId")->AsInteger(), from, to))
    rules.Fail(fromField, zvFormatString("Dagsetningar á þessari færslu skarast á við aðra færslu", {}, 3033940));
  rules.Done();
  // Set last, so that a Done that throws leaves the flag as it was and the post does not take the
  // rules as passed.
  fRulesValidated = true;
}

// Price rows.

void _TTableEMResourcePrices::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  CreateMomentFields(*this);
  // The item fields are filled from the item table in DoOnLookupfields, which puts their names
  // together from the price level, so the naming pattern has to be kept.
  AddLookupField("ItemDescription", zvFormatString("Vörulýsing", {}, 3032877), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("UnitPrice1WithTax", zvFormatString("Verð 1 m/vsk", {}, 3038491), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("UnitPrice1WithoutTax", zvFormatString("Verð 1", {}, 3038492), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("UnitPrice2WithTax", zvFormatString("Verð 2 m/vsk", {}, 3038493), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("UnitPrice2WithoutTax", zvFormatString("Verð 2", {}, 3038494), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("UnitPrice3WithTax", zvFormatString("Verð 3 m/vsk", {}, 3038495), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("UnitPrice3WithoutTax", zvFormatString("Verð 3", {}, 3038496), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("ItemRecID", zvFormatString("Auðkenni vöru", {}, 3033939), ftInteger, 4, nullptr, false, 0, 0);
}
void _TTableEMResourcePrices::DoCreateFields() {
  TzvTable::DoCreateFields();
  SetUpMomentFields(*this, "GroupID");
  FieldByNameZv("ItemCode")->Viewid = IDTABLEINITEMS;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Levels 2 and 3 are hidden as pairs: with level 2 switched off, both UnitPrice2WithTax and
  // UnitPrice2WithoutTax disappear. Level 1 is not tested here.
  for (int level : {2, 3})
    if (!GetPriceVisible(db, level))
      for (const char* suffix : {"WithTax", "WithoutTax"})
        FieldByNameZv("UnitPrice" + std::to_string(level) + suffix)->SetVisible(false);
}
void _TTableEMResourcePrices::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  // Date and time edits touch only lookup fields, so the row is marked by hand to make sure that
  // it is posted.
  SetModified(true);
}
void _TTableEMResourcePrices::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  FillMomentFields(*this, "GroupID");
  const bool wanted = FieldByNameZv("ItemDescription")->Active() || FieldByNameZv("UnitPrice1WithTax")->Active() ||
                      FieldByNameZv("UnitPrice1WithoutTax")->Active();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // One lookup serves all the item fields: ItemCodeExists leaves the shared item table on the
  // item, and the copies below read from there. With an unknown item nothing is copied.
  if (!wanted || !ItemCodeExists(db, FieldByNameZv("ItemCode")->AsString(), false)) return;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  auto copy = [&](const char* name, const std::string& itemField) {
    if (TzvField* f = FieldByNameZv(name); f->Active()) f->SetAsVariant(items.FieldByNameZv(itemField)->AsVariant());
  };
  copy("ItemDescription", "Description");
  for (const char* level : {"1", "2", "3"}) {
    copy(("UnitPrice" + std::string(level) + "WithTax").c_str(), "UnitPrice" + std::string(level) + "WithTax");
    // The names differ between the tables: the item's plain UnitPrice1 is the price without tax
    // and goes into UnitPrice1WithoutTax.
    copy(("UnitPrice" + std::string(level) + "WithoutTax").c_str(), "UnitPrice" + std::string(level));
  }
  copy("ItemRecID", "RecordId");
}
// Same course as the availability post, with the price table's own overlap test: take the edited
// moments, use up the validation flag, then post under the key of owner and group.
void _TTableEMResourcePrices::InternalPost() {
  const double from = EditedFrom(*this), to = EditedTo(*this);
  PostDatedRowUnderFamilyLock(
      *this, OwnersGroup(*this, "GroupID"), std::exchange(fRulesValidated, false),
      [&] {
        return EMResourcePricesDatesIntersect(GetDefaultDatabase(*this), FieldByNameZv("OwnerRecordId")->AsInteger(),
                                              FieldByNameZv("GroupID")->AsString(),
                                              FieldByNameZv("RecordId")->AsInteger(), from, to);
      },
      [this] { PostMoments(*this, [this] { TzvTable::InternalPost(); }); });
}

void _TTableEMResourcePrices::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TEMValidation rules(*this);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const double from = EditedFrom(*this), to = EditedTo(*this);
  TzvField* item = FieldByNameZv("ItemCode");
  if (_BOff_(item->AsString()).empty())
    rules.Fail(item, zvFormatString("Nauðsynlegt að fylla út vörunúmer.", {}, 3032150));
  else if (!ItemCodeExists(db, item->AsString(), false))
    rules.Fail(item, zvFormatString("Vörunúmer er ekki til.", {}, 3030559));
  TzvField* fromField = FieldByNameZv("FromDate");
  if (from == 0) rules.Fail(fromField, zvFormatString("Nauðsynlegt að skrá tímabil frá.", {}, 3032718));
  if (to == 0) rules.Fail(FieldByNameZv("ToDate"), zvFormatString("Nauðsynlegt að skrá tímabil til.", {}, 3032719));
  // Equal moments pass here, unlike in the availability rules, so a price row may begin and end on
  // the same day.
  if (from > to)
    rules.Fail(FieldByNameZv("ToDate"), zvFormatString("Dagur til má ekki vera á undan en degi frá.", {}, 3031301));
  // The same test is handed to the post, where it can be made under the lock; here it gives the
  // user the message on the date field.
  if (EMResourcePricesDatesIntersect(db, FieldByNameZv("OwnerRecordId")->AsInteger(),
                                     FieldByNameZv("GroupID")->AsString(), FieldByNameZv("RecordId")->AsInteger(),
                                     from, to))
    rules.Fail(fromField, zvFormatString("Dagsetningar á þessari færslu skarast á við aðra færslu", {}, 3033940));
  rules.Done();
  fRulesValidated = true;
}

// The facade's operations.

int32_t GetEMResourceAvailability(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId,
                                  double date) {
  // An unknown group has nothing available. A found one is left current in the shared table, which
  // the next lines read.
  if (!EMResourceGroupExists(db, groupId, ownerRecordId, false)) return 0;
  TzvTable& groups = db.SharedTable(IDTABLEEMRESOURCEGROUP);
  // Without dated availability the group's fixed Count answers for any date, and the availability
  // rows are not read.
  if (!groups.FieldByNameZv("DatePeriodAvailability")->AsBoolean()) return groups.FieldByNameZv("Count")->AsInteger();
  TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEAVAILABILITY);
  t.SetIndexNumber(kEMResourceAvailabilityByOwnerAndGroup);
  t.SetRange({Variant(ownerRecordId), Variant(groupId)}, {Variant(ownerRecordId), Variant(groupId)});
  // The first row without a resource code whose range holds the date decides. Both ends belong to
  // the range: for a row from 45000 to 45010, date 45010 matches and 45010.5 does not.
  for (t.First(); !t.Eof(); t.Next())
    if (_BOff_(t.FieldByNameZv("ResourceCode")->AsString()).empty() && t.FieldByNameZv("DateFrom")->AsFloat() <= date &&
        date <= t.FieldByNameZv("DateTo")->AsFloat())
      return t.FieldByNameZv("Availability")->AsInteger();
  // A group that uses dated availability but has no row for the date counts as having none, not as
  // having its fixed Count.
  return 0;
}

std::string GetEMResourceBookingDefaultPriceItemCode(TzvDefaultDatabase& db, const std::string& groupId,
                                                     int32_t ownerRecId, double dateFrom, double) {
  // Rows come in the order of their end, so the front one is the first to end on or after the
  // start day. No such row gives an empty string; the last parameter plays no part.
  const std::vector<TPriceRow> rows = PriceRowsFrom(db, groupId, ownerRecId, DatePart(dateFrom));
  return rows.empty() ? std::string() : rows.front().ItemCode;
}

// Walks the rows by their end and tracks how far they reach without a gap. The string lists the
// ranges walked, one to a line: it stops at the row that completes the cover, but runs through all
// rows when cover fails.
bool IsResourceGroupPriceSetupOK(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecId,
                                 double periodFrom, double periodTo, std::string& resourcePricesString) {
  resourcePricesString.clear();
  bool result = false, gap = false, first = true;
  double covered = DatePart(periodFrom);
  for (const TPriceRow& row : PriceRowsFrom(db, groupId, ownerRecId, DatePart(periodFrom))) {
    const std::string from = DateTimeToString(row.DateFrom, ""), to = DateTimeToString(row.DateTo, "");
    if (!resourcePricesString.empty()) resourcePricesString += "\n";
    resourcePricesString += from + " - " + to;
    // A row that ends before it begins makes the whole setup meaningless, so this throws instead
    // of returning false. The string already holds the offending range by then.
    if (row.DateTo < row.DateFrom)
      throw Exception(zvFormatString(
          "Verðuppsetning fyrir forðaflokk %s - %s er ekki rétt.%sDagsetning frá er á eftir dagsetningu til (%s - %s)",
          {groupId, EMResourceGroupDescription(db, groupId, ownerRecId), std::string("\n"), from, to}, 3034427));
    // The first row gets its own test because the day's grace below would let it begin a day late:
    // for a period from 45000, a row from 45001 passes there but is a gap here.
    if (first && row.DateFrom > periodFrom) {
      result = false;
      gap = true;
    }
    if (DatePart(row.DateFrom) > covered) {
      covered += 1;  // a row may begin the day after the previous one ends
      // With cover up to 45005, a row from 45006 lifts covered to 45006 and passes, while one from
      // 45007 is still beyond it and leaves a gap. A gap is never cleared afterwards.
      if (DatePart(row.DateFrom) > covered) {
        result = false;
        gap = true;
      }
    }
    covered = row.DateTo;
    first = false;
    // The only way to true. For the period 45000 to 45010, rows 45000 to 45005 and 45006 to 45010
    // reach the end at the second row.
    if (covered >= periodTo && !gap) return true;
  }
  // Reached when the rows ran out before the period's end, when there was a gap or when there were
  // no rows; result is false in each case.
  return result;
}

std::unique_ptr<TItemPriceInfo> GetEMResourceBookingDefaultPrices(TzvDefaultDatabase& db, const std::string& groupId,
                                                                  int32_t ownerRecId, double dateFrom, double dateTo,
                                                                  int32_t, const std::string& currencyCode,
                                                                  int32_t priceGroup, bool includeHotelStayFee) {
  // Null means that the group is unknown. A known group without usable rows gives an object to
  // which no prices were added, so callers have to tell the two apart.
  if (!EMResourceGroupExists(db, groupId, ownerRecId, false)) return nullptr;
  TzvTable& groups = db.SharedTable(IDTABLEEMRESOURCEGROUP);
  const int32_t type = groups.FieldByNameZv("ResourcePriceType")->AsInteger();
  const std::string periodGroup = _BOff_(groups.FieldByNameZv("ResourceBookingPeriod")->AsString());
  // Price groups count from 0 and the item's price fields from 1, so group 0 reads
  // UnitPrice1WithTax.
  const std::string level = std::to_string(priceGroup + 1);
  const bool local = IsLocalCurrency(db, currencyCode);
  const std::string localCode = LocalCurrency(db);
  auto info = std::make_unique<TItemPriceInfo>();
  // These two types disregard the clock, so the times are cut off before the span and the rows'
  // parts are measured: 45000.6 becomes 45000.
  if (type == kEMPricePerBooking || type == kEMPricePerWholeDay) {
    dateFrom = DatePart(dateFrom);
    dateTo = DatePart(dateTo);
  }
  // The length of the whole booking under the price type; each row's part is weighed against it
  // below.
  const double span = EMDaysByPriceType(db, type, periodGroup, dateFrom, dateTo);
  const std::vector<TPriceRow> rows = PriceRowsFrom(db, groupId, ownerRecId, DatePart(dateFrom));
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  auto* itemTable = dynamic_cast<_TTableINItems*>(&items);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TPriceRow& row = rows[i];
    // Rows are ordered by their end, but since rows of one group may not overlap, their beginnings
    // rise too and no later row can reach the booking.
    if (row.DateFrom > dateTo) break;
    // PriceRowsFrom selects by whole day, so a row that ended earlier on the starting day can
    // still turn up and is passed over here.
    if (row.DateTo < dateFrom) continue;
    const double s = std::max(row.DateFrom, dateFrom);
    double e = row.DateTo;
    // Consecutive whole-day rows meet at midnight: the row runs up to the next one.
    if (i + 1 < rows.size() && rows[i + 1].DateFrom == row.DateTo + 1) e = row.DateTo + 1;
    // For a booking from 45004 to 45008 over rows 45000 to 45005 and 45006 to 45010, the first
    // part runs 45004 to 45006 and the second 45006 to 45008, with no day lost between them.
    e = std::min(e, dateTo);
    const double days = EMPricePeriodDays(db, type, periodGroup, s, e);
    if (days <= 0) continue;
    // A span of 0 takes the full share, which also avoids dividing by zero. The cap keeps a row
    // from weighing more than the whole booking.
    const double share = span == 0 || type == kEMPricePerBooking ? 1 : std::min(days / span, 1.0);
    if (ItemCodeExists(db, row.ItemCode, false)) {
      const double price = items.FieldByNameZv("UnitPrice" + level + "WithTax")->AsFloat();
      const double cost = items.FieldByNameZv("CostPriceWTax")->AsFloat();
      double curPrice = price;
      if (!local) {
        // A price set for the currency on the item itself goes before conversion of the local
        // price. The table's type is tested because the shared table is held as a plain TzvTable.
        if (itemTable != nullptr && itemTable->HasCurrencyPrice(currencyCode))
          curPrice = itemTable->GetCurrencyUnitPriceWithTax(currencyCode, priceGroup + 1);
        else
          curPrice = ConvertCurrencySell(db, price, localCode, currencyCode);
      }
      // Read while the shared item table still stands on the row's item, before the fee lookup is
      // called.
      const std::string feeItem = _BOff_(items.FieldByNameZv("ExtraFeeItemCode")->AsString());
      const bool stayItem = items.FieldByNameZv("ItemClass")->AsInteger() == _cbHotelStayItem;
      // Unit figures become an average weighted by share, and totals multiply that by the span.
      // Two rows at 100 and 120 with share 0.5 each over a span of 4 give a unit price of 110 and
      // a total of 440.
      info->UnitPriceWithTax += price * share;
      info->CostPriceWithTax += cost * share;
      info->CurAmountWithTax += curPrice * share;
      info->TotalCostPriceWithTax += cost * share * span;
      info->TotalAmountWithTax += price * share * span;
      info->TotalCurAmountWithTax += curPrice * share * span;
      // The fee is added only on request, and only for a hotel stay item that names a fee item. It
      // raises the price and currency amounts but not the cost, and is looked up for the booking's
      // end date.
      if (includeHotelStayFee && !feeItem.empty() && stayItem) {
        double fee = 0, feeWithTax = 0;
        GetEMHotelStayFeePricesForDate(db, feeItem, dateTo, fee, feeWithTax);
        const double curFee = local ? feeWithTax : ConvertCurrencySell(db, feeWithTax, localCode, currencyCode);
        info->UnitPriceWithTax += feeWithTax * share;
        info->TotalAmountWithTax += feeWithTax * share * span;
        info->CurAmountWithTax += curFee * share;
        info->TotalCurAmountWithTax += curFee * share * span;
      }
    }
    // An entry is added even when the item was not found, so the list shows each row that took
    // part. Its dates are the row's own, while NumberOfDays covers only the part within the
    // booking.
    auto price = std::make_unique<TzvEMResourcePrice>();
    price->RecordId = row.RecordId;
    price->ResourceCode = row.ResourceCode;
    price->GroupID = row.GroupID;
    price->OwnerRecordId = row.OwnerRecordId;
    price->DateFrom = row.DateFrom;
    price->DateTo = row.DateTo;
    price->ItemCode = row.ItemCode;
    price->NumberOfDays = days;
    // Ownership of the entry passes to info here, so price must not be used after this line.
    info->AddResourcePrice(std::move(price));
    // A per-booking price is charged once: the row in force at the booking's start prices it.
    if (type == kEMPricePerBooking) break;
  }
  return info;
}

}  // namespace zv
