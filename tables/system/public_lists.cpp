/*
 * Builds the field and key arrays and the table layouts of the shared lists and the two company
 * tables, and gives their table classes their behaviour. A layout joins the arrays to a file name,
 * an id and a class, and the constructors hand it to the base class. Simple lists add a rule of
 * texts and field names that CheckKeyAndName applies; the tax, tax-form and holiday tables have
 * their own Validate, which gathers messages and reports them together at the end. Posting an
 * edited transfer line also updates its payment head, in one transaction.
 */
#include "tables/system/public_lists.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

namespace {

// Stands first in the key arrays here, so index 0 finds a row by its RecordId. It has neither
// kdDuplicates nor kdModifiable: the number is unique and stays with the row.
constexpr TzvKeyDecl kRecordIdKey = {0, {AutoInc("RecordId")}};

// A list keyed by one text field; the second key orders it by name where it has one.
#define ZV_KEYED_LAYOUT(Var, FIELDS, KeyField, ...)                      \
  constexpr TzvFieldDecl Var##Fields[] = {FIELDS(ZV_FIELD_DECL)};                          \
  constexpr TzvKeyDecl Var##Keys[] = {kRecordIdKey, {kdModifiable, {AltCollate(KeyField)}} \
                                      __VA_ARGS__};

// The extra keys begin with a comma because the macro pastes them straight after its second key.
// Their order sets the index numbers: 0 is RecordId, 1 PersIdNumber, 2 SortedName, and so on to 7,
// SpousePersIdNumber. Findkey relies on 1 and 7, so add a new key at the end.
ZV_KEYED_LAYOUT(kNation, ZV_NATION_FIELDS, "PersIdNumber",
                , {kdDuplicates | kdModifiable, {AltCollate("SortedName")}},
                {kdDuplicates | kdModifiable, {AltCollate("Zipcode"), AltCollate("SortedName")}},
                {kdDuplicates | kdModifiable, {AltCollate("FamilyNumber")}},
                {kdDuplicates | kdModifiable, {AltCollate("Street"), AltCollate("House")}},
                {kdDuplicates | kdModifiable, {AltCollate("County")}},
                {kdDuplicates | kdModifiable, {AltCollate("SpousePersIdNumber")}})
ZV_KEYED_LAYOUT(kCountry, ZV_COUNTRY_FIELDS, "ISO2",
                , {kdDuplicates | kdModifiable, {AltCollate("LocalName")}})
ZV_KEYED_LAYOUT(kCounty, ZV_COUNTY_FIELDS, "Code",
                , {kdDuplicates | kdModifiable, {AltCollate("Name")}})
ZV_KEYED_LAYOUT(kPostCode, ZV_POSTCODE_FIELDS, "PostCode",
                , {kdDuplicates | kdModifiable, {AltCollate("City")}})
ZV_KEYED_LAYOUT(kBank, ZV_BANK_FIELDS, "Code",
                , {kdDuplicates | kdModifiable, {AltCollate("Name")}})
ZV_KEYED_LAYOUT(kBankTransactionKey, ZV_BANKTRANSACTIONKEY_FIELDS, "TransactionKey")
ZV_KEYED_LAYOUT(kIstarf95, ZV_CLASSIFICATION_FIELDS, "Code")
ZV_KEYED_LAYOUT(kIsat2008, ZV_ISAT2008_FIELDS, "Code")
ZV_KEYED_LAYOUT(kTitle, ZV_TITLE_FIELDS, "Title")
ZV_KEYED_LAYOUT(kLifeyrissjodir, ZV_LIFEYRISSJODIR_FIELDS, "Code",
                , {kdDuplicates | kdModifiable, {AltCollate("Name")}})
ZV_KEYED_LAYOUT(kStettarfelog, ZV_STETTARFELOG_FIELDS, "Code",
                , {kdDuplicates | kdModifiable, {AltCollate("Name")}})
ZV_KEYED_LAYOUT(kRSK104, ZV_RSK104_FIELDS, "Code")
ZV_KEYED_LAYOUT(kRSK408, ZV_RSK408_FIELDS, "Code")
ZV_KEYED_LAYOUT(kStadgr, ZV_STADGREIDSLUFORSENDUR_FIELDS, "Ar")
ZV_KEYED_LAYOUT(kTaxAuthorities, ZV_TAXAUTHORITIES_FIELDS, "Code")
ZV_KEYED_LAYOUT(kTaxCollectors, ZV_TAXCOLLECTORS_FIELDS, "Code")
ZV_KEYED_LAYOUT(kSysla, ZV_SYSLA_FIELDS, "Code")
ZV_KEYED_LAYOUT(kSalCodes, ZV_SALCODES_FIELDS, "SALCode")

