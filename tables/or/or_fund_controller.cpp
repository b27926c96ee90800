/*
 * Reads the funds of member unions from company registers into memory and answers amount and
 * percentage questions about them. InitFunds and the overload of AddFund taking a union number
 * both end in the AddFund taking a union code, which creates the union entry, reads the fund with
 * its rules and stores it. The Get and Exists methods search just what has been loaded and read no
 * fund register. While another company's register is read, fFundDatabase points to that company
 * and FundDatabase() follows it. Amounts must be put on the reference fund with SetFundAmount
 * before the calculated totals and percentages mean anything.
 */
#include "tables/or/or_fund_controller.h"

#include "engine/other_user_refusals.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/installation_defines.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/journal_services.h"
#include "tables/or/or_journal_side_tables.h"
#include "tables/system/company.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// The last slot InitFunds asks GetFundSetup for; slots count from 1 and this one is included.
constexpr int kORFundControllerFundColumns = 10;
// The union of funds loaded without one.
const char* const kNoUnion = "_";

// A zero from StringMin means the texts count as equal. Fund codes and customers are stripped with
// _BOff_ on both sides before they come here.
bool ORFundControllerSameText(const std::string& a, const std::string& b) { return StringMin(a, b) == 0; }

// A table can be without a database, so null gives an empty name and the error text can still be
// built.
std::string DatabaseCompany(TzvDatabase* db) { return db ? db->Company() : std::string(); }

}  // namespace

EORException::EORException(TzvTable* table, const std::string& msg)
    : EDatabaseError(table ? DatabaseCompany(table->Database()) + " - " + table->DisplayName() + " [" +
                                 table->FullFileName() + "]:\r\r" + msg
                           : msg) {}

EORException::EORException(TzvDefaultDatabase* db, const std::string& msg)
    : EDatabaseError(db ? DatabaseCompany(db) + " - \r\r" + msg : msg) {}

EORException::~EORException() = default;

// ---- ORFundObj, MembershipCompanyObj ---------------------------------------------------------

void ORFundObj::AddCalcRule(std::unique_ptr<ORJournalCalcRulesObj> theCalcRule) {
  // Rules stay in the order they are added, and the searches below depend on it because the first
  // match wins.
  fJournalCalcRulesList.push_back(std::move(theCalcRule));
}

// With FundPercent 1 and a rule of 0.7 for the customer, the answer is 0.7. A matching rule wins
// even when its percent is 0; the fund's own percent is used when no rule names the customer.
double ORFundObj::GetRealPercent(const std::string& customer) const {
  for (const auto& rule : fJournalCalcRulesList)
    if (ORFundControllerSameText(_BOff_(rule->Customer), _BOff_(customer))) return rule->Percent;
  return FundPercent;
}

// Uses the same search as GetRealPercent, so percent and condition for a customer come from the
// same rule.
double ORFundObj::GetCalculateCondition(const std::string& customer) const {
  for (const auto& rule : fJournalCalcRulesList)
    if (ORFundControllerSameText(_BOff_(rule->Customer), _BOff_(customer))) return rule->CalculateCondition;
  return CalculateCondition;
}

// A blank or non-numeric text gives 0. Unions without a usable number therefore share the value 0
// in searches by number, where the first one loaded is found.
int32_t MembershipCompanyObj::LaborUnionNumberValue() const {
  int32_t n = 0;
  return TryStrToInt(_BOff_(LaborUnionNumber), n) ? n : 0;
}

ORFundObj& MembershipCompanyObj::AddFund(std::unique_ptr<ORFundObj> theFund) {
  fFundCollection.push_back(std::move(theFund));
  // The vector holds pointers, so the returned reference stays good when later funds make the
  // vector grow.
  return *fFundCollection.back();
}

// Null means that the fund has not been loaded for this union, not that the register lacks it.
ORFundObj* MembershipCompanyObj::GetFund(const std::string& fundCode) const {
  for (const auto& f : fFundCollection)
    if (ORFundControllerSameText(_BOff_(f->FundCode), _BOff_(fundCode))) return f.get();
  return nullptr;
}

// Several funds may carry the same letter, and the first one loaded is returned; GetFunds gives
// them all. Funds without a letter hold 0, so searching for 0 finds the first of those.
ORFundObj* MembershipCompanyObj::GetFund(char salCode) const {
  for (const auto& f : fFundCollection)
    if (f->fSALCode == salCode) return f.get();
  return nullptr;
}

