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
#include "tables/company_table.h"
#include "tables/ge/feature_switches.h"
#include "tables/party_fields.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPVendorFields[] = {ZV_APVENDOR_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeySegmentDecl kAPVendorKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Number", kdDuplicates | kdModifiable | kdAltCollate},
    {2, "Name", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "Group", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "Name", kdDuplicates | kdModifiable | kdAltCollate},
    {4, "SSNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {5, "Address1", kdDuplicates | kdModifiable | kdAltCollate},
    {6, "Phone", kdDuplicates | kdModifiable | kdAltCollate},
    {7, "URL", kdDuplicates | kdModifiable | kdAltCollate},
    {8, "Email", kdDuplicates | kdModifiable | kdAltCollate},
    {9, "ZipCode", kdDuplicates | kdModifiable | kdAltCollate},
    {9, "Address1", kdDuplicates | kdModifiable | kdAltCollate},
    {10, "EANNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {11, "Address2", kdDuplicates | kdModifiable | kdAltCollate},
    {12, "Address3", kdDuplicates | kdModifiable | kdAltCollate},
    {13, "Address4", kdDuplicates | kdModifiable | kdAltCollate},
    {14, "CountryCode", kdDuplicates | kdModifiable | kdAltCollate},
    {14, "Number", kdDuplicates | kdModifiable | kdAltCollate},
    {15, "PhoneLocal", kdDuplicates | kdModifiable | kdAltCollate},
    {16, "PhoneMobile", kdDuplicates | kdModifiable | kdAltCollate},
    {17, "Fax", kdDuplicates | kdModifiable | kdAltCollate},
    {18, "Tag", kdDuplicates | kdModifiable | kdAltCollate},
    {19, "LedgerCode", kdDuplicates | kdModifiable | kdAltCollate},
    {19, "Number", kdDuplicates | kdModifiable | kdAltCollate},
    {20, "CurrencyCode", kdDuplicates | kdModifiable | kdAltCollate},
    {20, "Number", kdDuplicates | kdModifiable | kdAltCollate},
    {21, "Blocked", kdDuplicates | kdModifiable},
    {21, "Number", kdDuplicates | kdModifiable | kdAltCollate},
    {22, "VATNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {23, "CountyCode", kdDuplicates | kdModifiable | kdAltCollate},
    {23, "Number", kdDuplicates | kdModifiable | kdAltCollate},
    {24, "PaymentTerm", kdDuplicates | kdModifiable | kdAltCollate},
    {24, "Number", kdDuplicates | kdModifiable | kdAltCollate},
    {25, "RecordModified", kdDuplicates | kdModifiable},
    {26, "RecordCreated", kdDuplicates | kdModifiable},
    {27, "BOffNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {28, "Blocked", kdDuplicates | kdModifiable},
    {28, "BOffNumber", kdDuplicates | kdModifiable | kdAltCollate},
};
struct FieldViewId {
  const char* Field;
  int32_t ViewId;
};

// The registers a field's value is chosen from.
constexpr FieldViewId kViewIds[] = {
    {"Number", IDTABLEAPVENDORS}, {"ZipCode", 12032}, {"CountryCode", 12033}, {"Email", 1031},
    {"URL", 1030}, {"Group", 8705}, {"LedgerCode", 8706}, {"Customer", IDTABLEARCUSTOMERS},
    {"LanguageCode", 12034}, {"CurrencyCode", 12046}, {"Warehouse", 9221}, {"Deliverer", 8451},
    {"TermOfDelivery", 8452}, {"DeliveryMode", 8453}, {"PaymentTerm", 8454},
    {"PaymentMode", 8455}, {"Approverer", 10250}, {"BankCode", 12042}, {"CountyCode", 12043},
    {"PurchasePerson", 10270}, {"LinkPostVendor", IDTABLEAPVENDORS}, {"HandleBankCode", 12042},
    {"ExpenceAccount", 8192}, {"InterestTerm", 8725}, {"Approverer2", 10250},
    {"Approverer3", 10250}, {"ExpenceDim1", 10242}, {"ExpenceDim2", 10243},
};

constexpr int32_t kApprovedByCount = 74;        // "AP-APPROVEDBYCOUNT"
constexpr int32_t kAutoVendorNumbering = 102;   // "AP-AUTOVENDORNUMBERING"
constexpr int32_t kDefaultPaymentTerm = 25932;  // "AP-VENDORDEFAULTPAYMENTTERM", a string
constexpr int32_t kDefaultPaymentMode = 25933;  // "AP-VENDORDEFAULTPAYMENTMODE", a string

std::unique_ptr<TzvTable> MakeAPVendor() { return std::make_unique<_TTableAPVendor>(); }

}  // namespace

const TzvTableLayout kAPVendorLayout{"APVEND", IDTABLEAPVENDORS, "Lánardrottnar", 3021359,
                                     kAPVendorFields, 18, kAPVendorKeys};

const TzvTableClassInfo k_TTableAPVendorClass{"_TTableAPVendor", &kTzvTableClass, MakeAPVendor};

_TTableAPVendor::_TTableAPVendor(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "APVEND.DAT", IDTABLEAPVENDORS);
  UseDefaultRec = true;
}

void _TTableAPVendor::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APVendorObject& o = *fObj;
  // A vendor number is a number kept as text; right-justified it sorts as one.
  o.Number->StringRJust = true;
  for (const FieldViewId& v : kViewIds) FieldByNameZv(v.Field)->Viewid = v.ViewId;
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
  const int32_t approvers = db.GetGeCtrlNumber(kApprovedByCount);
  if (approvers == 0) HideField(o.Approverer2);
  if (approvers == 0 || approvers == 1) HideField(o.Approverer3);
  if (!Dim1Visible(db)) HideField(o.ExpenceDim1);
  if (!Dim2Visible(db)) HideField(o.ExpenceDim2);
}

