/*
 * Keeps mix-and-match offers in two tables, a head for each offer and lines for the goods that
 * take part, and refuses records whose codes or dates do not hold. A line table may be linked to a
 * head table. From then on a scroll of the head ranges the lines, and a line written or deleted
 * first stamps the head in the same transaction. The user meets a single code column, Number:
 * typing in it fills the stored code field of the line's type, and the lookup step fills it back
 * from that field.
 */
#include "tables/ip/mix_and_match.h"

#include <string>

#include "dataset/variant.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {


// The name columns of a line, one per kind of code (item, item group, discount group).
struct MixAndMatchNameColumn {
  // Name of the calculated field, as given to AddLookupField and later to FieldByNameZv.
  const char* Field;
  const char* Label;
  int32_t TextNumber;
};
// The order is item, item group, discount group, and DoOnLookupfields walks it with the same index
// as its arrays of codes and name functions. A column moved here must be moved there too.
constexpr MixAndMatchNameColumn kNameColumns[3] = {
    {"ItemDescription", "Vörulýsing", 3029886},
    {"ItemGroupDescription", "Nafn vöruflokks", 3029887},
    {"DiscountGroupDescription", "Nafn afsláttarflokks", 3029888},
};

constexpr TzvFieldDecl kHeadFields[] = {ZV_INMMHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kLineFields[] = {ZV_INMMLINE_FIELDS(ZV_FIELD_DECL)};
// A key's position is its index number. Key 1 lacks kdDuplicates, so two offers cannot share a
// Code.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
};
// Key 0 must stay first: kByHeadIdRecId and the numbering of new lines both use position 0. HeadId
// leads it, so a range on HeadId alone takes in an offer's lines.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "RecId"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

// The form of a code that the checks below test for empty, for "*" and for a trailing "*", and
// that their messages quote.
std::string MixAndMatchShown(const std::string& text) { return _BOff_(text); }

}  // namespace

ZV_TABLE_CLASS(_TTableInMixAndMatchHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInMixAndMatchLine, kTzvTableClass);

// constinit makes the compiler reject a layout that would need initialising at run time, so the
// layout is ready before any static constructor could use it.
constinit const TzvTableLayout kInMixAndMatchHeadLayout{
    .PhysicalName = "INMMHEAD", .TableId = IDTABLEINMIXANDMATCHHEAD, .DisplayName = "Blandaðu og paraðu",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInMixAndMatchHeadClass};
constinit const TzvTableLayout kInMixAndMatchLineLayout{
    .PhysicalName = "INMMLINE", .TableId = IDTABLEINMIXANDMATCHLINE,
    .DisplayName = "Blandaðu og paraðu, línur", .Fields = kLineFields, .Keys = kLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableInMixAndMatchLineClass};

// ---- heads

_TTableInMixAndMatchHead::_TTableInMixAndMatchHead(TzvDatabase* database)
    : TzvRecordTable(database, kInMixAndMatchHeadLayout) {}

// The base call comes first, since the lines after it adjust fields reached through fObj. The view
// ids name the table each code is looked up in.
void _TTableInMixAndMatchHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->CustomerGroup->Viewid = IDTABLEARGROUPS;
}

// Collects messages field by field and raises them at the end, so the user can be told of several
// faults at once.
void _TTableInMixAndMatchHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InMixAndMatchHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  // The first failing field is remembered before the message is handed on, because
  // ThrowOrAddValidateMessage may throw at once instead of collecting.
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  if (MixAndMatchShown(o.Code->AsString()).empty()) fail(o.Code, zvFormatString("Slá verður inn númer", {}, 3047574));
  const std::string customer = MixAndMatchShown(o.Customer->AsString());
  // Only a lone "*" skips the customer lookup. A text such as "12*" is looked up as an ordinary
  // customer number.
  if (!customer.empty() && customer != "*" && !CustomerExists(db, customer, false))
    fail(o.Customer, zvFormatString("Skuldunauturinn \"%s\" er ekki til", {customer}, 3029910));
  const std::string group = MixAndMatchShown(o.CustomerGroup->AsString());
  // Here a trailing "*" is enough, so both "AB*" and "*" pass without a lookup. The empty test
  // must come before back(), which is undefined on an empty string.
  if (!group.empty() && group.back() != '*' && !CustomerGroupExists(db, group, false))
    fail(o.CustomerGroup, zvFormatString("Skuldunautaflokkurinn \"%s\" er ekki til", {group}, 3029912));
  // Discount type 1 is the one type that requires a discount; with another type a zero passes.
  if (o.MixDiscountType->AsInteger() == 1 && IsZero(o.Discount->AsFloat()))
    fail(o.Discount, zvFormatString("Nauðsynlegt að fylla út afslátt", {}, 3031517));
  const uint32_t to = o.DateTo->AsDate();
  // Zero is the empty date and would also be smaller than today, so it is tested first to get its
  // own message. An offer that ends today still passes.
  if (to == 0) fail(o.DateTo, zvFormatString("Fylla verður út gildir til", {}, 3047575));
  else if (to < MachineDate()) fail(o.DateTo, zvFormatString("Gildir til dagsetning er liðin", {}, 3047576));
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableInMixAndMatchHead::InternalPost() {
  RunInTransaction(Database(), [this] { TzvRecordTable::InternalPost(); });
}

