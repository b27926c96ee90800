/*
 * Copies customers and prospects into rows of the persons register, and passes a customer's data
 * on to the persons linked from it. Single writes and both bulk fills end in EditOrInsert, which
 * finds or makes the row by type and number and lets a callback assign and post it. They share the
 * controller's one person table, so a failed write must not leave it in edit or insert.
 * UpdateGePerson is separate: it works on the caller's tables, follows the links and changes only
 * rows that exist.
 */
#include "tables/ar/person_controller.h"

#include <functional>

#include "engine/table_open.h"
#include "engine/table_state.h"
#include "foundation/date_time.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_prospect.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_copies.h"
#include "tables/ge/person_link.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// A customer-and-member takes the default branch and gets the customer type here; its member row
// comes from a second write in CreatePersonsFromCustomers.
int32_t PersonTypeOfCustomer(int32_t recType) {
  switch (recType) {
    case _cbCRTMember: return _cbCRMLTMember;
    case _cbCRTBeneficiary: return _cbCRMLTBeneficiary;
    default: return _cbCRMLTCustomers;
  }
}

template <class T>
std::unique_ptr<T> OpenOn(TzvDatabase* database) {
  auto table = std::make_unique<T>(database);
  table->Open();
  return table;
}

// Cancels a person row left in edit or insert by a failure, so the shared table stays usable.
void CancelPending(TzvTable& table) {
  if (table.State() == dsEdit || table.State() == dsInsert) table.Cancel();
}

// Writes the row of (type, number) with `write` (which posts it): the stored row when there is one,
// else a new one. Two users writing one person at once take turns under a lock of the type and
// number, and the second finds and updates the row the first made (before, both made one). A
// stored row modified after `modified` is left alone: a record older than the row would take back
// what was written to the row since.
TzvDBTransactionType EditOrInsert(_TTableGePerson& persons, int32_t type, const std::string& number,
                                  TDateTime modified, const std::function<void()>& write) {
  // Findkey below matches its two values against this index, type first and then number.
  persons.SetIndexNumber(_TTableGePerson::kByPersonTypeNumber);
  TzvTableState undo;
  undo.OnExit([&] { CancelPending(persons); });
  // The number is upper-cased in the lock key, so spellings that differ only in case wait for the
  // same lock.
  const bool made = FindOrMakeUnderKeyLock(
      persons, std::to_string(type) + "/" + ISLUppercaseString(BOff(number)),
      [&] {
        if (!persons.Findkey({Variant(type), Variant(number)})) return false;
        // Returning true counts the row as found, so no insert follows and the caller gets
        // _DBUpdate. Only a strictly older record stops here; with equal times the row is written
        // again.
        if (modified < persons.Obj().RecordModified->AsDateTime()) return true;
        persons.Edit();
        write();
        return true;
      },
      [&] {
        persons.Insert();
        // Type and number go in before write(), because write() also posts the row.
        persons.Obj().PersonType->SetAsInteger(type);
        persons.Obj().Number->SetAsString(number);
        write();
      });
  undo.KeepChanges();
  return made ? _DBInsert : _DBUpdate;
}

}  // namespace

TPersonController::TPersonController(TzvDatabase* database)
    : fTableARCustomer(OpenOn<_TTableARCustomer>(database)),
      fTableGePerson(OpenOn<_TTableGePerson>(database)),
      fTableCRProspect(OpenOn<_TTableCRProspect>(database)),
      fTableGePersonLink(OpenOn<_TTableGePersonLink>(database)) {}

// Defined here, where the table classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete.
TPersonController::~TPersonController() = default;

int32_t TPersonController::ARCustomerCount() { return fTableARCustomer->GetRealRecordCount(); }

int32_t TPersonController::CRProspectCount() { return fTableCRProspect->GetRealRecordCount(); }

TzvDBTransactionType TPersonController::InsertUpdatePerson(_TTableCRProspect& prospect) {
  _TTableGePerson& persons = *fTableGePerson;
  CRProspectObject& p = prospect.Obj();
  return EditOrInsert(persons, _cbCRMLTProspects, p.IdNumber->AsString(), p.RecordModified->AsDateTime(), [&] {
    AssignProspectToGePerson(prospect, persons);
    persons.Post();
  });
}

TzvDBTransactionType TPersonController::InsertUpdatePerson(_TTableARCustomer& customer) {
  return InsertUpdateFromCustomer(customer, PersonTypeOfCustomer(customer.Obj().RecType->AsInteger()));
}

