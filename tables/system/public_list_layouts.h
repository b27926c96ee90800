// Record layouts of the reference lists that public bodies publish and every company of the
// installation shares (COMMON folder, in the country subfolder): the national register, countries,
// municipalities, post codes, banks and their transaction keys, classifications, titles, pension
// funds and unions, tax-form codes, withholding-tax parameters, tax offices and collectors,
// districts, holidays and the remittance codes. Also the two company tables of the bank transfer
// of member payments. Declared once here; the table classes bind their record objects to them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// F takes name, type and size. public_lists.cpp expands this list into the layout's field array
// and NationObject is made from the same list, so one edit here changes both. A text size includes
// the terminator: PersIdNumber at 11 holds ten digits. The keys name fields as strings, so a
// rename here must be repeated there.
#define ZV_NATION_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(PersIdNumber, idtZString, 11)             \
  F(Name, idtZString, 51)                     \
  F(Address, idtZString, 41)                  \
  F(Zipcode, idtZString, 11)                  \
  F(FamilyNumber, idtZString, 11)             \
  F(SortedName, idtZString, 51)               \
  F(County, idtZString, 5)                    \
  F(Street, idtZString, 41)                   \
  F(House, idtZString, 11)                    \
  F(Floor, idtZString, 11)                    \
  F(Gender, idtZString, 2)                    \
  F(FamilyState, idtZString, 2)               \
  F(ProhibitCode, idtZString, 2)              \
  F(Citizenship, idtZString, 3)               \
  F(PlaceOfBirth, idtZString, 5)              \
  F(SpousePersIdNumber, idtZString, 11)       \
  F(CurrentState, idtZString, 2)              \
  F(ChurchCode, idtZString, 3)                \
  F(ISATNumber, idtZString, 7)                \
  F(VATNumber, idtZString, 11)                \
  F(ProfessionNumber, idtZString, 7)          \
  F(TypeOfProfession, idtZString, 3)

// ISO2 is the unique key: two letters and the terminator make 3, and ISO3 comes to 4 in the same
// way. A row needs just one of LocalName and EnglishName, but the second key orders by LocalName
// alone.
#define ZV_COUNTRY_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(ISO2, idtZString, 3)                      \
  F(ISO3, idtZString, 4)                      \
  F(LocalName, idtZString, 51)                \
  F(EnglishName, idtZString, 51)              \
  F(ESBCode, idtZString, 4)                   \
  F(CurrencyCode, idtZString, 4)              \
  F(CCodeOld, idtZString, 4)                  \
  F(EUMember, idtBoolean, 1)                  \
  F(CCode2, idtZString, 4)                    \
  F(IceStatAccomodationGrouping, idtZString, 11)

// Name, three address lines, post code and place, id number, phones and the web of a public body.
#define ZV_PUBLIC_BODY_FIELDS(F)              \
  F(Address1, idtZString, 41)                 \
  F(Address2, idtZString, 41)                 \
  F(Address3, idtZString, 41)                 \
  F(ZipCode, idtZString, 11)                  \
  F(City, idtZString, 31)                     \
  F(SSNumber, idtZStringIdNumber, 11)         \
  F(Phone, idtZString, 21)                    \
  F(Fax, idtZString, 21)                      \
  F(Email, idtZString, 61)                    \
  F(URL, idtZString, 81)                      \
  F(Contact, idtZString, 41)

// ZV_PUBLIC_BODY_FIELDS is spliced into the middle, so a field added to it moves PhoneContact and
// what follows, and does the same in the other records that use it. Province, Population and
// TaxAuthority are in the record whatever the country; _TTableCounty merely hides some of them.
#define ZV_COUNTY_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Name, idtZString, 41)                     \
  ZV_PUBLIC_BODY_FIELDS(F)                    \
  F(PhoneContact, idtZString, 21)             \
  F(TaxAuthority, idtZString, 5)              \
  F(Province, idtZString, 41)                 \
  F(Population, idtLongInt, 4)                \
  F(Filler, idtByte, 20)