constexpr TzvFieldDecl kHoliDaysFields[] = {ZV_HOLIDAYS_FIELDS(ZV_FIELD_DECL)};
// Written out because ZV_KEYED_LAYOUT would make the key unique and wrap it in AltCollate, which
// is for text; HoliDay is a date and may repeat.
constexpr TzvKeyDecl kHoliDaysKeys[] = {kRecordIdKey, {kdDuplicates | kdModifiable, {"HoliDay"}}};

// The company tables declare their arrays by hand, as their second key is not a single unique text
// field.
constexpr TzvFieldDecl kBankJournalFields[] = {ZV_BANKJOURNAL_FIELDS(ZV_FIELD_DECL)};
// Index 1 orders by date and then by customer within the date; index 2 leads from an
// ArTransRecordId to its bank transactions. Both allow duplicates, so a search can meet several
// rows.
constexpr TzvKeyDecl kBankJournalKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("CustomerLinkNumber")}},
    {kdDuplicates | kdModifiable, {"ArTransRecordId"}},
};

constexpr TzvFieldDecl kBATransSetupFields[] = {ZV_BATRANSSETUP_FIELDS(ZV_FIELD_DECL)};
// Index 1 keeps the lines of one head together, split by RecordPaid. InternalPost selects this
// index by the constant kByPaymentHeadRecordIdRecordPaid, which must stay in step with the
// position here.
constexpr TzvKeyDecl kBATransSetupKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"PaymentHeadRecordId", "RecordPaid"}},
};

}  // namespace

