#include "tables/ar/ar_customer.h"

#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/public_lookups.h"
#include "foundation/amounts.h"
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_numbers.h"
#include "tables/base/field_views.h"
#include "tables/base/higher_modules.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/party_fields.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARCustomerFields[] = {ZV_ARCUSTOMER_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kARCustomerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("SSNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {AltCollate("Phone")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {AltCollate("ZipCode"), AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {AltCollate("EANNumber")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address2")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address3")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address4")}},
    {kdDuplicates | kdModifiable, {AltCollate("CountryCode"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("PhoneLocal")}},
    {kdDuplicates | kdModifiable, {AltCollate("PhoneMobile")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Group"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("Tag"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Address2")}},
    {kdDuplicates | kdModifiable, {"Blocked", AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Address3")}},
    {kdDuplicates | kdModifiable, {AltCollate("CountyCode"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Address4")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("ZipCode"), AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Phone")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("PhoneLocal")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("CountryCode"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("CountyCode"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("PhoneMobile")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("Tag"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"RecType", "Blocked", AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("BOffNumber")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("BOffNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("AliasName")}},
    {kdDuplicates | kdModifiable, {"RecType", AltCollate("AliasName")}},
};

// The registers a field's value is chosen from.
constexpr TzvFieldView kARCustomerViewIds[] = {
    {"Number", IDTABLEARCUSTOMERS}, {"ZipCode", IDTABLEPOSTCODES}, {"CountryCode", IDTABLECOUNTRY},
    {"OriginCountryCode", IDTABLECOUNTRY}, {"LanguageCode", IDTABLELANGUAGE}, {"Group", IDTABLEARGROUPS},
    {"LedgerCode", IDTABLEARLEDGERCODES},
    {"Dim1", IDTABLEGEDIMENSION1}, {"Dim2", IDTABLEGEDIMENSION2}, {"Dim3", IDTABLEGEDIMENSION3},
    {"Deliverer", IDTABLEARDELIVERERS},
    {"TermOfDelivery", IDTABLEARDELIVERYTERMS}, {"DeliveryMode", IDTABLEARDELIVERYMODES},
    {"InterestTerm", IDTABLEARINTERESTTERM},
    {"PaymentTerm", IDTABLEARPAYMENTTERMS}, {"PaymentMode", IDTABLEARPAYMENTMODES},
    {"Vendor", IDTABLEAPVENDORS}, {"BSSID", IDTABLEARBANKSERVICEID},
    {"TermOfCollection", IDTABLEARTERMSOFCOLLECTION}, {"Warehouse", IDTABLEINWAREHOUSE},
    {"CurrencyCode", IDTABLECURRENCYHEADS},
    {"SalesPerson", IDTABLEGESALESPERSONS}, {"BankCode", IDTABLEBANKS}, {"ISATNumber", IDTABLEISAT2008},
    {"CountyCode", IDTABLECOUNTYS},
    {"PayerNumber", IDTABLEARCUSTOMERS}, {"PayerGroup", IDTABLEARPAYERG}, {"TheriakDoctor", IDTABLEARDOCTORS},
    {"URL", kViewWebAddress}, {"Email", kViewEmail}, {"SecondaryZipCode", IDTABLEPOSTCODES},
    {"SecondaryCountryCode", IDTABLECOUNTRY}, {"LandNumber", IDTABLELANDNUMBER}, {"FarmNumber", IDTABLEFARMNUMBER},
};

constexpr int32_t kAutoCustomerNumbering = 101;  // "AR-AUTOCUSTOMERNUMBERING"
constexpr int32_t kPublishClaims = 24865;         // "PUBLISHCLAIMS"

// The calculated columns: name, kind, size and caption.
struct CalcColumn {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Caption;
  int32_t TextNumber;
};
constexpr CalcColumn kCalcColumns[] = {
    {"Memo", ftString, 2001, "Memo", 0},
    {"ReminderMemo", ftString, 10005, "ReminderMemo", 0},
    {"TheCity", ftString, 41, "Staður", 3022736},
    {"LastORDateTo", ftDateTime, 0, "Dag. síð. skilagr.", 3024190},
    {"CustomerBalanceAmount", ftFloat, 8, "Staða", 3031686},
    {"ProfileIDSubmitInvoice", ftString, 256, "Umgjörð rafrænna reikninga", 3041073},
    {"ProfileIDCorrectWithCredit", ftString, 256, "Umgjörð rafrænna kredit reikninga", 3041074},
};
// The quality-check columns; the first seven are captioned by the quality-control texts.
const char* const kARCustomerQualityColumns[] = {"QualityCheckBox1", "QualityCheckBox2", "QualityCheckBox3",
                                       "QualityCheckBox4", "QualityCheckBox5", "QualityCheckBox6",
                                       "QualityCheckBoxMisc", "QualityCheckBoxMiscText"};

}  // namespace

constinit const TzvTableLayout kARCustomerLayout{
    .PhysicalName = "ARCUST", .TableId = IDTABLEARCUSTOMERS, .DisplayName = "Skuldunautar",
    .DisplayLangId = 3021357, .Fields = kARCustomerFields, .RecordLength = 2055, .Keys = kARCustomerKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARCustomerClass};

ZV_TABLE_CLASS(_TTableARCustomer, kTzvTableClass);

_TTableARCustomer::_TTableARCustomer(TzvDatabase* database) : TzvRecordTable(database, kARCustomerLayout) {
  UseDefaultRec = true;
}

void _TTableARCustomer::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARCustomerObject& o = *fObj;
  // A customer number is a number kept as text; right-justified it sorts as one.
  o.Number->StringRJust = true;
  o.PayerNumber->StringRJust = true;
  // A name people type: a letter the record cannot hold (Ł) is kept as its nearest one, with a word.
  o.Name->NearestLetters = true;
  SetFieldViews(*this, kARCustomerViewIds);
  o.Gender->FieldOptions = foGender;
  // Status and rating are codes of the general groups, each in its own sub-register.
  o.AStatus->Viewid = o.ARating->Viewid = IDTABLEGEGROUPS;
  o.AStatus->SubViewid = _cbGroupArCustomerStatus;
  o.ARating->SubViewid = _cbGroupArCustomerRating;
  o.AStatus->FieldOptions = o.ARating->FieldOptions = foFieldWithColorLink;
  o.HandiCap->Decimals = 1;
  o.Points->Decimals = 0;
  o.PointsFromOtherSystem->Decimals = 0;
  // The post code's name is shown instead of the stored city; the other two are kept for
  // registers that no screen of this table edits.
  for (TzvField* f : {o.City, o.MoreThanOneWorkplace, o.FarmNumber}) HideField(f);
  // The web password and the card number are stored as they are typed, so they never show:
  // views keep them hidden, displays mask them, the change log skips them and an export leaves
  // the password out and shows no more of a card than its last four digits.
  HideField(o.Password);
  HideField(o.CreditCardNumber);
  o.Password->SecretExport = TzvField::TzvSecretExport::LeftOut;
  o.CreditCardNumber->SecretExport = TzvField::TzvSecretExport::LastFour;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* balance = FieldByNameZv("CustomerBalanceAmount")) balance->SetActive(false);
  // Two journal seeks in four files per row, on every read of the customer file: shown on request
  // only, as the member registers show it.
  FieldByNameZv("LastORDateTo")->SetActive(false);
  for (const char* name : kARCustomerQualityColumns) {
    TzvField* f = FieldByNameZv(name);
    f->RecordModifiedOnChange = true;
    if (db.GetGeCtrlNumber(setting::kInQualityControl) != 1) HideField(f);
  }
  if (!UBLSendInvoiceVisible(db))
    for (const char* name : {"ProfileIDSubmitInvoice", "ProfileIDCorrectWithCredit"}) HideField(FieldByNameZv(name));
}

void _TTableARCustomer::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const CalcColumn& c : kCalcColumns)
    AddLookupField(c.Name, c.TextNumber == 0 ? c.Caption : zvFormatString(c.Caption, {}, c.TextNumber), c.Type,
                   c.Size, nullptr, false, 0, 0);
  for (int i = 0; i < 7; ++i)
    AddLookupField(kARCustomerQualityColumns[i], QualityControlTexts(i + 1, IDTABLEARCUSTOMERS), ftBoolean, 0, nullptr,
                   false, 0, 0);
  AddLookupField("QualityCheckBoxMiscText", "", ftString, 41, nullptr, false, 0, 0);
}

void _TTableARCustomer::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  auto active = [this](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  const int32_t recordId = o.RecordId->AsInteger();
  if (TzvField* f = active("TheCity")) f->SetAsString(PostCodeName(db, o.ZipCode->AsString()));
  if (TzvField* f = active("CustomerBalanceAmount")) {
    // Every period's total rows (level 0) of the customer, all twelve months each.
    auto& balance = static_cast<_TTableARCustomerBalance&>(db.SharedTable(&k_TTableARCustomerBalanceClass));
    balance.SetIndexNumber(_TTableARCustomerBalance::kByPartyRecordTypeDim);
    const std::vector<Variant> key = {Variant(o.Number->AsString()), Variant(0)};
    balance.SetRange(key, key);
    double sum = 0;
    {
      TzvTableState restore;
      restore.OnExit([&] { balance.CancelRange(); });
      for (balance.First(); !balance.Eof(); balance.Next())
        for (int m = 1; m <= 12; ++m) sum += balance.GetDebet(m)->AsFloat() - balance.GetCredit(m)->AsFloat();
    }
    ArSetAmountDecimals(db, f, true);
    f->SetAsFloat(RoundNumber(sum, static_cast<int16_t>(f->Decimals)));
  }
  if (TzvField* f = active("LastORDateTo")) {
    // A member's own remittances; a customer or employer (kinds 0 and 1) also as an employer.
    const int32_t kind = o.RecType->AsInteger();
    const uint32_t date = gLastRemittanceDateTo(db, o.Number->AsString(), kind == _cbCRTCustomer || kind == _cbCRTCustomAndMember);
    if (date != 0)
      f->SetAsDateTime(PervasiveDateToDate(date));
    else
      f->Clear();
  }
  if (TzvField* f = active("Memo")) {
    f->SetAsString(GetGeMemo(db, IDTABLEARCUSTOMERS, recordId, kMemoMiscId, 0));
    f->SetModified(false);
  }
  // The profile service looks the customer up in the shared customer table, whose own lookups
  // would ask it again: the profiles are filled on the outermost read only.
  static thread_local bool readingProfiles = false;
  if (!readingProfiles && UBLSendInvoiceVisible(db)) {
    readingProfiles = true;
    TzvTableState giveBack;
    giveBack.OnExit([&] { readingProfiles = false; });
    const char* profiles[] = {"ProfileIDSubmitInvoice", "ProfileIDCorrectWithCredit"};
    for (int32_t kind = 0; kind < 2; ++kind)
      if (TzvField* f = active(profiles[kind]))
        f->SetAsString(gPreferredProfileIdentifier(db, o.Number->AsString(), kind));
  }
  if (TzvField* f = active("ReminderMemo"))
    f->SetAsString(GetGeMemo(db, IDTABLEARCUSTOMERS, recordId, kMemoMiscId, -1, _cbGeMemoRemaind));
  if (fQualityRows) fQualityRows->Read(*this, IDTABLEARCUSTOMERS, recordId, kARCustomerQualityColumns);
}

void _TTableARCustomer::HideFieldsBySettings() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  auto hide = [](std::initializer_list<TzvField*> fields) {
    for (TzvField* f : fields) HideField(f);
  };
  if (!CurrencyVisible(db))
    hide({o.UseCurrency, o.CurrencyFixed, o.CurrencyCode, o.DoNotCalcExchangeRateDifferenc,
          o.SelStatementsInCurrency});
  if (!InWarehouseVisible(db)) hide({o.Warehouse});
  if (!InItemExtraFeeVisible(db)) hide({o.ExtraFeeLicence, o.ExtraFeeValidTo});
  if (!GetPriceVisible(db, 2)) hide({o.PriceGroup});
  if (!UBLSendInvoiceVisible(db))
    hide({o.AccountingCost, o.AccountingCostType, o.UBLInvoices, o.UBLInvoiceCustId,
          o.UBLReceiveInvoice, o.UBLReceiveCreditNote, o.UBLSSNumber,
          o.SendDetailSheetWithPjInvoices});
  // Icelandic customers are known by their identity number and post code; elsewhere the bank
  // slips, national register and industry codes of Iceland mean nothing.
  const TzvSupportedCountries country = db.SystemCountry();
  if (country == _scIceland) {
    hide({o.VATNumber, o.City});
  } else {
    hide({o.ISATNumber, o.CreditCardIdNumber, o.Giro, o.Vixil, o.Sedilgjald,
          o.DisableWebNationUpdate});
    if (country != _scSweden) hide({o.SSNumber});
  }
  if (country != _scSweden) hide({o.NotSendToPayEx});
  hide({o.IndoorsBusiness, o.LandNumber, o.SOInvSlipOutput});
}

void _TTableARCustomer::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Added once and left off: FilterEmployer switches it, and a reopen keeps the condition.
  if (!fSystemFilterSet) {
    SystemFilter(fObj->RecType, Variant(static_cast<int32_t>(_cbCRTCustomAndMember)), _LeEq, false);
    fSystemFilterSet = true;
  }
  // Members and beneficiaries share the customers' file; their registers are named for them.
  if (fWorkingWithType == _cbCRTCustomAndMember || fWorkingWithType == _cbCRTMember)
    SetDisplayName(zvFormatString("Félagar", {}, 3021925));
  else if (fWorkingWithType == _cbCRTBeneficiary)
    SetDisplayName(zvFormatString("Styrkþegi", {}, 3021926));
  HideFieldsBySettings();
  // The quality-check row lives in the sales module's extra values.
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kInQualityControl) == 1 && !fQualityRows)
    fQualityRows = gQualityCheckRows(Database());
}