ORFundObj* MembershipCompanyObj::GetFundBySALType(int32_t salType) const {
  for (const auto& f : fFundCollection)
    if (f->XMLFundID == salType) return f.get();
  return nullptr;
}

// ---- TORFundController -----------------------------------------------------------------------

TORFundController::TORFundController(TzvDefaultDatabase& db)
    : fDatabase(db), fTableMembershipCompany(std::make_unique<_TTableMembershipCompany>(&db)) {
  // Stays open for the controller's lifetime and is shared by SeekUnion and UnionNumberOf. Each of
  // them sets its own index before searching and moves the current record, so read what you need
  // before calling the other.
  fTableMembershipCompany->Open();
}

// Defined here because the header only declares _TTableMembershipCompany, and unique_ptr needs the
// complete type to delete it.
TORFundController::~TORFundController() = default;

// On success the shared table is left on the union's record, which callers read straight
// afterwards. Each caller passes its own text number, so the message tells which path failed.
void TORFundController::SeekUnion(const std::string& code, int32_t textNumber) {
  fTableMembershipCompany->SetIndexNumber(_TTableMembershipCompany::kByNumber);
  if (!fTableMembershipCompany->Findkey({Variant(code)}))
    throw Exception(zvFormatString("Aðildarfélag með auðkennið \"%s\" er ekki til", {code}, textNumber));
}

// The key is text, so the number is searched for in its decimal form, 12 as "12". Like SeekUnion,
// this moves the shared table.
std::string TORFundController::UnionNumberOf(int32_t laborUnionNumber, bool raiseIfMissing) {
  fTableMembershipCompany->SetIndexNumber(_TTableMembershipCompany::kByLaborUnionNumber);
  if (fTableMembershipCompany->Findkey({Variant(std::to_string(laborUnionNumber))}))
    return fTableMembershipCompany->Obj().Number->AsString();
  if (raiseIfMissing)
    throw Exception(zvFormatString("Aðildarfélag með númerið %s er ekki til", {std::to_string(laborUnionNumber)},
                                   3028464));
  return "";
}

// The caller owns the database returned. Null tells it to go on with FundDatabase(); without
// raiseIfMissing, a company that does not exist gives the same null.
std::unique_ptr<TzvDefaultDatabase> TORFundController::FundCompanyDatabase(const std::string& mainCompanyId,
                                                                           bool raiseIfMissing,
                                                                           const std::string& unionCode) {
  const std::string company = _BOff_(mainCompanyId);
  // Compares with the database in use now, not with fDatabase. When InitFunds has already switched
  // to the fund company, the AddFund calls it makes get null here and do not open that company
  // again.
  if (company.empty() || ORFundControllerSameText(company, FundDatabase().Company())) return nullptr;
  if (!CompanyExists(fDatabase, company, false)) {
    if (raiseIfMissing)
      throw Exception(zvFormatString("Fyrirtæki með auðkennið \"%s\", tengt við aðildarfélagið %s er ekki til",
                                     {company, unionCode}, 3023714));
    return nullptr;
  }
  return fDatabase.Factory(company, true);
}

