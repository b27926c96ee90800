/*
 * Keeps many code lists of the company in one table, told apart by GroupType, and fits fields,
 * labels and rules to the type in use. SetGroupType stores the type; the next open, or the same
 * call on an open table, filters the rows and runs SetDisplayLabels, which shows and names the
 * fields that type needs. New rows take their type from that setting, while Validate goes by the
 * GroupType in the row itself. A row that passes is noted, and InternalPost then asks the
 * duplicate rule again under a lock on type and code before writing.
 */
#include "tables/ge/ge_groups.h"

#include <algorithm>
#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr int32_t kGroupsKey = 451;  // enumeration key of the group types
constexpr int32_t kPriceIndexKey = 125;
constexpr int32_t kCodeWidth = 10;

constexpr TzvFieldDecl kGroupsFields[] = {ZV_GEGROUPS_FIELDS(ZV_FIELD_DECL)};
// GroupType leads index 1, so a range on it alone covers one list in code order. The key lets
// duplicates in for all types, so it is TakenRefusal, not the index, that refuses a second row.
constexpr TzvKeyDecl kGroupsKeys[] = {
    {0, {AutoInc("RecordId")}},
    // Fund-posting rows (type 27) share their code: one row per member company and vendor.
    {kdDuplicates | kdModifiable, {"GroupType", AltCollate("Group")}},
};

// Group types with rules of their own.
enum : int32_t {
  // These numbers are stored in GroupType, so changing one would cut the existing rows off from
  // their rules.
  kSubscriptions = 10, kCourses = 21, kFundPosting = 27, kReasonCodes = 28, kAgreements = 29,
  kToolFees = 30, kIcao = 31, kDrivers = 32, kPriceGroups = 35, kAllergies = 36,
  kPropertyIncome = 37, kCofog = 38, kGfs = 39, kClockToPayroll = 45, kRecipes = 46,
  kPostRates = 48,
};

// Types whose rows carry a colour.
bool TypeShowsColor(int32_t t) {
  // SetDisplayLabels hides Color for a type that is not listed here.
  static constexpr int32_t kTypes[] = {12, 13, 19, 21, 28, 32, 33, 34, 41, 44, 50};
  return std::find(std::begin(kTypes), std::end(kTypes), t) != std::end(kTypes);
}

std::string GEGroupsText(const char* text, int32_t number) { return zvFormatString(text, {}, number); }

// Makes a field visible and changes only what is passed: an empty label, a maxInput of 0 or a
// viewId of -1 leaves that property as it was. The length is stored in one byte, so maxInput must
// not exceed 255.
void Show(TzvField* f, const std::string& label = {}, int maxInput = 0, int32_t viewId = -1) {
  ShowField(f);
  if (!label.empty()) f->SetDisplayLabel(label);
  if (maxInput > 0) f->MaxInputLength = static_cast<uint8_t>(maxInput);
  if (viewId >= 0) f->Viewid = viewId;
}

bool GEGroupsBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

// The value of a code's number tail, compared without leading zeros: longer is larger.
struct NumberTail {
  // Must hold no leading zeros, which TailOf sees to, or the length would not tell the size: "9"
  // is below "10" by length, and "12" below "15" by text. Kept as text, a tail may be longer than
  // an integer can hold.
  std::string Digits;
  bool operator<(const NumberTail& o) const {
    return Digits.size() != o.Digits.size() ? Digits.size() < o.Digits.size() : Digits < o.Digits;
  }
};

// Takes the digits at the end of the code, past trailing spaces, and returns false when there are
// none or the code is blank. "AB007 " gives "7", and "12X" gives false. On false, tail is left
// untouched.
bool TailOf(const std::string& code, NumberTail& tail) {
  size_t end = code.find_last_not_of(' ');
  if (end == std::string::npos) return false;
  size_t start = end + 1;
  while (start > 0 && code[start - 1] >= '0' && code[start - 1] <= '9') --start;
  if (start == end + 1) return false;
  std::string digits = code.substr(start, end + 1 - start);
  // In a tail of zeros only, find_first_not_of returns npos, and the minimum turns that into
  // erasing the whole text. "T000" thus gives an empty tail, which sorts below all others as zero
  // should.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  tail.Digits = digits;
  return true;
}

}  // namespace

