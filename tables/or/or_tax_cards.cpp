/*
 * Declares the layouts, indexes and table classes for tax cards, spouse cards, carried-over
 * allowance, tax calculations, monthly member tax and the yearly grant statement, with the rules
 * for saving and deleting them. A card's period is checked in Validate, which gathers messages for
 * the user, and again in InternalPost, under the member's lock, just before it is stored. Both go
 * through CheckOverlap, which reads the member's other cards from the table of the same class, so
 * spouse cards are compared only with spouse cards. Whether a card may be deleted turns on
 * UsedDateTo, tested once the stored record is held.
 */
#include "tables/or/or_tax_cards.h"

#include <limits>
#include <memory>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/member_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/crm_person.h"
#include "tables/or/member_lock.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// With duplicates allowed, the index itself does not stop two cards of one member from starting on
// the same day; for cards that is the work of CheckOverlap.
constexpr uint16_t kORTaxCardsDup = kdDuplicates | kdModifiable;

constexpr TzvFieldDecl kAccumulateFields[] = {ZV_ORTAXCARDACCUMULATE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAccumulateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORTaxCardsDup, {"Member", "Year"}},
};
constexpr TzvFieldDecl kCardFields[] = {ZV_ORTAXCARD_FIELDS(ZV_FIELD_DECL)};
// The order of the entries gives the index numbers behind kByRecordId (0) and kByMemberDate (1),
// so moving an entry means changing those constants too. Member leads, so a range on Member alone
// yields one member's cards in DateFrom order.
constexpr TzvKeyDecl kCardKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORTaxCardsDup, {"Member", "DateFrom"}},
};
constexpr TzvFieldDecl kCalculationFields[] = {ZV_ORTAXCALCULATION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCalculationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORTaxCardsDup, {"TaxCalculationId"}},
};
constexpr TzvFieldDecl kMemberTaxFields[] = {ZV_ORMEMBERTAX_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMemberTaxKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kORTaxCardsDup, {"Member", "Year"}},
};
constexpr TzvFieldDecl kRsk201Fields[] = {ZV_ORRSK201_FIELDS(ZV_FIELD_DECL)};
// Year leads here, unlike in the member-first indexes above, so the rows of one year lie together,
// ordered by member.
constexpr TzvKeyDecl kRsk201Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kORTaxCardsDup, {"Year", "Member"}},
};

// An open card reaches the far future.
constexpr int64_t kORTaxCardsOpenEnd = std::numeric_limits<int32_t>::max();

// Turns the open end 0 into the largest int32 value, so EndOf(0) is 2147483647 and other dates
// come back unchanged. Compared as a plain 0, an open card would seem to end before it began and
// would slip past the overlap test.
int64_t EndOf(int32_t dateTo) { return dateTo == 0 ? kORTaxCardsOpenEnd : dateTo; }

}  // namespace

ZV_TABLE_CLASS(_TTableOrTaxCardAccumulate, kTzvTableClass);
ZV_TABLE_CLASS(_TTableOrTaxCard, kTzvTableClass);
ZV_TABLE_CLASS(_TTableOrTaxCardSpouse, k_TTableOrTaxCardClass);
ZV_TABLE_CLASS(_TTableOrTaxCalculation, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberTax, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORRsk201, kTzvTableClass);

constinit const TzvTableLayout kOrTaxCardAccumulateLayout{
    .PhysicalName = "ORTAXCAC", .TableId = IDTABLEORTAXCARDACCUMULATE, .DisplayName = "Uppsafnaður persónuafsláttur",
    .Fields = kAccumulateFields, .Keys = kAccumulateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrTaxCardAccumulateClass};
constinit const TzvTableLayout kOrTaxCardLayout{
    .PhysicalName = "ORTAXCAR", .TableId = IDTABLEORTAXCARD, .DisplayName = "Skattkort", .Fields = kCardFields,
    .Keys = kCardKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableOrTaxCardClass};