void TORFundController::InitFunds(const std::string& membershipCompany, bool loadAllFunds) {
  // The test is on the union, not on its funds. Once AddFund has brought in a single fund of a
  // union, this call loads no more for it, so InitFunds has to come first when the whole set is
  // wanted.
  if (MembershipCompanyExists(membershipCompany)) return;
  std::unique_ptr<TzvDefaultDatabase> other;
  // A blank union has no record to seek and no fund company, so its funds come from the database
  // already in use.
  if (!_BOff_(membershipCompany).empty()) {
    SeekUnion(membershipCompany, 3023711);
    const std::string company = _BOff_(fTableMembershipCompany->Obj().MainCompanyId->AsString());
    if (!company.empty() && !ORFundControllerSameText(company, FundDatabase().Company())) {
      // A missing fund company ends the load quietly here, whereas AddFund raises an error for it.
      if (!CompanyExists(fDatabase, company, false)) return;
      other = fDatabase.Factory(company, true);
    }
  }
  // The order of declaration matters: funds, state and other are destroyed in reverse, so the
  // table goes first and fFundDatabase is put back before the database it pointed to is freed.
  TzvTableState state;
  if (other) state.Switch(fFundDatabase, other.get());
  _TTableOrFund funds(&FundDatabase());
  funds.Open();
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  // The slot of each code to offer; read first, so that loading (which reads the register too)
  // does not move the walk.
  std::vector<std::pair<std::string, int32_t>> offered;
  if (loadAllFunds) {
    for (funds.First(); !funds.Eof(); funds.Next()) offered.emplace_back(funds.Obj().FundCode->AsString(), -1);
  } else {
    // The slot travels with its code, so the setting in column 3 later gives its fund fFundIndex
    // 3.
    for (int slot = 1; slot <= kORFundControllerFundColumns; ++slot) offered.emplace_back(GetFundSetup(FundDatabase(), slot), slot);
  }
  for (const auto& [code, slot] : offered) {
    // Skips unused columns and codes the register does not hold. Findkey also places the table on
    // the fund whose list of unions is tested next.
    if (_BOff_(code).empty() || !funds.Findkey({Variant(code)})) continue;
    // The same test as the journals' fund columns, so the export and the journals agree.
    if (!ORFundListNamesUnion(funds.Obj().MembershipNumber->AsString(), membershipCompany)) continue;
    // AddFund hands back a fund that is already loaded, so a code set in both slot 2 and slot 5
    // gives one fund, whose index ends as 5.
    AddFund(code, membershipCompany).fFundIndex = slot;
  }
}

void TORFundController::InitFunds(int32_t membershipCompanyNumber, bool loadAllFunds) {
  if (MembershipCompanyExists(membershipCompanyNumber)) return;
  // An unknown number gives an empty code and loads nothing. Without the test below, the empty
  // code would load the funds of no union instead.
  const std::string code = UnionNumberOf(membershipCompanyNumber, false);
  if (!code.empty()) InitFunds(code, loadAllFunds);
}

bool TORFundController::MembershipCompanyExists(const std::string& membershipCompany) const {
  return GetMembershipCompany(membershipCompany) != nullptr;
}

bool TORFundController::MembershipCompanyExists(int32_t membershipCompanyNumber) const {
  return GetMembershipCompany(membershipCompanyNumber) != nullptr;
}

MembershipCompanyObj* TORFundController::GetMembershipCompany(const std::string& membershipCompany) const {
  // Blank and "_" lead to the same entry, matching the name AddFund stores for funds without a
  // union.
  const std::string name = _BOff_(membershipCompany).empty() ? std::string(kNoUnion) : membershipCompany;
  for (const auto& u : fUnions)
    if (ORFundControllerSameText(u->Number, name)) return u.get();
  return nullptr;
}

MembershipCompanyObj* TORFundController::GetMembershipCompany(int32_t membershipCompanyNumber) const {
  for (const auto& u : fUnions)
    if (u->LaborUnionNumberValue() == membershipCompanyNumber) return u.get();
  return nullptr;
}

bool TORFundController::FundExists(const std::string& fundCode, const std::string& membershipCompany) const {
  return GetFund(fundCode, membershipCompany) != nullptr;
}

bool TORFundController::FundExists(char salCode, int32_t membershipCompany) const {
  return GetFund(salCode, membershipCompany) != nullptr;
}

bool TORFundController::FundExistsBySALType(int32_t salType, int32_t membershipCompany) const {
  MembershipCompanyObj* u = GetMembershipCompany(membershipCompany);
  return u && u->GetFundBySALType(salType);
}

// An unloaded union and an unloaded fund both give null. The pointer belongs to the controller and
// must not be freed.
ORFundObj* TORFundController::GetFund(const std::string& fundCode, const std::string& membershipCompany) const {
  MembershipCompanyObj* u = GetMembershipCompany(membershipCompany);
  return u ? u->GetFund(fundCode) : nullptr;
}

ORFundObj* TORFundController::GetFund(char salCode, int32_t membershipCompany) const {
  MembershipCompanyObj* u = GetMembershipCompany(membershipCompany);
  return u ? u->GetFund(salCode) : nullptr;
}

ORFundObj* TORFundController::GetFund(const std::string& salCode, int32_t membershipCompany) const {
  return salCode.empty() ? nullptr : GetFund(salCode[0], membershipCompany);
}

