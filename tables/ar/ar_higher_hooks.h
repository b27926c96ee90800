// Operations of modules ranked above the receivables (sales, membership, the bank link, the
// e-documents) that the receivables' tables call: slots those modules' start-ups fill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class ARCustomerObject;
class TzvDatabase;
class TzvDefaultDatabase;
class TzvExternalDatabase;

// Deletes the member's group links of the group type (db, group type, number, the database to
// work in or none for db's own). Filled by the membership module.
extern THookSlot<void(TzvDefaultDatabase&, int32_t, const std::string&, TzvDatabase*)> gDeleteMemberGroupLinks;

// Whether the member (db, number, out why not) may be deleted: the membership module's rule,
// which takes the customer rule's place for members.
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&, std::string&)> gOrMemberCanDelete;

// The outside link an item receiver's records are mirrored to. Filled by the start-up with the
// bank link's.
extern THookSlot<std::unique_ptr<TzvExternalDatabase>()> gMakeItemReceiverLink;

// Unlinks the payment authorisations of a parent record (db, parent type, parent head id). Filled
// by the sales module.
extern THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t)> gUnlinkPaymentAuthorisations;

// The e-invoice profile the customer prefers for a kind of document (0 invoices, 1 credit notes),
// empty when none fits (db, customer number, kind). Filled by the start-up with the received
// e-documents' data service.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string&, int32_t)> gPreferredProfileIdentifier;
// Makes a job for the customer (db, customer, job number, job name; empty number and name take the
// automatic number or the customer's). Filled by the project module.
extern THookSlot<void(TzvDefaultDatabase&, const ARCustomerObject&, const std::string&, const std::string&)>
    gCreateNewJob;

}  // namespace zv