// Shares the field and key arrays with the member's cards, and the inherited code depends on that:
// OrTaxCardObject and the kBy index numbers serve both tables. A field added for one is thereby
// added for the other.
constinit const TzvTableLayout kOrTaxCardSpouseLayout{
    .PhysicalName = "ORTAXCSP", .TableId = IDTABLEORTAXCARDSPOUSE, .DisplayName = "Skattkort maka",
    .Fields = kCardFields, .Keys = kCardKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrTaxCardSpouseClass};
constinit const TzvTableLayout kORTaxCalculationLayout{
    .PhysicalName = "ORTAXCAL", .TableId = IDTABLEORTAXCALCULATION, .DisplayName = "Skattútreikningar",
    .Fields = kCalculationFields, .Keys = kCalculationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrTaxCalculationClass};
constinit const TzvTableLayout kORMemberTaxLayout{
    .PhysicalName = "ORTAXPAY", .TableId = IDTABLEORMEMBERTAX, .DisplayName = "Staðgreiðsla félaga",
    .Fields = kMemberTaxFields, .Keys = kMemberTaxKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberTaxClass};
constinit const TzvTableLayout kORRSK201Layout{
    .PhysicalName = "ORRSK201", .TableId = IDTABLEORRSK201, .DisplayName = "Launamiðar styrkja",
    .Fields = kRsk201Fields, .Keys = kRsk201Keys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORRsk201Class};

// ---- accumulated allowance

_TTableOrTaxCardAccumulate::_TTableOrTaxCardAccumulate(TzvDatabase* database)
    : TzvRecordTable(database, kOrTaxCardAccumulateLayout) {}

// The base call comes first because the field objects set up here must exist by then. Viewid ties
// Member and Year to the tables their values refer to.
void _TTableOrTaxCardAccumulate::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEORMEMBER;
  fObj->Year->Viewid = IDTABLEPRYEAR;
}

// Tests both key values before the closing call, which gets the collected messages and the first
// failing field; with both values missing, that field is Member.
void _TTableOrTaxCardAccumulate::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TzvField* first = nullptr;
  if (BOff(fObj->Member->AsString()).empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn félaga.", {}, 3022825), fObj->Member, messages);
    first = fObj->Member;
  }
  if (BOff(fObj->Year->AsString()).empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Slá þarf inn launaár.", {}, 3022826), fObj->Year, messages);
    if (first == nullptr) first = fObj->Year;
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- tax cards

_TTableOrTaxCard::_TTableOrTaxCard(TzvDatabase* database) : TzvRecordTable(database, kOrTaxCardLayout) {}
// Lets the spouse table reuse this class with a layout of its own. The record object is still
// OrTaxCardObject, so the layout passed in must have the same fields.
_TTableOrTaxCard::_TTableOrTaxCard(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

void _TTableOrTaxCard::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEORMEMBER;
}

void _TTableOrTaxCard::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  OrTaxCardObject& o = *fObj;
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    ThrowOrAddValidateMessage(text, field, messages);
    if (first == nullptr) first = field;
  };
  const std::string member = o.Member->AsString();
  const int32_t from = o.DateFrom->AsInteger(), to = o.DateTo->AsInteger();
  if (BOff(member).empty()) fail(zvFormatString("Skrá þarf inn félaga.", {}, 3022827), o.Member);
  if (from == 0) {
    fail(zvFormatString("Fylla þarf út dagsetningu frá", {}, 3022828), o.DateFrom);
  } else if (to != 0) {
    // Equal dates pass, giving a card of one day, and the end may fall on the very day the
    // allowance was used to: with UsedDateTo on day 20, an end on day 20 is accepted and one on
    // day 19 refused. An open card skips both tests.
    if (to < from)
      fail(zvFormatString("Dagsetning til þarf að koma seinna fyrir en frá dagsetning.", {}, 3029691), o.DateTo);
    const int32_t used = o.UsedDateTo->AsInteger();
    if (used != 0 && to < used)
      fail(zvFormatString("Dagsetning til má ekki koma fyrr en dagsetning notað til.", {}, 3029692), o.DateTo);
  }
  // Here the clash is shown along with the other messages, but no lock is held, so InternalPost
  // has to run the check again.
  CheckOverlap(fail);
  const double percent = o.Percent->AsFloat();
  if (IsZero(percent) || percent < 0)
    fail(zvFormatString("Hlutfall persónuafsláttar má ekki vera jafnt og eða minna en 0", {}, 3022829), o.Percent);
  ThrowValidateMessageIfNeeded(messages, first);
}