// Each COMMON list lies in the country subfolder of the installation's COMMON folder.
#define ZV_COMMON_LAYOUT(Layout, Var, Stem, Id, Display, Cls)                                  \
  constinit const TzvTableLayout Layout{.PhysicalName = Stem, .TableId = Id,                    \
                                        .DisplayName = Display, .Fields = Var##Fields,           \
                                        .Keys = Var##Keys, .Folder = TzvDataFolder::Common,      \
                                        .CountryDependent = true, .Class = &k##Cls##Class};

// Var is pasted into the array names and Cls into the class name: kNation gives kNationFields and
// kNationKeys, and _TTableNation gives k_TTableNationClass. Lists with equal records can pass the
// same Var, as ISAT95 and ISCED do with kIstarf95. constinit has the layouts filled in before any
// code runs, so other units can use them during their own start-up.
ZV_COMMON_LAYOUT(kNationLayout, kNation, "NATION", IDTABLENATION, "Þjóðskrá", _TTableNation)
ZV_COMMON_LAYOUT(kCountryLayout, kCountry, "COUNTRY", IDTABLECOUNTRY, "Lönd", _TTableCountry)
ZV_COMMON_LAYOUT(kCountyLayout, kCounty, "COUNTYS", IDTABLECOUNTYS, "Sveitarfélög", _TTableCounty)
ZV_COMMON_LAYOUT(kPostCodesLayout, kPostCode, "POSTCODE", IDTABLEPOSTCODES, "Póstnúmer", _TTablePostCodes)
ZV_COMMON_LAYOUT(kBankLayout, kBank, "BANKS", IDTABLEBANKS, "Bankar", _TTableBank)
ZV_COMMON_LAYOUT(kBankTransactionKeyLayout, kBankTransactionKey, "BATRAKEY", IDTABLEBANKTRANSACTIONKEY,
                 "Textalyklar banka", _TTableBankTransactionKey)
ZV_COMMON_LAYOUT(kIstarf95Layout, kIstarf95, "ISTARF95", IDTABLEISTARF95, "Starfaflokkun", _TTableIstarf95)
ZV_COMMON_LAYOUT(kIsat95Layout, kIstarf95, "ISAT95", IDTABLEISAT95, "Atvinnugreinaflokkun 1995", _TTableIsat95)
ZV_COMMON_LAYOUT(kIsat2008Layout, kIsat2008, "ISAT2008", IDTABLEISAT2008, "Atvinnugreinaflokkun 2008",
                 _TTableIsat2008)
ZV_COMMON_LAYOUT(kIscedLayout, kIstarf95, "ISCED", IDTABLEISCED, "Menntunarflokkun", _TTableIsced)
ZV_COMMON_LAYOUT(kTitleLayout, kTitle, "TITLES", IDTABLETITLES, "Titlar", _TTableTitle)
ZV_COMMON_LAYOUT(kLifeyrissjodirLayout, kLifeyrissjodir, "LIFEYRSJ", IDTABLELIFEYRISSJODIR, "Lífeyrissjóðir",
                 _TTableLifeyrissjodir)
ZV_COMMON_LAYOUT(kStettarfelogLayout, kStettarfelog, "STETTARF", IDTABLESTETTARFELOG, "Stéttarfélög",
                 _TTableStettarfelog)
ZV_COMMON_LAYOUT(kRSK104Layout, kRSK104, "RSK104", IDTABLERSK104CODES, "RSK 1.04 kóðar", _TTableRSK104)
constinit const TzvTableLayout kRSK408Layout{
    .PhysicalName = "RSK408", .TableId = IDTABLERSK408CODES, .DisplayName = "RSK 4.08 kóðar",
    .Fields = kRSK408Fields, .Keys = kRSK408Keys, .Folder = TzvDataFolder::Common, .CountryDependent = true,
    .Class = &k_TTableRSK408Class};
// The arrays go by the shorter name kStadgr, so that is what Var must be here.
ZV_COMMON_LAYOUT(kStadgreidsluforsendurLayout, kStadgr, "STADGR", IDTABLESTADGREIDSLUFORSENDUR,
                 "Staðgreiðsluforsendur", _TTableStadgreidsluforsendur)
ZV_COMMON_LAYOUT(kTaxAuthoritiesLayout, kTaxAuthorities, "TAXAUTHO", IDTABLETAXAUTHORITIES, "Skattstofur",
                 _TTableTaxAuthorities)
ZV_COMMON_LAYOUT(kTaxCollectorsLayout, kTaxCollectors, "TAXCOLL", IDTABLETAXCOLLECTORS, "Innheimtuembætti",
                 _TTableTaxCollectors)
ZV_COMMON_LAYOUT(kSyslurLayout, kSysla, "SYSLUR", IDTABLESYSLUR, "Sýslur", _TTableSyslur)
ZV_COMMON_LAYOUT(kHoliDaysLayout, kHoliDays, "HOLIDAYS", IDTABLEHOLIDAYS, "Frídagar", _TTableHoliDays)
ZV_COMMON_LAYOUT(kSalCodesLayout, kSalCodes, "SALCODES", IDTABLESALCODES, "SAL kóðar", _TTableSalCodes)

constinit const TzvTableLayout kBankJournalLayout{
    .PhysicalName = "BAJOURN", .TableId = IDTABLEBANKJOURNAL, .DisplayName = "Bankafærslur",
    .Fields = kBankJournalFields, .Keys = kBankJournalKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableBankJournalClass};
// Unlike the COMMON lists, this one names the company folder and leaves CountryDependent at its
// default.
constinit const TzvTableLayout kBATransSetupLayout{
    .PhysicalName = "BATRSET", .TableId = IDTABLEBANKTRANSFERSETUP, .DisplayName = "Millifærslur",
    .Fields = kBATransSetupFields, .Keys = kBATransSetupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableBATransSetupClass};

// A layout points at the class constant of its table, so a new table needs a line here as well as
// a layout. The second argument is kTzvTableClass throughout, whether the C++ base is
// TzvKeyNameList or TzvRecordTable.
ZV_TABLE_CLASS(_TTableNation, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCountry, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCounty, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePostCodes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableBank, kTzvTableClass);
ZV_TABLE_CLASS(_TTableBankTransactionKey, kTzvTableClass);
ZV_TABLE_CLASS(_TTableIstarf95, kTzvTableClass);
ZV_TABLE_CLASS(_TTableIsat95, kTzvTableClass);
ZV_TABLE_CLASS(_TTableIsat2008, kTzvTableClass);
ZV_TABLE_CLASS(_TTableIsced, kTzvTableClass);
ZV_TABLE_CLASS(_TTableTitle, kTzvTableClass);
ZV_TABLE_CLASS(_TTableLifeyrissjodir, kTzvTableClass);
ZV_TABLE_CLASS(_TTableStettarfelog, kTzvTableClass);
ZV_TABLE_CLASS(_TTableRSK104, kTzvTableClass);
ZV_TABLE_CLASS(_TTableRSK408, kTzvTableClass);
ZV_TABLE_CLASS(_TTableStadgreidsluforsendur, kTzvTableClass);
ZV_TABLE_CLASS(_TTableTaxAuthorities, kTzvTableClass);
ZV_TABLE_CLASS(_TTableTaxCollectors, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSyslur, kTzvTableClass);
ZV_TABLE_CLASS(_TTableHoliDays, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSalCodes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableBankJournal, kTzvTableClass);
// GetTableBATransSetupLookup passes this class to Factory to get a second instance of the table.
ZV_TABLE_CLASS(_TTableBATransSetup, kTzvTableClass);

// ---- key-and-name lists

namespace {

// A field counts as blank when the pointer is null, the text is empty or it holds nothing but
// spaces. Other white space counts as content: three spaces are blank, a tab is not.
bool Blank(TzvField* field) {
  return field == nullptr || field->AsString().find_first_not_of(' ') == std::string::npos;
}

// The one rule with an alternative name field. A row with LocalName blank and EnglishName filled
// passes; with both blank, the message goes to LocalName.
const TKeyNameRule kCountryRule{"ISO2", "Slá verður inn ISO2.", 3006661, "LocalName", "Slá verður inn nafn",
                                3037465, "EnglishName"};
// Pairs a field with the id of the list its codes come from: ZipCode with the post codes,
// TaxAuthority with the tax offices.
constexpr TFieldViewId kCountyViewIds[] = {{"ZipCode", IDTABLEPOSTCODES}, {"TaxAuthority", IDTABLETAXAUTHORITIES}};
// The nullptr and false only fill the places before the view ids: there is no alternative name,
// and the flag is off.
const TKeyNameRule kCountyRule{"Code", "Slá verður inn númer sveitarfélags.", 3006714, "Name",
                               "Slá verður inn nafn", 3037469, nullptr, false, kCountyViewIds};
const TKeyNameRule kBankRule{"Code", "Slá verður inn númer bankaútibús.", 3006713, "Name",
                             "Slá verður inn nafn", 3037470};
// The four classification rules share text 3006729 for a missing code but have their own numbers
// for a missing description, 3037466 here and 3037472 for kIsat95Rule.
const TKeyNameRule kIstarf95Rule{"Code", "Slá verður inn númer.", 3006729, "Description",
                                 "Slá verður inn heiti", 3037466};
const TKeyNameRule kIsat95Rule{"Code", "Slá verður inn númer.", 3006729, "Description",
                               "Slá verður inn lýsingu", 3037472};
const TKeyNameRule kIsat2008Rule{"Code", "Slá verður inn númer.", 3006729, "Description",
                                 "Slá verður inn lýsingu", 3037473};
const TKeyNameRule kIscedRule{"Code", "Slá verður inn númer.", 3006729, "Description",
                              "Slá verður inn lýsingu", 3037471};
// The last value turns on a flag that, among these rules, only pension funds and unions set.
// CheckKeyAndName does not read it.
const TKeyNameRule kLifeyrissjodirRule{"Code", "Slá verður inn númer.", 3006731, "Name",
                                       "Slá verður inn heiti", 3037467, nullptr, true};
const TKeyNameRule kStettarfelogRule{"Code", "Slá verður inn númer.", 3006731, "Name",
                                     "Slá verður inn heiti", 3037468, nullptr, true};
const TKeyNameRule kTaxAuthoritiesRule{"Code", "Slá verður inn númer skattstofu.", 3006715, "Name",
                                       "Slá verður inn nafn", 3037477};
// A tax collector has a bank account, so BankCode is tied to the bank list besides ZipCode to the
// post codes.
constexpr TFieldViewId kTaxCollectorsViewIds[] = {{"ZipCode", IDTABLEPOSTCODES}, {"BankCode", IDTABLEBANKS}};
const TKeyNameRule kTaxCollectorsRule{"Code", "Slá verður inn númer innheimtuembættis.", 3006746, "Name",
                                      "Slá verður inn nafn", 3037478, nullptr, false, kTaxCollectorsViewIds};
const TKeyNameRule kSyslurRule{"Code", "Slá verður inn númer sýslu.", 3006748, "Name", "Slá verður inn nafn",
                               3037476};
// City takes the part of the name here, as the list has no field called Name.
const TKeyNameRule kPostCodesRule{"PostCode", "Slá verður inn póstnúmer.", 3006660, "City",
                                  "Slá verður inn stað", 3037479};
// The title is key and name in one, so no name field is given and CheckKeyAndName tests the key
// alone.
const TKeyNameRule kTitleRule{"Title", "Slá verður inn titil", 3013494};

}  // namespace

// Tests the key first and then the name, so that a row lacking both can be reported in one go.
// Both messages collect in one string, and the first failing field, here the key, is passed along
// with them.
void CheckKeyAndName(TzvTable& table, const TKeyNameRule& rule) {
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const char* text, int32_t textNo) {
    if (first == nullptr) first = field;
    table.ThrowOrAddValidateMessage(zvFormatString(text, {}, textNo), field, messages);
  };
  // Fields are found by the names in the rule, so a rule must be paired with a layout that has
  // them.
  TzvField* key = table.FieldByNameZv(rule.KeyField);
  if (Blank(key)) fail(key, rule.KeyText, rule.KeyTextNo);
  if (rule.NameField != nullptr) {
    TzvField* name = table.FieldByNameZv(rule.NameField);
    // The country list has two names; either one will do.
    const bool missing = Blank(name) && (rule.AltNameField == nullptr ||
                                         Blank(table.FieldByNameZv(rule.AltNameField)));
    // The message goes to the main name field even when there is an alternative, so the user is
    // led to one definite field.
    if (missing) fail(name, rule.NameText, rule.NameTextNo);
  }
  // Comes last, once both tests have had their chance to add a message.
  table.ThrowValidateMessageIfNeeded(messages, first);
}

