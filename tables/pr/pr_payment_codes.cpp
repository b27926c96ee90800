/*
 * Defines the tables of general, pension and union, and other payment codes and of the employees'
 * fixed payment lines, with the rules that keep a code steady once pay slips name it. For general
 * and pension codes, Validate guards the code's kind or payer, InternalPost its number and
 * CanDelete its existence, each by searching the pay-slip lines, and a search that did not finish
 * refuses as well. Deleting such a code takes its ledger-account rows in the same transaction. The
 * rest creates missing system codes and finds a pay-slip line's text in another language, first
 * among the stored translations and then among the screen texts.
 */
#include "tables/pr/pr_payment_codes.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/database.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/message_boxes.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/win1252.h"
#include "platform/file_system.h"
#include "lookups/general_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/general_records.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_code_accounts.h"
#include "tables/pr/pr_tax_cards.h"
#include "tables/system/system_texts.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvKeyDecl kPRPaymentCodesRecordIdKey = {0, {AutoInc("RecordId")}};

constexpr TzvFieldDecl kGeneralFields[] = {ZV_PRGENERALPAYMENTCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPenLabFields[] = {ZV_PRPENLABPAYMENTCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kOtherFields[] = {ZV_PROTHERPAYMENTCODE_FIELDS(ZV_FIELD_DECL)};
// Shared by the three code tables: index 0 finds a code by record id, index 1 by its number. The
// number's key does not allow duplicates, so two records of one table cannot have the same code.
constexpr TzvKeyDecl kCodeKeys[] = {kPRPaymentCodesRecordIdKey, {kdModifiable, {"Code"}}};

constexpr TzvFieldDecl kFixedFields[] = {ZV_PRFIXEDPAYMENTCODES_FIELDS(ZV_FIELD_DECL)};
// Index 0 leads with the employee's record id: the employee's delete removes his lines by it.
constexpr TzvKeyDecl kFixedKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"GeneralPaymentCode"}},
};

}  // namespace

// The reference copy of the system's codes is opened with this same layout, only from another
// folder.
constinit const TzvTableLayout kPrGeneralPaymentCodeLayout{
    .PhysicalName = "PRGENPC", .TableId = IDTABLEPRGENERALPAYMENTCODES, .DisplayName = "Launaliðir",
    .Fields = kGeneralFields, .Keys = kCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrGeneralPaymentCodeClass};
constinit const TzvTableLayout kPrPenLabPaymentCodeLayout{
    .PhysicalName = "PRPELAPC", .TableId = IDTABLEPRPENLABPAYMENTCODES, .DisplayName = "Lífeyris- og stéttarfélagsliðir",
    .Fields = kPenLabFields, .Keys = kCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPenLabPaymentCodeClass};
constinit const TzvTableLayout kPrOtherPaymentCodeLayout{
    .PhysicalName = "PROTHPC", .TableId = IDTABLEPROTHERPAYMENTCODES, .DisplayName = "Aðrir launaliðir",
    .Fields = kOtherFields, .Keys = kCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrOtherPaymentCodeClass};
constinit const TzvTableLayout kPrFixedPaymentCodesLayout{
    .PhysicalName = "PRFXDPC", .TableId = IDTABLEPRFIXEDPAYMENTCODES, .DisplayName = "Fastir launaliðir",
    .Fields = kFixedFields, .Keys = kFixedKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrFixedPaymentCodesClass};

ZV_TABLE_CLASS(_TTablePrGeneralPaymentCode, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrPenLabPaymentCode, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrOtherPaymentCode, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrFixedPaymentCodes, kTzvTableClass);

