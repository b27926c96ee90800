/*
 * Describes company tables for members, group lines, funds, points and received documents, and
 * gives their classes the few settings they need. Field lists expand into constant arrays,
 * ZV_ME_TABLE joins these with key lists into layouts, and each constructor hands its layout to
 * the base class. The field hooks call the base version first and then right-justify member
 * numbers. The group data lines go further: they add display columns and fill them for the current
 * record from other tables. Those lookups mostly leave the found record in a shared table, which
 * is read straight afterwards.
 */
#include "tables/or/me_tables.h"

#include <iterator>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_record_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/document_headers.h"

namespace zv {

namespace {

// A macro ignores the namespace around it and stays defined below, so the list names must differ.
// The RecordId used by the keys comes from ZV_SIMPLE_RECORD_HEADER.
#define ZV_MEMEMBER_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Number, idtZString, 13)                   \
  F(Name, idtZString, 51)                     \
  F(Address1, idtZString, 31)                 \
  F(Address2, idtZString, 31)                 \
  F(Address3, idtZString, 31)                 \
  F(ZipCode, idtZString, 11)                  \
  F(City, idtZString, 31)                     \
  F(CountryCode, idtZString, 3)               \
  F(Gender, idtLongInt, 4)                    \
  F(MemberTypeCode, idtZString, 11)           \
  F(BankCode, idtZString, 5)                  \
  F(BankAccount, idtZString, 7)               \
  F(BankAccType, idtZString, 3)               \
  F(BankAccGroup, idtZString, 3)              \
  F(VacationPoints, idtDouble, 8)             \
  F(SSNumber, idtZString, 11)                 \
  F(Phone1, idtZString, 21)                   \
  F(Phone2, idtZString, 21)                   \
  F(Phone3, idtZString, 21)                   \
  F(Email, idtZString, 101)                   \
  F(URL, idtZString, 101)                     \
  F(Group, idtZString, 11)                    \
  F(Tag, idtZString, 11)                      \
  F(DisableNationUpdate, idtBoolean, 1)       \
  F(TreatAsOneFamily, idtBoolean, 1)          \
  F(ShortInfoText, idtZString, 51)            \
  F(IsActive, idtBoolean, 1)                  \
  F(QuitDate, idtDate, 4)                     \
  F(SortedName, idtZString, 51)               \
  F(StartDate, idtDate, 4)                    \
  F(StartMembershipDate, idtDate, 4)          \
  F(MemberShipNumber, idtZString, 13)         \
  F(DisableMembershipPayment, idtBoolean, 1)  \
  F(DateOfDeath, idtDate, 4)                  \
  F(WorkPercentage, idtDouble, 8)             \
  F(LastPaymCompanyId, idtZString, 13)        \
  F(Dead, idtBoolean, 1)                      \
  F(Filler, idtMemo, 20, 0, true)
constexpr TzvFieldDecl kMemberFields[] = {ZV_MEMEMBER_FIELDS(ZV_FIELD_DECL)};
// A key's index number is its position here. Without kdDuplicates a value may occur once, so
// RecordId and Number are unique, while two members may share a sorted name or an SSNumber.
// RecordId also lacks kdModifiable, so it may not change once stored.
constexpr TzvKeyDecl kMemberKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("SortedName")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
};

// The card number has the card-number type (its last four digits shown and exported) and the
// password the password type (masked): both are secrets of the subscriber.
#define ZV_MEGDLINE_FIELDS(F)                      \
  ZV_LINE_RECORD_HEADER(F)                         \
  F(MemberNumber, idtZString, 13)                  \
  F(MemberName, idtZString, 51)                    \
  F(MiscInfoString, idtZString, 51)                \
  F(JobPercentRatio, idtDouble, 8)                 \
  F(GroupTypeRecordId, idtLongInt, 4)              \
  F(SubScriptionPay, idtZString, 13)               \
  F(SubScriptionFromDate, idtDate, 4)              \
  F(SubScriptionToDate, idtDate, 4)                \
  F(SubScriptionItemCode, idtZString, 21)          \
  F(SubScriptionFixedPrice, idtDouble, 8)          \
  F(SubScriptionCopies, idtLongInt, 4)             \
  F(SubScriptionPaymentMode, idtZString, 5)        \
  F(CreditCardType, idtLongInt, 4)                 \
  F(CreditCardNumber, idtCardNumber, 21)           \
  F(CreditCardDueDate, idtDate, 4)                 \
  F(IsDisabled, idtBoolean, 1)                     \
  F(IsFreeOfCharge, idtBoolean, 1)                 \
  F(DiscountPercent, idtDouble, 8)                 \
  F(LastPayDate, idtDate, 4)                       \
  F(AlreadyInvoiced, idtBoolean, 1)                \
  F(ValidForDays, idtLongInt, 4)                   \
  F(Password, idtPassword, 21)                     \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kMETablesLineFields[] = {ZV_MEGDLINE_FIELDS(ZV_FIELD_DECL)};
// HeadId and SequenceNumber come from ZV_LINE_RECORD_HEADER. That key must stay first, since the
// constructors pass 0 as the sequence index. Index 1 finds the groups of a member, index 2 the
// members within a group type. Index 1 allows duplicates, so it does not stop a member from
// standing twice in one group.
constexpr TzvKeyDecl kMETablesLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"MemberNumber", "HeadId"}},
    {kdDuplicates | kdModifiable, {"GroupTypeRecordId", "MemberNumber"}},
    {kdDuplicates | kdModifiable, {"SubScriptionPay"}},
};