void _TTableInMixAndMatchHead::InternalDelete() {
  // Read before anything is deleted, as the lines are found by this id and the head's own delete
  // comes last.
  const int32_t headId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // The single value Variant(headId) is a prefix of the key (HeadId, RecId), so it selects the
    // lines by head whatever their RecId.
    TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableInMixAndMatchLineClass,
                            _TTableInMixAndMatchLine::kByHeadIdRecId, {Variant(headId)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- lines

_TTableInMixAndMatchLine::_TTableInMixAndMatchLine(TzvDatabase* database)
    : TzvRecordTable(database, kInMixAndMatchLineLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableInMixAndMatchLine::~_TTableInMixAndMatchLine() {
  // The handler placed on the head captures this object, so it must be taken off before the object
  // goes away. Otherwise the head's next scroll would call into a destroyed table.
  if (fHead != nullptr) LinkMaster(nullptr);
}

void _TTableInMixAndMatchLine::LinkMaster(_TTableInMixAndMatchHead* head) {
  // Linking the same head twice must do nothing. A second pass would save this table's own handler
  // as the former one, and AfterMasterScroll would then call itself without end.
  if (head == fHead) return;
  if (fHead != nullptr) {
    // The head gets back the handler it had before this table linked to it.
    fHead->LinkLineDetail(nullptr);
    fHead->AfterScroll = std::move(fSavedAfterScroll);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    // AfterMasterScroll tests it before calling.
    fSavedAfterScroll = nullptr;
    fHead = nullptr;
  }
  if (head == nullptr) return;
  fHead = head;
  head->LinkLineDetail(this);
  // The old handler is saved before it is replaced. Linking does not range the lines by itself;
  // that happens at the head's next scroll.
  fSavedAfterScroll = head->AfterScroll;
  head->AfterScroll = [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); };
}

void _TTableInMixAndMatchLine::AfterMasterScroll(TDataSet& dataSet) {
  if (fHead != nullptr) {
    const int32_t headId = fHead->Obj().RecordId->AsInteger();
    // The index is chosen before the range, because the range values are read against the current
    // key. Both bounds are the same head id, which leaves just that offer's lines.
    SetIndexNumber(kByHeadIdRecId);
    SetRange({Variant(headId)}, {Variant(headId)});
    First();
  }
  // Called last, so the head's former handler already finds the lines ranged on the new offer.
  if (fSavedAfterScroll) fSavedAfterScroll(dataSet);
}

TzvField* _TTableInMixAndMatchLine::Number() const { return FieldByNameZv("Number"); }

void _TTableInMixAndMatchLine::UpdateNumberFieldViewID() {
  TzvField* number = Number();
  if (number == nullptr) return;
  switch (Obj().ItemPriceType->AsInteger()) {
    case _cbInItemGroup: number->Viewid = IDTABLEINGROUPS; break;
    case _cbInItemDiscountGroup: number->Viewid = IDTABLEINDISCGROUPS; break;
    // A type that is neither kind of group is treated as an item here, and DoOnLookupfields falls
    // back the same way.
    default: number->Viewid = IDTABLEINITEMS; break;
  }
}

void _TTableInMixAndMatchLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const MixAndMatchNameColumn& c : kNameColumns)
    AddLookupField(c.Field, zvFormatString(c.Label, {}, c.TextNumber), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("Description", zvFormatString("Lýsing", {}, 3031519), ftString, 41, nullptr, false, 0, 0);
  // Number has the size of ItemCode, 21, the largest of the three stored codes, so any of them
  // fits.
  AddLookupField("Number", zvFormatString("Númer", {}, 3031518), ftString, 21, nullptr, false, 0, 0);
}

void _TTableInMixAndMatchLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InMixAndMatchLineObject& o = Obj();
  // The name of the line's code of each kind, whatever its type.
  TzvField* codes[] = {o.ItemCode, o.ItemGroup, o.DiscountGroupId};
  // Runs parallel to codes: entry i gives the name for the code in codes[i].
  std::string (*const names[])(TzvDefaultDatabase&, const std::string&) = {ItemCodeName, ItemGroupName,
                                                                           DiscountGroupName};
  // An empty code gives an empty name without a lookup.
  auto nameOf = [&](int kind) {
    const std::string code = codes[kind]->AsString();
    return code.empty() ? std::string() : names[kind](db, code);
  };
  auto show = [](TzvField* field, const std::string& text) {
    if (field == nullptr || !field->Active()) return;
    field->SetAsString(text);
    // Filling a display column is not an edit by the user, so the modified mark is taken off
    // again.
    field->SetModified(false);
  };
  for (int i = 0; i < 3; ++i) {
    TzvField* column = FieldByNameZv(kNameColumns[i].Field);
    // show tests this as well, but its argument is evaluated before the call. Testing here spares
    // the name lookup for a column not in use.
    if (column != nullptr && column->Active()) show(column, nameOf(i));
  }
  TzvField* number = Number();
  if (number == nullptr || !number->Active()) return;
  // The one code the line's type uses, and its name.
  const int32_t type = o.ItemPriceType->AsInteger();
  // The type value itself serves as the index into codes and names, so the three type constants
  // must keep the order of those arrays. Any other type is read as an item.
  const int kind = type == _cbInItemGroup || type == _cbInItemDiscountGroup ? type : _cbInItemNumber;
  show(number, codes[kind]->AsString());
  TzvField* description = FieldByNameZv("Description");
  if (description != nullptr && description->Active()) show(description, nameOf(kind));
}

