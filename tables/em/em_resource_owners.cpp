// Resource-group owners (hotels and other owners of resources) and the hotel counts the resource
// side asks for.
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

TzvTable& EMResourceOwnersOwners(TzvDefaultDatabase& db) { return *db.ReturnTable(&k_TTableEMResourceGroupOwnerClass); }

// How many owners of type 1 there are, up to two (enough to tell none, one and more); the first
// one's record id.
int32_t CountHotels(TzvDefaultDatabase& db, int32_t* firstId, int32_t most) {
  TzvTable& t = EMResourceOwnersOwners(db);
  TzvTableState state(t);
  state.Index(_TTableEMResourceGroupOwner::kByOwnerTypeNumber).Range({Variant(kEMOwnerTypeHotel)}, {Variant(kEMOwnerTypeHotel)});
  int32_t count = 0;
  for (t.First(); !t.Eof() && count < most; t.Next()) {
    if (count == 0 && firstId != nullptr) *firstId = t.FieldByNameZv("RecordId")->AsInteger();
    ++count;
  }
  return count;
}

}  // namespace

int32_t GetHotelCount(TzvDefaultDatabase& db) { return CountHotels(db, nullptr, INT32_MAX); }

bool GetOnlyHotelId(TzvDefaultDatabase& db, int32_t& hotelId) {
  int32_t first = 0;
  if (CountHotels(db, &first, 2) != 1) return false;
  hotelId = first;
  return true;
}

bool CanDeleteEMHotel(TzvDefaultDatabase& db, int32_t recordId, std::string& errorText) {
  TzvTable& groups = *db.ReturnTable(&k_TTableEMResourceGroupClass);
  TzvTableState state(groups);
  state.Index(_TTableEMResourceGroup::kByOwnerAndGroupId).Range({Variant(recordId)}, {Variant(recordId)});
  groups.First();
  if (groups.Eof()) return true;
  errorText = zvFormatString("Ekki er hægt að eyða hóteli sem er tengt herbergjategundum", {}, 3033941);
  return false;
}

void _TTableEMResourceGroupOwner::DoCreateFields() {
  TzvTable::DoCreateFields();
  if (!Dim1Visible(GetDefaultDatabase(*this))) FieldByNameZv("Dim1")->SetVisible(false);
}

void _TTableEMResourceGroupOwner::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  FieldByNameZv("OwnerType")->SetAsInteger(OwnerType);
}

bool _TTableEMResourceGroupOwner::CanDelete(std::string& errorText) {
  return CanDeleteEMHotel(GetDefaultDatabase(*this), FieldByNameZv("RecordId")->AsInteger(), errorText);
}

void _TTableEMResourceGroupOwner::InternalDelete() {
  if (std::string refusal; !_TTableEMResourceGroupOwner::CanDelete(refusal)) throw Exception(refusal);
  TzvTable::InternalDelete();
}

std::string _TTableEMResourceGroupOwner::TakenNumberRefusal() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* numberField = FieldByNameZv("Number");
  const std::string number = numberField->AsString();
  // The number is unique: tested on insert, and on an edit that changes it (the record itself
  // never counts as the other owner).
  bool changed = State() == dsInsert;
  if (!changed) {
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([this, saved] { RestoreState(saved); });
    changed = StringMin(numberField->AsString(), number) != 0;
  }
  if (!changed || BOff(number).empty() || !EMResourceGroupOwnerExists(db, number, false) ||
      db.SharedTable(IDTABLEEMRESOURCEGROUPOwner).FieldByNameZv("RecordId")->AsInteger() ==
          FieldByNameZv("RecordId")->AsInteger())
    return {};
  return BookingType == kEMKindHotel ? zvFormatString("Þegar er til hótel með þessu númeri.", {}, 3032525)
                                     : zvFormatString("Þegar er til eigandi með þessu númeri.", {}, 3032526);
}

void _TTableEMResourceGroupOwner::InternalPost() {
  RunInTransaction(Database(), [&] {
    // The number is looked for again under a lock of it until the transaction ends: of two users
    // storing one number at once, the later meets the validation's words, not the key's status.
    TzvField* numberField = FieldByNameZv("Number");
    const TKeyValueHold number(*this, numberField->AsString());
    if (const std::string refusal = TakenNumberRefusal(); !refusal.empty())
      RefuseAtTheWrite(*this, refusal, numberField);
    TzvTable::InternalPost();
  });
}

void _TTableEMResourceGroupOwner::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* numberField = FieldByNameZv("Number");
  const std::string number = numberField->AsString();
  if (BOff(number).empty()) {
    fail(numberField, zvFormatString("Nauðsynlegt að skrá númer.", {}, 3032524));
  } else {
    // The number is unique: tested on insert, and on an edit that changes it (the record itself
    // never counts as the other owner).
    if (const std::string refusal = TakenNumberRefusal(); !refusal.empty()) fail(numberField, refusal);
  }
  TzvField* name = FieldByNameZv("Name");
  if (BOff(name->AsString()).empty()) fail(name, zvFormatString("Nauðsynlegt að skrá nafn.", {}, 3032527));
  if (Dim1Visible(db)) {
    TzvField* dim1 = FieldByNameZv("Dim1");
    const std::string department = _BOff_(dim1->AsString());
    if (department.empty())
      fail(dim1, zvFormatString("Deild verður að slá inn.", {}, 3031567));
    else if (!Dim1Exists(db, department, false))
      fail(dim1, zvFormatString("Innslegin deild er ekki til.", {}, 3031568));
    else if (db.SharedTable(IDTABLEGEDIMENSION1).FieldByNameZv("Closed")->AsBoolean())
      fail(dim1, zvFormatString("Innslegin deild er lokuð fyrir bókun.", {}, 3031569));
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
