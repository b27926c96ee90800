/*
 * Defines the vendor register and fits it to the company that opens it. Creating the fields
 * assigns lookup registers and hides what the country and the settings rule out; opening the table
 * hides further fields for modules not in use and attaches the quality rows. A new record is
 * filled with defaults from the same settings. Later edits pass through DoFieldChange, which
 * tidies codes and derives the identity number and company mark from what was typed.
 */
#include "tables/ap/ap_vendor.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "tables/ap/ap_numbers.h"
#include "tables/base/field_views.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/party_fields.h"
#include "tables/base/higher_modules.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPVendorFields[] = {ZV_APVENDOR_FIELDS(ZV_FIELD_DECL)};

// A key's position in this list is its index number, so new keys belong at the end. Number allows
// duplicates, so the key itself does not keep two vendors from sharing a number.
constexpr TzvKeyDecl kAPVendorKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("SSNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {AltCollate("Phone")}},
    {kdDuplicates | kdModifiable, {AltCollate("URL")}},
    {kdDuplicates | kdModifiable, {AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {AltCollate("ZipCode"), AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {AltCollate("EANNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address2")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address3")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address4")}},
    {kdDuplicates | kdModifiable, {AltCollate("CountryCode"), AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("PhoneLocal")}},
    {kdDuplicates | kdModifiable, {AltCollate("PhoneMobile")}},
    {kdDuplicates | kdModifiable, {AltCollate("Fax")}},
    {kdDuplicates | kdModifiable, {AltCollate("Tag")}},
    {kdDuplicates | kdModifiable, {AltCollate("LedgerCode"), AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("CurrencyCode"), AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"Blocked", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("VATNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("CountyCode"), AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("PaymentTerm"), AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {AltCollate("BOffNumber")}},
    {kdDuplicates | kdModifiable, {"Blocked", AltCollate("BOffNumber")}},
};

// The registers a field's value is chosen from.
constexpr TzvFieldView kViewIds[] = {
    {"Number", IDTABLEAPVENDORS}, {"ZipCode", IDTABLEPOSTCODES}, {"CountryCode", IDTABLECOUNTRY}, {"Email", kViewEmail},
    {"URL", kViewWebAddress}, {"Group", IDTABLEAPGROUPS}, {"LedgerCode", IDTABLEAPLEDGERCODES}, {"Customer", IDTABLEARCUSTOMERS},
    {"LanguageCode", IDTABLELANGUAGE}, {"CurrencyCode", IDTABLECURRENCYHEADS},
    {"Warehouse", IDTABLEINWAREHOUSE}, {"Deliverer", IDTABLEARDELIVERERS},
    {"TermOfDelivery", IDTABLEARDELIVERYTERMS}, {"DeliveryMode", IDTABLEARDELIVERYMODES},
    {"PaymentTerm", IDTABLEARPAYMENTTERMS},
    {"PaymentMode", IDTABLEARPAYMENTMODES}, {"Approverer", IDTABLEGEEMPLOYEES}, {"BankCode", IDTABLEBANKS},
    {"CountyCode", IDTABLECOUNTYS},
    {"PurchasePerson", IDTABLEGEPURCHASEPERSONS}, {"LinkPostVendor", IDTABLEAPVENDORS},
    {"HandleBankCode", IDTABLEBANKS},
    {"ExpenceAccount", IDTABLEGLCHARTOFACCOUNTS}, {"InterestTerm", IDTABLEAPINTERESTTERM},
    {"Approverer2", IDTABLEGEEMPLOYEES},
    {"Approverer3", IDTABLEGEEMPLOYEES}, {"ExpenceDim1", IDTABLEGEDIMENSION1}, {"ExpenceDim2", IDTABLEGEDIMENSION2},
};

constexpr int32_t kAutoVendorNumbering = 102;   // "AP-AUTOVENDORNUMBERING"
constexpr int32_t kDefaultPaymentTerm = 25932;  // "AP-VENDORDEFAULTPAYMENTTERM", a string
constexpr int32_t kDefaultPaymentMode = 25933;  // "AP-VENDORDEFAULTPAYMENTMODE", a string
// These names are looked up at run time in DoCreateFields, where a name without a matching field
// is passed over silently.
const char* const kAPVendorQualityColumns[] = {"QualityCheckBox1", "QualityCheckBox2", "QualityCheckBox3",
                                       "QualityCheckBox4", "QualityCheckBox5", "QualityCheckBox6",
                                       "QualityCheckBoxMisc", "QualityCheckBoxMiscText"};

}  // namespace

constinit const TzvTableLayout kAPVendorLayout{
    .PhysicalName = "APVEND", .TableId = IDTABLEAPVENDORS, .DisplayName = "Lánardrottnar",
    .DisplayLangId = 3021359, .Fields = kAPVendorFields, .RecordLength = 1381, .Keys = kAPVendorKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableAPVendorClass};

ZV_TABLE_CLASS(_TTableAPVendor, kTzvTableClass);

_TTableAPVendor::_TTableAPVendor(TzvDatabase* database) : TzvRecordTable(database, kAPVendorLayout) {
  UseDefaultRec = true;
}

void _TTableAPVendor::DoCreateFields() {
  // The base has to run first: it creates the fields that everything below changes.
  TzvRecordTable::DoCreateFields();
  APVendorObject& o = *fObj;
  // A vendor number is a number kept as text; right-justified it sorts as one.
  o.Number->StringRJust = true;
  // Must come before the country test below, which clears the register of BankCode again outside
  // Iceland; in the other order this table would put it back.
  SetFieldViews(*this, kViewIds);
  o.Gender->FieldOptions = foGender;
  // The post code's name is shown instead of the stored city.
  HideField(o.City);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Icelandic bank accounts need neither an account name nor a BACS reference; elsewhere the
  // bank is no code of the Icelandic bank register.
  if (db.SystemCountryIsIceLand()) {
    HideField(o.BankAccountName);
    HideField(o.BankBACSReference);
  } else {
    o.BankCode->Viewid = 0;
  }
  // The company decides how many approvers an invoice needs.
  const int32_t approvers = db.GetGeCtrlNumber(setting::kApApprovedByCount);
  // With 0 both extra approvers are hidden, with 1 only the third, and with any other value both
  // stay visible.
  if (approvers == 0) HideField(o.Approverer2);
  if (approvers == 0 || approvers == 1) HideField(o.Approverer3);
  if (!Dim1Visible(db)) HideField(o.ExpenceDim1);
  if (!Dim2Visible(db)) HideField(o.ExpenceDim2);
  // The quality marks are part of the vendor: changing one changes the record.
  for (const char* name : kAPVendorQualityColumns) {
    TzvField* f = FieldByNameZv(name);
    if (f == nullptr) continue;
    f->RecordModifiedOnChange = true;
    // Any value other than 1 hides the marks. The modified flag is set before this, so a hidden
    // mark that is changed in code still counts as a change to the vendor.
    if (db.GetGeCtrlNumber(setting::kInQualityControl) != 1) HideField(f);
  }
  // The two credit fields belong to the record, but the balance column is found by name and may be
  // absent, hence the null test.
  for (TzvField* f : {o.CreditLimit, o.CreditMax, FieldByNameZv("VendorBalanceAmount")})
    if (f != nullptr) SetAmountDecimals(db, f, true);
  if (TzvField* memo = FieldByNameZv("Memo")) memo->RecordModifiedOnChange = true;
  // Hides the sixth mark even when quality control is on; the loop above has already given it the
  // modified flag.
  if (TzvField* sixth = FieldByNameZv("QualityCheckBox6")) HideField(sixth);
}

void _TTableAPVendor::DoOnNewRecord() {
  // The base fills its values first, so the defaults below win where both set the same field.
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendorObject& o = *fObj;
  // The next number is fetched only when automatic numbering is 1; otherwise the field starts
  // empty for the user to fill in.
  o.Number->SetAsString(db.GetGeCtrlNumber(kAutoVendorNumbering) == 1 ? GetNextAPVendorNumber(db)
                                                                       : std::string());
  o.LedgerCode->SetAsString("0001");
  o.RSK201->SetAsBoolean(true);
  o.CurrencyFixed->SetAsBoolean(false);
  o.CountryCode->SetAsString(ThezvLocaleManager().SystemCountryStringId());
  // Payment term and mode are string settings, so they are read with GetGeCtrlString, unlike the
  // numbering switch above.
  o.PaymentTerm->SetAsString(db.GetGeCtrlString(kDefaultPaymentTerm));
  o.PaymentMode->SetAsString(db.GetGeCtrlString(kDefaultPaymentMode));
}

void _TTableAPVendor::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  APVendorObject& o = *fObj;
  // Fields are compared by address, so this is true only for this record's own SSNumber field.
  bool identityChanged = &field == o.SSNumber;
  if (&field == o.Number) {
    // A vendor number can supply the identity number. The result tells whether it did, so the
    // company test at the end also runs when SSNumber was filled from here and not typed.
    identityChanged = TakeIdentityFromNumber(*o.Number, *o.SSNumber);
  } else if (&field == o.ZipCode) {
    // English and Swedish post codes have a blank inside them; Icelandic ones never do.
    const TzvSupportedCountries country = GetDefaultDatabase(*this).SystemCountry();
    const std::string zip = o.ZipCode->AsString();
    // For England and Sweden " sw1a 1aa" becomes "SW1A 1AA" with its inner blank kept. Every other
    // country takes the BOff branch, which gives "SW1A1AA".
    o.ZipCode->SetAsString(
        ISLUppercaseString(country == _scEngland || country == _scSweden ? _BOff_(zip) : BOff(zip)));
  } else if (&field == o.CountryCode) {
    o.CountryCode->SetAsString(ISLUppercaseString(o.CountryCode->AsString()));
  }
  // Works in one direction only: a company's identity number sets the mark, but changing to a
  // number that is not a company's leaves Gender as it was.
  if (identityChanged && IsCompanyIdentityNumber(o.SSNumber->AsString())) o.Gender->SetAsInteger(_cbGenderCompany);
}

void _TTableAPVendor::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendorObject& o = *fObj;
  // Without the currency module all four currency fields are hidden together, so none is left
  // visible without the others.
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.UseCurrency, o.CurrencyFixed, o.CurrencyCode, o.DoNotCalcExchangeRateDifferenc})
      HideField(f);
  if (!InWarehouseVisible(db)) HideField(o.Warehouse);
  // The rows are made on the first open with quality control on and then kept, so closing and
  // reopening the table does not create them again.
  if (db.GetGeCtrlNumber(setting::kInQualityControl) == 1 && !fQualityRows)
    fQualityRows = gQualityCheckRows(Database());
}

}  // namespace zv