void _TTableAPVendor::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendorObject& o = *fObj;
  o.Number->SetAsString(db.GetGeCtrlNumber(kAutoVendorNumbering) == 1 ? GetNextAPVendorNumber(db)
                                                                       : std::string());
  o.LedgerCode->SetAsString("0001");
  o.RSK201->SetAsBoolean(true);
  o.CurrencyFixed->SetAsBoolean(false);
  o.CountryCode->SetAsString(ThezvLocaleManager().SystemCountryStringId());
  o.PaymentTerm->SetAsString(db.GetGeCtrlString(kDefaultPaymentTerm));
  o.PaymentMode->SetAsString(db.GetGeCtrlString(kDefaultPaymentMode));
}

void _TTableAPVendor::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  APVendorObject& o = *fObj;
  bool identityChanged = &field == o.SSNumber;
  if (&field == o.Number) {
    identityChanged = TakeIdentityFromNumber(*o.Number, *o.SSNumber);
  } else if (&field == o.ZipCode) {
    // English and Swedish post codes have a blank inside them; Icelandic ones never do.
    const TzvSupportedCountries country = GetDefaultDatabase(*this).SystemCountry();
    const std::string zip = o.ZipCode->AsString();
    o.ZipCode->SetAsString(
        ISLUppercaseString(country == _scEngland || country == _scSweden ? _BOff_(zip) : BOff(zip)));
  } else if (&field == o.CountryCode) {
    o.CountryCode->SetAsString(ISLUppercaseString(o.CountryCode->AsString()));
  }
  if (identityChanged && IsCompanyIdentityNumber(o.SSNumber->AsString())) o.Gender->SetAsInteger(_cbGenderCompany);
}

void _TTableAPVendor::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendorObject& o = *fObj;
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.UseCurrency, o.CurrencyFixed, o.CurrencyCode, o.DoNotCalcExchangeRateDifferenc})
      HideField(f);
  if (!InWarehouseVisible(db)) HideField(o.Warehouse);
}

}  // namespace zv
