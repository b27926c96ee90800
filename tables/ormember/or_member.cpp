/*
 * Adds member rules and computed columns to the customer file's table. Creating the fields reads
 * the settings, makes the computed columns and finds the fund columns again by name; the lookup
 * pass then fills them for a row, largely from the database's member cache, whose items it
 * completes on demand. A post compares old and new values, copies the member to the main company,
 * writes the record and its logs, and finally drops his cache item so the next lookup works him
 * out anew. The free functions convert family-state codes, list the members a payer pays for and
 * install the table for the person columns.
 */
#include "tables/ormember/or_member.h"

#include <algorithm>

#include "foundation/utf8.h"

#include <cmath>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/member_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/communication_log.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/task_services.h"
#include "tables/or/member_lock.h"
#include "tables/or/member_system.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "tables/ormember/member_from_journal.h"
#include "tables/or/member_workplace.h"
#include "tables/ormember/ormember_ports.h"
#include "tables/ormember/ormember_ports_for_or.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The two subgroup settings hold the group whose subgroups a column shows; DoCreateCalcFields
// reads them once and keeps them in fFromGroup1 and fFromGroup2.
constexpr int32_t kFromGroup1 = 24755;              // "OR-SUBGROUPSFROMGROUPINMEMBER_1"
constexpr int32_t kFromGroup2 = 24756;              // "OR-SUBGROUPSFROMGROUPINMEMBER_2"
constexpr int32_t kDoNotUpdateFromSubCompanies = 24913;  // "OR-DONOTUPDATEMEMBERSFROMSUBCOMPANYS"
// Has an effect only on a change of Blocked to true, and kBlockPaidForWithMember is asked only
// when this one is 1.
constexpr int32_t kDisableFeeWithMember = 25925;    // "ORDISABLEFEEWITHTHEMEMBMER"
constexpr int32_t kBlockPaidForWithMember = 25936;  // "ORBLOCKPAIDFORWITHTHEMEMBER"

// The cached member columns by name, with the flag saying each is computed.
const char* const kCachedColumns[] = {"CareerAge",        "LastJobRatio",   "HasCommunication",
                                      "HasOrMemberFee",   "MemberAge",      "SubgroupsFromGroup1",
                                      "SubgroupsFromGroup2", "LatestEducationDescription", "MembershipNumber",
                                      "MemberStartYear"};
// Must not exceed the length of fActiveInFund and fActiveInFundNumber in the header, which are
// filled up to this count without a further check.
constexpr int kMaxFundColumns = 20;

// Null both for a column that does not exist and for one switched off, so callers skip the work
// behind a column nobody reads.
TzvField* Column(TzvTable& table, const char* name) {
  TzvField* f = table.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

// Years and months of a count of months: whole years plus the remaining whole months as hundredths.
double YearsAndMonths(double months) {
  // The hundredths are months, not a decimal part of a year: 27.5 months give 2 years and 27 % 12
  // = 3 months, so 2.03, and 35 months give 2.11. Two such results cannot simply be added or
  // averaged.
  return std::trunc(months / 12) + static_cast<double>(static_cast<int64_t>(std::trunc(months)) % 12) / 100;
}

// Walks the member's periods (index 1 from the member number) and counts their months, each
// period starting no earlier than the end already counted.
struct PeriodWalk {
  double Months = 0;
  // The latest end counted so far. It moves forward only, which is what keeps overlapping periods
  // from being counted twice.
  uint32_t RunningEnd = 0;
  // Stands in for the end of a period that has none; an end that is given is used as it stands.
  uint32_t Until = 0;
  // With January to June counted, a period from April to December adds only the time from the end
  // of June on, and one from February to May adds nothing. Time before RunningEnd is not made up
  // for later, so the rows should arrive in order of their start. A period without a start is
  // skipped.
  void Add(uint32_t from, uint32_t to) {
    if (from == 0) return;
    const uint32_t start = from < RunningEnd ? RunningEnd : from;
    const uint32_t end = to != 0 ? to : Until;
    if (end < RunningEnd) return;
    RunningEnd = end;
    if (start < end) Months += NumberOfMonthsEx(start, end);
  }
};

}  // namespace

ZV_TABLE_CLASS(_TTableORMember, k_TTableARCustomerClass);

_TTableORMember::_TTableORMember(TzvDatabase* database)
    : _TTableARCustomer(database), fMemberWorkplace(std::make_unique<TMemberWorkplace>(*this)) {
  fWorkingWithType = _cbCRTMember;
}

// Defined here because the header only forward-declares TMemberWorkplace, and the unique_ptr needs
// the complete type to destroy it.
_TTableORMember::~_TTableORMember() = default;