void _TTableARCustomer::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& o = *fObj;
  o.Number->SetAsString("");
  o.RecType->SetAsInteger(fWorkingWithType);
  o.LedgerCode->SetAsString("0001");
  o.AccountReport->SetAsBoolean(true);
  o.CurrencyFixed->SetAsBoolean(false);
  o.PaymentMode->SetAsString("IB");
  for (TzvField* f : {o.SendInvoicesToPrinter, o.SendInvoicesToEmail, o.SendClaimsToPrinter})
    f->SetAsBoolean(true);
  if (db.GetGeCtrlNumber(kPublishClaims) == 1) o.SendInvoicesToPublishingSystem->SetAsBoolean(true);
  o.Gender->SetAsInteger(_cbMale);
  o.CountryCode->SetAsString(ThezvLocaleManager().SystemCountryStringId());
  for (TzvField* f : {o.AllowEmail, o.AllowBulkEmail, o.AllowPhoneCall, o.AllowMail, o.AllowVisit})
    f->SetAsBoolean(true);
  // A municipality posts each claim by its own group: a customer has none of its own.
  if (GLSveitMultiCustLedgerCodes(db)) o.LedgerCode->SetAsString("");
}

void _TTableARCustomer::DoAfterInsert() {
  // The company's default record may have filled the fields: a new party never takes its number
  // or its kind from there.
  TzvRecordTable::DoAfterInsert();
  fObj->Number->SetAsString("");
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (db.GetGeCtrlNumber(kAutoCustomerNumbering) != 0)
    fObj->Number->SetAsString(GetNextArCustomerNumber(db));
  fObj->RecType->SetAsInteger(fWorkingWithType);
}

void _TTableARCustomer::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ARCustomerObject& o = *fObj;
  bool identityChanged = &field == o.SSNumber;
  if (&field == o.Number) identityChanged = TakeIdentityFromNumber(*o.Number, *o.SSNumber);
  if (identityChanged) {
    const std::string ssNumber = o.SSNumber->AsString();
    if (uint32_t birthday = SSNumber2Birthday(ssNumber); birthday != 0) o.BirthDay->SetAsDate(birthday);
    if (IsCompanyIdentityNumber(ssNumber)) o.Gender->SetAsInteger(_cbGenderCompany);
  } else if (&field == o.CreditCardNumber) {
    o.CreditCardType->SetAsInteger(GetCreditcardtype(o.CreditCardNumber->AsString()));
  }
}

}  // namespace zv
