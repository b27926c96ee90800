// What the receivables read and write of the member registers through their ports.
#include "tables/or/or_ports_for_ar.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_ports.h"
#include "tables/in/item_usage.h"
#include "tables/or/journal_services.h"
#include "tables/or/member_system.h"
#include "tables/or/or_group_operations.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_member_tables.h"

namespace zv {

namespace {

// Goes from the claim to its fee transaction, and by that one's BatchKey to the fee, whose Dim3 is
// the answer. A missing transaction or fee gives an empty string. The first transaction found
// decides, whatever its PayerType, unlike in CampaignOfClaim.
std::string FundOfClaim(TzvDefaultDatabase& db, int32_t claim) {
  TzvTable& trans = db.SharedTable(IDTABLEORMEMBERFEETRANS);
  trans.SetIndexNumber(_TTableORMemberFeeTrans::kByClaim);
  if (!trans.Findkey({Variant(claim)})) return "";
  TzvTable& fees = db.SharedTable(IDTABLEORMEMBERFEE);
  fees.SetIndexNumber(_TTableORMemberFee::kByBatchKey);
  if (!fees.Findkey({Variant(trans.FieldByNameZv("BatchKey")->AsInteger())})) return "";
  return fees.FieldByNameZv("Dim3")->AsString();
}

// The first transaction of the claim that is the member's and has a payer decides. No such row
// gives nullopt, while a row without a campaign gives an empty string, so callers can tell the two
// apart.
std::optional<std::string> CampaignOfClaim(TzvDefaultDatabase& db, const std::string& member, int32_t claim) {
  TzvTable& trans = db.SharedTable(IDTABLEORMEMBERFEETRANS);
  trans.SetIndexNumber(_TTableORMemberFeeTrans::kByClaim);
  TzvTableState restore(trans);
  restore.Range({Variant(claim)}, {Variant(claim)});
  for (trans.First(); !trans.Eof(); trans.Next()) {
    // Members stand right-justified; a caller may hand the number without its blanks.
    if (BOff(trans.FieldByNameZv("Member")->AsString()) != BOff(member) ||
        trans.FieldByNameZv("PayerType")->AsInteger() == kORFeeTransNoPayer)
      continue;
    return trans.FieldByNameZv("CampaignId")->AsString();
  }
  return std::nullopt;
}

// The callback runs in the middle of a scan of the shared career table, so it must not move that
// table. It is called once for each open career, so a workplace shared by several members comes up
// each time.
void CurrentCareerWorkplaces(TzvDefaultDatabase& db,
                             const std::function<void(const std::string&, const std::string&)>& career) {
  TzvTable& careers = db.SharedTable(IDTABLEORMEMCAREER);
  // (DateTo, Member): a career that has not ended has no end date.
  careers.SetIndexNumber(_TTableORMemCareer::kByEndMember);
  TzvTableState restore(careers);
  restore.Range({Variant(0)}, {Variant(0)});
  TzvField* company = careers.FieldByNameZv("Company");
  TzvField* workplace = careers.FieldByNameZv("Workplace");
  for (careers.First(); !careers.Eof(); careers.Next()) career(company->DisplayText(), workplace->DisplayText());
}

// The table is made and opened at first use and then kept in the caller's pointer, so work on one
// register does not open the others.
template <class T>
T& OpenedOnce(std::unique_ptr<T>& table, TzvDatabase* database) {
  if (!table) {
    table = std::make_unique<T>(database);
    table->Open();
  }
  return *table;
}

// Holds its own table objects instead of the shared ones, so its scans do not move the shared
// tables. They go with the object; the database is merely pointed to and has to outlive it.
class TMemberRegisterRecords final : public TMemberRecords {
public:
  explicit TMemberRegisterRecords(TzvDatabase* database) : fDatabase(database) {}

  // Clears four registers in turn; applications are left alone, and the group links have their own
  // port, gDeleteMemberGroupLinks. No transaction is opened here, so one that must cover all four
  // belongs to the caller.
  void DeleteOfMember(const std::string& number) override {
    const std::vector<Variant> key{Variant(number)};
    DeleteKeyRange(OpenedOnce(fCareers, fDatabase), _TTableORMemCareer::kByMember, key);
    DeleteKeyRange(OpenedOnce(fPeriods, fDatabase), _TTableORMemberShip::kByMember, key);
    DeleteKeyRange(OpenedOnce(fEducation, fDatabase), _TTableORMemEducation::kByMemberDateFrom, key);
    DeleteKeyRange(OpenedOnce(fFees, fDatabase), _TTableORMemberFee::kByMember, key);
  }