// The key on PostCode allows no duplicates, so a post code has one row with one City; City itself
// may repeat, since a town can have several post codes.
#define ZV_POSTCODE_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(PostCode, idtZString, 11)                 \
  F(City, idtZString, 31)                     \
  F(Street, idtZString, 41)                   \
  F(Filler, idtByte, 20)

// The address block is written out because it differs from ZV_PUBLIC_BODY_FIELDS: it has no
// Address3. Using the shared list would add 41 bytes and move ZipCode and the fields behind it.
// SwiftCode at 12 holds the longest form of a SWIFT code, eleven characters, and the terminator.
#define ZV_BANK_FIELDS(F)                     \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Name, idtZString, 51)                     \
  F(Office, idtZString, 41)                   \
  F(Address1, idtZString, 41)                 \
  F(Address2, idtZString, 41)                 \
  F(ZipCode, idtZString, 11)                  \
  F(City, idtZString, 31)                     \
  F(SSNumber, idtZStringIdNumber, 11)         \
  F(Phone, idtZString, 21)                    \
  F(Fax, idtZString, 21)                      \
  F(Email, idtZString, 61)                    \
  F(URL, idtZString, 81)                      \
  F(Contact, idtZString, 41)                  \
  F(PhoneContact, idtZString, 21)             \
  F(SwiftCode, idtZString, 12)                \
  F(Inactive, idtBoolean, 1)

// TransactionKey has the size of the same-named field in the bank journal, so a key found there
// fits here uncut. Filler is spare: a new field keeps the record length if Filler shrinks by as
// much, e.g. a 4-byte idtLongInt leaves 16.
#define ZV_BANKTRANSACTIONKEY_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(TransactionKey, idtZString, 5)            \
  F(Description, idtZString, 51)              \
  F(Filler, idtByte, 20)

// The classification lists: a code, its description and room to grow.
#define ZV_CLASSIFICATION_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 11)                     \
  F(Description, idtZString, 101)             \
  F(Filler, idtByte, 20)

// Starts like ZV_CLASSIFICATION_FIELDS but ends in three one-byte flags in place of the 20 bytes
// of Filler, so it needs its own list, and a further field would lengthen the record.
#define ZV_ISAT2008_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 11)                     \
  F(Description, idtZString, 101)             \
  F(ErIdnadur, idtBoolean, 1)                 \
  F(ErThjonusta, idtBoolean, 1)               \
  F(ErLandbunadur, idtBoolean, 1)

// The title text, up to 30 characters, is itself the unique key; there is no separate code.
#define ZV_TITLE_FIELDS(F)                    \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Title, idtZString, 31)                    \
  F(Filler, idtByte, 20)

// Code holds eight characters here and in the union list, against four for municipalities, banks
// and tax offices.
#define ZV_LIFEYRISSJODIR_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 9)                      \
  F(Name, idtZString, 51)                     \
  ZV_PUBLIC_BODY_FIELDS(F)                    \
  F(PhoneContact, idtZString, 21)             \
  F(Inactive, idtBoolean, 1)

// Matches the pension fund record up to PhoneContact; OtherTypeOfFund then pushes Inactive one
// byte further back, so the two cannot share a list.
#define ZV_STETTARFELOG_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 9)                      \
  F(Name, idtZString, 51)                     \
  ZV_PUBLIC_BODY_FIELDS(F)                    \
  F(PhoneContact, idtZString, 21)             \
  F(OtherTypeOfFund, idtBoolean, 1)           \
  F(Inactive, idtBoolean, 1)

// LinkToAnotherCode has the size of Code because it names another row of this same list.
// _TTableRSK104 accepts Column 1 to 3 and Page 1 to 8.
#define ZV_RSK104_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Description, idtZString, 101)             \
  F(ReverseSign, idtBoolean, 1)               \
  F(Column, idtLongInt, 4)                    \
  F(Page, idtLongInt, 4)                      \
  F(LinkToAnotherCode, idtZString, 5)         \
  F(Filler, idtByte, 20)