ZV_TABLE_CLASS(_TTableGeGroups, kTzvTableClass);

constinit const TzvTableLayout kGeGroupsLayout{
    .PhysicalName = "GEGROUPS", .TableId = IDTABLEGEGROUPS, .DisplayName = "Flokkatafla",
    .Fields = kGroupsFields, .Keys = kGroupsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeGroupsClass};

_TTableGeGroups::_TTableGeGroups(TzvDatabase* database) : TzvRecordTable(database, kGeGroupsLayout) {}

void _TTableGeGroups::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GeGroupsObject& o = *fObj;
  o.Group->Viewid = IDTABLEGEGROUPS;
  o.Group->SubViewid = fGroupType;
  o.Color->FieldOptions = foColorCombox;
  o.Itemcode->Viewid = IDTABLEINITEMS;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  // Hidden from the start; SetDisplayLabels brings the dimensions back for the types that use
  // them.
  for (TzvField* f : {o.Dim1, o.Dim2, o.Dim3}) HideField(f);
}

void _TTableGeGroups::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Until SetGroupType has been called no type filter is set here, although fGroupType still
  // decides the labels.
  if (fTypeSet) {
    // The old filter goes first, so that reopening with another type does not leave two type
    // conditions in force.
    ClearSystemFilter();
    fTypeFilter = SystemFilter(fObj->GroupType, Variant(fGroupType), _Eq, false);
    SetSystemFiltered(true);
  }
  SetDisplayLabels();
}

void _TTableGeGroups::SetGroupType(int32_t value) {
  fGroupType = value;
  fTypeSet = true;
  // On a closed table storing the type is enough, because InternalOpen applies the filter and the
  // labels.
  if (!Active()) return;
  // The rows of the type only, as the next open would have it.
  ClearSystemFilter();
  fTypeFilter = SystemFilter(fObj->GroupType, Variant(fGroupType), _Eq, false);
  SetSystemFiltered(true);
  SetDisplayLabels();
}