// A link to another fund is held as text and as a number: LinkFundId has the width of FundId, 11,
// and LinkFundRecordId is a long integer. Widening FundId means widening the text link with it.
#define ZV_MEFUND_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(FundId, idtZString, 11)                  \
  F(Description, idtZString, 51)             \
  F(UseInInput, idtBoolean, 1)               \
  F(InputSortLevel, idtLongInt, 4)           \
  F(ShortDescription, idtZString, 21)        \
  F(LinkFundId, idtZString, 11)              \
  F(CalcPercentage, idtDouble, 8)            \
  F(FundType, idtLongInt, 4)                 \
  F(GroupTypeId, idtLongInt, 4)              \
  F(AutomaticKeyReference, idtZString, 21)   \
  F(MustBeEntered, idtBoolean, 1)            \
  F(MustBeValidated, idtBoolean, 1)          \
  F(IsCalculatedOnly, idtBoolean, 1)         \
  F(FixedAmount, idtDouble, 8)               \
  F(LinkFundRecordId, idtLongInt, 4)         \
  F(DefaultGroupDataNumber, idtZString, 13)  \
  F(DefaultAmount, idtDouble, 8)             \
  F(LinkCompanyId, idtZString, 13)           \
  F(SkipInSum, idtBoolean, 1)                \
  F(UseLastValueAsDefault, idtBoolean, 1)    \
  F(NumberOfDecimals, idtLongInt, 4)         \
  F(Tag, idtZString, 11)                     \
  F(IsIllegal, idtBoolean, 1)                \
  F(LinkMemberFund, idtZString, 11)          \
  F(IsStandAlone, idtBoolean, 1)             \
  F(SkipInCount, idtBoolean, 1)              \
  F(FundTypeExt, idtLongInt, 4)
constexpr TzvFieldDecl kFundFields[] = {ZV_MEFUND_FIELDS(ZV_FIELD_DECL)};
// FundId is unique, but InputSortLevel may repeat, so it alone does not settle the order of funds
// on the same level.
constexpr TzvKeyDecl kFundKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("FundId")}},
    {kdDuplicates | kdModifiable, {"InputSortLevel"}},
};

// Spells out its leading fields instead of using a header macro; they are the same ten, in the
// same sizes, that open a payment head, 102 bytes up to RecordModified.
#define ZV_MEFUGLJ_FIELDS(F)             \
  F(RecordId, idtLongInt, 4)             \
  F(LineCounter, idtLongInt, 4)          \
  F(InUse, idtBoolean, 1)                \
  F(InUseBy, idtZString, 21)             \
  F(HeadType, idtByte, 1)                \
  F(FixedFiller, idtMemo, 13, 0, true)   \
  F(RecordCreator, idtZString, 21)       \
  F(RecordCreated, idtTimeStamp, 8)      \
  F(RecordModifier, idtZString, 21)      \
  F(RecordModified, idtTimeStamp, 8)     \
  F(CompanyId, idtZString, 13)           \
  F(Account, idtZString, 21)             \
  F(SubAccount, idtZString, 21)          \
  F(Text, idtZString, 51)                \
  F(Reference, idtZString, 21)           \
  F(Dim1, idtZString, 13)                \
  F(Dim2, idtZString, 13)                \
  F(Dim3, idtZString, 13)                \
  F(JournalType, idtLongInt, 4)          \
  F(DebCred, idtLongInt, 4)              \
  F(AmountType, idtLongInt, 4)           \
  F(Amount, idtDouble, 8)                \
  F(SSNumber, idtZString, 11)            \
  F(BankCode, idtZString, 5)             \
  F(BankAccount, idtZString, 7)          \
  F(BankAccType, idtZString, 3)          \
  F(BankAccGroup, idtZString, 3)         \
  F(ARGroupId, idtZString, 11)           \
  F(SetupType, idtLongInt, 4)            \
  F(CalcCode, idtZString, 11)            \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kGLJournalFields[] = {ZV_MEFUGLJ_FIELDS(ZV_FIELD_DECL)};