// Equal to the 1.04 list up to LinkToAnotherCode, with HasDetails ahead of Filler. A field meant
// for both forms has to be added to both lists.
#define ZV_RSK408_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Description, idtZString, 101)             \
  F(ReverseSign, idtBoolean, 1)               \
  F(Column, idtLongInt, 4)                    \
  F(Page, idtLongInt, 4)                      \
  F(LinkToAnotherCode, idtZString, 5)         \
  F(HasDetails, idtBoolean, 1)                \
  F(Filler, idtByte, 20)

// One row for a year, keyed by Ar as text: four digits and the terminator. The suffixes 0106 and
// 0712 stand for January to June and July to December, so both allowances are stored once for each
// half of the year. SkattThrepFyrirStyrki is a whole number, while the other figures are doubles
// that get their decimals in DoCreateFields.
#define ZV_STADGREIDSLUFORSENDUR_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Ar, idtZString, 5)                        \
  F(Skattprosenta, idtDouble, 8)              \
  F(SkattprosentaBarna, idtDouble, 8)         \
  F(Personuafslattur0106, idtDouble, 8)       \
  F(Personuafslattur0712, idtDouble, 8)       \
  F(Sjomannaafslattur0106, idtDouble, 8)      \
  F(Sjomannaafslattur0712, idtDouble, 8)      \
  F(FritekjumarkBarna, idtDouble, 8)          \
  F(Nytingarhlutfall, idtDouble, 8)           \
  F(HamarksLifeyrissjodsAfslattur, idtDouble, 8) \
  F(VidmidunarmorkHatekjuskatts, idtDouble, 8) \
  F(SkattprosentaHatekjuskatts, idtDouble, 8) \
  F(SkattprosentaThrep1, idtDouble, 8)        \
  F(SkattprosentaThrep2, idtDouble, 8)        \
  F(SkattprosentaThrep3, idtDouble, 8)        \
  F(TekjumorkThrep1, idtDouble, 8)            \
  F(TekjumorkThrep2, idtDouble, 8)            \
  F(TekjumorkThrep3, idtDouble, 8)            \
  F(SkattThrepFyrirStyrki, idtLongInt, 4)

// TaxAuthority of a municipality refers to Code here, so the two sizes must stay equal.
#define ZV_TAXAUTHORITIES_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Name, idtZString, 51)                     \
  ZV_PUBLIC_BODY_FIELDS(F)                    \
  F(Filler, idtByte, 20)

// The four bank fields have the sizes of their namesakes in ZV_BATRANSSETUP_FIELDS, so change them
// together. BankCode is tied to the bank list by kTaxCollectorsViewIds.
#define ZV_TAXCOLLECTORS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Name, idtZString, 51)                     \
  ZV_PUBLIC_BODY_FIELDS(F)                    \
  F(BankCode, idtZString, 9)                  \
  F(BankAccount, idtZString, 11)              \
  F(BankAccType, idtZString, 3)               \
  F(BankAccGroup, idtZString, 5)              \
  F(Filler, idtByte, 20)

// Both Code and Name must be filled in; kSyslurRule asks for them.
#define ZV_SYSLA_FIELDS(F)                    \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 5)                      \
  F(Name, idtZString, 41)                     \
  F(Filler, idtByte, 20)

// HoliDay is a date in four bytes that the table reads as an integer, with 0 for no date. Its key
// allows duplicates, so two holidays can fall on the same date. The four flags are independent of
// each other, and one row may set several.
#define ZV_HOLIDAYS_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(HoliDay, idtDate, 4)                      \
  F(Description, idtZString, 51)              \
  F(GeneralHoliday, idtBoolean, 1)            \
  F(BankHoliday, idtBoolean, 1)               \
  F(GreatHoliday, idtBoolean, 1)              \
  F(OverTimeHoliday, idtBoolean, 1)           \
  F(Filler, idtByte, 20)

// SALCode is the unique key, up to ten characters. With no Filler, a new field lengthens the
// record.
#define ZV_SALCODES_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(SALCode, idtZString, 11)                  \
  F(Description, idtZString, 81)              \
  F(SALType, idtLongInt, 4)

