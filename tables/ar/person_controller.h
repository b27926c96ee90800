// The person controller keeps the persons register in step from the side of the customer file and
// the prospects: a posted prospect writes its row of type 0, a posted customer refreshes the
// subscribers that follow it, and the whole register can be filled from either file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zv {

class TzvDatabase;
class TzvTable;
class _TTableARCustomer;
class _TTableCRProspect;
class _TTableGePerson;
class _TTableGePersonLink;

// The result of an insert-or-update.
enum TzvDBTransactionType : uint8_t { _DBInsert = 0, _DBUpdate = 1 };

// Called once per record a fill walks: a message (the record's number), two file names (empty)
// and the records processed (1).
using TSyncProgress = std::function<void(const std::string& message, const std::string& fileNameFrom,
                                         const std::string& fileNameTo, int32_t recordProcessed)>;

// Owns a customer table, a person table of type 6, a prospect table and a person-link table,
// opened on the database given (which must outlive it). Raises what the engine raises when a
// table cannot be opened. Used on the thread of its database.
class TPersonController {
public:
  explicit TPersonController(TzvDatabase* database);
  ~TPersonController();
  TPersonController(const TPersonController&) = delete;
  TPersonController& operator=(const TPersonController&) = delete;

  // Record counts of the customer and the prospect file.
  int32_t ARCustomerCount();
  int32_t CRProspectCount();

  // Writes the prospect (the table's current record) into its person row of type 0: a row not
  // there is inserted (_DBInsert); a row there is updated unless the prospect's RecordModified is
  // earlier than the row's, when nothing is written; both give _DBUpdate. The row's post keeps
  // the other rows of the number alike.
  TzvDBTransactionType InsertUpdatePerson(_TTableCRProspect& prospect);
  // The same for the customer (current record) into its row of the type its RecType gives
  // (customer and customer-and-member 1, member 11, beneficiary 7).
  TzvDBTransactionType InsertUpdatePerson(_TTableARCustomer& customer);

  // Walk the customer (prospect) file in number order and insert or update a person row for
  // each; a customer-and-member gives a row of type 1 and one of type 11. `onProcess` may be
  // empty. Answer the number of persons inserted and updated.
  int32_t CreatePersonsFromCustomers(const TSyncProgress& onProcess);
  int32_t CreatePersonsFromProspects(const TSyncProgress& onProcess);

  // After a customer (the customer table's current record) is posted: each subscriber linked
  // from it on `links` (index 5, range (1, number)) that follows the customer's address or contact
  // data takes it, posted with its own customer writes left out; the subscriber `leaveOutRecordId`
  // (the one whose post is writing this customer) is not touched. The link table's
  // UpdatingFromORMemberFee holds `fromMemberFee` for the run; flags and range are cleared also
  // when it fails.
  static void UpdateGePerson(_TTableARCustomer& customer, _TTableGePerson& persons,
                             _TTableGePersonLink& links, int32_t leaveOutRecordId,
                             bool fromMemberFee);

private:
  TzvDBTransactionType InsertUpdateFromCustomer(_TTableARCustomer& customer, int32_t personType);

  std::unique_ptr<_TTableARCustomer> fTableARCustomer;
  std::unique_ptr<_TTableGePerson> fTableGePerson;
  std::unique_ptr<_TTableCRProspect> fTableCRProspect;
  std::unique_ptr<_TTableGePersonLink> fTableGePersonLink;
};

}  // namespace zv