ORFundObj* TORFundController::GetFundBySALType(int32_t salType, const std::string& membershipCompany) const {
  MembershipCompanyObj* u = GetMembershipCompany(membershipCompany);
  return u ? u->GetFundBySALType(salType) : nullptr;
}

// Despite its name, salType holds an export letter here, not the fund type number that
// GetFundBySALType compares. An empty text or an unloaded union gives an empty list.
std::vector<ORFundObj*> TORFundController::GetFunds(const std::string& salType, int32_t membershipCompany) const {
  std::vector<ORFundObj*> result;
  MembershipCompanyObj* u = GetMembershipCompany(membershipCompany);
  if (salType.empty() || !u) return result;
  for (const auto& f : u->fFundCollection)
    if (f->fSALCode == salType[0]) result.push_back(f.get());
  return result;
}

ORFundObj& TORFundController::AddFund(const std::string& fundCode, int32_t membershipCompanyNumber) {
  // Asks for the error on an unknown number. An empty code passed on instead would file the fund
  // under "_".
  return AddFund(fundCode, UnionNumberOf(membershipCompanyNumber, true));
}

ORFundObj& TORFundController::AddFund(const std::string& fundCode, const std::string& membershipCompany) {
  // Funds of no union live in the union "_", found again by the empty name: else every call would
  // add a further "_" union and the export would total each detail on its own.
  const bool noUnion = _BOff_(membershipCompany).empty();
  const std::string name = noUnion ? std::string(kNoUnion) : membershipCompany;
  MembershipCompanyObj* theUnion = GetMembershipCompany(membershipCompany);
  if (!theUnion) {
    auto made = std::make_unique<MembershipCompanyObj>();
    if (noUnion) {
      made->Number = kNoUnion;
    } else {
      // Raises before anything is stored, so an unknown union code leaves fUnions as it was. The
      // fields copied next include MainCompanyId and the labour-union number, both used further
      // down.
      SeekUnion(membershipCompany, 3023713);
      fTableMembershipCompany->AssignFields(*made);
    }
    fUnions.push_back(std::move(made));
    theUnion = fUnions.back().get();
  }
  // A repeated call returns the same object with its amounts intact and reads no register.
  if (ORFundObj* loaded = theUnion->GetFund(fundCode)) return *loaded;

  std::unique_ptr<TzvDefaultDatabase> other;
  std::unique_ptr<ORFundObj> fund;
  // Names the company in the error text. It moves to the other company's database when one is
  // opened, which is why other is declared outside the try: the catch still reads through this
  // pointer.
  TzvDefaultDatabase* source = &FundDatabase();
  try {
    if (!noUnion) other = FundCompanyDatabase(theUnion->MainCompanyId, true, name);
    TzvTableState state;
    if (other) state.Switch(fFundDatabase, source = other.get());
    _TTableOrFund funds(&FundDatabase());
    _TTableORJournalCalcRules rules(&FundDatabase());
    funds.Open();
    rules.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    // This error is raised inside the try, so the caller receives it wrapped in the EORException
    // below.
    if (!funds.Findkey({Variant(fundCode)}))
      throw Exception(zvFormatString("Sjóður með auðkenni \"%s\" er ekki til í fyrirtækinu \"%s\"",
                                     {fundCode, FundDatabase().Company()}, 3023715));
    fund = std::make_unique<ORFundObj>();
    funds.AssignFields(*fund);
    fund->fMembershipCompany = name;
    fund->fMembershipCompanyNumber = theUnion->LaborUnionNumberValue();
    const std::string letter = GetSALConstant(fund->XMLFundID);
    // Keeps the first character of the export text, or 0 when there is none, the value the letter
    // searches compare.
    fund->fSALCode = letter.empty() ? 0 : letter[0];
    TzvTableState ruleState(rules);
    // Equal lower and upper bounds limit the walk to the rules of this union and fund. Funds
    // without a union look for rules stored under "_".
    ruleState.Index(_TTableORJournalCalcRules::kByUnionFund).Range({Variant(name), Variant(fundCode)},
                                                                    {Variant(name), Variant(fundCode)});
    for (rules.First(); !rules.Eof(); rules.Next()) {
      auto rule = std::make_unique<ORJournalCalcRulesObj>();
      rules.AssignFields(*rule);
      fund->AddCalcRule(std::move(rule));
    }
  } catch (const std::exception& e) {
    // Whatever failed while reading is raised again with the company in front. A failed union
    // search happens before the try and reaches the caller unwrapped.
    throw EORException(source,
                       zvFormatString("Mistókst að sækja gögn \"%s\"", {UserTextOf(e)}, 3023716));
  }
  // The fund joins the union only when it and its rules are complete, so a failed read leaves no
  // half-filled fund behind.
  return theUnion->AddFund(std::move(fund));
}