// Calls `fail` at most once, since the walk stops at the first clash. Without a member or a start
// date there is no period to compare and it does nothing; Validate reports those gaps itself.
void _TTableOrTaxCard::CheckOverlap(const std::function<void(const std::string&, TzvField*)>& fail) {
  OrTaxCardObject& o = *fObj;
  const std::string member = o.Member->AsString();
  const int32_t from = o.DateFrom->AsInteger(), to = o.DateTo->AsInteger();
  if (!BOff(member).empty() && from != 0) {
    // The member's other cards are walked on a table object of their own, so that a card held in
    // the database's shared object keeps its place.
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    TzvTable* others = db.ReturnTable(TableClass());
    std::unique_ptr<TzvTable> own;
    // ReturnTable may hand back the very object being saved, and walking that would leave the
    // record under edit. The second table is freed with `own` when the block ends.
    if (others == this) {
      own = db.Factory(TableClass());
      own->Open();
      others = own.get();
    }
    // A card being inserted has no stored record to skip. A changed one must skip its own, or it
    // would clash with the period it had before the change.
    const int32_t self = State() == dsInsert ? 0 : o.RecordId->AsInteger();
    others->SetIndexNumber(kByMemberDate);
    others->SetRange({Variant(member)}, {Variant(member)});
    TzvField* otherId = others->FieldByNameZv("RecordId");
    TzvField* otherFrom = others->FieldByNameZv("DateFrom");
    TzvField* otherTo = others->FieldByNameZv("DateTo");
    for (others->First(); !others->Eof(); others->Next()) {
      if (self != 0 && otherId->AsInteger() == self) continue;
      const int32_t oFrom = otherFrom->AsInteger(), oTo = otherTo->AsInteger();
      // Two open cards share the far future and would meet the test below as well; they are caught
      // first to get a message of their own.
      if (to == 0 && oTo == 0) {
        fail(zvFormatString("Þegar er til önnur opin færsla með dagsetningu til óútfyllta. Einungis má hafa eina "
                            "þannig færslu.",
                            {}, 3029693),
             o.DateTo);
        break;
      }
      // Any shared day is an overlap, also where this card encloses the other or an open card
      // starts before a closed one.
      if (from <= EndOf(oTo) && oFrom <= EndOf(to)) {
        if (oFrom <= from)
          fail(zvFormatString("Dagsetning frá fellur innan annarrar færslu.", {}, 3029694), o.DateFrom);
        else
          fail(zvFormatString("Dagsetning til fellur innan annarrar færslu.", {}, 3029695), o.DateTo);
        break;
      }
    }
    // Leaving the loop by break rather than return keeps this line on the path after a reported
    // clash, so a shared table is not left limited to one member.
    others->CancelRange();
  }
}

void _TTableOrTaxCard::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both users saving cards of one member lock his record; it is held until the card is
  // committed, so the second one's check sees the first one's card.
  TORMemberLock lock(db, fObj->Member->AsString());
  // The lock is declared before the transaction runs, so it is released only after that has ended.
  // A clash throws inside the lambda, before the base post is reached.
  RunInTransaction(Database(), [&] {
    std::string messages;
    TzvField* first = nullptr;
    CheckOverlap([&](const std::string& text, TzvField* field) {
      ThrowOrAddValidateMessage(text, field, messages);
      if (first == nullptr) first = field;
    });
    ThrowValidateMessageIfNeeded(messages, first);
    TzvRecordTable::InternalPost();
  });
}

void _TTableOrTaxCard::InternalDelete() {
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    {
      // The block bounds the life of `state`, which selects the record-id index needed to find the
      // stored card by its id.
      TzvTableState state(*this);
      state.Index(kByRecordId);
      HoldStoredUntilTransactionEnds(*this, {Variant(recordId)}, "the tax card");
    }
    // Must come after the hold: asked earlier, it could miss a UsedDateTo that another user sets
    // in between.
    if (std::string refusal; !CanDelete(refusal)) throw Exception(refusal);
    TzvRecordTable::InternalDelete();
  });
}