void _TTableInMixAndMatchLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  InMixAndMatchLineObject& o = Obj();
  TzvField* number = Number();
  if (&field == o.ItemPriceType) {
    UpdateNumberFieldViewID();
  } else if (number != nullptr && &field == number) {
    const int32_t type = o.ItemPriceType->AsInteger();
    const std::string code = number->AsString();
    // Exactly the field of the current type receives the code and the other two are emptied. With
    // the item group type and "12" typed, ItemGroup becomes "12" while ItemCode and
    // DiscountGroupId become "".
    o.ItemCode->SetAsString(type == _cbInItemNumber ? code : "");
    o.ItemGroup->SetAsString(type == _cbInItemGroup ? code : "");
    o.DiscountGroupId->SetAsString(type == _cbInItemDiscountGroup ? code : "");
  }
}

void _TTableInMixAndMatchLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  InMixAndMatchLineObject& o = Obj();
  // Without a linked head the HeadId is left alone, and the caller has to supply it.
  if (fHead != nullptr) o.HeadId->SetAsInteger(fHead->Obj().RecordId->AsInteger());
  o.Quantity->SetAsFloat(1);
  if (TzvField* number = Number()) number->Viewid = IDTABLEINITEMS;
}

void _TTableInMixAndMatchLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InMixAndMatchLineObject& o = Obj();
  TzvField* number = Number();
  const int32_t type = o.ItemPriceType->AsInteger();
  // Number is preferred because it holds what the user typed. If the layout in use has no such
  // column, the stored code of the line's type is checked instead.
  const std::string code = MixAndMatchShown(number != nullptr ? number->AsString()
                                 : type == _cbInItemGroup         ? o.ItemGroup->AsString()
                                 : type == _cbInItemDiscountGroup ? o.DiscountGroupId->AsString()
                                                   : o.ItemCode->AsString());
  TzvField* field = number != nullptr ? number : o.ItemCode;
  std::string message;
  // Used by the two group types only. An item code ending in "*" is looked up like any other.
  const bool pattern = !code.empty() && code.back() == '*';
  if (type == _cbInItemNumber) {
    if (code.empty()) message = zvFormatString("Nauðsynlegt að fylla út vörunúmer", {}, 3029920);
    else if (!ItemCodeExists(db, code, false))
      message = zvFormatString("Vörunúmerið \"%s\" er ekki til", {code}, 3029921);
  } else if (type == _cbInItemGroup) {
    if (code.empty()) message = zvFormatString("Nauðsynlegt að fylla út vöruflokk", {}, 3029922);
    else if (!pattern && !ItemGroupExists(db, code, false))
      message = zvFormatString("Vöruflokkurinn \"%s\" er ekki til", {code}, 3029923);
  } else if (type == _cbInItemDiscountGroup) {
    if (code.empty()) message = zvFormatString("Nauðsynlegt að fylla út afsláttarflokk", {}, 3029924);
    else if (!pattern && !DiscountGroupExists(db, code, false))
      message = zvFormatString("Afsláttarflokkurinn \"%s\" er ekki til", {code}, 3029925);
  }
  // The branches exclude each other, so a line yields at most one message.
  if (message.empty()) return;
  std::string messages;
  ThrowOrAddValidateMessage(message, field, messages);
  ThrowValidateMessageIfNeeded(messages, field);
}

// The head is edited and posted before the line's change, inside one transaction, so the stamp and
// the change stand or fall together. The head's own InternalPost also opens RunInTransaction, so
// that call is entered while another is running. Without a linked head only the change runs.
template <class F>
void _TTableInMixAndMatchLine::StampHeadAnd(F&& change) {
  RunInTransaction(Database(), [&] {
    if (fHead != nullptr) {
      fHead->Edit();
      fHead->Obj().RecordModified->SetAsDateTime(LocalNow());
      fHead->Post();
    }
    change();
  });
}

void _TTableInMixAndMatchLine::InternalPost() {
  StampHeadAnd([this] { TzvRecordTable::InternalPost(); });
}

void _TTableInMixAndMatchLine::InternalDelete() {
  StampHeadAnd([this] { TzvRecordTable::InternalDelete(); });
}

}  // namespace zv