// CompanyId leads, so a company's records can be found without knowing the SetupType, but not the
// other way round.
constexpr TzvKeyDecl kGLJournalKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CompanyId", "SetupType"}},
};

#define ZV_MEFUNDAU_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(AutomaticCodeType, idtLongInt, 4)    \
  F(FundRecordId, idtLongInt, 4)         \
  F(AutomaticCode, idtZString, 21)       \
  F(Filler, idtMemo, 20, 0, true)
constexpr TzvFieldDecl kAutoCodeFields[] = {ZV_MEFUNDAU_FIELDS(ZV_FIELD_DECL)};
// Index 1 goes from a code to its fund; the type comes first, so the same code text under two
// types stays apart. Index 2 goes from a fund to its codes. Both allow duplicates, so a search by
// code can meet more than one record.
constexpr TzvKeyDecl kAutoCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"AutomaticCodeType", AltCollate("AutomaticCode")}},
    {kdDuplicates | kdModifiable, {"FundRecordId"}},
};

#define ZV_MEPOINTS_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(MemberNumber, idtZString, 13)      \
  F(Description, idtZString, 51)       \
  F(TransDate, idtDate, 4)             \
  F(TransType, idtLongInt, 4)          \
  F(Amount, idtDouble, 8)              \
  F(NumberOfPoints, idtDouble, 8)      \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kMETablesPointsFields[] = {ZV_MEPOINTS_FIELDS(ZV_FIELD_DECL)};
// Keeps a member's transactions together in date order; several on one day are allowed.
constexpr TzvKeyDecl kMETablesPointsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MemberNumber", "TransDate"}},
};

#define ZV_MEPORULE_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(LabourUnionPaymentFrom, idtDouble, 8)    \
  F(LabourUnionPaymentTo, idtDouble, 8)      \
  F(DateFrom, idtDate, 4)                    \
  F(DateTo, idtDate, 4)                      \
  F(RuleType, idtLongInt, 4)                 \
  F(Denominator, idtDouble, 8)
constexpr TzvFieldDecl kRuleFields[] = {ZV_MEPORULE_FIELDS(ZV_FIELD_DECL)};
// Sorted by starting date, then rule type. DateTo and the payment limits are not in the key, so a
// reader that picks a rule has to check them in the record itself.
constexpr TzvKeyDecl kRuleKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"DateFrom", "RuleType"}},
};

#define ZV_IDBXMLH_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Employer, idtZString, 13)              \
  F(WorkPlace, idtZString, 13)             \
  F(Period, idtZString, 7)                 \
  F(Status, idtLongInt, 4)                 \
  F(IsFullyRead, idtBoolean, 1)            \
  F(PaymentFundType, idtLongInt, 4)        \
  F(TotalAmount, idtDouble, 8)             \
  F(HasBeenRejected, idtBoolean, 1)        \
  F(OriginIdentifier, idtZString, 65)      \
  F(OriginMd5HashID, idtZString, 33)       \
  F(SenderEmail, idtZString, 101)
constexpr TzvFieldDecl kXMLHeadFields[] = {ZV_IDBXMLH_FIELDS(ZV_FIELD_DECL)};
// Index 2 finds a document by its hash but allows duplicates, so it does not by itself keep a
// document from being stored twice. The 33 declared for OriginMd5HashID fits the 32 hexadecimal
// digits of an MD5 and a terminating zero.
constexpr TzvKeyDecl kXMLHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employer", "Period"}},
    {kdDuplicates | kdModifiable, {"OriginMd5HashID"}},
};