void _TTableORMember::DoCreateCalcFields() {
  _TTableARCustomer::DoCreateCalcFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before the columns are made, since the subgroup columns take the groups' names as labels.
  // DoCreateFields and DoOnLookupfields use these same copies, so a changed setting shows once the
  // columns are created again.
  fFromGroup1 = db.GetGeCtrlString(kFromGroup1);
  fFromGroup2 = db.GetGeCtrlString(kFromGroup2);
  AddLookupField("Age", zvFormatString("Aldur", {}, 3022745), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("IsActive", zvFormatString("Virkur", {}, 3026333), ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("MemberAge", zvFormatString("Félagsaldur", {}, 3022744), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("MemberStartYear", zvFormatString("Meðlimur síðan", {}, 3036520), ftDate, 4, nullptr, false, 0,
                 0);
  AddLookupField("CareerAge", zvFormatString("Starfsaldur", {}, 3022746), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("LastJobRatio", zvFormatString("Starfshlutfall", {}, 3031684), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("SubgroupsFromGroup1", ORGroupName(db, ORGroupType::kMembers, fFromGroup1), ftString, 51, nullptr,
                 false, 0, 0);
  AddLookupField("SubgroupsFromGroup2", ORGroupName(db, ORGroupType::kMembers, fFromGroup2), ftString, 51, nullptr,
                 false, 0, 0);
  AddLookupField("MembershipNumber", zvFormatString("Félagsnúmer", {}, 3029080), ftString, 13, nullptr, false, 0,
                 0);
  AddLookupField("HasCommunication", zvFormatString("Á samskiptafærslur", {}, 3036521), ftBoolean, 1, nullptr, false,
                 0, 0);
  AddLookupField("HasOrMemberFee", zvFormatString("Á gjaldafærslu", {}, 3045072), ftBoolean, 1, nullptr, false, 0,
                 0);
  AddLookupField("FirstName", zvFormatString("Fornafn", {}, 3045937), ftString, 13, nullptr, false, 0, 0);
  AddLookupField("LatestEducationDescription", zvFormatString("Lýsing nýjustu menntunar", {}, 3047738), ftString, 61,
                 nullptr, false, 0, 0);
  // The columns can be created more than once on one table; codes of an earlier round must not
  // stay behind at positions that are no longer filled.
  for (std::string& code : fActiveInFundNumber) code.clear();
  if (gOnGetActiveInFund.Filled() && LoadGetActiveInFund) {
    _TTableDoFund funds(Database());
    funds.DoNotCalcFields = true;
    funds.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    int taken = 0;
    // Walks the funds in the order of the index by code; once 20 columns are made, further funds
    // get none.
    for (funds.First(); !funds.Eof() && taken < kMaxFundColumns; funds.Next()) {
      if (!funds.Obj().ShowCompliesFundRulesOnMember->AsBoolean()) continue;
      // Numbered by columns made, not by the fund's place in its table. If the first fund is not
      // shown on members and the next two are, those two become ActiveInFund0 and ActiveInFund1.
      // DoCreateFields depends on there being no gap.
      AddLookupField("ActiveInFund" + std::to_string(taken), funds.Obj().Name->AsString(), ftBoolean, 1, nullptr,
                     false, 0, 0);
      // The code goes to the same position as the column's number, which is how DoOnLookupfields
      // knows which fund to ask about.
      fActiveInFundNumber[taken++] = funds.Obj().FundCode->AsString();
    }
  }
  fMemberWorkplace->DoCreateCalcFields();
}

void _TTableORMember::DoCreateFields() {
  _TTableARCustomer::DoCreateFields();
  fMemberWorkplace->DoCreateFields();
  // Off until asked for: each member costs a walk of its careers.
  fMemberWorkplace->SetActive(false);
  Obj().Blocked->SetDisplayLabel(zvFormatString("Óvirkur", {}, 3022743));
  for (const char* name : {"SubgroupsFromGroup1", "SubgroupsFromGroup2"}) {
    // Position 18 is the digit after the 18 letters of "SubgroupsFromGroup"; a renamed column
    // would need another position.
    const std::string& group = name[18] == '1' ? fFromGroup1 : fFromGroup2;
    // Hiding does more than take the column out of sight: SetFieldActiveStatus refuses to switch
    // on a subgroup column that is not visible.
    if (TzvField* f = FieldByNameZv(name); f != nullptr && BOff(group).empty()) f->SetVisible(false);
  }
  // Pointers from an earlier creation are dropped first, as they may point to fields that no
  // longer exist.
  fActiveInFoundCount = 0;
  for (TzvField*& f : fActiveInFund) f = nullptr;
  // Counts up from 0 until a name is missing, so the count is that of the columns really made:
  // with ActiveInFund0 and ActiveInFund1 present it stops at 2. Without the hook or
  // LoadGetActiveInFund it stays 0.
  while (fActiveInFoundCount < kMaxFundColumns) {
    TzvField* f = FieldByNameZv("ActiveInFund" + std::to_string(fActiveInFoundCount));
    if (f == nullptr) break;
    fActiveInFund[fActiveInFoundCount++] = f;
  }
}

TzvField* _TTableORMember::GetActiveInFund(int index) const {
  if (index < 0 || index >= fActiveInFoundCount)
    // As the engine's own range check: the system's text is the raw text, the user reads its words.
    DbError("Index \"%d\" out of range for field ActiveInFund", {index}, dberr::RangeError);
  return fActiveInFund[index];
}

// Checked against the columns found rather than the codes stored, so both getters accept the same
// positions.
std::string _TTableORMember::GetActiveInFundNumber(int index) const {
  if (index < 0 || index >= fActiveInFoundCount)
    DbError("Index \"%d\" out of range for ActiveInFundNumber", {index}, dberr::RangeError);
  return fActiveInFundNumber[index];
}

void _TTableORMember::SetFieldActiveStatus(TzvField& field, bool active) {
  _TTableARCustomer::SetFieldActiveStatus(field, active);
  // The base has already switched the field on, so it is switched off again here. The 14 letters
  // cover both subgroup columns, and the return keeps a refused column from changing the status
  // held in the cache.
  if (active && (&field == FieldByNameZv("TheMemo") ||
                 (StringMin(field.FieldName().substr(0, 14), "SubgroupsFromG") == 0 && !field.Visible()))) {
    field.SetActive(false);
    return;
  }
  for (const char* name : kCachedColumns) {
    if (StringMin(field.FieldName(), name) != 0) continue;
    TzvDatabaseCache& cache = GetDefaultDatabase(*this).DatabaseCache();
    // The status lives in the database's cache, not in this table, so tables on the same database
    // share it. Only a real change empties the cache; repeating the present status costs nothing.
    if (active != cache.MemberFieldActiveStatus(name)) {
      if (active) cache.CleanMemberCache();
      cache.SetFieldActiveStatus(name, active);
    }
    return;
  }
}

// Columns that need no other table are computed directly. For the cached ones each block tests the
// item's own flag, computes the value if it is missing, sets the flag and then copies the value to
// the field, so a later pass over the same member reads no tables for them.
void _TTableORMember::DoOnLookupfields() {
  _TTableARCustomer::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = Obj();
  const std::string number = o.Number->AsString();
  if (TzvField* f = Column(*this, "Age")) {
    const uint32_t birthday = o.BirthDay->AsInteger();
    // Whole years by an average year of 365.25 days: 14,610 days give 40 and 14,609 give 39. No
    // birthday gives 0. The age is reckoned to today, whatever CompareAgeDate says.
    f->SetAsInteger(birthday == 0 ? 0
                                  : static_cast<int32_t>((PervasiveDateToDate(MachineDate()) - PervasiveDateToDate(birthday)) /
                                                         365.25));
  }
  if (TzvField* f = Column(*this, "IsActive")) f->SetAsBoolean(!o.Blocked->AsBoolean());
  if (TzvField* f = Column(*this, "FirstName")) {
    const std::string name = o.Name->AsString();
    // A name without a space is taken whole, because find then returns npos and substr runs to the
    // end.
    f->SetAsString(name.substr(0, name.find(' ')));
  }
  TzvDatabaseCache& cache = db.DatabaseCache();
  // The cache owns the item; the pointer is used for the rest of the pass, so nothing in between
  // may remove this member from the cache.
  TMemberCacheItem* item = cache.GetMemberCache(number);
  if (item == nullptr) item = &cache.PutMemberCache(number, std::make_unique<TMemberCacheItem>());
  const uint32_t until = CompareAgeDate != 0 ? CompareAgeDate : MachineDate();
  TzvField* memberAge = Column(*this, "MemberAge");
  TzvField* startYear = Column(*this, "MemberStartYear");
  TzvField* membershipNumber = Column(*this, "MembershipNumber");
  if (memberAge || startYear || membershipNumber) {
    // One walk over the periods yields all three values, so they are filled and flagged together
    // even when only one column is on.
    if (!(item->ActiveMembershipNumber && item->ActiveMemberAge && item->ActiveMemberStartYear)) {
      _TTableORMemberShip periods(Database());
      periods.DoNotCalcFields = true;
      periods.Open();
      TzvTableState state(periods);
      state.Index(_TTableORMemberShip::kByMember).Range({Variant(number)}, {Variant(number)});
      PeriodWalk walk{0, 0, until};
      uint32_t first = 0;
      std::string lastNumber;
      for (periods.First(); !periods.Eof(); periods.Next()) {
        ORMembershipPeriodObject& p = periods.Obj();
        // Taken before the periods are filtered by type, so a number on an inactive or information
        // period counts too. The last one in index order that is not empty wins.
        if (!BOff(p.MembershipNumber->AsString()).empty()) lastNumber = p.MembershipNumber->AsString();
        const int32_t type = p.MembershipType->AsInteger();
        const uint32_t from = p.DateFrom->AsInteger();
        // Inactive and information periods do not count.
        if (type == _cbORMemberShipTypeNone || type == _cbORMemberShipTypeInfo || from == 0) continue;
        // The earliest start is found by comparison, so it does not depend on the order of the
        // rows as the month count does.
        if (first == 0 || from < first) first = from;
        walk.Add(from, p.DateTo->AsInteger());
      }
      item->MembershipNumber = lastNumber;
      item->ORMemberShip = YearsAndMonths(walk.Months);
      item->MemberStartYear = static_cast<int32_t>(first);
      item->ActiveMembershipNumber = item->ActiveMemberAge = item->ActiveMemberStartYear = true;
    }
    if (memberAge) memberAge->SetAsFloat(item->ORMemberShip);
    if (startYear) {
      // Without a counted period there is no start; the column is left empty rather than showing a
      // date made from 0.
      if (item->MemberStartYear == 0)
        startYear->Clear();
      else
        startYear->SetAsDate(static_cast<uint32_t>(item->MemberStartYear));
    }
    if (membershipNumber) membershipNumber->SetAsString(item->MembershipNumber);
  }
  TzvField* careerAge = Column(*this, "CareerAge");
  TzvField* ratio = Column(*this, "LastJobRatio");
  if (careerAge || ratio) {
    if (!(item->ActiveORMemCareer && item->ActiveLastJobRatio)) {
      _TTableORMemCareer careers(Database());
      careers.DoNotCalcFields = true;
      careers.Open();
      TzvTableState state(careers);
      state.Index(_TTableORMemCareer::kByMember).Range({Variant(number)}, {Variant(number)});
      PeriodWalk walk{0, 0, until};
      double percent = 0;
      for (careers.First(); !careers.Eof(); careers.Next()) {
        ORMemberCareerHistoryObject& c = careers.Obj();
        walk.Add(c.DateFrom->AsInteger(), c.DateTo->AsInteger());
        // Only careers without an end date count towards the present ratio, and their sum stops at
        // 100: open careers of 60 and 50 percent show 100. A member whose careers have all ended
        // shows 0.
        if (c.DateTo->AsInteger() == 0) percent = std::min(100.0, percent + c.WorkPercentage->AsFloat());
      }
      item->ORMemCareer = YearsAndMonths(walk.Months);
      item->LastJobRatio = percent;
      item->ActiveORMemCareer = item->ActiveLastJobRatio = true;
    }
    if (careerAge) careerAge->SetAsFloat(item->ORMemCareer);
    if (ratio) ratio->SetAsFloat(item->LastJobRatio);
  }
  // An empty setting means no group was chosen, so neither the lookup nor the column is touched.
  if (!BOff(fFromGroup1).empty()) {
    if (!item->ActiveSubgroupsFromGroup1) {
      item->SubgroupsFromGroup1 = OrMembershipSubGroupFromSetup(db, number, fFromGroup1, true);
      item->ActiveSubgroupsFromGroup1 = true;
    }
    if (TzvField* f = Column(*this, "SubgroupsFromGroup1")) f->SetAsString(item->SubgroupsFromGroup1);
  }
  if (!BOff(fFromGroup2).empty()) {
    if (!item->ActiveSubgroupsFromGroup2) {
      item->SubgroupsFromGroup2 = OrMembershipSubGroupFromSetup(db, number, fFromGroup2, true);
      item->ActiveSubgroupsFromGroup2 = true;
    }
    if (TzvField* f = Column(*this, "SubgroupsFromGroup2")) f->SetAsString(item->SubgroupsFromGroup2);
  }
  if (TzvField* f = Column(*this, "HasCommunication")) {
    if (!item->ActiveCommunication) {
      // The member type is a byte, which no range can hold: the nearest entry tells.
      TzvTable& log = db.SharedTable(IDTABLEGECOMMUNICATION);
      TzvTableState state(log);
      state.Index(_TTableGECommunication::kByMemberTypeMemberSequenceNumber);
      log.FindNearest({Variant(_cbCRMLTMember), Variant(number)}, true);
      // The nearest entry may belong to another member or another member type, or there may be
      // none at all, so both parts of the key are compared before it counts as his.
      item->Communication = !log.Eof() && log.FieldByNameZv("MemberType")->AsInteger() == _cbCRMLTMember &&
                            StringMin(_BOff_(log.FieldByNameZv("Member")->AsString()), _BOff_(number)) == 0;
      item->ActiveCommunication = true;
    }
    f->SetAsBoolean(item->Communication);
  }
  fMemberWorkplace->DoOnLookupfields(number, MemberWorkplaceCompany, "");
  // The answers are not kept in the cache item: the hook is called again for each active fund
  // column on each pass. Its filling is tested here too, because the columns may have been made
  // earlier.
  if (gOnGetActiveInFund.Filled()) {
    for (int i = 0; i < fActiveInFoundCount; ++i)
      if (fActiveInFund[i]->Active())
        fActiveInFund[i]->SetAsBoolean(gOnGetActiveInFund(number, fActiveInFundNumber[i], 0, 2147483647));
  }
  if (TzvField* f = Column(*this, "LatestEducationDescription")) {
    if (!item->ActiveLatestEducationDesc) {
      item->LatestEducationDesc = ORGetLatestEducationDescription(db, number);
      item->ActiveLatestEducationDesc = true;
    }
    f->SetAsString(item->LatestEducationDesc);
  }
  if (TzvField* f = Column(*this, "HasOrMemberFee")) {
    if (!item->ActiveOrMemberFee) {
      _TTableORMemberFee fees(Database());
      fees.DoNotCalcFields = true;
      fees.Open();
      fees.SetIndexNumber(_TTableORMemberFee::kByMember);
      // The member's first fee, whatever its start date.
      fees.FindNearest({Variant(number)}, true);
      // Compared again because the nearest fee can be the next member's. Only the member is looked
      // at, so a disabled or ended fee counts as well.
      item->OrMemberFee = !fees.Eof() && StringMin(_BOff_(fees.Obj().Member->AsString()), _BOff_(number)) == 0;
      item->ActiveOrMemberFee = true;
    }
    f->SetAsBoolean(item->OrMemberFee);
  }
}

void _TTableORMember::DoFieldChange(TzvField& field) {
  _TTableARCustomer::DoFieldChange(field);
  ARCustomerObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (&field == o.Dead) {
    // Works one way: taking the mark of death off again leaves the member blocked until someone
    // unblocks him.
    if (o.Dead->AsBoolean()) o.Blocked->SetAsBoolean(true);
  } else if (&field == o.Number && State() == dsInsert) {
    const std::string number = _BOff_(o.Number->AsString());
    // A number the register lacks leaves what has been typed untouched. When it is found, the
    // shared register table stands on that person, and the texts below are read from there.
    if (!NationNumberExists(db, number, false)) return;
    TzvTable& nation = db.SharedTable(IDTABLENATION);
    auto text = [&nation](const char* name) { return nation.FieldByNameZv(name)->AsString(); };
    // The register keeps longer names and addresses than a member does: his take them cut to his
    // own fields, on a whole letter, as they always were.
    auto put = [](TzvField* f, const std::string& value) {
      f->SetAsString(Utf8Cut(value, static_cast<size_t>(std::max(f->DataSize() - 1, 0))));
    };
    put(o.Name, text("Name"));
    o.Gender->SetAsString(text("Gender"));
    put(o.Address1, text("Address"));
    put(o.ZipCode, text("Zipcode"));
    o.SSNumber->SetAsString(text("PersIdNumber"));
    // A birthday that cannot be derived comes back as 0, and then the field keeps what it had.
    if (const uint32_t birthday = SSNumber2Birthday(text("PersIdNumber")); birthday != 0)
      o.BirthDay->SetAsDate(birthday);
    // Copied from the member's own fields, after the cut, so both addresses read the same.
    // Address2 is not filled from the register here; whatever it holds is copied along.
    o.SecondaryAddress1->SetAsString(o.Address1->AsString());
    o.SecondaryAddress2->SetAsString(o.Address2->AsString());
    o.SecondaryZipCode->SetAsString(o.ZipCode->AsString());
    o.MaritalStatus->SetAsInteger(ConvertToCombo193(text("FamilyState")));
    // Read before the next lookup, which moves the shared register table to the spouse; the "Name"
    // read after it is therefore the spouse's. Anything more wanted about the member himself must
    // be read above this point.
    const std::string spouse = text("SpousePersIdNumber");
    if (!BOff(spouse).empty() && NationNumberExists(db, spouse, false)) put(o.SpouseName, text("Name"));
  } else if ((&field == o.BankCode || &field == o.BankAccGroup || &field == o.BankAccount) &&
             db.SystemCountryIsIceLand()) {
    const std::string value = BOff(field.AsString());
    // An emptied field stays empty instead of turning into a row of zeros.
    if (value.empty()) return;
    const int width = &field == o.BankCode ? 4 : &field == o.BankAccGroup ? 2 : 6;
    // An account "1234" becomes "001234" and a bank code "26" becomes "0026". A value already as
    // wide as the field, or wider, is not cut.
    const std::string filled = static_cast<int>(value.size()) < width ? _ZeroFilled(value, width) : value;
    // Set only when the text differs, so a set that comes back through this handler finds nothing
    // left to do.
    if (filled != field.AsString()) field.SetAsString(filled);
  }
}

void _TTableORMember::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  const std::string number = Obj().Number->AsString();
  RunInTransaction(Database(), [&] {
    // The guard of the register is the delete's own, asked under the member's lock: a member with
    // transactions (ledger rows, remittance lines), activities or a ballot stays, whoever deletes
    // him, and nobody gives him any of them between the question and the delete.
    TORMemberLock lock(db, number);
    // The refusal is passed as an argument to "%s", so a percent sign in its text is not taken for
    // a format. The error leaves the transaction before anything is deleted.
    if (std::string refusal; !CanDelete(refusal)) DbError("%s", {refusal}, dberr::FieldError, Obj().Number);
    // Removed in the same transaction as the member, so a failing delete of the record brings his
    // log back too.
    ORDeleteGeActionLoggs(db, recordId, Database());
    _TTableARCustomer::InternalDelete();
  });
}

// The entries hang on the RecordId, not the member's number, and InternalDelete removes them by
// the same id.
void _TTableORMember::WriteActionLog(int32_t actionType, int32_t actionSubType, const std::string& detail) {
  CreateGeActionLogg(GetDefaultDatabase(*this), _cbGeActionLoggLinkTypePerson, Obj().RecordId->AsInteger(), 0, actionType,
                     actionSubType, detail, Database(), "");
}

void _TTableORMember::CloseFees(const std::string& number) {
  _TTableORMemberFee fees(Database());
  fees.DoNotCalcFields = true;
  fees.Open();
  TzvTableState state(fees);
  state.Index(_TTableORMemberFee::kByMember).Range({Variant(number)}, {Variant(number)});
  const uint32_t today = MachineDate();
  for (fees.First(); !fees.Eof(); fees.Next()) {
    fees.Edit();
    fees.Obj().IsDisabled->SetAsBoolean(true);
    // A fee that already has an end date keeps it, whether past or future; only an open one is
    // ended today. Unblocking the member later does not reopen his fees.
    if (fees.Obj().DateTo->AsInteger() == 0) fees.Obj().DateTo->SetAsDate(today);
    fees.Post();
  }
}

// Deletes nothing, despite its name: it blocks members this one pays for. Without a question
// handler it does nothing at all.
void _TTableORMember::DeletePayerTransactions(const std::string& number) {
  const auto paidFor = ORMemberIsPayerForAnother(GetDefaultDatabase(*this), number);
  if (paidFor.empty() || !OnShowQuestionBox) return;
  if (!fTableORMemberExtra) {
    // A table of its own with no question handler: blocking a member here asks nothing about
    // those he pays for in turn, so two members paying for each other end the round.
    fTableORMemberExtra = std::make_unique<_TTableORMember>(Database());
    fTableORMemberExtra->Open();
    fTableORMemberExtra->SetIndexNumber(_TTableARCustomer::kByNumber);
  }
  _TTableORMember& other = *fTableORMemberExtra;
  // A member is listed once per fee: the second time he is already blocked.
  for (const auto& [member, feeId] : paidFor) {
    if (!other.Findkey({Variant(member)}) || other.Obj().Blocked->AsBoolean()) continue;
    // The question reads like "Name;number". A no skips that member alone; the round goes on with
    // the next one.
    if (!OnShowQuestionBox(other.Obj().Name->AsString() + ";" + member)) continue;
    other.Edit();
    other.Obj().Blocked->SetAsBoolean(true);
    // A full member post: it logs the change and, with the setting on, closes that member's own
    // fees. The second table also leaves this table's record, which is still being posted, where
    // it stands.
    other.Post();
  }
}

void _TTableORMember::MirrorToMainCompany(TzvDefaultDatabase& mainDb) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvDefaultDatabase* main = &mainDb;
  ARCustomerObject& o = Obj();
  const std::string number = o.Number->AsString();
  {
    try {
      // The plain customer table, not the member table, so the copy's post does not run the member
      // post of this class and mirror again.
      _TTableARCustomer copy(main);
      copy.Open();
      copy.SetIndexNumber(_TTableARCustomer::kByNumber);
      const int32_t kind = o.RecType->AsInteger();
      auto write = [&](int32_t ownId, int32_t asKind) {
        // Copies this company's values over the record, its RecordId and kind included, so those
        // two are put right afterwards and before the post.
        copy.AssignValues(*this, -1);
        copy.Obj().RecordId->SetAsInteger(ownId);
        copy.Obj().RecType->SetAsInteger(asKind);
        copy.Post();
      };
      // Under the number's hold in the main company, which its own post of the number takes: of
      // two users posting one member at once the second finds the copy the first made.
      FindOrMakeUnderKeyLock(
          copy, "number " + _BOff_(number),
          [&] {
            if (!copy.Findkey({Variant(number)})) return false;
            // Both the id and the kind must be read before write runs, since AssignValues
            // overwrites them with this company's.
            const int32_t ownId = copy.Obj().RecordId->AsInteger();
            // A plain customer in the main company stays a customer and becomes a member as well;
            // a record of another kind takes the kind it has here.
            const int32_t asKind = copy.Obj().RecType->AsInteger() == _cbCRTCustomer ? _cbCRTCustomAndMember : kind;
            copy.Edit();
            // With the setting at 0 the whole record is copied. Otherwise the main company keeps
            // its own name, address and the rest, and only the kind is brought into line, with the
            // edit cancelled if it already is. A member it lacks is still created in full.
            if (main->GetGeCtrlNumber(kDoNotUpdateFromSubCompanies) == 0) {
              write(ownId, asKind);
            } else if (copy.Obj().RecType->AsInteger() != asKind) {
              copy.Obj().RecType->SetAsInteger(asKind);
              copy.Post();
            } else {
              copy.Cancel();
            }
            return true;
          },
          [&] {
            copy.Insert();
            // No record exists there yet, so the copy starts with id 0 instead of carrying over
            // this company's id.
            write(0, kind);
          });
    } catch (const EzvDatabaseError& e) {
      // The main company's copy is busy: the member is posted here all the same, and the event
      // log says which copy was left behind.
      const int32_t status = e.ErrorNumber;
      // Only these statuses count as busy. Any other error is thrown on and stops the member's
      // post, with both companies' transactions undone.
      if (status != rmstatus::Conflict && status != 81 && status != 82 && status != rmstatus::RecordInUse) throw;
      Log(db,
          "Félagi " + _BOff(number) + " var ekki uppfærður í móðurfélagi " + main->GetCompany() + " (staða " +
              std::to_string(status) + ")",
          _cbzvLogModuleORMembers, _cbzvAttention, 0);
    }
  }
}

void _TTableORMember::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = Obj();
  const bool editing = State() == dsEdit;
  // Starts out as the present value, so for a new record old and new are equal and nothing is
  // logged as a change.
  bool oldBlocked = o.Blocked->AsBoolean();
  std::string oldGroup = o.Group->AsString();
  if (editing) {
    const std::vector<Variant> old = OldFieldValues();
    // The old values are matched to the fields by position, hence the walk by index; the second
    // bound guards against a shorter list of old values.
    TzvFieldList& fields = zvFieldList();
    for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i) {
      TzvField* f = fields.Fields(i);
      if (f == o.Blocked) oldBlocked = old[static_cast<size_t>(i)].ToBool();
      if (f == o.Group) oldGroup = old[static_cast<size_t>(i)].ToString();
    }
  }
  const bool blocked = o.Blocked->AsBoolean();
  const bool blockChanged = editing && oldBlocked != blocked;
  const bool groupChanged = editing && oldGroup != o.Group->AsString();
  const std::string number = o.Number->AsString();
  // The main company's copy commits just before this company's post. When the customer file's
  // own mirror copies the record there, the two copies would collide: the customer file's does.
  std::unique_ptr<TzvDefaultDatabase> main = ORMainCompanyDatabase(db);
  if (main) {
    // GetSubStringEx takes the first company off the list on each turn, which is what ends the
    // loop: "A;B" compares A, then B. A match drops the main company, and the steps below then
    // skip the mirroring.
    std::string mirrored = db.GetGeCtrlString(setting::kSyncArCustCompanies);
    while (main && !mirrored.empty())
      if (StringMin(_BOff_(GetSubStringEx(mirrored, ";")), _BOff_(main->GetCompany())) == 0) main.reset();
  }
  TzvTableState mainOpen;
  if (main) {
    main->StartTransaction();
    // Whatever raises before the commit below leaves the main company without the copy.
    // KeepChanges after the commit calls this rollback off.
    mainOpen.OnExit([&main] { main->Rollback(); });
  }
  RunInTransaction(Database(), [&] {
    if (main) MirrorToMainCompany(*main);
    if (blockChanged) ORLoggMemberToGroupFromActiveUnactive(db, number, oldBlocked, "");
    // The base post writes the record; the log entries and the fee work follow it in the same
    // transaction, so they are undone together with it.
    _TTableARCustomer::InternalPost();
    if (blockChanged)
      WriteActionLog(_cbGeActionLoggActionTypeActiveChange, blocked ? _cbGeActionLoggActionSubTypeInActive : _cbGeActionLoggActionSubTypeActive, BlockChangeDesc);
    if (groupChanged)
      WriteActionLog(_cbGeActionLoggActionTypeGroup, _cbGeActionLoggActionSubTypeGroupChange,
                     zvFormatString("Flokkur félaga breytt frá %s til %s", {oldGroup, o.Group->AsString()}, 3043604));
    // Applies only to an edit that turns Blocked on; a member inserted as blocked, or one merely
    // saved again while blocked, does not have his fees closed here.
    if (blockChanged && blocked && db.GetGeCtrlNumber(kDisableFeeWithMember) == 1) {
      CloseFees(number);
      if (db.GetGeCtrlNumber(kBlockPaidForWithMember) == 1) DeletePayerTransactions(number);
    }
    // Comes after the steps that can refuse or fail, so an error in one of them still finds the
    // main company's transaction open and takes the copy back.
    if (main) {
      main->Commit();
      mainOpen.KeepChanges();
    }
  });
  // Done after the transaction, so a post that raised leaves the cached values alone, as the
  // record has not changed.
  db.DatabaseCache().RemMemberCache(number);
}

int32_t ConvertToCombo193(const std::string& code) {
  const std::string trimmed = _BOff_(code);
  // A code of more digits than any the register gives is none of its codes (and no int).
  if (trimmed.empty() || trimmed.size() > 9 || trimmed.find_first_not_of("0123456789") != std::string::npos)
    return _cbGeMSUnKnown;
  // At most nine digits get here, and 999,999,999 fits an int, so stoi cannot overflow. Leading
  // zeros do no harm: "03" is read as 3 and gives married, while 2 falls to unknown.
  switch (std::stoi(trimmed)) {
    case 1: return _cbGeMSSingle;
    case 3: return _cbGeMSMarried;
    case 4: return _cbGeMSWidowed;
    case 5:
    case 6: return _cbGeMSDivored;
    default: return _cbGeMSUnKnown;
  }
}

std::vector<std::pair<std::string, int32_t>> ORMemberIsPayerForAnother(TzvDefaultDatabase& db,
                                                                      const std::string& member) {
  // The list is complete before it is returned, so a caller may change members or fees without
  // disturbing the walk over the index.
  std::vector<std::pair<std::string, int32_t>> list;
  _TTableORMemberFee fees(&db);
  fees.DoNotCalcFields = true;
  fees.Open();
  // The payer is typed as the user typed it, the member right-justified: both are compared bare.
  const std::string payer = BOff(member);
  TzvTableState state(fees);
  state.Index(_TTableORMemberFee::kByPayer).Range({Variant(payer)}, {Variant(payer)});
  for (fees.First(); !fees.Eof(); fees.Next()) {
    ORMemberFeeObject& f = fees.Obj();
    const std::string paidFor = BOff(f.Member->AsString());
    if (paidFor.empty() || paidFor == BOff(f.Payer->AsString()) || f.IsDisabled->AsBoolean() ||
        f.RateIntervalType->AsInteger() == _TTableORMemberFee::kNoInterval)
      continue;
    // One entry per fee, not per member: two fees paid for the same member list him twice, each
    // with its own RecordId.
    list.emplace_back(paidFor, f.RecordId->AsInteger());
  }
  return list;
}

void InstallMemberRegisterHooks() {
  InstallMemberRegisterPortsForMembership();
  SetCRMPersonMemberTableFactory([](TzvDatabase* database) -> std::unique_ptr<TzvTable> {
    auto members = std::make_unique<_TTableORMember>(database);
    // Opened first because creating the fields switches the workplace columns off; switching them
    // on before that would be lost. The caller receives ownership of the open table.
    members->Open();
    members->MemberWorkplace().SetActive(true);
    return members;
  });
}

}  // namespace zv