// Works in layers: reset the common fields, hide the ones few types use, then let the type's own
// case show some again. The order matters: for type 35 the test for types 5 and 6 hides EMR_Count
// and EMR_MaxBookingPercent, and the case below brings both back.
void _TTableGeGroups::SetDisplayLabels() {
  GeGroupsObject& o = *fObj;
  const int32_t t = fGroupType;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);

  // Another type may have shown, labelled or narrowed these: each type starts from the plain
  // fields.
  for (TzvField* f : {o.Group, o.Description, o.Itemcode, o.NOTUSED, o.Color, o.Linked,
                      o.LinkType, o.Owned, o.OwnerRecordId, o.EMR_Count, o.EMR_MaxBookingPercent,
                      o.IN_AudurGroupCode, o.Dim1, o.Dim2, o.Dim3, o.NotMoveToPoJournal, o.Tala1,
                      o.Tala2, o.Tala3, o.Tala4, o.Tala5}) {
    ShowField(f);
    f->SetDisplayLabel("");
    f->MaxInputLength = 0;
  }
  o.Group->Viewid = IDTABLEGEGROUPS;
  o.Group->SubViewid = t;
  for (TzvField* f : {o.Dim1, o.Dim2, o.Dim3, o.Tala1, o.Tala2, o.Tala3, o.Tala4, o.Tala5,
                      o.NOTUSED, o.SO_Size, o.Obsolete, o.ReleaseDate})
    HideField(f);
  // Names come from the enumeration of group types; an empty answer leaves the present display
  // name in place.
  if (std::string name = GetComboValuesByKey(kGroupsKey, t); !name.empty()) SetDisplayName(name);
  if (std::string label = GetComboValuesByKey(kGroupsKey, t, true); !label.empty())
    o.Group->SetDisplayLabel(label);
  if (t != kToolFees) HideField(o.Itemcode);
  if (!TypeShowsColor(t)) HideField(o.Color);
  if (t != 5 && t != 6)
    for (TzvField* f : {o.EMR_Count, o.EMR_MaxBookingPercent, o.Linked, o.LinkType, o.Owned,
                        o.OwnerRecordId})
      HideField(f);
  if (t != kReasonCodes) HideField(o.NotMoveToPoJournal);

  switch (t) {
    case kSubscriptions:
      Show(o.IN_AudurGroupCode, GEGroupsText("Fjöldi daga milli reikninga", 3047551));
      if (GLSveitVisible(db) && GLSveitMultiCustLedgerCodes(db))
        Show(o.Dim1, "Bókunarflokkur", 4, 8450);
      break;
    case kCourses:
      // The course's from and to dates are kept in the general fields Tala1 and Tala2, so their
      // data type is set here along with the labels.
      Show(o.Tala1, GEGroupsText("Dags. frá", 3041432));
      Show(o.Tala2, GEGroupsText("Dags. til", 3041433));
      o.Tala1->SetInternalDataType(1040);
      o.Tala2->SetInternalDataType(1040);
      break;
    case kFundPosting:
      o.Description->SetDisplayLabel("Texti fjárhagsbókunar");
      // Dim1 and Dim2 hold no dimensions for this type but a member company and a vendor. Validate
      // checks them as such, and TakenRefusal counts them as part of the row's identity.
      Show(o.Dim1, "Aðildarfélag", 0, 12102);
      Show(o.Dim2, "Lánardrottinn");
      o.Dim2->Viewid = IDTABLEAPVENDORS;
      break;
    case kReasonCodes:
      Show(o.NotMoveToPoJournal);
      Show(o.Color);
      break;
    case kAgreements:
      for (TzvField* f : {o.Tala1, o.Tala2, o.Tala3, o.Tala4, o.Tala5}) {
        Show(f);
        f->Decimals = 4;
      }
      break;
    case kToolFees:
      Show(o.Itemcode);
      break;
    case kIcao:
      o.Description->SetDisplayLabel("Staðsetning");
      // For this type Dim1 is a tax code and Dim3 a currency; Validate looks both up when they are
      // filled in.
      Show(o.Dim1, "VSK flokkur", 4, IDTABLEGETAXCODES);
      Show(o.Dim2, "Skiptistrengur sölubókunarflokks", 4, 9217);
      Show(o.Dim3, "Gjaldmiðill", 4, 12046);
      Show(o.NOTUSED, "VAT No.");
      break;
    case kDrivers:
      o.Group->MaxInputLength = 5;
      o.Description->SetDisplayLabel("Nafn");
      Show(o.NOTUSED, "Sími");
      break;
    case kPriceGroups:
      // Price groups give borrowed fields a new meaning: EMR_Count is the kind of price change,
      // Tala1 its value, EMR_MaxBookingPercent the months it is active, one bit each, and
      // IN_AudurGroupCode the price index.
      Show(o.EMR_Count, GEGroupsText("Gerð verðbreytingar", 3040462));
      Show(o.Tala1, GEGroupsText("Gildi verðbreytingar", 3040463));
      o.Tala1->Decimals = 4;
      Show(o.EMR_MaxBookingPercent, GEGroupsText("Verðbr. virkt í mán.", 3040464));
      Show(o.IN_AudurGroupCode, GEGroupsText("Vísitala", 3040487));
      o.IN_AudurGroupCode->SetComboKey(kPriceIndexKey);
      Show(o.Obsolete);
      break;
    case kAllergies:
      o.Description->SetDisplayLabel("Lýsing");
      Show(o.Linked, GEGroupsText("Skrá viðbótarlýsingu", 3048841));
      break;
    case kPropertyIncome:
      // Without the GLSveit feature the type keeps the general labels set above.
      if (!GLSveitVisible(db)) break;
      o.Group->SetDisplayLabel(GEGroupsText("Fasteignatekjuflokkur", 3042713));
      o.Description->SetDisplayLabel(GEGroupsText("Heiti tekjuflokks", 3042714));
      Show(o.Dim1, GEGroupsText("Deild", 3042715), 12, 10242);
      Show(o.Dim2, GEGroupsText("Bókhaldslykill", 3042716), 10, 8192);
      break;
    case kCofog:
      if (!GLSveitVisible(db)) break;
      o.Group->SetDisplayLabel(GEGroupsText("GOFOG flokkur", 3041950));
      o.Description->SetDisplayLabel(GEGroupsText("GOFOG heiti", 3041951));
      break;
    case kGfs:
      if (!GLSveitVisible(db)) break;
      o.Group->SetDisplayLabel(GEGroupsText("GFS flokkur", 3041952));
      o.Description->SetDisplayLabel(GEGroupsText("GFS heiti", 3041953));
      break;
    case kClockToPayroll: {
      o.Group->SetDisplayLabel("CUSTMRCOBALT verkefni");
      // The code of such a row is a project from dimension 2, so the lookup moves there and
      // Validate refuses a code that Dim2Exists does not find.
      o.Group->Viewid = IDTABLEGEDIMENSION2;
      const char* labels[] = {"Dagvinna", "Dv Fatapeningar", "Dv Bónus",
                              "Yfirvinna", "Yv Fatapeningar", "Yv Bónus"};
      // Runs in step with labels: the first field gets the first label, and so on. Description and
      // Itemcode hold pay codes here as well, so a change in one array needs the same change in
      // the other.
      TzvField* fields[] = {o.Description, o.Itemcode, o.NOTUSED, o.Dim1, o.Dim2, o.Dim3};
      for (int i = 0; i < 6; ++i) Show(fields[i], labels[i], 4, 9995);
      break;
    }
    case kRecipes:
      // Obsolete is borrowed as a switch that lets a recipe be created without lines.
      Show(o.Obsolete, GEGroupsText("Leyfa stofnun á uppskrift án lína", 3047552));
      break;
    case kPostRates: {
      const std::pair<const char*, int32_t> labels[] = {
          {"Svæði", 3046019}, {"Grunnverð", 3046020}, {"Kílóverð", 3046021}};
      TzvField* fields[] = {o.Tala1, o.Tala2, o.Tala3};
      for (int i = 0; i < 3; ++i) {
        Show(fields[i], GEGroupsText(labels[i].first, labels[i].second));
        fields[i]->Decimals = 0;
      }
      break;
    }
    default:
      break;
  }
}