TzvDBTransactionType TPersonController::InsertUpdateFromCustomer(_TTableARCustomer& customer,
                                                                 int32_t personType) {
  _TTableGePerson& persons = *fTableGePerson;
  ARCustomerObject& c = customer.Obj();
  return EditOrInsert(persons, personType, c.Number->AsString(), c.RecordModified->AsDateTime(), [&] {
    AssignCustomerToGePerson(customer, persons);
    // Set after the assignment so that it has the last word: a customer written this way leaves
    // its person row active.
    persons.Obj().Inactive->SetAsBoolean(false);
    persons.Post();
  });
}

int32_t TPersonController::CreatePersonsFromCustomers(const TSyncProgress& onProcess) {
  _TTableARCustomer& customers = *fTableARCustomer;
  int32_t count = 0;
  customers.SetIndexNumber(_TTableARCustomer::kByNumber);
  for (customers.First(); !customers.Eof(); customers.Next()) {
    ARCustomerObject& c = customers.Obj();
    // An empty std::function throws when called, hence the test. The call comes before the write,
    // so a record whose write fails has already been reported.
    if (onProcess) onProcess(c.Number->DisplayText(), "", "", 1);
    const int32_t recType = c.RecType->AsInteger();
    InsertUpdateFromCustomer(customers, PersonTypeOfCustomer(recType));
    // Counts person writes, not customers: one plain customer and one customer-and-member give 3,
    // with two progress calls.
    ++count;
    // One who is both customer and member stands in both registers; the customer is not changed.
    if (recType == _cbCRTCustomAndMember) {
      InsertUpdateFromCustomer(customers, _cbCRMLTMember);
      ++count;
    }
  }
  return count;
}

int32_t TPersonController::CreatePersonsFromProspects(const TSyncProgress& onProcess) {
  _TTableCRProspect& prospects = *fTableCRProspect;
  int32_t count = 0;
  prospects.SetIndexNumber(_TTableCRProspect::kByIdNumber);
  for (prospects.First(); !prospects.Eof(); prospects.Next()) {
    if (onProcess) onProcess(prospects.Obj().IdNumber->DisplayText(), "", "", 1);
    InsertUpdatePerson(prospects);
    ++count;
  }
  return count;
}

void TPersonController::UpdateGePerson(_TTableARCustomer& customer, _TTableGePerson& persons,
                                       _TTableGePersonLink& links, int32_t leaveOutRecordId,
                                       bool fromMemberFee) {
  const std::string number = _BOff(customer.Obj().Number->AsString());
  links.SetUpdatingFromORMemberFee(fromMemberFee);
  // Must be on before the first Post below and stay on until the loop ends.
  persons.SetSkipCustomerUpdate(true);
  auto restore = [&] {
    links.SetUpdatingFromORMemberFee(false);
    links.CancelRange();
    persons.SetSkipCustomerUpdate(false);
  };
  TzvTableState undo;
  // The pending edit is cancelled first, while the skip flag is still set, and only then are flags
  // and range reset.
  undo.OnExit([&] {
    CancelPending(persons);
    restore();
  });
  if (!persons.Active()) persons.Open();
  if (!links.Active()) links.Open();
  // The range applies to the current index, so the index is chosen first; the two values fix its
  // leading fields and leave the target person type open.
  links.SetIndexNumber(_TTableGePersonLink::kByFromPersonTypeFromNumberToPersonType);
  links.SetRange({Variant(_cbCRMLTCustomers), Variant(number)});
  persons.SetIndexNumber(_TTableGePerson::kByPersonTypeNumber);
  for (links.First(); !links.Eof(); links.Next()) {
    GePersonLinkObject& l = links.Obj();
    // A link whose target person does not exist is passed over.
    if (!persons.Findkey({Variant(l.ToPersonType->AsInteger()), Variant(l.ToNumber->AsString())}))
      continue;
    GePersonObject& p = persons.Obj();
    if (p.RecordId->AsInteger() == leaveOutRecordId) continue;
    // Address syncing takes precedence: with both flags set only the address is copied, and with
    // neither the person is left alone.
    const bool syncAddress = p.SyncARCustGEPerAddresses->AsBoolean();
    if (!syncAddress && !p.UseARCustContactInfo->AsBoolean()) continue;
    persons.Edit();
    if (syncAddress)
      AssignCustomerAddressToGePerson(customer, persons);
    else
      AssignCustomerToGePerson(customer, persons);
    persons.Post();
  }
  // On success restore() is called directly, since the exit action is for runs that fail.
  undo.KeepChanges();
  restore();
}

}  // namespace zv