// The constructor only passes on layout and rule; a list's checks change by editing its rule and
// not its class.
#define ZV_KEY_NAME_LIST_CTOR(Class, Layout, Rule) \
  Class::Class(TzvDatabase* database) : TzvKeyNameList(database, Layout, Rule) {}

// Layout and rule must belong together: kPostCodesRule, for instance, asks for PostCode and City,
// which ZV_POSTCODE_FIELDS has and the bank list's PostCode-less record has not.
ZV_KEY_NAME_LIST_CTOR(_TTableCountry, kCountryLayout, kCountryRule)
ZV_KEY_NAME_LIST_CTOR(_TTablePostCodes, kPostCodesLayout, kPostCodesRule)
ZV_KEY_NAME_LIST_CTOR(_TTableBank, kBankLayout, kBankRule)
ZV_KEY_NAME_LIST_CTOR(_TTableIstarf95, kIstarf95Layout, kIstarf95Rule)
ZV_KEY_NAME_LIST_CTOR(_TTableIsat95, kIsat95Layout, kIsat95Rule)
ZV_KEY_NAME_LIST_CTOR(_TTableIsat2008, kIsat2008Layout, kIsat2008Rule)
ZV_KEY_NAME_LIST_CTOR(_TTableIsced, kIscedLayout, kIscedRule)
ZV_KEY_NAME_LIST_CTOR(_TTableTitle, kTitleLayout, kTitleRule)
ZV_KEY_NAME_LIST_CTOR(_TTableTaxAuthorities, kTaxAuthoritiesLayout, kTaxAuthoritiesRule)
ZV_KEY_NAME_LIST_CTOR(_TTableTaxCollectors, kTaxCollectorsLayout, kTaxCollectorsRule)
ZV_KEY_NAME_LIST_CTOR(_TTableSyslur, kSyslurLayout, kSyslurRule)
ZV_KEY_NAME_LIST_CTOR(_TTableCounty, kCountyLayout, kCountyRule)

