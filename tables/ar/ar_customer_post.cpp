// The customer file's post and delete: the number a prospect holds, the derived fields, the member
// fees, memo, persons and quality-check row kept in step, the mirror into other companies of the
// installation, and the cascade that removes what hangs on a customer, member or beneficiary.
#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/crm_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/person_controller.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/person_link.h"
#include "tables/ge/person_links.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kSyncMode = 20635;        // "SYNCARCUSTEXISTS"
constexpr int32_t kSyncSkipFields = 20636;  // "SYNCARCUSTSKIPFIELDS"
constexpr int32_t kCreateJobOnNewCustomer = 29;  // "PJ-CREATEJOBONNEWCUSTOMER"

// The mirror's state, one for the process: the program posts customers from one thread.
bool gDoSyncDatabases = true;
bool gInDoIfdefsBeforePost = false;
std::string gSyncExcludeCompanies;

std::string Marker(const std::string& company) { return "*" + ISLUppercaseString(company) + "*"; }

// Removes the marker put in front of the exclusion chain, whatever happened in between.
struct FrontMarker {
  explicit FrontMarker(std::string marker) : Text(std::move(marker)) { gSyncExcludeCompanies = Text + gSyncExcludeCompanies; }
  ~FrontMarker() {
    if (gSyncExcludeCompanies.starts_with(Text)) gSyncExcludeCompanies.erase(0, Text.size());
  }
  std::string Text;
};

bool Contains(const std::string& text, const char* word) {
  return ISLUppercaseString(text).find(word) != std::string::npos;
}

const char* const kQualityColumns[] = {"QualityCheckBox1", "QualityCheckBox2", "QualityCheckBox3",
                                       "QualityCheckBox4", "QualityCheckBox5", "QualityCheckBox6",
                                       "QualityCheckBoxMisc", "QualityCheckBoxMiscText"};

// Deletes every record of the range on the index, cancelling the range however the walk ends.
void ARCustomerPostDeleteRange(TzvTable& table, int index, const std::vector<Variant>& key) {
  table.SetIndexNumber(index);
  TzvTableState restore(table);
  restore.Range(key, key);
  for (table.First(); !table.Eof();) table.Delete();
}

template <class T>
std::unique_ptr<T> Opened(TzvDatabase* database) {
  auto t = std::make_unique<T>(database);
  t->Open();
  return t;
}

}  // namespace

_TTableARCustomer::~_TTableARCustomer() = default;

void _TTableARCustomer::CreateLinkTables() {
  if (!fLinkTables.empty()) return;
  TzvDatabase* d = Database();
  fLinkTables.push_back(Opened<_TTableARItemReceiver>(d));
  fLinkTables.push_back(Opened<_TTableARContact>(d));
  fLinkTables.push_back(Opened<_TTableCRAttributeLink>(d));
  fLinkTables.push_back(Opened<_TTableARINItemCodes>(d));
  auto persons = std::make_unique<_TTableGePerson>(d);
  persons->SetPersonType(_cbCRMLTSubscriptor);
  persons->Open();
  fLinkTables.push_back(std::move(persons));
  fLinkTables.push_back(Opened<_TTableGePersonLink>(d));
}

namespace {

// The refusal of a customer whose ledger entries would lose him; empty when he has none.
std::string CustomerEntriesRefusal(TzvDefaultDatabase& db, const std::string& number) {
  if (!LookupRangeExists(db.SharedTable(IDTABLEARTRANSACTIONS), 2, {Variant(number)}, {Variant(number)}, false))
    return {};
  return zvFormatString("Skuldunautur á sér hreyfingar og því má ekki fella hann!", {}, 3006158);
}

}  // namespace

bool _TTableARCustomer::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = fObj->Number->AsString();
  if (fWorkingWithType == _cbCRTCustomAndMember || fWorkingWithType == _cbCRTMember)
    return gOrMemberCanDelete(db, number, errorText);
  if (std::string refusal = CustomerEntriesRefusal(db, number); !refusal.empty()) {
    errorText = std::move(refusal);
    return false;
  }
  if (LookupRangeExists(db.SharedTable(IDTABLEGEACTIVITYLINK), 2,
                        {Variant(kActLinkCustomer), Variant(number)},
                        {Variant(kActLinkCustomer), Variant(number)}, false)) {
    errorText = zvFormatString("Skuldunautur er skráður með aðgerðir og því má ekki fella hann!", {}, 3021236);
    return false;
  }
  errorText.clear();
  return true;
}