// Fills errorText even when the answer is true, so callers must go by the result and not by
// whether there is a text.
bool _TTableOrTaxCard::CanDelete(std::string& errorText) {
  errorText = zvFormatString("Ekki er hægt að fella færslu þar sem búið er að nota persónuafslátt til og með %s",
                             {fObj->UsedDateTo->DisplayText()}, 3029690);
  return fObj->UsedDateTo->AsInteger() == 0;
}

_TTableOrTaxCardSpouse::_TTableOrTaxCardSpouse(TzvDatabase* database)
    : _TTableOrTaxCard(database, kOrTaxCardSpouseLayout) {}

// Replaces the layout's fixed name once the table is open, building it from the member card's name
// and the separately numbered text for the spouse.
void _TTableOrTaxCardSpouse::InternalOpen() {
  _TTableOrTaxCard::InternalOpen();
  SetDisplayName(kOrTaxCardLayout.DisplayName + std::string(" ") + zvFormatString("maka", {}, 3029696));
}

// ---- calculations, member tax, yearly statement

_TTableOrTaxCalculation::_TTableOrTaxCalculation(TzvDatabase* database)
    : TzvRecordTable(database, kORTaxCalculationLayout) {}

_TTableORMemberTax::_TTableORMemberTax(TzvDatabase* database) : TzvRecordTable(database, kORMemberTaxLayout) {}

void _TTableORMemberTax::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEORMEMBER;
}

_TTableORRsk201::_TTableORRsk201(TzvDatabase* database)
    : TzvRecordTable(database, kORRSK201Layout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}

// Defined here because unique_ptr needs the complete TCRMPerson to destroy it, and the header only
// forward-declares that class.
_TTableORRsk201::~_TTableORRsk201() = default;

void _TTableORRsk201::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = IDTABLEORMEMBER;
  fCRMPerson->DoCreateFields();
}

void _TTableORRsk201::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("_Crm", "");
}

void _TTableORRsk201::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The person columns follow the Member of the current row, and the lookup is skipped while the
  // person part is not active.
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTMember, fObj->Member->AsString(), "");
}

void _TTableORRsk201::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORRSK201Object& o = *fObj;
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    ThrowOrAddValidateMessage(text, field, messages);
    if (first == nullptr) first = field;
  };
  const std::string year = BOff(o.Year->AsString());
  const std::string yearText = zvFormatString("Almanaksár verður að vera fjögurra stafa ártal", {}, 3040084);
  // The length and number tests share one text: "17" fails on its length and "20x7" on the
  // conversion, while "2017" passes both.
  if (Utf8Length(year) != 4) fail(yearText, o.Year);
  int32_t yearNumber = 0;
  if (!TryStrToInt(year, yearNumber)) fail(yearText, o.Year);
  const std::string member = o.Member->AsString();
  if (BOff(member).empty()) fail(zvFormatString("Slá verður inn númer félagsmanns.", {}, 3040085), o.Member);
  if (!ORMemberExists(GetDefaultDatabase(*this), member, false))
    fail(zvFormatString("Félagsmaður nr: %s er ekki til", {_BOff(member)}, 3040086), o.Member);
  ThrowValidateMessageIfNeeded(messages, first);
}

// The cast holds because the table is requested by the class info of the type returned, as in the
// two functions below. The object remains the database's, so callers must not delete it, and they
// share its index, range and current record with its other users.
_TTableOrTaxCard* GetOrTaxCardTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableOrTaxCard*>(&db.SharedTable(&k_TTableOrTaxCardClass));
}
_TTableOrTaxCardSpouse* GetOrTaxCardSpouseTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableOrTaxCardSpouse*>(&db.SharedTable(&k_TTableOrTaxCardSpouseClass));
}
_TTableOrTaxCardAccumulate* GetOrTaxCardAccumulateTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableOrTaxCardAccumulate*>(&db.SharedTable(&k_TTableOrTaxCardAccumulateClass));
}

}  // namespace zv