ORFundObj* TORFundController::GetReferenceFund(const std::string& fundCode,
                                               const std::string& membershipCompany) const {
  MembershipCompanyObj* u = GetMembershipCompany(membershipCompany);
  ORFundObj* fund = u ? u->GetFund(fundCode) : nullptr;
  if (!fund || IsZero(fund->FundPercent) || fund->CalculateCondition == 0) return nullptr;
  ORFundObj* dues = nullptr;
  // The fund asked about takes part too and can be its own reference. Say dues fund A, then B,
  // then marked fund C share a condition: asking for B remembers A and returns C, and without C it
  // returns A.
  for (const auto& f : u->fFundCollection) {
    if (f->CalculateCondition != fund->CalculateCondition) continue;
    if (f->CalculateOtherFromThisFund) return f.get();
    if (f->XMLFundID == _cbPrFelagsgjald) dues = f.get();
  }
  return dues;
}

double TORFundController::GetFundCalculatedTotalAmount(const std::string& fundCode,
                                                       const std::string& membershipCompany) const {
  ORFundObj* ref = GetReferenceFund(fundCode, membershipCompany);
  // GetReferenceFund checks the percent of the fund asked about, not of the one it returns, so the
  // divisor has to be tested here.
  if (!ref || IsZero(ref->FundPercent)) return 0;
  // An amount of 700 on a reference fund of 0.7 percent gives 700 * 100 / 0.7 = 100000.
  return RoundNumber(ref->fEmployeeFundAmount * 100 / ref->FundPercent,
                     static_cast<int16_t>(CompanyDecimals(fDatabase)));
}

double TORFundController::GetFundCalculatedTotalAmount(char salCode, int32_t membershipCompany) const {
  // The letter picks the first matching fund, and its code and stored union name then go to the
  // overload by code.
  ORFundObj* f = GetFund(salCode, membershipCompany);
  return f ? GetFundCalculatedTotalAmount(f->FundCode, f->fMembershipCompany) : 0;
}

double TORFundController::GetFundCalculatedPercent(const std::string& fundCode, const std::string& membershipCompany,
                                                   double paidAmount) const {
  const double base = GetFundCalculatedTotalAmount(fundCode, membershipCompany);
  if (IsZero(base)) return 0;
  // With a base of 300000 and 2000 paid, 2000 * 100 / 300000 gives 0.67.
  return RoundNumber(paidAmount * 100 / base, 2);
}

double TORFundController::GetFundCalculatedPercent(char salCode, int32_t membershipCompany, double paidAmount) const {
  ORFundObj* f = GetFund(salCode, membershipCompany);
  return f ? GetFundCalculatedPercent(f->FundCode, f->fMembershipCompany, paidAmount) : 0;
}

// Replaces the amount rather than adding to it. A fund that is not loaded is passed over silently.
void TORFundController::SetFundAmount(const std::string& fundCode, const std::string& membershipCompany,
                                      double fundAmount) {
  if (ORFundObj* f = GetFund(fundCode, membershipCompany))
    f->fEmployeeFundAmount = fundAmount;
}

void TORFundController::SetFundAmount(char salCode, int32_t membershipCompany, double fundAmount) {
  if (ORFundObj* f = GetFund(salCode, membershipCompany)) f->fEmployeeFundAmount = fundAmount;
}

// Resets the amounts behind the calculated base and leaves fTotalAmount, the caller's running
// total, untouched.
void TORFundController::ClearFundAmounts(const std::string& membershipCompany) {
  if (MembershipCompanyObj* u = GetMembershipCompany(membershipCompany))
    for (const auto& f : u->fFundCollection) f->fEmployeeFundAmount = 0;
}

}  // namespace zv