ZV_KEY_NAME_LIST_CTOR(_TTableLifeyrissjodir, kLifeyrissjodirLayout, kLifeyrissjodirRule)
ZV_KEY_NAME_LIST_CTOR(_TTableStettarfelog, kStettarfelogLayout, kStettarfelogRule)

// ---- national register

_TTableNation::_TTableNation(TzvDatabase* database) : TzvRecordTable(database, kNationLayout) {}

// Stops a hopeless search by national id before it reaches the engine. An id typed as six digits,
// a dash and four digits has 11 characters, so it returns false at once; the ten digits alone go
// on to the search.
bool _TTableNation::Findkey(const std::vector<Variant>& keyValues) {
  // 1 and 7 are the indexes on PersIdNumber and SpousePersIdNumber in the kNation keys. Only the
  // first key value is measured, and an empty list goes straight to the engine.
  if ((IndexNumber() == 1 || IndexNumber() == 7) && !keyValues.empty()) {
    try {
      // A national id has ten digits; a longer text can match no row.
      if (Utf8Length(keyValues.front().ToString()) > 10) return false;
    } catch (const std::exception&) {
      // Not convertible to text: left to the engine's search.
    }
  }
  return TzvRecordTable::Findkey(keyValues);
}

// ---- municipalities

void _TTableCounty::InternalOpen() {
  TzvKeyNameList::InternalOpen();
  // Runs after the base has opened the table. Iceland hides Province and Population, Sweden hides
  // TaxAuthority, and other countries hide nothing. The record itself is the same everywhere.
  switch (ThezvLocaleManager().SystemCountry()) {
    case _scIceland:
      HideField(Obj().Province);
      HideField(Obj().Population);
      break;
    case _scSweden:
      HideField(Obj().TaxAuthority);
      break;
    default:
      break;
  }
}