// TheMemo declares 2001, room for 2000 bytes and a terminating zero, so a text of 4500 bytes takes
// at least three lines: 2000, 2000 and 500. SequenceNumber keeps them in order.
#define ZV_IDBXMLL_FIELDS(F)               \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(Filler, idtMemo, 20, 0, true)          \
  F(TheMemo, idtZString, 2001)
constexpr TzvFieldDecl kXMLLineFields[] = {ZV_IDBXMLL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kXMLLineKeys[] = {{0, {"HeadId", "SequenceNumber"}}};

#define ZV_IDBXMLLN_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(JournalFixedSeqNumber, idtLongInt, 4)    \
  F(HeadRecordId, idtLongInt, 4)             \
  F(HasErrors, idtBoolean, 1)
constexpr TzvFieldDecl kXMLLinkFields[] = {ZV_IDBXMLLN_FIELDS(ZV_FIELD_DECL)};
// Both sides allow duplicates, so one journal may have several documents and one document several
// journals; the two indexes serve the two directions.
constexpr TzvKeyDecl kXMLLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"JournalFixedSeqNumber"}},
    {kdDuplicates | kdModifiable, {"HeadRecordId"}},
};

// A row has room for ten funds. The amounts come first and the types after, so they belong
// together by number, not by position: Fund3Amount goes with Fund3Type.
#define ZV_IDBXMLB_FIELDS(F)               \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(Employer, idtZString, 13)              \
  F(WorkPlace, idtZString, 13)             \
  F(Period, idtZString, 7)                 \
  F(LabourUnion, idtZString, 13)           \
  F(Employee, idtZString, 13)              \
  F(IsFullyRead, idtBoolean, 1)            \
  F(PaymentFundType, idtLongInt, 4)        \
  F(JobRatio, idtDouble, 8)                \
  F(Fund1Amount, idtDouble, 8)             \
  F(Fund2Amount, idtDouble, 8)             \
  F(Fund3Amount, idtDouble, 8)             \
  F(Fund4Amount, idtDouble, 8)             \
  F(Fund5Amount, idtDouble, 8)             \
  F(Fund6Amount, idtDouble, 8)             \
  F(Fund7Amount, idtDouble, 8)             \
  F(Fund8Amount, idtDouble, 8)             \
  F(Fund9Amount, idtDouble, 8)             \
  F(Fund10Amount, idtDouble, 8)            \
  F(Fund1Type, idtLongInt, 4)              \
  F(Fund2Type, idtLongInt, 4)              \
  F(Fund3Type, idtLongInt, 4)              \
  F(Fund4Type, idtLongInt, 4)              \
  F(Fund5Type, idtLongInt, 4)              \
  F(Fund6Type, idtLongInt, 4)              \
  F(Fund7Type, idtLongInt, 4)              \
  F(Fund8Type, idtLongInt, 4)              \
  F(Fund9Type, idtLongInt, 4)              \
  F(Fund10Type, idtLongInt, 4)             \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kBreakdownFields[] = {ZV_IDBXMLB_FIELDS(ZV_FIELD_DECL)};
// Index 1 finds an employee's rows for a period across documents, since HeadId is not part of it.
constexpr TzvKeyDecl kBreakdownKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Employee", "Period"}},
};

// A name column of the group data lines.
struct LineColumn {
  const char* Field;
  // Declared one larger than the text to show in the narrow columns: 2 for a one-letter mark, 3
  // for the two characters of the birth year.
  int Size;
  const char* Label;
  // Number of the user text for the label; 0 means there is none and Label is used as it stands.
  int32_t LabelNumber;
};
constexpr LineColumn kGroupTypeDescription{"GroupTypeDescription", 41, "Hópaflokkar", 3021551};
constexpr LineColumn kGroupName{"GroupName", 41, "Hópar", 3021552};
// The order counts. The first three match the customer fields listed in DoOnLookupfields, and the
// fourth, the star, is filled separately from the customer's memo.
constexpr LineColumn kPayerColumns[] = {{"CardHolderName", 41, "Nafn greiðanda", 3021553},
                                        {"PayerEmail", 41, "Email greiðanda", 3022119},
                                        {"PaymentMode", 5, "AR-Greiðslumáti", 3022120},
                                        {"MemoStar", 2, "*", 3022524}};