  void UpdateFeesOfMember(const std::string& number, const std::string& name, bool doNotCall) override {
    _TTableORMemberFee& fees = OpenedOnce(fFees, fDatabase);
    fees.SetIndexNumber(_TTableORMemberFee::kByMember);
    // fFees is kept between calls, so the range on this member has to come off again.
    TzvTableState giveBack(fees);
    giveBack.Range({Variant(number)}, {Variant(number)});
    ORMemberFeeObject& o = fees.Obj();
    for (fees.First(); !fees.Eof(); fees.Next()) {
      const bool nameDiffers = o.MemberName->AsString() != name;
      const bool callDiffers = o.IsDoNotCall->AsBoolean() != doNotCall;
      if (!nameDiffers && !callDiffers) continue;
      fees.Edit();
      if (nameDiffers) o.MemberName->SetAsString(name);
      if (callDiffers) o.IsDoNotCall->SetAsBoolean(doNotCall);
      fees.Post();
    }
  }

  // Walks back until a period carries a number: with the period ending in 2019 holding 77 and the
  // one ending in 2021 holding none, the answer is 77. It is an empty string when no number is
  // found.
  std::string LatestMembershipNumber(const std::string& member) override {
    _TTableORMemberShip& periods = OpenedOnce(fPeriods, fDatabase);
    // (Member, DateTo): from the latest end backwards.
    periods.SetIndexNumber(_TTableORMemberShip::kByMemberDateTo);
    TzvTableState restore(periods);
    restore.Range({Variant(member)}, {Variant(member)});
    std::string number;
    // Prior on the first period leaves it and sets Bof.
    periods.Last();
    while (!periods.IsEmpty()) {
      number = periods.Obj().MembershipNumber->AsString();
      if (!number.empty()) break;
      periods.Prior();
      if (periods.Bof()) break;
    }
    return number;
  }

  // nullopt means the application was not found, which differs from four times false for one
  // without attachments.
  std::optional<std::array<bool, 4>> ApplicationAttachments(int32_t application) override {
    _TTableORApplicationHead& heads = OpenedOnce(fApplications, fDatabase);
    heads.SetIndexNumber(_TTableORApplicationHead::kByNumber);
    if (!heads.Findkey({Variant(application)})) return std::nullopt;
    const ORApplicationHeadObject& o = heads.Obj();
    return std::array<bool, 4>{o.AttachmentData1->AsBoolean(), o.AttachmentData2->AsBoolean(),
                               o.AttachmentData3->AsBoolean(), o.AttachmentData4->AsBoolean()};
  }

private:
  TzvDatabase* fDatabase;
  std::unique_ptr<_TTableORMemCareer> fCareers;
  std::unique_ptr<_TTableORMemberShip> fPeriods;
  std::unique_ptr<_TTableORMemEducation> fEducation;
  std::unique_ptr<_TTableORMemberFee> fFees;
  std::unique_ptr<_TTableORApplicationHead> fApplications;
};

}  // namespace

namespace {

// Gives the later of two dates, or 0 when there are none. With a last line to 31 March and a last
// journal to 30 April, an employer gets 30 April; without asEmployer the journal is not read and
// the answer is 31 March.
uint32_t LastRemittanceDateTo(TzvDefaultDatabase& db, const std::string& number, bool asEmployer) {
  const std::optional<ORJournalLineValues> line = ORLastJournalLine(db, number);
  uint32_t date = line ? static_cast<uint32_t>(line->DateTo) : 0;
  if (asEmployer)
    if (const std::optional<ORJournalHeadValues> head = ORLastJournalForCustomer(db, number);
        head && static_cast<uint32_t>(head->DateTo) > date)
      date = static_cast<uint32_t>(head->DateTo);
  return date;
}

}  // namespace

void InstallMemberPortsForReceivables() {
  gOrMemberCanDelete.Fill(&OrMember_CanDelete);
  // The customer file and the prospects call it as they delete the record itself.
  gDeleteMemberGroupLinks.Fill(&DeleteGroupLinksOfDeletedRecord);
  gLastRemittanceDateTo.Fill(&LastRemittanceDateTo);
  gMemberFeeFundOfClaim.Fill(&FundOfClaim);
  gMemberFeeCampaignOfClaim.Fill(&CampaignOfClaim);
  gCurrentCareerWorkplaces.Fill(&CurrentCareerWorkplaces);
  // A factory: each call hands the caller a new object with no tables open yet.
  gMemberRecords.Fill([](TzvDatabase* db) -> std::unique_ptr<TMemberRecords> {
    return std::make_unique<TMemberRegisterRecords>(db);
  });
}

}  // namespace zv