// ---- tables with file, folder and id only

_TTableBankTransactionKey::_TTableBankTransactionKey(TzvDatabase* database)
    : TzvRecordTable(database, kBankTransactionKeyLayout) {}
_TTableRSK408::_TTableRSK408(TzvDatabase* database) : TzvRecordTable(database, kRSK408Layout) {}
_TTableSalCodes::_TTableSalCodes(TzvDatabase* database) : TzvRecordTable(database, kSalCodesLayout) {}
_TTableBankJournal::_TTableBankJournal(TzvDatabase* database) : TzvRecordTable(database, kBankJournalLayout) {}

// ---- tax-form 1.04 codes

_TTableRSK104::_TTableRSK104(TzvDatabase* database) : TzvRecordTable(database, kRSK104Layout) {}

void _TTableRSK104::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The linked code is a row of this same list, so its view is the table's own id. The base must
  // have created the fields first, or there would be no field object to set.
  Obj().LinkToAnotherCode->Viewid = IDTABLERSK104CODES;
}

// Gives a new row a Column and Page that Validate accepts, 1 within 1 to 3 and 2 within 1 to 8, so
// a user who leaves them alone gets no message about them.
void _TTableRSK104::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().Column->SetAsInteger(1);
  Obj().Page->SetAsInteger(2);
}

// Collects messages for the three fields and passes on the last one that failed, where
// CheckKeyAndName passes on the first. With a blank Code and Page 9 there are two messages, and
// Page is the field handed over.
void _TTableRSK104::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  RSK104Object& o = Obj();
  std::string messages;
  TField* last = nullptr;
  auto fail = [&](TzvField* field, const char* text, int32_t textNo) {
    last = field;
    ThrowOrAddValidateMessage(zvFormatString(text, {}, textNo), field, messages);
  };
  if (Blank(o.Code)) fail(o.Code, "Slá verður inn 4 stafa RSK kóda.", 3041290);
  const int32_t column = o.Column->AsInteger();
  // Both ends are allowed: 1 and 3 pass, 0 and 4 fail.
  if (column < 1 || column > 3) fail(o.Column, "Dálkur verður að vera milli 1 og 3", 3041291);
  const int32_t page = o.Page->AsInteger();
  if (page < 1 || page > 8) fail(o.Page, "Blaðsíða verður að vera milli 1 og 8", 3041292);
  ThrowValidateMessageIfNeeded(messages, last);
}

// ---- withholding-tax parameters

_TTableStadgreidsluforsendur::_TTableStadgreidsluforsendur(TzvDatabase* database)
    : TzvRecordTable(database, kStadgreidsluforsendurLayout) {}

// Sets the decimals in two groups, which must not overlap: fixed for percentages, by company for
// amounts. A new double in the layout has to be added to one of the loops to get its decimals
// here.
void _TTableStadgreidsluforsendur::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  StadgreidsluforsendurObject& o = Obj();
  for (TzvField* percent : {o.Skattprosenta, o.SkattprosentaBarna, o.Nytingarhlutfall,
                            o.HamarksLifeyrissjodsAfslattur, o.VidmidunarmorkHatekjuskatts,
                            o.SkattprosentaHatekjuskatts, o.SkattprosentaThrep1, o.SkattprosentaThrep2,
                            o.SkattprosentaThrep3}) {
    percent->Decimals = 2;
    percent->FieldOptions = foSumKindAVG;  // a column of percentages totals as their average
  }
  // The list is shared but the number of decimals comes from the default database, so it is asked
  // for when the fields are created and not fixed in the layout.
  const int32_t amounts = CompanyAmountDecimals(GetDefaultDatabase(*this), true, "Amount decimals of withholding tax");
  for (TzvField* amount : {o.Personuafslattur0106, o.Personuafslattur0712, o.Sjomannaafslattur0106,
                           o.Sjomannaafslattur0712, o.FritekjumarkBarna, o.TekjumorkThrep1, o.TekjumorkThrep2,
                           o.TekjumorkThrep3})
    amount->Decimals = amounts;
}