constexpr LineColumn kItemDescription{"ItemDescription", 41, "Vörulýsing", 3021554};
// Sunday first: the day's bit is its place here.
constexpr LineColumn kWeekdays[] = {{"Sunday", 2, "sun", 3021624},   {"Monday", 2, "mán", 3021625},
                                    {"Thuesday", 2, "þri", 3021626}, {"Wedensday", 2, "mið", 3021627},
                                    {"Thursday", 2, "fim", 3021628}, {"Friday", 2, "fös", 3021629},
                                    {"Saturday", 2, "lau", 3021630}};
constexpr LineColumn kBirthYear{"BirthYear", 3, "F-ár", 3027365};
constexpr LineColumn kAllergy{"Allergy", 30, "Sérfæði", 0};
// Passed to GeMemoExists with the payer's customer record; a hit sets the star.
constexpr int32_t kCustomerMemo = 100;

}  // namespace

// The class entry is defined first because the layout takes its address. constinit makes the
// compiler refuse a layout that would need work at start-up, so a table constructed by an early
// static object still finds it filled in. The folder and the parent class are fixed here, so a
// table that differs in either needs its own definition.
#define ZV_ME_TABLE(cls, layout, stem, id, name, fields, keys)                                         \
  ZV_TABLE_CLASS(cls, kTzvTableClass);                                                                 \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,    \
                                        .Fields = fields, .Keys = keys,                               \
                                        .Folder = TzvDataFolder::Company, .Class = &k##cls##Class};

// The stem names the stored file, so changing it points the class at another file; the display
// name is a title for people.
ZV_ME_TABLE(_TTableMeMember, kMeMemberLayout, "MEMEMBER", IDTABLEMEMEMBERS, "Félagar (eldri)", kMemberFields,
            kMemberKeys)
ZV_ME_TABLE(_TTableMEMembersLine, kMEGroupDataLineLayout, "MEGDLINE", IDTABLEMEGROUPDATALINE, "Hópalínur",
            kMETablesLineFields, kMETablesLineKeys)
ZV_ME_TABLE(_TTableMEFund, kMEFundLayout, "MEFUNDS", IDTABLEMEFUNDS, "Sjóðir greiðslubóka", kFundFields, kFundKeys)
ZV_ME_TABLE(_TTableMEFundsGLJournal, kMEFundsGLJournalLayout, "MEFUGLJ", IDTABLEMEFUNDSGLJOURNAL,
            "Fjárhagsbókun sjóða", kGLJournalFields, kGLJournalKeys)
ZV_ME_TABLE(_TTableMEFundAutomaticCode, kMEFundAutomaticCodeLayout, "MEFUNDAU", IDTABLEMEAUTOMATICCODES,
            "Sjálfvirkir lyklar sjóða", kAutoCodeFields, kAutoCodeKeys)
ZV_ME_TABLE(_TTableMeMemberPointsTrans, kMeMemberPointsTransLayout, "MEPOINTS", IDTABLEMEMEMBERPOINTSTRANS,
            "Punktar (eldri)", kMETablesPointsFields, kMETablesPointsKeys)
ZV_ME_TABLE(_TTableMeMemberPointCalcRules, kMeMemberPointCalcRulesLayout, "MEPORULE",
            IDTABLEMEMEMBERPOINTCALCRULES, "Punktareglur (eldri)", kRuleFields, kRuleKeys)
ZV_ME_TABLE(_TTableIDBXMLHead, kIDBXMLHeadLayout, "IDBXMLH", IDITABLESBIBXMLSKILAGREINARHEAD,
            "Móttekin skilagreinaskjöl", kXMLHeadFields, kXMLHeadKeys)
ZV_ME_TABLE(_TTableIDBXMLLine, kIDBXMLLineLayout, "IDBXMLL", IDITABLESBIBXMLSKILAGREINARLINE,
            "Texti skilagreinaskjala", kXMLLineFields, kXMLLineKeys)
ZV_ME_TABLE(_TTableIDBXMLLink, kIDBXMLLinkLayout, "IDBXMLLN", IDITABLESBIBXMLPAYMENTSLINKS,
            "Skilagreinaskjöl og greiðslubækur", kXMLLinkFields, kXMLLinkKeys)
ZV_ME_TABLE(_TTableIDBXMLBreakdown, kIDBXMLBreakdownLayout, "IDBXMLB", BLESBIBXMLSKILAGREINARBREAKDOWN,
            "Sundurliðun skilagreinaskjala", kBreakdownFields, kBreakdownKeys)