void _TTableGeGroups::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  GeGroupsObject& o = *fObj;
  // Without this the new row would carry another type and fall outside the filter of the list it
  // was added in.
  o.GroupType->SetAsInteger(fGroupType);
  o.Color->SetAsInteger(fGroupType == kReasonCodes ? kNoColor : kDefaultColor);
  if (fGroupType == kToolFees) o.Group->SetAsString(NextToolFeeCode());
}

// Walks all tool fee rows and passes the code with the largest number tail to IncNumberStringTail;
// with "T10" and "T9" stored, that is "T10". An empty list starts with "0".
std::string _TTableGeGroups::NextToolFeeCode() {
  // The highest number tail, not the last code: in text order "T9" sorts after "T10".
  TzvTable& t = GetDefaultDatabase(*this).SharedTable(IDTABLEGEGROUPS);
  t.SetIndexNumber(_TTableGeGroups::kByGroupTypeGroup);
  t.SetRange({Variant(kToolFees)}, {Variant(kToolFees)});
  bool any = false;
  std::string best;
  NumberTail bestTail;
  {
    TzvTableState restore;
    // The table is shared with other code in this database, so the range must not outlive the
    // search, not even after an error.
    restore.OnExit([&] { t.CancelRange(); });
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string code = t.FieldByNameZv("Group")->AsString();
      NumberTail tail;
      // The first code is kept even without digits at its end, so there is something to count on
      // from when no code has a number tail.
      if (!any) best = code;
      any = true;
      // TailOf(best, bestTail) reads the tail of the best code anew before the comparison, which
      // is why the order of these tests matters. A best code without digits loses to the first
      // code that has them.
      if (TailOf(code, tail) && (best.empty() || !TailOf(best, bestTail) || bestTail < tail)) {
        best = code;
        bestTail = tail;
      }
    }
  }
  if (!any) return "0";
  return IncNumberStringTail(best, kCodeWidth);
}