// Checks the year and then the amounts, which do not depend on each other, so one pass can report
// several fields. The last failing field is the one passed on.
void _TTableStadgreidsluforsendur::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  StadgreidsluforsendurObject& o = Obj();
  std::string messages;
  TField* last = nullptr;
  auto fail = [&](TzvField* field, const char* text, int32_t textNo) {
    last = field;
    ThrowOrAddValidateMessage(zvFormatString(text, {}, textNo), field, messages);
  };
  const std::string year = o.Ar->AsString();
  int32_t yearNumber = 0;
  // The chain gives at most one message: "207" is too short, "20x7" is not a number, and "2007"
  // with a percent of 0 fails on the percent. A percent is not judged until the year is usable.
  if (Utf8Length(year) < 4) {
    fail(o.Ar, "Slá verður inn 4 stafa ártal.", 3006718);
  } else if (!TryStrToInt(year, yearNumber) || yearNumber == 0) {
    // Compares as text, which for four-digit years gives the same order as numbers: "2009" is
    // below "2010" and needs the percent, "2010" does not. The doubled %% in the message is how a
    // format text writes a single percent sign.
    fail(o.Ar, "Nota skal eingöngu tölustafi í ártalið.", 3006719);
  } else if (year < "2010" && !GreaterThanZero(o.Skattprosenta->AsFloat())) {
    // From 2010 on the tax is charged in brackets; the single percent is no longer required.
    fail(o.Skattprosenta,
         "Skattprósenta verður að vera stærri en 0, t.d. fyrir árið 2007 er skattprósentan 35,72%%.", 3020742);
  }
  // One row of the table below: the field, which of the two tests it gets, and its message.
  struct AmountRule {
    TzvField* Field;
    bool MayBeZero;
    const char* Text;
    int32_t TextNo;
  };
  // Built anew on each call because it holds this table's own field pointers. Skattprosenta is
  // left out, as its test depends on the year and was made above.
  const AmountRule rules[] = {
      {o.SkattprosentaBarna, false,
       "Skattprósenta barna verður að vera stærri en 0, t.d. fyrir árið 2007 er skattprósenta barna 6%%.",
       3020743},
      {o.Personuafslattur0106, false,
       "Persónuafsláttur jan/júní verður að vera stærri en 0, t.d. er persónuafslátturinn 32.150 kr. á "
       "árinu 2007.",
       3020744},
      {o.Personuafslattur0712, false,
       "Persónuafsláttur júlí/des verður að vera stærri en 0, t.d. er persónuafslátturinn 32.150 kr. á "
       "árinu 2007.",
       3020745},
      {o.Sjomannaafslattur0106, true, "Sjómannaafsláttur jan/júní má ekki vera negatífur.", 3006726},
      {o.Sjomannaafslattur0712, true, "Sjómannaafsláttur júlí/des má ekki vera negatífur.", 3006727},
      {o.FritekjumarkBarna, false,
       "Frítekjumark barna verður að vera stærra en 0, t.d. er frítekjumarið 100.745 kr. árið 2007.", 3020746},
      {o.Nytingarhlutfall, false,
       "Nýtingarhlutfall af skattkorti maka verður að vera stærra en 0, t.d. er nýtingarhlutfallið 100%% á "
       "árinu 2007.",
       3020747},
      {o.HamarksLifeyrissjodsAfslattur, false,
       "Hámark á lækkun staðgr.stofns v/lífeyissjóðs verður að vera stærra en 0, t.d. er hámarkið 8%% á "
       "árinu 2007.",
       3020748},
  };
  for (const AmountRule& r : rules) {
    const double value = r.Field->AsFloat();
    // MayBeZero picks the test. Where it is false the value has to be above zero, so a field left
    // at 0 is reported.
    if (r.MayBeZero ? LeZero(value) : !GreaterThanZero(value)) fail(r.Field, r.Text, r.TextNo);
  }
  ThrowValidateMessageIfNeeded(messages, last);
}

// ---- holidays

_TTableHoliDays::_TTableHoliDays(TzvDatabase* database) : TzvRecordTable(database, kHoliDaysLayout) {}