// A second class over the group data lines' file; the registry names the members' lines for it.
ZV_TABLE_CLASS(_TTableMEGroupDataLine, kTzvTableClass);

#undef ZV_ME_TABLE

_TTableMeMember::_TTableMeMember(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kMeMemberLayout);
  // The members are the one table here that turns this on; the other constructors leave it as the
  // base class has it.
  UseDefaultRec = true;
}

void _TTableMeMember::DoCreateFields() {
  // The base version has to run first: it makes the fields that the next line looks up by name.
  TzvTable::DoCreateFields();
  // Padded on the left, numbers sort by value although they are text: 9 comes before 10, whereas
  // unpadded "10" would come before "9".
  FieldByNameZv("Number")->StringRJust = true;
}

_TTableMEMembersLine::_TTableMEMembersLine(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kMEGroupDataLineLayout);
  // Names the (HeadId, SequenceNumber) key by its position in kMETablesLineKeys; if that key
  // moves, this number must follow.
  SetSeqNumberIndexNumer(0);
}

void _TTableMEMembersLine::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("MemberNumber")->StringRJust = true;
}

_TTableMEGroupDataLine::_TTableMEGroupDataLine(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kMEGroupDataLineLayout);
  SetSeqNumberIndexNumer(0);
}

// Adds sixteen text columns beside the stored fields. They get a name, a label and a size here;
// DoOnLookupfields supplies the content for each record.
void _TTableMEGroupDataLine::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  auto add = [this](const LineColumn& c) {
    AddLookupField(c.Field, c.LabelNumber != 0 ? zvFormatString(c.Label, {}, c.LabelNumber) : c.Label, ftString,
                   c.Size, nullptr, false, 0, 0);
  };
  add(kGroupTypeDescription);
  add(kGroupName);
  // The payer's name stands between the group and the item; the loop further down starts at 1 so
  // that it is not added again.
  add(kPayerColumns[0]);
  add(kItemDescription);
  for (const LineColumn& c : kWeekdays) add(c);
  for (size_t i = 1; i < std::size(kPayerColumns); ++i) add(kPayerColumns[i]);
  add(kBirthYear);
  add(kAllergy);
}

void _TTableMEGroupDataLine::DoCreateFields() {
  TzvTable::DoCreateFields();
  // Must agree with _TTableMEMembersLine: both use the same file, and differently justified
  // numbers would be different values to the MemberNumber indexes.
  FieldByNameZv("MemberNumber")->StringRJust = true;
  // Ties the payer code to the customers table, the one the payer columns are read from; the next
  // line does the same for the item code and the items table.
  FieldByNameZv("SubScriptionPay")->Viewid = IDTABLEARCUSTOMERS;
  FieldByNameZv("SubScriptionItemCode")->Viewid = IDTABLEINITEMS;
}