// EMR_MaxBookingPercent holds one bit for each month, January lowest. The value 5 is binary 101,
// so months 1 and 3 are active; a month outside 1 to 12 is never active.
bool _TTableGeGroups::ReccuringPriceGroupMonthsActive(int month) {
  if (month < 1 || month > 12) return false;
  return (Obj().EMR_MaxBookingPercent->AsInteger() >> (month - 1)) & 1;
}

// Joins the names of the active months in calendar order with semicolons, so the value 5 gives the
// names of months 1 and 3. No active month gives an empty text.
std::string _TTableGeGroups::ReccuringPriceGroupMonthsText() {
  std::string text;
  for (int m = 1; m <= 12; ++m) {
    if (!ReccuringPriceGroupMonthsActive(m)) continue;
    if (!text.empty()) text += ";";
    text += GetMonthName(m, true);
  }
  return text;
}

// The index counts from 0, so 0 is Tala1. An index out of range gives null, which the caller has
// to test for. CUSTMRGARNET_ProsentaFieldCount must not exceed the five fields listed here.
TzvField* _TTableGeGroups::GetCUSTMRGARNET_ProsentaField(int index) {
  GeGroupsObject& o = Obj();
  TzvField* fields[] = {o.Tala1, o.Tala2, o.Tala3, o.Tala4, o.Tala5};
  return index >= 0 && index < CUSTMRGARNET_ProsentaFieldCount() ? fields[index] : nullptr;
}

std::string _TTableGeGroups::GetCUSTMRGARNET_ProsentaFund(int) const { return {}; }

int _TTableGeGroups::CUSTMRGARNET_Prosentaidx(const std::string& fund) const {
  for (int i = 0; i < CUSTMRGARNET_ProsentaFieldCount(); ++i)
    if (GetCUSTMRGARNET_ProsentaFund(i) == fund) return i;
  return -1;
}

// Collects the failures of the general rules and of the type's own rules, then raises them
// together.
void _TTableGeGroups::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeGroupsObject& o = Obj();
  const int32_t type = o.GroupType->AsInteger();
  const std::string code = o.Group->AsString();
  std::string messages;
  TField* first = nullptr;
  // Remembers the first field that failed, so the final raise points there however many messages
  // follow.
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  auto missing = [&](TzvField* field) {
    fail(field, zvFormatString("Fylla þarf út %s.", {field->DisplayLabel()}, 3025267));
  };

  if (GEGroupsBlank(o.Group)) missing(o.Group);
  if (type == kFundPosting) {
    // The duplicate search compares code, member company and vendor, so it waits until all three
    // have passed their own checks.
    bool failed = first != nullptr;
    if (!MembershipCompanyExists(db, o.Dim1->AsString(), false)) missing(o.Dim1), failed = true;
    if (!VendorExists(db, o.Dim2->AsString(), false)) missing(o.Dim2), failed = true;
    if (!failed)
      if (const std::string taken = TakenRefusal(); !taken.empty()) fail(o.Dim1, taken);
  } else {
    if (const std::string taken = TakenRefusal(); !taken.empty()) fail(o.Group, taken);
    if (type == kIcao) {
      const std::string taxCode = o.Dim1->AsString();
      if (!taxCode.empty()) {
        if (!GeTaxCodeExists(db, taxCode))
          fail(o.Dim1, zvFormatString("VSK flokkur %s er ekki til.", {taxCode}, 3038407));
        else if (db.SharedTable(IDTABLEGETAXCODES).FieldByNameZv("TaxType")->AsInteger() != _cbOut)
          fail(o.Dim1, zvFormatString("VSK flokkur %s þarf að vera að tegundinni Útskattur.",
                                      {taxCode}, 3038408));
      }
      const std::string currency = o.Dim3->AsString();
      if (!currency.empty() && !CurrencyExists(db, currency, false))
        fail(o.Dim3, zvFormatString("Gjalmiðill %s er ekki til.", {currency}, 3038410));
    }
  }
  if (type == kToolFees) {
    const std::string item = o.Itemcode->AsString();
    if (!item.empty() && !ItemCodeExists(db, item, false))
      fail(o.Itemcode, zvFormatString("Vörunúmer: \"%s\" ", {item}, 3031150));
  }
  if (type == kPriceGroups) {
    const int32_t kind = o.EMR_Count->AsInteger();
    if (kind == 0 && std::abs(static_cast<long double>(o.Tala1->AsFloat())) > 100)
      fail(o.Tala1, GEGroupsText("Prósentubreyting verður að vera á bilinu 0 til 100", 3040488));
    // Kind 2 changes the price by an index, so one has to be chosen.
    if (kind == 2 && o.IN_AudurGroupCode->AsInteger() == 0)
      fail(o.IN_AudurGroupCode, GEGroupsText("Velja þarf vísitölu", 3040489));
  }
  // An empty code has already been reported as missing and is not looked up as a project.
  if (type == kClockToPayroll && !code.empty() && !Dim2Exists(db, code, false))
    fail(o.Group, zvFormatString("Verkefnið %s er ekki til.", {code}, 3044930));
  ThrowValidateMessageIfNeeded(messages, first);
  NoteRulesAsked();
}

