// Reservations: a customer's hold on an owner's resources before a booking exists, and its lines.
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/em/em_least_tables.h"

namespace zv {

namespace {


std::string EMReservationsTrimmed(const std::string& text) { return _BOff_(text, ' '); }

}  // namespace

// The customer's name is not stored with the reservation. It is declared here and filled by
// DoOnLookupfields.
void _TTableEMReservation::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("CustomerName", zvFormatString("Nafn skuldunauts", {}, 3032124), ftString, 41, nullptr, false, 0, 0);
}

// The name is looked up only while its field is active, which spares a customer lookup for views
// that do not show it.
void _TTableEMReservation::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  FieldByNameZv("ArCustNumber")->Viewid = IDTABLEARCUSTOMERS;
  if (TzvField* f = FieldByNameZv("CustomerName"); f->Active())
    f->SetAsString(CustomerName(GetDefaultDatabase(*this), FieldByNameZv("ArCustNumber")->AsString()));
}

// The lines are found by the reservation's RecordId and go before the reservation itself. One
// transaction holds both steps, so a failure does not leave lines without their reservation.
void _TTableEMReservation::InternalDelete() {
  const int32_t id = FieldByNameZv("RecordId")->AsInteger();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableEMResourceReservationClass, _TTableEMResourceReservation::kByReservation,
                            {Variant(id)});
    TzvTable::InternalDelete();
  });
}

// An empty customer gets its own message, and the existence check runs only when something is
// filled in, so one mistake does not give two messages.
void _TTableEMReservation::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  std::string messages;
  TzvField* customer = FieldByNameZv("ArCustNumber");
  if (EMReservationsTrimmed(customer->AsString()).empty())
    ThrowOrAddValidateMessage(zvFormatString("Nauðsynlegt að fylla út skuldunaut", {}, 3032125), customer, messages);
  else if (!CustomerExists(GetDefaultDatabase(*this), customer->AsString(), false))
    ThrowOrAddValidateMessage(zvFormatString("Skuldunauturinn \"%s\" er ekki til", {customer->DisplayText()}, 3032126),
                              customer, messages);
  ThrowValidateMessageIfNeeded(messages, customer);
}

_TTableEMResourceReservation::_TTableEMResourceReservation(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMResourceReservationLayout);
}

// The handler that LinkMaster puts on the master captures this object, so it has to be taken off
// before the object goes. Exceptions are swallowed because one leaving a destructor would end the
// program.
_TTableEMResourceReservation::~_TTableEMResourceReservation() {
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

// Hangs this table on the master's AfterScroll and keeps the handler that was there before, to be
// called on and later put back. An old master is released first; passing null only releases.
// Linking to the present master again changes nothing.
void _TTableEMResourceReservation::LinkMaster(_TTableEMReservation* master) {
  if (master == fMaster) return;
  if (fMaster != nullptr) {
    fMaster->LinkLineDetail(nullptr);
    fMaster->AfterScroll = std::move(fKept);
    // A moved-from function has no specified content, so it is emptied explicitly.
    fKept = nullptr;
    fMaster = nullptr;
  }
  if (master == nullptr) return;
  fMaster = master;
  master->LinkLineDetail(this);
  fKept = master->AfterScroll;
  master->AfterScroll = [this](TDataSet&) { AfterMasterScroll(); };
}

// Limits the lines to those of the reservation the master now stands on, by a range whose two ends
// are the same id. The kept handler runs last and so finds the lines already in place.
void _TTableEMResourceReservation::AfterMasterScroll() {
  const int32_t id = fMaster->FieldByNameZv("RecordId")->AsInteger();
  SetIndexNumber(_TTableEMResourceReservation::kByReservation);
  SetRange({Variant(id)}, {Variant(id)});
  First();
  if (fKept) fKept(*fMaster);
}

// Resource and group codes are looked up within an owner, which the line takes from its
// reservation. Without a master the owner is 0.
int32_t _TTableEMResourceReservation::Owner() {
  return fMaster != nullptr ? fMaster->FieldByNameZv("ResourceGroupOwnerId")->AsInteger() : 0;
}

void _TTableEMResourceReservation::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("ResourceDescription", zvFormatString("Forði", {}, 3024549), ftString, 61, nullptr, false, 0, 0);
  AddLookupField("ResourceGroupDescription", zvFormatString("Flokkur", {}, 3024820), ftString, 51, nullptr, false, 0,
                 0);
}

void _TTableEMResourceReservation::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  FieldByNameZv("GroupId")->Viewid = IDTABLEEMRESOURCEGROUP;
  FieldByNameZv("ResourceCode")->Viewid = IDTABLEEMRESOURCE;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* f = FieldByNameZv("ResourceDescription"); f->Active())
    f->SetAsString(EMResourceDescription(db, FieldByNameZv("ResourceCode")->AsString(), Owner()));
  if (TzvField* f = FieldByNameZv("ResourceGroupDescription"); f->Active())
    f->SetAsString(EMResourceGroupDescription(db, FieldByNameZv("GroupId")->AsString(), Owner()));
}

// A new line joins the master's current reservation. Without a master the caller has to fill in
// ReservationRecId.
void _TTableEMResourceReservation::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  if (fMaster != nullptr) FieldByNameZv("ReservationRecId")->SetAsInteger(fMaster->FieldByNameZv("RecordId")->AsInteger());
}

// The resource group is required and must exist for the owner. The resource code may be empty,
// which reserves from the group without naming a resource, but a code that is filled in must
// exist.
void _TTableEMResourceReservation::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& message) {
    // The first field that fails is kept and passed along when the messages are thrown at the end.
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* group = FieldByNameZv("GroupId");
  if (BOff(group->AsString()).empty())
    fail(group, zvFormatString("Skrá þarf forðaflokk.", {}, 3031169));
  else if (!EMResourceGroupExists(db, group->AsString(), Owner(), false))
    fail(group, zvFormatString("Forðaflokkurinn %s er ekki til.", {group->AsString()}, 3031170));
  TzvField* resource = FieldByNameZv("ResourceCode");
  if (!EMReservationsTrimmed(resource->AsString()).empty() && !EMResourceExists(db, resource->AsString(), Owner(), false))
    fail(resource, zvFormatString("Forðinn %s er ekki til.", {resource->AsString()}, 3031171));
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
