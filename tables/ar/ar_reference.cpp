/*
 * Defines seven small receivables reference tables: their columns, keys and file layouts, and the
 * rules a row must meet before it is stored. Each constructor hands its layout to TzvRecordTable,
 * which the overrides call for the common work. Group, payer group and delivery rows are checked
 * for blank texts, while item codes and number links only adjust how the customer number is held.
 * Interest term dates go further: Validate checks the period and asks the shared table for rows
 * with the same dates, and InternalPost asks again under a lock just before writing. That second
 * asking depends on a note Validate leaves behind, so the two must run in that order.
 */
#include "tables/ar/ar_reference.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARReferenceGroupFields[] = {ZV_ARGROUP_FIELDS(ZV_FIELD_DECL)};
// A key without kdDuplicates is unique: GroupId may occur once, while Description may repeat.
// RecordId carries no flags at all, so it is unique and is not changed once given. Validate
// therefore tests GroupId only for being filled in and leaves a repeated one to the key.
constexpr TzvKeyDecl kARReferenceGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};
constexpr TzvFieldDecl kPayerGroupFields[] = {ZV_ARPAYERGROUP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPayerGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
// One column list and one key list serve both the delivery terms and the delivery modes. A column
// added for one changes the record of the other as well, and both layouts state the length, 168,
// separately.
constexpr TzvFieldDecl kDeliveryFields[] = {ZV_ARDELIVERYCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDeliveryKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kItemCodeFields[] = {ZV_ARINITEMCODE_FIELDS(ZV_FIELD_DECL)};
// The two unique keys hold the same three columns in a different order, so one rule is kept and
// the pairing can be walked from the customer's code or from the own item code. Only the whole
// triple must be unique: a customer may have code A for item X and again A for item Y, but not A
// for X twice.
constexpr TzvKeyDecl kItemCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Customer", AltCollate("CustItemCode"), AltCollate("ItemCode")}},
    {kdModifiable, {"Customer", AltCollate("ItemCode"), AltCollate("CustItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "Customer"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustItemCode"), "Customer"}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("CustItemDescription")}},
    {kdDuplicates | kdModifiable, {AltCollate("CustItemDescription"), "Customer"}},
};
constexpr TzvFieldDecl kNumberLinkFields[] = {ZV_ARCUSTNUMBERLINK_FIELDS(ZV_FIELD_DECL)};
// The second key holds the same three columns as the unique one and allows duplicates, yet none
// can arise there, because the unique key already refuses a repeated triple. It serves the search
// from an import code to the customer number.
constexpr TzvKeyDecl kNumberLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"LinkTableId", "ARCustNumber", AltCollate("ImportCode")}},
    {kdDuplicates | kdModifiable, {"LinkTableId", AltCollate("ImportCode"), "ARCustNumber"}},
};
constexpr TzvFieldDecl kInterestDateFields[] = {ZV_ARINTERESTTERMDATE_FIELDS(ZV_FIELD_DECL)};
// Every key on the dates allows duplicates, so the engine accepts two rows of a term with the same
// start or end. Uniqueness rests on AskTakenDates, and a write that goes round Validate and
// InternalPost is not held to it.
constexpr TzvKeyDecl kInterestDateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code"), "InterestDateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Code"), "InterestDateTo"}},
    {kdDuplicates | kdModifiable, {"InterestDateFrom", AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {"InterestDateTo", AltCollate("Code")}},
};

}  // namespace

// With constinit the layout must be built at compile time, so static objects elsewhere can use it
// during start-up whatever their order of initialisation. The Class member takes only an address,
// which is why the class info may be defined further down.
constinit const TzvTableLayout kARGroupLayout{
    .PhysicalName = "ARGROUPS", .TableId = IDTABLEARGROUPS, .DisplayName = "Skuldunautaflokkar",
    .Fields = kARReferenceGroupFields, .RecordLength = 170, .Keys = kARReferenceGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARGroupClass};
constinit const TzvTableLayout kARPayerGroupLayout{
    .PhysicalName = "ARPAYERG", .TableId = IDTABLEARPAYERG, .DisplayName = "Flokkar greiðenda",
    .Fields = kPayerGroupFields, .RecordLength = 174, .Keys = kPayerGroupKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARPayerGroupClass};
constinit const TzvTableLayout kARDeliveryTermsLayout{
    .PhysicalName = "ARDTERM", .TableId = IDTABLEARDELIVERYTERMS, .DisplayName = "Afhendingarskilmálar",
    .Fields = kDeliveryFields, .RecordLength = 168, .Keys = kDeliveryKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARDeliveryTermsClass};