namespace {

// An empty text passes as well, so a caller that goes on to convert the text must test its length
// first, as the pension codes' Validate does.
bool AllDigits(const std::string& text) {
  for (unsigned char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

_TTablePrGeneralPaymentCodeReference::_TTablePrGeneralPaymentCodeReference(TzvDatabase* database)
    : TzvRecordTable(database, kPrGeneralPaymentCodeLayout) {
  // The folder is worked out from the database, so a null one is refused before it is dereferenced
  // below.
  if (database == nullptr) throw Exception("Viðmiðunarafrit launaliðanna þarf gagnagrunn.");
  // The copy does not lie in the company's folder that the layout names, so the company is
  // switched off and the directory set by hand. Without this the object would read the company's
  // own codes and compare them with themselves.
  UseCompany = false;
  SetDirectory(PayrollReferenceFolder(*database));
}

std::string PayrollReferenceFolder(const std::string& emptyDatabaseFolder, const std::string& countryCode) {
  // The length is tested first, so both characters exist when they are read. The casts are needed
  // because isalpha is undefined for a negative char, which a letter outside ASCII can be.
  const bool twoLetters = countryCode.size() == 2 && std::isalpha(static_cast<unsigned char>(countryCode[0])) &&
                          std::isalpha(static_cast<unsigned char>(countryCode[1]));
  // The code becomes a folder name: anything but two letters could lead out of the reference data.
  if (!twoLetters)
    throw Exception("Landskóði kerfisins \"" + countryCode + "\" er ekki tveggja stafa kóði; finn ekki launaliði kerfisins.");
  // With the folder D:/data/emptyDB and the code IS the result is
  // D:/data/emptyDB/Company/IS/Payroll.
  return (std::filesystem::path(ToNativePath(emptyDatabaseFolder)) / "Company" / countryCode / "Payroll").string();
}

std::string PayrollReferenceFolder(const TzvDatabase& database) {
  // The path manager's folder comes first. Only when it is empty is SYSTEM/emptyDB under the
  // database's own directory used, and with neither known there is nothing to build on, so it
  // raises.
  std::string emptyDatabaseFolder = ThePathsManager().DataEmptyDBPath();
  if (emptyDatabaseFolder.empty()) {
    if (database.Directory().empty()) throw Exception("Gagnaslóð gagnagrunns er ekki þekkt; finn ekki launaliði kerfisins.");
    emptyDatabaseFolder = (std::filesystem::path(database.Directory()) / "SYSTEM" / "emptyDB").string();
  }
  return PayrollReferenceFolder(emptyDatabaseFolder, ThezvLocaleManager().SystemCountryStringId());
}

// ---- general payment codes

_TTablePrGeneralPaymentCode::_TTablePrGeneralPaymentCode(TzvDatabase* database)
    : TzvRecordTable(database, kPrGeneralPaymentCodeLayout) {}

void _TTablePrGeneralPaymentCode::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrGeneralPaymentCodeObject& o = Obj();
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  if (!Dim1Visible(db)) o.Dim1->SetViewHidden(true);
  // The same setting decides whether DetectAndRepairMissingPayrollSystemCodes makes code 917.
  if (db.GetGeCtrlNumber(kPrFinancialSectorTaxActive) != 1) o.CalculateFinancialSectorTax->SetViewHidden(true);
  if (GLSveitMultiCustLedgerCodes(db))
    o.CustLedgerCode->Viewid = IDTABLEARLEDGERCODES;
  else
    o.CustLedgerCode->SetViewHidden(true);
}

// Looks the edited code up by its number in the reference copy, which is opened anew for each
// call. When the code is not there the result is false and paymentCodeType keeps the value the
// caller gave it.
bool _TTablePrGeneralPaymentCode::GetFromSystem(int32_t& paymentCodeType) {
  _TTablePrGeneralPaymentCodeReference copy(Database());
  copy.Open();
  copy.SetIndexNumber(kPrPaymentCodeByCode);
  if (!copy.Findkey({Variant(Obj().Code->AsString())})) return false;
  paymentCodeType = copy.Obj().PaymentCodeType->AsInteger();
  return true;
}

namespace {

// Searches the pay-slip lines for a code of the kind; the answer's text, if any, names the code:
// notFinished when the search did not finish, used when the code was found.
std::string UsedCodeText(TzvDatabase* database, int32_t type, const std::string& code, const char* notFinished,
                         int32_t notFinishedNumber, const char* used, int32_t usedNumber) {
  TPayslipLineScanner scanner(database);
  bool finished = false, found = false;
  // Any kind other than the general one is searched for as a pension or union code, so a caller
  // must pass one of these two kinds.
  if (type == kPrGeneralPaymentCode)
    scanner.SearchForGenPaymCode(code, finished, found);
  else
    scanner.SearchForPenLabCode(code, finished, found);
  // Tested before the result: a search that broke off cannot show that the code is unused, so it
  // refuses just as a hit does. An empty answer is the only one that lets the caller go on.
  if (!finished) return zvFormatString(notFinished, {code}, notFinishedNumber);
  if (found) return zvFormatString(used, {code}, usedNumber);
  return {};
}

// The stored row of the record being edited (none for a new record): its field of that name.
template <class T>
bool StoredValue(T& table, const char* fieldName, int32_t& value) {
  // The row is read through a table object of its own, so the record being edited keeps its
  // position and its unsaved values. The result is false for a new record and also when the stored
  // row is gone; value is then untouched and must not be relied on.
  if (table.State() == dsInsert) return false;
  T stored(table.Database());
  stored.DoNotCalcFields = true;
  stored.Open();
  if (!stored.Findkey({Variant(table.Obj().RecordId->AsInteger())})) return false;
  value = stored.FieldByNameZv(fieldName)->AsInteger();
  return true;
}

// The delete refusal of a code a pay slip names ('' when none does).
std::string UsedCodeDeleteText(TzvDatabase* database, int32_t type, const std::string& code) {
  return UsedCodeText(database, type, code,
                      "Leit að launalið %s í launaseðlalínum kláraðist ekki. Því er ekki hægt að fella.", 3043097,
                      "Launaliður %s hefur verið notaður. Ekki hægt að fella.", 3043098);
}

// A stored code that a pay slip names keeps its number: renumbered, the slip's lines would name a
// code that no longer exists, and the old number could then be deleted under them.
void RefuseRenumberOfUsedCode(TzvTable& table, TzvTableClass tableClass, int32_t type) {
  std::string code;
  // With the number unchanged it returns before the pay-slip lines are searched, so an ordinary
  // save does not pay for that search.
  if (!StoredTextChanged(table, tableClass, "Code", code)) return;
  const std::string used = UsedCodeText(
      table.Database(), type, code,
      "Leit að launalið %s í launaseðlalínum kláraðist ekki. Því er ekki leyft að breyta númeri hans.", 0,
      "Launaliður %s hefur verið notaður. Þá má ekki breyta númeri hans.", 0);
  if (!used.empty()) throw Exception(used);
}

// The code and its ledger-account rows go together or not at all.
void DeleteCodeWithAccounts(TzvDefaultDatabase& db, TzvDatabase* database, int32_t type, int32_t codeId,
                            const std::function<void()>& deleteCode) {
  // The account rows go first and the code after them. If deleteCode throws, the exception leaves
  // the transaction and the account rows stay too.
  RunInTransaction(database, [&] {
    // The kind is part of the key because each code table numbers its own records: general code 5
    // and pension code 5 can both exist, and only the right one's accounts may go.
    TableDeleteTransactions(db, &k_TTablePrPaymentCodeAccountClass, kPrAccountByCode,
                            {Variant(type), Variant(codeId)});
    deleteCode();
  });
}

}  // namespace

// The field reported is the first failing rule's.
void _TTablePrGeneralPaymentCode::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrGeneralPaymentCodeObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  // Keeps the field of the first broken rule, while the texts of later ones are still passed on.
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const bool system = o.SystemCode->AsBoolean();
  if (o.Code->AsString().empty()) fail(zvFormatString("Slá verður inn númer.", {}, 3011405), o.Code);
  // Plain code-unit order of the stored code: a three-character code between "100" and "220" is
  // the system's. Its stored form has one unit a character, as the rule counts and orders them.
  const std::string code = Utf8ToWin1252(_BOff_(o.Code->AsString()));
  // The comparison is of text and not of numbers. Code 150 is refused, and so is 1A0, as it sorts
  // after 100 and before 220, while 99 and 1500 pass on their length alone.
  if (code.size() == 3 && code >= "100" && code <= "220" && !system)
    fail(zvFormatString("Númer 100 - 220 eru frátekin fyrir kerfisliði.", {}, 3043101), o.Code);
  const std::string box = _BOff_(o.RSK201Field->AsString());
  if (!box.empty()) {
    const std::string text = "Launamiðareitur verður að vera tveggja eða þriggja stafa tala.";
    // Length and digits are tested apart, with the same words under different message numbers. An
    // empty box is allowed and reaches neither test.
    if (box.size() != 2 && box.size() != 3) fail(zvFormatString(text, {}, 3043102), o.RSK201Field);
    for (unsigned char c : box)
      if (c < '0' || c > '9') fail(zvFormatString(text, {}, 3043103), o.RSK201Field);
  }
  if (system) {
    // A record marked as a system code must be found under its number in the reference copy and
    // have the same kind there. Other fields, such as the description, are not compared, so they
    // may be changed.
    int32_t systemType = 0;
    if (!GetFromSystem(systemType))
      fail(zvFormatString("Launaliður er kerfisliður og breytingar eru ekki leyfðar.", {}, 3043100), o.Code);
    else if (systemType != o.PaymentCodeType->AsInteger())
      fail(zvFormatString("Launaliður er kerfisliður og þá má ekki breyta um tegund.", {}, 3045265), o.PaymentCodeType);
  }
  // A code used on a pay slip keeps its kind; a new record counts as a change of kind.
  int32_t storedType = 0;
  // The stored kind is compared only after StoredValue has succeeded. An edit that leaves the kind
  // alone skips the search through the pay-slip lines.
  if (!StoredValue(*this, "PaymentCodeType", storedType) || storedType != o.PaymentCodeType->AsInteger()) {
    const std::string used =
        UsedCodeText(Database(), kPrGeneralPaymentCode, o.Code->AsString(),
                     "Leit að launalið %s í launaseðlalínum kláraðist ekki. Því er ekki leyft að breyta um tegund.",
                     3043104, "Launaliður %s hefur verið notaður. Þá má ekki breyta um tegund.", 3043105);
    if (!used.empty()) fail(used, o.PaymentCodeType);
  }
  const std::string dim1 = _BOff_(o.Dim1->AsString());
  // The department is tested only where departments are shown, so a value left in the hidden field
  // does not stop the user from saving.
  if (Dim1Visible(db) && !dim1.empty() && !Dim1Exists(db, dim1, false))
    fail(zvFormatString("Deild %s finnst ekki", {dim1}, 3043151), o.Dim1);
  ThrowValidateMessageIfNeeded(messages, failed);
}

bool _TTablePrGeneralPaymentCode::CanDelete(std::string& errorText) {
  PrGeneralPaymentCodeObject& o = Obj();
  // A system code is refused before the pay-slip lines are searched, as the answer does not depend
  // on them.
  if (o.SystemCode->AsBoolean()) {
    errorText = zvFormatString("Launaliður %s er kerfisliður sem má ekki fella.", {o.Code->AsString()}, 3043096);
    return false;
  }
  // The text doubles as the answer: empty means that the search finished and found no line with
  // the code. The base class then has the last word.
  errorText = UsedCodeDeleteText(Database(), kPrGeneralPaymentCode, o.Code->AsString());
  if (!errorText.empty()) return false;
  return TzvRecordTable::CanDelete(errorText);
}

// The code goes with its account rows or not at all. The refusal lives here too, for callers that
// never ask CanDelete.
void _TTablePrGeneralPaymentCode::InternalDelete() {
  std::string refusal;
  if (!CanDelete(refusal)) throw Exception(refusal);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A refusal is thrown above this block and so does not bring up the box. Only a delete that
  // fails on the way does, and the exception is passed on so that the caller knows the code is
  // still there.
  try {
    DeleteCodeWithAccounts(db, Database(), kPrGeneralPaymentCode, Obj().RecordId->AsInteger(),
                           [this] { TzvRecordTable::InternalDelete(); });
  } catch (...) {
    ErrorBox(zvFormatString("Mistókst að fella launalið.", {}, 3043099));
    throw;
  }
}

void _TTablePrGeneralPaymentCode::InternalPost() {
  // Comes before the base class stores anything, so a refused renumbering leaves the record as it
  // was.
  RefuseRenumberOfUsedCode(*this, &k_TTablePrGeneralPaymentCodeClass, kPrGeneralPaymentCode);
  TzvRecordTable::InternalPost();
}

// ---- pension and union codes

_TTablePrPenLabPaymentCode::_TTablePrPenLabPaymentCode(TzvDatabase* database)
    : TzvRecordTable(database, kPrPenLabPaymentCodeLayout) {}

void _TTablePrPenLabPaymentCode::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().SALCode->SetViewHidden(true);
}