// Turns the record's stored codes into the display columns. A lookup runs just when a column that
// needs it is in use, so inactive columns cost no search.
void _TTableMEGroupDataLine::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Returns the field ready to fill, or null if the column is missing or inactive. The lambda's
  // returns must have one type, hence the cast of nullptr.
  auto active = [this](const LineColumn& c) {
    TzvField* f = FieldByNameZv(c.Field);
    if (f == nullptr || !f->Active()) return static_cast<TzvField*>(nullptr);
    // Blanks the column before the lookup, so a code that is not found leaves it empty instead of
    // showing an earlier text.
    f->SetAsString("");
    return f;
  };
  if (TzvField* f = active(kGroupTypeDescription)) {
    // The check also leaves the shared group type table on the record found, and the next line
    // reads it from there; nothing may move that table in between.
    if (MemberGroupTypeExists(db, FieldByNameZv("GroupTypeRecordId")->AsInteger(), false))
      f->SetAsString(db.SharedTable(IDTABLEMEGROUPTYPE).FieldByNameZv("TheDescription")->AsString());
  }
  if (TzvField* f = active(kGroupName)) {
    if (MemberGroupExists(db, FieldByNameZv("HeadId")->AsInteger(), false))
      f->SetAsString(db.SharedTable(IDTABLEMEGROUPDATAHEAD).FieldByNameZv("Name")->AsString());
  }
  TzvField* payer[std::size(kPayerColumns)];
  bool anyPayer = false;
  // The assignment has to run for each of the four columns, to blank it and to set its pointer. |=
  // evaluates its right side each time; a short-circuiting || would stop at the first active
  // column and leave the later pointers unset.
  for (size_t i = 0; i < std::size(kPayerColumns); ++i) anyPayer |= (payer[i] = active(kPayerColumns[i])) != nullptr;
  // One customer search serves the four columns and is skipped if none is active. With an unknown
  // payer they stay blank.
  if (anyPayer && CustomerExists(db, FieldByNameZv("SubScriptionPay")->AsString(), false)) {
    TzvTable& customer = db.SharedTable(IDTABLEARCUSTOMERS);
    // In the order of kPayerColumns; the loop ends with these three, so the star at index 3 is
    // left to the test below.
    const char* sources[] = {"Name", "Email", "PaymentMode"};
    for (size_t i = 0; i < std::size(sources); ++i)
      if (payer[i] != nullptr) payer[i]->SetAsString(customer.FieldByNameZv(sources[i])->AsString());
    if (payer[3] != nullptr &&
        GeMemoExists(db, IDTABLEARCUSTOMERS, customer.FieldByNameZv("RecordId")->AsInteger(), kCustomerMemo, 0))
      payer[3]->SetAsString("*");
  }
  if (TzvField* f = active(kItemDescription))
    f->SetAsString(ItemCodeName(db, FieldByNameZv("SubScriptionItemCode")->AsString()));
  // One bit for each day, bit 0 for Sunday: 62 is 2 + 4 + 8 + 16 + 32 and marks Monday to Friday,
  // 65 is 1 + 64 and marks Sunday and Saturday. 0 marks no day.
  const uint32_t days = static_cast<uint32_t>(FieldByNameZv("ValidForDays")->AsInteger());
  for (int day = 0; day < 7; ++day)
    if (TzvField* f = active(kWeekdays[day]); f != nullptr && TheBitIsSet(days, day)) f->SetAsString("x");
  // Taken once so that the birth year and the allergy search work on the same text. With the
  // number 1234567890 the birth year column shows 56.
  const std::string member = _BOff_(FieldByNameZv("MemberNumber")->AsString());
  // Characters 5 and 6 of the number, counted in letters: a byte cut splits an Icelandic letter.
  if (TzvField* f = active(kBirthYear); f != nullptr && Utf8Length(member) >= 5) f->SetAsString(Utf8Copy(member, 5, 2));
  // The column is blanked before the number is tested, so a line without a member shows nothing
  // and makes no search.
  if (TzvField* f = active(kAllergy); f != nullptr && !member.empty() && MeAllergyExists(db, member, false))
    f->SetAsString("Sérfæði");
}

// The three fund tables have the self-numbering RecordId as key 0, so they name no sequence index
// as the group lines do.
_TTableMEFund::_TTableMEFund(TzvDatabase* database) : TzvTable(database) { UseLayout(kMEFundLayout); }
_TTableMEFundsGLJournal::_TTableMEFundsGLJournal(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kMEFundsGLJournalLayout);
}
_TTableMEFundAutomaticCode::_TTableMEFundAutomaticCode(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kMEFundAutomaticCodeLayout);
}
_TTableMeMemberPointsTrans::_TTableMeMemberPointsTrans(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kMeMemberPointsTransLayout);
}

void _TTableMeMemberPointsTrans::DoCreateFields() {
  TzvTable::DoCreateFields();
  // MemberNumber leads index 1, so it has to be justified as in the member table, or a search with
  // a member's number could miss its transactions.
  FieldByNameZv("MemberNumber")->StringRJust = true;
}

_TTableMeMemberPointCalcRules::_TTableMeMemberPointCalcRules(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kMeMemberPointCalcRulesLayout);
}
_TTableIDBXMLHead::_TTableIDBXMLHead(TzvDatabase* database) : TzvTable(database) { UseLayout(kIDBXMLHeadLayout); }
_TTableIDBXMLLine::_TTableIDBXMLLine(TzvDatabase* database) : TzvTable(database) { UseLayout(kIDBXMLLineLayout); }
_TTableIDBXMLLink::_TTableIDBXMLLink(TzvDatabase* database) : TzvTable(database) { UseLayout(kIDBXMLLinkLayout); }
_TTableIDBXMLBreakdown::_TTableIDBXMLBreakdown(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kIDBXMLBreakdownLayout);
  // Key 0 of the breakdown is (HeadId, SequenceNumber) too, so its rows are numbered within their
  // head.
  SetSeqNumberIndexNumer(0);
}

}  // namespace zv