constinit const TzvTableLayout kARDeliveryModesLayout{
    .PhysicalName = "ARDMODE", .TableId = IDTABLEARDELIVERYMODES, .DisplayName = "Afhendingarmátar",
    .Fields = kDeliveryFields, .RecordLength = 168, .Keys = kDeliveryKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARDeliveryModesClass};
constinit const TzvTableLayout kARINItemCodesLayout{
    .PhysicalName = "ARINCODE", .TableId = IDTABLEARINITEMCODES, .DisplayName = "Vörunúmer skuldunauta",
    .Fields = kItemCodeFields, .RecordLength = 298, .Keys = kItemCodeKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARINItemCodesClass};
constinit const TzvTableLayout kARCustomNumberLinkLayout{
    .PhysicalName = "ARCRLINK", .TableId = IDTABLEARCUSTOMNUMBERLINK, .DisplayName = "Tengd skuldunautanúmer",
    .Fields = kNumberLinkFields, .RecordLength = 190, .Keys = kNumberLinkKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARCustomNumberLinkClass};
constinit const TzvTableLayout kARInterestTermDateLayout{
    .PhysicalName = "ARINTDAT", .TableId = IDTABLEARINTERESTTERMDATE, .DisplayName = "Vaxtaprósentur",
    .Fields = kInterestDateFields, .RecordLength = 223, .Keys = kInterestDateKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARInterestTermDateClass};

ZV_TABLE_CLASS(_TTableARGroup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARPayerGroup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARDeliveryTerms, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARDeliveryModes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARINItemCodes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARCustomNumberLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARInterestTermDate, kTzvTableClass);

// The two group tables are the ones that switch UseDefaultRec on; the other five constructors
// leave it as the base class set it.
_TTableARGroup::_TTableARGroup(TzvDatabase* d) : TzvRecordTable(d, kARGroupLayout) { UseDefaultRec = true; }
_TTableARPayerGroup::_TTableARPayerGroup(TzvDatabase* d) : TzvRecordTable(d, kARPayerGroupLayout) {
  UseDefaultRec = true;
}
_TTableARDeliveryTerms::_TTableARDeliveryTerms(TzvDatabase* d) : TzvRecordTable(d, kARDeliveryTermsLayout) {}
_TTableARDeliveryModes::_TTableARDeliveryModes(TzvDatabase* d) : TzvRecordTable(d, kARDeliveryModesLayout) {}
_TTableARINItemCodes::_TTableARINItemCodes(TzvDatabase* d) : TzvRecordTable(d, kARINItemCodesLayout) {}
_TTableARCustomNumberLink::_TTableARCustomNumberLink(TzvDatabase* d)
    : TzvRecordTable(d, kARCustomNumberLinkLayout) {}
_TTableARInterestTermDate::_TTableARInterestTermDate(TzvDatabase* d)
    : TzvRecordTable(d, kARInterestTermDateLayout) {}

void _TTableARGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  if (IsBlank(Obj().GroupId->AsString()))
    rules.Fail(Obj().GroupId, zvFormatString("Slá verður inn flokk.", {}, 3006170));
  rules.End();
}

void _TTableARPayerGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  if (IsBlank(Obj().GroupId->AsString()))
    rules.Fail(Obj().GroupId, zvFormatString("Slá verður inn hópanúmer.", {}, 3040012));
  rules.End();
}

void _TTableARDeliveryTerms::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  if (IsBlank(Obj().Code->AsString()))
    rules.Fail(Obj().Code, zvFormatString("Slá verður inn afhendingarskilmála.", {}, 3006174));
  if (IsBlank(Obj().Description->AsString()))
    rules.Fail(Obj().Description, zvFormatString("Slá verður inn lýsingu", {}, 3037426));
  rules.End();
}

void _TTableARDeliveryModes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  if (IsBlank(Obj().Code->AsString()))
    rules.Fail(Obj().Code, zvFormatString("Slá verður inn afhendingarhátt.", {}, 3006175));
  if (IsBlank(Obj().Description->AsString()))
    rules.Fail(Obj().Description, zvFormatString("Slá verður inn lýsingu", {}, 3037427));
  rules.End();
}

// The base call comes first because it creates the field objects the flag is set on.
// Right-justified, customer numbers of different length sort by value in the keys on Customer: a
// padded 9 comes before 10, whereas left-justified text would put 10 first.
void _TTableARINItemCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
}