std::string _TTableGeGroups::TakenRefusal() {
  GeGroupsObject& o = Obj();
  const int32_t type = o.GroupType->AsInteger();
  const std::string code = o.Group->AsString();
  if (type != kFundPosting) {
    if (State() == dsInsert && GeGroupsExists(GetDefaultDatabase(*this), type, code))
      return GEGroupsText("Þegar er til færsla með þessu gildi!", 3036518);
    return {};
  }
  // One row per fund, member company and vendor.
  _TTableGeGroups other(Database());
  other.Open();
  other.SetIndexNumber(kByGroupTypeGroup);
  other.SetRange({Variant(type), Variant(code)}, {Variant(type), Variant(code)});
  const int32_t self = o.RecordId->AsInteger();
  for (other.First(); !other.Eof(); other.Next()) {
    GeGroupsObject& r = other.Obj();
    // When a stored row is edited, its own record is passed over, or it would be refused as a
    // duplicate of itself. A new row is compared with all rows in the range.
    if (State() != dsInsert && r.RecordId->AsInteger() == self) continue;
    // Both parts have to agree. With the same fund code and company 5, vendors 10 and 11 may each
    // have a row, but a second row for vendor 10 is refused.
    if (StringMin(r.Dim1->AsString(), o.Dim1->AsString()) == 0 &&
        StringMin(r.Dim2->AsString(), o.Dim2->AsString()) == 0)
      return "Þegar er til færsla með þessum sjóð, aðildarfélagi og lánardrottni!";
  }
  return {};
}

// Of two users adding one value of a type at once, the later one meets the rule's words. The code
// sorts without regard to case, and so is it held; fund-posting rows share their code and are held
// by it whole.
std::string _TTableGeGroups::CodeLock(int32_t groupType, const std::string& code) {
  // The type is part of the lock name, so code "ab" of type 28 gives "28/AB" and does not hold up
  // the same code in another type.
  return std::to_string(groupType) + "/" + ISLUppercaseString(_BOff_(code));
}

void _TTableGeGroups::InternalPost() {
  // Without the note from Validate the row is written directly, with neither lock nor second
  // question.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  GeGroupsObject& o = Obj();
  WriteOnceUnderCodeLock(*this, CodeLock(o.GroupType->AsInteger(), o.Group->AsString()), [this] { return TakenRefusal(); }, o.Group, [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