bool _TTableARCustomer::QualityCheckModified() const {
  return std::any_of(std::begin(kQualityColumns), std::end(kQualityColumns), [this](const char* name) {
    const TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Modified();
  });
}

void _TTableARCustomer::WriteQualityCheckRow() {
  fQualityRows->Write(*this, IDTABLEARCUSTOMERS, fObj->RecordId->AsInteger(), kQualityColumns);
}

TMemberRecords& _TTableARCustomer::MemberRecords() {
  if (!fMemberRecords) fMemberRecords = gMemberRecords(Database());
  return *fMemberRecords;
}

void _TTableARCustomer::UpdateMemberFees() {
  ARCustomerObject& o = *fObj;
  MemberRecords().UpdateFeesOfMember(o.Number->AsString(), o.Name->AsString(), !o.AllowPhoneCall->AsBoolean());
}

void HoldCustomerNumberUntilTransactionEnds(TzvDefaultDatabase& db, const std::string& number) {
  // A value of its own beside the member locks on the same file, which hold a member's rows.
  const TKeyValueHold hold(db.SharedTable(IDTABLEARCUSTOMERS), "number " + _BOff_(number));
}

void _TTableARCustomer::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  const bool inserting = State() == dsInsert;
  const std::string number = o.Number->AsString();
  std::string oldNumber = number;
  std::string oldName = o.Name->AsString();
  bool oldAllowCall = o.AllowPhoneCall->AsBoolean();
  if (!inserting) {
    const std::vector<Variant> old = OldFieldValues();
    TzvFieldList& fields = zvFieldList();
    for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i) {
      TzvField* f = fields.Fields(i);
      if (f == o.Number) oldNumber = old[static_cast<size_t>(i)].ToString();
      if (f == o.Name) oldName = old[static_cast<size_t>(i)].ToString();
      if (f == o.AllowPhoneCall) oldAllowCall = old[static_cast<size_t>(i)].ToBool();
    }
  }
  if (o.BirthDay->AsInteger() == 0)
    if (const uint32_t birthday = SSNumber2Birthday(o.SSNumber->AsString()); birthday != 0)
      o.BirthDay->SetAsDate(birthday);
  o.BOffNumber->SetAsString(_BOff(number));
  TzvField* memo = FieldByNameZv("Memo");
  const bool memoChanged = memo != nullptr && memo->Modified();
  const std::string memoText = memoChanged ? memo->AsString() : std::string();
  auto reset = [this] {
    fCheckIfProspectExists = true;
    fUpdatingFromORMemberFee = false;
  };
  TzvTableState restore;
  restore.OnExit([&] { reset(); });
  const bool numberValidated = std::exchange(fNumberValidated, false);
  RunInTransaction(Database(), [&] {
    HoldNumberWhereTheMirrorWrites(number);
    // A number new to this record is looked for again under its hold: two users giving it to two
    // records at once would otherwise both find it free.
    if (inserting || oldNumber != number) {
      HoldCustomerNumberUntilTransactionEnds(db, number);
      if (const std::string taken = numberValidated ? NumberTakenRefusal() : std::string(); !taken.empty())
        RefuseAtTheWrite(*this, taken, o.Number);
      // A prospect's post takes the same hold before it looks for a customer of its number.
      if (fCheckIfProspectExists && CRProspectExists(db, number, false))
        DbRefusal(zvFormatString("Þegar er til mögulegur viðskiptavinur með þessu númeri.", {}, 3021235),
                  dberr::CustProspRecordExists, o.Number, "Prospect exists \"" + o.Number->DisplayText() + "\"");
    }
    // No key keeps an EAN number to one customer: asked again under its hold, after the number's.
    if (const std::string ean = _BOff_(o.EANNumber->AsString()); numberValidated && !ean.empty()) {
      const TKeyValueHold hold(db.SharedTable(IDTABLEARCUSTOMERS), "ean " + ean);
      if (const std::string taken = EANTakenRefusal(); !taken.empty()) RefuseAtTheWrite(*this, taken, o.EANNumber);
    }
    if (!inserting && !fUpdatingFromORMemberFee &&
        (oldName != o.Name->AsString() || oldAllowCall != o.AllowPhoneCall->AsBoolean()))
      UpdateMemberFees();
    const bool qualityChanged = QualityCheckModified();
    TzvRecordTable::InternalPost();
    const int32_t recordId = o.RecordId->AsInteger();
    if (memoChanged)
      InsertUpdateGeMemo(db, IDTABLEARCUSTOMERS, recordId, kMemoMiscId, 0, memoText, _cbGEMemoPrintWithLine,
                         Database());
    CreateLinkTables();
    auto& persons = static_cast<_TTableGePerson&>(*fLinkTables[4]);
    auto& links = static_cast<_TTableGePersonLink&>(*fLinkTables[5]);
    TPersonController::UpdateGePerson(*this, persons, links, fGePersonRecordId, fUpdatingFromORMemberFee);
    if (qualityChanged && fQualityRows) WriteQualityCheckRow();
    if (inserting && db.GetGeCtrlNumber(kCreateJobOnNewCustomer) != 0) gCreateNewJob(db, o, "", "");
    // The mirror writes the other companies inside this transaction: the post and every mirror
    // of it are kept together or not at all, whatever fails or dies before the commit.
    DoIfdefsBeforePost();
  });
  // Person views read customers through the database's cache: after a change they read again.
  db.DatabaseCache().ClearCRMCache();
}