// ARCustNumber is a text customer number in the keys here too, and is justified the same way as
// Customer in the item codes. Changing the flag for stored rows would make searches miss numbers
// written with the other padding.
void _TTableARCustomNumberLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->ARCustNumber->StringRJust = true;
}

// Checks the row by itself first and then against the other rows of its term, gathering both in
// one rule list before End.
void _TTableARInterestTermDate::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ARInterestTermDateObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string code = o.Code->AsString();
  const uint32_t from = static_cast<uint32_t>(o.InterestDateFrom->AsInteger());
  const uint32_t to = static_cast<uint32_t>(o.InterestDateTo->AsInteger());
  if (IsBlank(code)) rules.Fail(o.Code, zvFormatString("Slá verður inn vaxtaskilmála.", {}, 3006179));
  if (from == 0) rules.Fail(o.InterestDateFrom, zvFormatString("Gildistími frá verður að vera útfylltur.", {}, 3024202));
  if (to == 0) rules.Fail(o.InterestDateTo, zvFormatString("Gildistími til verður að vera útfylltur.", {}, 3024203));
  // Equal dates are refused too, so a period must end later than it starts. An empty date reads as
  // 0, so an empty To also meets this condition whatever From holds; an empty From with a filled
  // To does not.
  if (from >= to)
    rules.Fail(o.InterestDateTo,
               zvFormatString("Gildistími frá má ekki vera yngri en gildistími til.", {}, 3024204));
  if (LeZero(o.Rate->AsFloat()))
    rules.Fail(o.Rate, zvFormatString("Vaxtaprósenta verður að vera jafnt og eða stærri en núll.", {}, 3024205));
  // The clash test is shared with InternalPost and only the reaction differs: here a taken date
  // joins the rule list, there it refuses the write.
  AskTakenDates([&rules](TField* field, const std::string& words) { rules.FailMarking(field, words); });
  rules.End();
  // Reached only when End returns normally. InternalPost takes this note as the sign that the
  // dates were asked and must be asked again under the lock.
  NoteRulesAsked();
}

// Calls taken once for each end of the period that another row of the same term already uses. With
// a stored row from 1 January to 31 March, a new row starting 1 January is reported on
// InterestDateFrom and one ending 31 March on InterestDateTo.
void _TTableARInterestTermDate::AskTakenDates(const std::function<void(TField*, const std::string&)>& taken) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARInterestTermDateObject& o = Obj();
  const std::string code = o.Code->AsString();
  const uint32_t from = static_cast<uint32_t>(o.InterestDateFrom->AsInteger());
  const uint32_t to = static_cast<uint32_t>(o.InterestDateTo->AsInteger());
  // The row itself, saved again, is no other row with the same dates.
  const int32_t self = o.RecordId->AsInteger();
  TzvTable& shared = db.SharedTable(IDTABLEARINTERESTTERMDATE);
  // The lookups leave the shared table on the row they found, so its RecordId must be read right
  // after each one, before the next lookup moves the table. Nothing is read when found is false.
  // If row 12 is saved again and the lookup lands on 12, that is no clash; landing on 15 is.
  auto other = [&](bool found) { return found && shared.FieldByNameZv("RecordId")->AsInteger() != self; };
  if (other(ARInterestTermDateFromExists(db, code, from, false)))
    taken(o.InterestDateFrom, zvFormatString("Gildistími frá %s er nú þegar til", {FormattedDate(from)}, 3043094));
  if (other(ARInterestTermDateToExists(db, code, to, false)))
    taken(o.InterestDateTo, zvFormatString("Gildistími til %s er nú þegar til", {FormattedDate(to)}, 3043095));
}

void _TTableARInterestTermDate::InternalPost() {
  // No two rows of a term start or end on one date, and no key says so: validated, the dates are
  // asked again under a lock of the term, so that of two users adding such rows at once the later
  // one is refused in the validation's words.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  auto refuse = [this] {
    AskTakenDates([this](TField* field, const std::string& words) { RefuseAtTheWrite(*this, words, field); });
    return std::string();
  };
  // The lock is on the term's code, the same value the date lookups are limited to, so two posts
  // that could clash compete for the same lock. The base InternalPost is passed in as the write
  // itself and must not also be called outside, or the row would be posted twice.
  WriteOnceUnderCodeLock(*this, _BOff_(Obj().Code->AsString()), refuse, nullptr,
                         [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