// Every failing rule reports its own field: the last failing rule's field is the one reported.
void _TTablePrPenLabPaymentCode::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrPenLabPaymentCodeObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  // Overwrites the field each time, unlike the general codes' rule, which keeps the first one.
  auto fail = [&](const std::string& text, TzvField* field) {
    failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const bool system = o.SystemCode->AsBoolean();
  const std::string code = _BOff_(o.Code->AsString());
  if (code.empty()) fail(zvFormatString("Slá verður inn númer.", {}, 3041954), o.Code);
  // The digits are tested before stoi, which throws on text that does not start with a number.
  // Code 45 is refused, 09 gives 9 and passes, and 4A and 123 are not converted.
  if (o.Code->AsString().size() == 2 && !system && code.size() == 2 && AllDigits(code)) {
    const int number = std::stoi(code);
    if (number >= 10 && number <= 99)
      fail(zvFormatString("Númer 10 - 99 eru frátekin fyrir kerfisliði.", {}, 3041806), o.Code);
  }
  const std::string box = _BOff_(o.RSK201Field->AsString());
  if (!box.empty()) {
    const std::string text = "Launamiðareitur verður að vera tveggja stafa tala.";
    // A box of the wrong length is reported for its length alone; the digits are tested only when
    // there are two characters.
    if (box.size() != 2) {
      fail(zvFormatString(text, {}, 3041807), o.RSK201Field);
    } else {
      for (unsigned char c : box)
        if (c < '0' || c > '9') fail(zvFormatString(text, {}, 3041808), o.RSK201Field);
    }
  }
  if (system) {
    const int32_t paidBy = o.PaidBy->AsInteger();
    // The order of the two branches matters: the existence check leaves the shared table on the
    // code it found, and the next branch reads PaidBy from that record. Another search put between
    // them would have the payer of some other code compared.
    if (!PrPenLabPaymentCodeExists(db, o.Code->AsString(), false))
      fail(zvFormatString("Launaliður er kerfisliður og breytingar eru ekki leyfðar.", {}, 3041809), o.Code);
    else if (db.SharedTable(IDTABLEPRPENLABPAYMENTCODES).FieldByNameZv("PaidBy")->AsInteger() != paidBy)
      fail(zvFormatString("Launaliður er kerfisliður og þá má ekki breyta um greitt af.", {}, 3041810), o.Code);
  }
  // A stored code used on a pay slip keeps who pays it.
  int32_t storedPaidBy = 0;
  // A new record has no stored payer and is passed over here, whereas the general codes' Validate
  // searches for new records as well. An unchanged payer also skips the search.
  if (StoredValue(*this, "PaidBy", storedPaidBy) && storedPaidBy != o.PaidBy->AsInteger()) {
    const std::string used = UsedCodeText(
        Database(), kPrPenLabPaymentCode, o.Code->AsString(),
        "Leit að launalið %s í launaseðlalínum kláraðist ekki. Því er ekki leyft að breyta um greitt af.", 3041811,
        "Launaliður %s hefur verið notaður. Þá má ekki breyta um greitt af.", 3041812);
    if (!used.empty()) fail(used, o.PaidBy);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

bool _TTablePrPenLabPaymentCode::CanDelete(std::string& errorText) {
  errorText = UsedCodeDeleteText(Database(), kPrPenLabPaymentCode, Obj().Code->AsString());
  if (!errorText.empty()) return false;
  return TzvRecordTable::CanDelete(errorText);
}

void _TTablePrPenLabPaymentCode::InternalDelete() {
  std::string refusal;
  // Asked again here for callers that delete without asking first. The exception goes straight to
  // the caller, with no message box on the way.
  if (!CanDelete(refusal)) throw Exception(refusal);
  DeleteCodeWithAccounts(GetDefaultDatabase(*this), Database(), kPrPenLabPaymentCode, Obj().RecordId->AsInteger(),
                         [this] { TzvRecordTable::InternalDelete(); });
}

void _TTablePrPenLabPaymentCode::InternalPost() {
  RefuseRenumberOfUsedCode(*this, &k_TTablePrPenLabPaymentCodeClass, kPrPenLabPaymentCode);
  TzvRecordTable::InternalPost();
}

// ---- other payment codes

_TTablePrOtherPaymentCode::_TTablePrOtherPaymentCode(TzvDatabase* database)
    : TzvRecordTable(database, kPrOtherPaymentCodeLayout) {}

// ---- the system's other payment codes

bool DetectAndRepairMissingPayrollSystemCodes(TzvDefaultDatabase& db, int* made) {
  // Goes through the fixed list and adds the codes the company lacks. Codes already there are not
  // touched, so a description the user has changed is kept and a second run adds nothing.
  struct SystemCode {
    const char* Code;
    const char* Description;
  };
  static const SystemCode kCodes[] = {
      {"901", "Orlof"},          {"902", "Orlof lagt í banka"},    {"910", "Staðgreiðsla skatta"},
      {"911", "Eftirágreiddir skattar"}, {"912", "Meðlag"},        {"913", "Tryggingagjald"},
      {"914", "Útborguð laun"},  {"915", "Útborgað reiknað endurgjald"}, {"917", "Fjársýsluskattur"},
  };
  const bool financialSectorTax = db.GetGeCtrlNumber(kPrFinancialSectorTaxActive) == 1;
  TzvTable& codes = db.SharedTable(IDTABLEPROTHERPAYMENTCODES);
  int count = 0;
  for (const SystemCode& c : kCodes) {
    // The code belongs to the financial sector tax and is left out while that is not active. Once
    // the setting is 1 the next call adds it.
    if (std::string(c.Code) == "917" && !financialSectorTax) continue;
    if (PrOtherPaymentCodeExists(db, c.Code)) continue;
    // Each code is posted by itself. If one fails, those before it stay, and the next call passes
    // over them and goes on with the rest.
    codes.Insert();
    codes.FieldByNameZv("Code")->SetAsString(c.Code);
    codes.FieldByNameZv("Description")->SetAsString(c.Description);
    codes.Post();
    ++count;
  }
  // Set before the early return, so the caller gets the count even when the answer is false.
  if (made != nullptr) *made = count;
  // True means that the user was shown the message, not merely that codes were made. With three
  // codes made and the journal check failing, the result is false while made holds 3.
  if (count == 0 || !PrPostedPayRunJournalTableIsEmpty(db)) return false;
  InformationBox(zvFormatString(
      "Stofnaðir voru %s kerfislaunaliðir %sÞú þarf að yfirfara upplýsingar í \"Launauppsetning/Bókhaldstenging\" í "
      "flipanum \"Aðrir launaliðir\"",
      {std::to_string(count), "\n"}, 3038835));
  return true;
}

// ---- a pay-slip line's text in another language

namespace {

// The table (general, pension and union, or other codes, in that order) that has the code: its
// id; 0 when none has it.
int32_t CodeTableOf(TzvDefaultDatabase& db, const std::string& code) {
  // The first table that has the code wins, so a number found both among the general and the other
  // codes is taken as a general one.
  if (PrGeneralPaymentCodeExists(db, code, false)) return IDTABLEPRGENERALPAYMENTCODES;
  if (PrPenLabPaymentCodeExists(db, code, false)) return IDTABLEPRPENLABPAYMENTCODES;
  if (PrOtherPaymentCodeExists(db, code)) return IDTABLEPROTHERPAYMENTCODES;
  return 0;
}

// The translation kept for the Icelandic text of the table's field; '' when there is none. A text
// is too long for a key: the field's Icelandic rows are read in turn (one per text translated).
std::string TranslateText(TzvDefaultDatabase& db, int32_t tableId, const std::string& text,
                          const std::string& fieldName, int32_t language) {
  // Works in two steps: the Icelandic row with the same text gives a sequence number, and the row
  // with that number in the wanted language gives the translation. Icelandic row 14 thus leads to
  // row 14 of the other language, under the same table and field.
  TzvTable& translations = db.SharedTable(IDTABLEGETRANSLATE);
  TzvTableState state(translations);
  int32_t sequence = 0;
  bool found = false;
  {
    const std::vector<Variant> field{Variant(tableId), Variant(_cbLangIcelandic), Variant(fieldName)};
    // A state of its own for the range, ended with the block. The key search below is for another
    // language and would find nothing inside the Icelandic range.
    TzvTableState range(translations);
    range.Index(_TTableGeTranslate::kByTableIdLanguageIdFieldName).Range(field, field);
    for (translations.First(); !translations.Eof() && !found; translations.Next()) {
      if (translations.FieldByNameZv("Text")->AsString() != text) continue;
      // Copied here because the loop moves to the next row once more before it sees that the text
      // was found. Read after the loop, the number would be the following row's.
      sequence = translations.FieldByNameZv("SequenceNumber")->AsInteger();
      found = true;
    }
  }
  if (!found) return {};
  state.Index(_TTableGeTranslate::kByTableIdLanguageIdFieldName);
  if (!translations.Findkey({Variant(tableId), Variant(language), Variant(fieldName), Variant(sequence)})) return {};
  return translations.FieldByNameZv("Text")->AsString();
}

// The screen text in the language of the first component whose Icelandic text is `text`; ''
// when there is none. A text is too long for a key: the Icelandic texts are read in turn.
std::string ScreenText(TzvDefaultDatabase& db, const std::string& text, int32_t language) {
  // The system texts are searched by the value the combo list has for the language, while the
  // translations above are searched by the language number itself. Both languages are therefore
  // converted first.
  const Variant languageId(GetComboValuesByKey(kComboKeyTranslationLanguage, language, true, false));
  const Variant icelandic(GetComboValuesByKey(kComboKeyTranslationLanguage, _cbLangIcelandic, true, false));
  TzvTable& texts = db.SharedTable(IDTABLESYSTEMTEXTS);
  TzvTableState state(texts);
  int32_t component = 0;
  bool found = false;
  {
    TzvTableState range(texts);
    range.Index(_TBaseTableSystemText::kByLanguageIdComponentId).Range({icelandic}, {icelandic});
    for (texts.First(); !texts.Eof() && !found; texts.Next()) {
      if (texts.FieldByNameZv("HintText")->AsString() != text) continue;
      // The component id plays the part the sequence number plays in TranslateText, and is
      // likewise copied before the loop moves on. When several components have the same Icelandic
      // text the first in key order is used.
      component = texts.FieldByNameZv("ComponentId")->AsInteger();
      found = true;
    }
  }
  if (!found) return {};
  state.Index(_TBaseTableSystemText::kByLanguageIdComponentId);
  // A component without a row in the wanted language gives an empty text, and the caller then
  // keeps the Icelandic one.
  if (!texts.Findkey({languageId, Variant(component)})) return {};
  return texts.FieldByNameZv("HintText")->AsString();
}

}  // namespace

std::string PrGetTranslateText(TzvDefaultDatabase& db, TzvTable& line, int32_t language) {
  const std::string description = line.FieldByNameZv("Description")->AsString();
  const int32_t tableId = CodeTableOf(db, line.FieldByNameZv("PaymentCode")->AsString());
  // A code that is in none of the three tables has no translations to look under, so the line's
  // own text is returned as it stands.
  if (tableId == 0) return description;
  const std::string field = "Description";
  // The whole text comes first, so a translation made for exactly this description wins over one
  // put together from its parts.
  if (std::string whole = TranslateText(db, tableId, description, field, language); !whole.empty()) return whole;
  // A description such as a word and a number: the word is translated and the number kept.
  const size_t blank = description.rfind(' ');
  // The text is cut at its last blank, and the blank stays with the tail: "Orlof 2" becomes
  // "Orlof" and " 2", which can be joined again as they are. The tail is not tested for being a
  // number, so the last word of any longer text is kept untranslated in the same way. Without a
  // blank the base is the whole text and the tail is empty.
  const std::string base = blank == std::string::npos ? description : description.substr(0, blank);
  const std::string tail = blank == std::string::npos ? std::string() : description.substr(blank);
  if (std::string part = TranslateText(db, tableId, base, field, language); !part.empty()) return part + tail;
  // Screen texts come last and are searched for the shortened text only. If this fails too, the
  // Icelandic description is returned, so the line does not lose its text.
  if (std::string part = ScreenText(db, base, language); !part.empty()) return part + tail;
  return description;
}

// ---- fixed payment codes

_TTablePrFixedPaymentCodes::_TTablePrFixedPaymentCodes(TzvDatabase* database)
    : TzvRecordTable(database, kPrFixedPaymentCodesLayout) {}

void _TTablePrFixedPaymentCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PrFixedPaymentCodesObject& o = Obj();
  o.GeneralPaymentCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.ExtraJobID->Viewid = IDTABLEPREMPLOYEEEXTRAJOB;
  o.PayTableNumber->Viewid = IDTABLEPRPAYTABLEHEAD;
  // Each field follows its own feature switch, so a company sees only the dimensions and extra
  // jobs it uses.
  if (!Dim1Visible(db)) o.Dim1->SetViewHidden(true);
  if (!Dim2Visible(db)) o.Dim2->SetViewHidden(true);
  if (!Dim3Visible(db)) o.Dim3->SetViewHidden(true);
  if (!PrExtraJobsInCompanyVisible(db)) o.ExtraJobID->SetViewHidden(true);
  // These two are hidden whatever the switches say.
  o.PayCodeLifeSpan->SetViewHidden(true);
  o.PayCodeDate->SetViewHidden(true);
}

void _TTablePrFixedPaymentCodes::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PrFixedPaymentCodesObject& o = Obj();
  // The field is recognised by its address, so it must be this record's own field object. If
  // setting the description below is reported here as a change in turn, it ends at this line.
  if (&field != o.GeneralPaymentCode) return;
  // A change of code replaces the description, including one the user has typed, so a text of his
  // own has to be entered after the code.
  o.Description->SetAsString(PrGeneralPaymentCodeDescription(GetDefaultDatabase(*this), o.GeneralPaymentCode->AsString()));
}

}  // namespace zv