std::vector<std::string> _TTableARCustomer::MirrorCompanies() {
  std::vector<std::string> found;
  if (!gDoSyncDatabases || gInDoIfdefsBeforePost) return found;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string mode = db.GetGeCtrlString(kSyncMode);
  if (!Contains(mode, "ALL") && !Contains(mode, "UPDATE")) return found;
  const std::string own = db.GetCompany();
  std::string companies = db.GetGeCtrlString(setting::kSyncArCustCompanies);
  while (!companies.empty()) {
    const std::string company = _BOff_(GetSubStringEx(companies, ";"));
    if (company.empty() || StringMin(company, own) == 0 || !CompanyExists(db, company, false)) continue;
    found.push_back(company);
  }
  return found;
}

void _TTableARCustomer::HoldNumberWhereTheMirrorWrites(const std::string& number) {
  // Two companies that mirror customers into each other: a user in each adding one number at
  // once would each hold it in his own company and wait for it in the other's, a circle of
  // key-value locks that no wait record shows and only the bound ends. Held in every company the
  // post writes, in one order, before anything else, the second user waits for the first.
  std::vector<std::string> companies = MirrorCompanies();
  if (companies.empty()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  companies.push_back(db.GetCompany());
  std::sort(companies.begin(), companies.end(),
            [](const std::string& a, const std::string& b) { return StringMin(a, b) < 0; });
  for (const std::string& company : companies) {
    if (StringMin(company, db.GetCompany()) == 0) {
      HoldCustomerNumberUntilTransactionEnds(db, number);
      continue;
    }
    // Of this user's connection and transaction: the hold lasts until this post's commit.
    std::unique_ptr<TzvDefaultDatabase> other = db.Factory(company, false);
    other->JoinTransactionsOf(*Database());
    other->Open();
    HoldCustomerNumberUntilTransactionEnds(*other, number);
  }
}

void _TTableARCustomer::DoIfdefsBeforePost() {
  const std::vector<std::string> companies = MirrorCompanies();
  if (companies.empty()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  FrontMarker marker(Marker(db.GetCompany()));
  gInDoIfdefsBeforePost = true;
  struct Clear {
    ~Clear() { gInDoIfdefsBeforePost = false; }
  } clear;
  const std::string mode = db.GetGeCtrlString(kSyncMode);
  const std::string skip = db.GetGeCtrlString(kSyncSkipFields);
  for (const std::string& company : companies) SyncDatabases(company, mode, skip);
}

void _TTableARCustomer::SyncDatabases(const std::string& company, const std::string& mode,
                                      const std::string& skipFields) {
  const std::string marker = Marker(company);
  if (gSyncExcludeCompanies.find(marker) != std::string::npos) return;
  FrontMarker front(marker);
  const bool all = Contains(mode, "ALL");
  if (!all && !Contains(mode, "UPDATE")) return;
  std::unique_ptr<TzvDefaultDatabase> other = GetDefaultDatabase(*this).Factory(company, false);
  other->JoinTransactionsOf(*Database());
  other->Open();
  _TTableARCustomer target(other.get());
  target.Open();
  const std::string number = fObj->Number->AsString();
  std::string exclusions = skipFields;
  if (!exclusions.empty() && exclusions.back() != ';') exclusions += ';';
  auto write = [&](int32_t keepId) {
    // The reserved area belongs to the target company: it keeps its own bytes.
    const std::vector<uint8_t> miscFiller = target.Obj().MiscFiller->ReadBytes();
    AssignFieldsValues(*this, target, -1, exclusions);
    target.Obj().MiscFiller->WriteBytes(miscFiller.data());
    if (keepId != 0) target.Obj().RecordId->SetAsInteger(keepId);
    target.Post();
  };
  // Under the number's hold in the other company, which its own post of the number takes (and this
  // post took already, HoldNumberWhereTheMirrorWrites): the copy is found or made once.
  FindOrMakeUnderKeyLock(
      target, "number " + _BOff_(number),
      [&] {
        target.SetIndexNumber(_TTableARCustomer::kByNumber);
        if (!target.Findkey({Variant(number)})) return !all;
        if (target.Obj().RecType->AsInteger() != fObj->RecType->AsInteger()) return true;
        const int32_t keepId = target.Obj().RecordId->AsInteger();
        target.Edit();
        write(keepId);
        return true;
      },
      [&] {
        target.Insert();
        write(0);
      });
}

void _TTableARCustomer::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  const std::string number = o.Number->AsString();
  const int32_t recordId = o.RecordId->AsInteger();
  const int32_t kind = o.RecType->AsInteger();
  CreateLinkTables();
  auto table = [this](size_t i) -> TzvTable& { return *fLinkTables[i]; };
  RunInTransaction(Database(), [&] {
    // His ledger entries find him by his number: whoever deletes, asking CanDelete or not, a
    // customer (or member) with entries stays.
    if (std::string refusal = CustomerEntriesRefusal(db, number); !refusal.empty()) throw Exception(refusal);
    ARCustomerPostDeleteRange(table(0), 1, {Variant(number)});
    ARCustomerPostDeleteRange(table(1), 1, {Variant(number)});
    for (int32_t linkType : {_cbCRMLTCustomers, _cbCRMLTMember, _cbCRMLTBeneficiary})
      ARCustomerPostDeleteRange(table(2), 3, {Variant(linkType), Variant(number)});
    MemberRecords().DeleteOfMember(number);
    // Subscribers of the number that keep contact data of their own stay.
    auto& persons = static_cast<_TTableGePerson&>(table(4));
    persons.SetIndexNumber(_TTableGePerson::kByPersonTypeNumber);
    {
      TzvTableState restore(persons);
      restore.Range({Variant(_cbCRMLTSubscriptor)}, {Variant(_cbCRMLTSubscriptor)});
      for (persons.First(); !persons.Eof();) {
        if (StringMin(_BOff_(persons.Obj().AliasNumber->AsString()), _BOff_(number)) == 0 &&
            persons.Obj().UseARCustContactInfo->AsBoolean())
          persons.Delete();
        else
          persons.Next();
      }
    }
    switch (kind) {
      case _cbCRTCustomer: TableDeleteGePersonLink(db, _cbCRMLTCustomers, number); break;
      case _cbCRTCustomAndMember:
        TableDeleteGePersonLink(db, _cbCRMLTMember, number);
        TableDeleteGePersonLink(db, _cbCRMLTCustomers, number);
        break;
      case _cbCRTMember: TableDeleteGePersonLink(db, _cbCRMLTMember, number); break;
      case _cbCRTBeneficiary: TableDeleteGePersonLink(db, _cbCRMLTBeneficiary, number); break;
      default: break;
    }
    ARCustomerPostDeleteRange(table(3), 1, {Variant(number)});
    for (int32_t groupType : {_cbCRMLTCustomers, _cbCRMLTMember})
      gDeleteMemberGroupLinks(db, groupType, number, Database());
    ORDeleteGeActionLoggs(recordId, Database());
    DeleteGeMemo(db, IDTABLEARCUSTOMERS, recordId, Database());
    if (fQualityRows) fQualityRows->Delete(IDTABLEARCUSTOMERS, recordId);
    TzvRecordTable::InternalDelete();
  });
  db.DatabaseCache().ClearCRMCache();
}

}  // namespace zv