// A bank transaction of the member-payment bank transfer, as the bank reports it.
#define ZV_BANKJOURNAL_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(CustomerLinkNumber, idtZString, 13)       \
  F(CustomerLinkName, idtZString, 51)         \
  F(JournalTransferStatus, idtLongInt, 4)     \
  F(TransactionKey, idtZString, 5)            \
  F(JournalDate, idtDate, 4)                  \
  F(Reference, idtZString, 21)                \
  F(ReferenceNumber, idtZString, 21)          \
  F(Description, idtZString, 51)              \
  F(Amount, idtDouble, 8)                     \
  F(ReferenceName, idtZString, 51)            \
  F(ArTransRecordId, idtLongInt, 4)           \
  F(ABSAmount, idtDouble, 8)                  \
  F(AmountLeft, idtDouble, 8)                 \
  F(IDString, idtZString, 41)

// The ledger posting of one side of a transfer in one company.
#define ZV_BATRANS_SIDE_FIELDS(F, Id, Side)   \
  F(Id##Side##GLAccount, idtZString, 21)      \
  F(Id##Side##Dim1, idtZString, 13)           \
  F(Id##Side##GLJournalText, idtZString, 51)  \
  F(Id##Side##Reference, idtZString, 21)

// Several lines can share one PaymentHeadRecordId; with RecordPaid it forms the key that
// InternalPost uses to count a head's unpaid lines. Two companies have a debit and a credit side
// each. ZV_BATRANS_SIDE_FIELDS pastes its arguments, so Id1 and Debet give Id1DebetGLAccount, and
// its four uses make sixteen fields.
#define ZV_BATRANSSETUP_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(PaymentHeadRecordId, idtLongInt, 4)       \
  F(Amount, idtDouble, 8)                     \
  F(SSNumber, idtZStringIdNumber, 11)         \
  F(BankCode, idtZString, 9)                  \
  F(BankAccount, idtZString, 11)              \
  F(BankAccType, idtZString, 3)               \
  F(BankAccGroup, idtZString, 5)              \
  F(RecordPaid, idtBoolean, 1)                \
  F(ActualPaymentDate, idtDate, 4)            \
  F(CompanyId1, idtZString, 9)                \
  ZV_BATRANS_SIDE_FIELDS(F, Id1, Debet)       \
  ZV_BATRANS_SIDE_FIELDS(F, Id1, Credit)      \
  F(CompanyId2, idtZString, 9)                \
  ZV_BATRANS_SIDE_FIELDS(F, Id2, Debet)       \
  ZV_BATRANS_SIDE_FIELDS(F, Id2, Credit)      \
  F(RecordPostedToGL, idtBoolean, 1)          \
  F(BatchNumber, idtLongInt, 4)

// The trailing comments give file stem and table id. The definitions in public_lists.cpp set both
// for themselves, so a change there has to be repeated here by hand.
extern const TzvTableLayout kNationLayout;                 // NATION, 12049
extern const TzvTableLayout kCountryLayout;                // COUNTRY, 12033
extern const TzvTableLayout kCountyLayout;                 // COUNTYS, 12043
extern const TzvTableLayout kPostCodesLayout;              // POSTCODE, 12032
extern const TzvTableLayout kBankLayout;                   // BANKS, 12042
extern const TzvTableLayout kBankTransactionKeyLayout;     // BATRAKEY, 12100
// kIstarf95Layout, kIsat95Layout and kIscedLayout are built on the same field and key arrays, so a
// change to ZV_CLASSIFICATION_FIELDS alters three tables at once.
extern const TzvTableLayout kIstarf95Layout;               // ISTARF95, 12052
extern const TzvTableLayout kIsat95Layout;                 // ISAT95, 12053
extern const TzvTableLayout kIsat2008Layout;               // ISAT2008, 12112
extern const TzvTableLayout kIscedLayout;                  // ISCED, 12091
extern const TzvTableLayout kTitleLayout;                  // TITLES, 12096
extern const TzvTableLayout kLifeyrissjodirLayout;         // LIFEYRSJ, 12054
extern const TzvTableLayout kStettarfelogLayout;           // STETTARF, 12055
extern const TzvTableLayout kRSK104Layout;                 // RSK104, 12038
extern const TzvTableLayout kRSK408Layout;                 // RSK408, 12090
extern const TzvTableLayout kStadgreidsluforsendurLayout;  // STADGR, 12051
extern const TzvTableLayout kTaxAuthoritiesLayout;         // TAXAUTHO, 12044
extern const TzvTableLayout kTaxCollectorsLayout;          // TAXCOLL, 12060
extern const TzvTableLayout kSyslurLayout;                 // SYSLUR, 12062
extern const TzvTableLayout kHoliDaysLayout;               // HOLIDAYS, 12092
extern const TzvTableLayout kSalCodesLayout;               // SALCODES, 12104
// These two lie in the company folder instead of COMMON, so their rows belong to one company.
extern const TzvTableLayout kBankJournalLayout;            // BAJOURN, 11801 (company)
extern const TzvTableLayout kBATransSetupLayout;           // BATRSET, 11802 (company)

// An object must be given the same field list that its layout's Fields array is made from, or its
// members would not match the record. Three classification objects have equal fields but are
// separate types, since each is bound to its own layout.
ZV_LAYOUT_OBJECT(NationObject, kNationLayout, ZV_NATION_FIELDS)
ZV_LAYOUT_OBJECT(CountryObject, kCountryLayout, ZV_COUNTRY_FIELDS)
ZV_LAYOUT_OBJECT(CountyObject, kCountyLayout, ZV_COUNTY_FIELDS)
ZV_LAYOUT_OBJECT(PostCodeObject, kPostCodesLayout, ZV_POSTCODE_FIELDS)
ZV_LAYOUT_OBJECT(BankObject, kBankLayout, ZV_BANK_FIELDS)
ZV_LAYOUT_OBJECT(BankTransactionKeyObject, kBankTransactionKeyLayout, ZV_BANKTRANSACTIONKEY_FIELDS)
ZV_LAYOUT_OBJECT(Istarf95Object, kIstarf95Layout, ZV_CLASSIFICATION_FIELDS)
ZV_LAYOUT_OBJECT(Isat95Object, kIsat95Layout, ZV_CLASSIFICATION_FIELDS)
ZV_LAYOUT_OBJECT(ISAT2008Object, kIsat2008Layout, ZV_ISAT2008_FIELDS)
ZV_LAYOUT_OBJECT(IscedObject, kIscedLayout, ZV_CLASSIFICATION_FIELDS)
ZV_LAYOUT_OBJECT(TitleObject, kTitleLayout, ZV_TITLE_FIELDS)
ZV_LAYOUT_OBJECT(LifeyrissjodirObject, kLifeyrissjodirLayout, ZV_LIFEYRISSJODIR_FIELDS)
ZV_LAYOUT_OBJECT(StettarfelogObject, kStettarfelogLayout, ZV_STETTARFELOG_FIELDS)
ZV_LAYOUT_OBJECT(RSK104Object, kRSK104Layout, ZV_RSK104_FIELDS)
ZV_LAYOUT_OBJECT(RSK408Object, kRSK408Layout, ZV_RSK408_FIELDS)
ZV_LAYOUT_OBJECT(StadgreidsluforsendurObject, kStadgreidsluforsendurLayout, ZV_STADGREIDSLUFORSENDUR_FIELDS)
ZV_LAYOUT_OBJECT(TaxAuthoritiesObject, kTaxAuthoritiesLayout, ZV_TAXAUTHORITIES_FIELDS)
ZV_LAYOUT_OBJECT(TaxCollectorsObject, kTaxCollectorsLayout, ZV_TAXCOLLECTORS_FIELDS)
ZV_LAYOUT_OBJECT(SyslaObject, kSyslurLayout, ZV_SYSLA_FIELDS)
ZV_LAYOUT_OBJECT(HoliDaysObject, kHoliDaysLayout, ZV_HOLIDAYS_FIELDS)
ZV_LAYOUT_OBJECT(SALCodesObject, kSalCodesLayout, ZV_SALCODES_FIELDS)
ZV_LAYOUT_OBJECT(BankJournalObject, kBankJournalLayout, ZV_BANKJOURNAL_FIELDS)
ZV_LAYOUT_OBJECT(BATransSetupObject, kBATransSetupLayout, ZV_BATRANSSETUP_FIELDS)

}  // namespace zv