// Tests the date and then the description, and passes on the first field that failed, so with both
// missing it is the date.
void _TTableHoliDays::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  HoliDaysObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const char* text, int32_t textNo) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(zvFormatString(text, {}, textNo), field, messages);
  };
  const int32_t day = o.HoliDay->AsInteger();
  // 0 is caught before IsLegalDate is asked, so an empty date is refused whatever that function
  // says of 0.
  if (day == 0 || !IsLegalDate(day)) fail(o.HoliDay, "Slá verður inn löglega dagsetningu.", 3011465);
  if (Blank(o.Description)) fail(o.Description, "Slá verður inn heiti", 3037474);
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- bank transfer lines

_TTableBATransSetup::_TTableBATransSetup(TzvDatabase* database) : TzvRecordTable(database, kBATransSetupLayout) {}

_TTableBATransSetup::~_TTableBATransSetup() = default;

// A second instance of this same table, made on first use and kept. Counting moves its index,
// range and position, which must not happen to the table that is being posted.
TzvTable& _TTableBATransSetup::GetTableBATransSetupLookup() {
  if (!fLookup) fLookup = GetDefaultDatabase(*this).Factory(&k_TTableBATransSetupClass);
  if (!fLookup->Active()) fLookup->Open();
  return *fLookup;
}

// Finds the class by table id, so this code needs no header of the payment module. Without a
// registered class it throws; InternalPost calls it before writing the line, so nothing has been
// stored by then.
TzvTable& _TTableBATransSetup::GetTableMEPostedPaymentHead() {
  if (!fPostedPaymentHead) {
    TzvTableClass heads = GetzvTableClassFromId(IDTABLEMEPOSTEDPAYMENTHEAD);
    if (heads == nullptr) throw Exception("Enginn töfluklasi þjónar bókuðum hausum félagsgjalda.");
    fPostedPaymentHead = GetDefaultDatabase(*this).Factory(heads);
  }
  if (!fPostedPaymentHead->Active()) fPostedPaymentHead->Open();
  return *fPostedPaymentHead;
}

// Posts the line and, after an edit, sets the status of its payment head once no line of that head
// is unpaid. An inserted line is only written. With three lines of which two are paid, posting the
// third as paid brings the count to 0 and the head is updated.
void _TTableBATransSetup::InternalPost() {
  // Read before the base posts, because posting ends the edit state and the answer would be lost.
  const bool edited = State() == dsEdit;
  const int32_t headId = Obj().PaymentHeadRecordId->AsInteger();
  // The line and its journal's status are one change: a head that cannot be closed must not
  // leave the line written as paid behind it.
  RunInTransaction(Database(), [&] {
    // The journal is held before its line is written and its lines are counted after: of two
    // users paying its last two lines at once, the second counts the first's line paid.
    TzvTable* heads = nullptr;
    if (edited) {
      heads = &GetTableMEPostedPaymentHead();
      // The search below passes a record id, so the index must be set first; the table is kept
      // between calls and may stand on another one.
      heads->SetIndexNumber(kKeyByRecordId);
      // If the head is not found the line is still posted, and the status step is skipped.
      if (!FindkeyLockedUntilTransactionEnds(*heads, {Variant(headId)})) heads = nullptr;
    }
    // Must come before the count: the lookup reads stored rows, and until this line is written it
    // would still be counted with its old RecordPaid, leaving the head open after the last
    // payment.
    TzvRecordTable::InternalPost();
    if (heads == nullptr) return;
    TzvTable& lines = GetTableBATransSetupLookup();
    lines.SetIndexNumber(_TTableBATransSetup::kByPaymentHeadRecordIdRecordPaid);
    // Limits only the first part of the key, so paid and unpaid lines of the head both fall in the
    // range.
    lines.SetRange({Variant(headId)}, {Variant(headId)});
    int unpaid = 0;
    for (lines.First(); !lines.Eof(); lines.Next())
      if (!lines.FieldByNameZv("RecordPaid")->AsBoolean()) ++unpaid;
    // Taken while the range is still set; after CancelRange it would tell about the whole table.
    const bool any = !lines.IsEmpty();
    // Done before the early return, so the kept lookup table never goes on to its next use with
    // this head's range.
    lines.CancelRange();
    // A head with no lines also has an unpaid count of 0, so any is needed to keep it from passing
    // as fully paid.
    if (!any || unpaid > 0) return;
    heads->Edit();
    // Written whatever the status was before, so editing a line of a fully paid head sets the same
    // value again.
    heads->FieldByNameZv("JournalStatus")->SetAsInteger(3);
    heads->Post();
  });
}

}  // namespace zv
