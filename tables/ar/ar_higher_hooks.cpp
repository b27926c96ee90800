/*
 * Defines the slots through which table code calls functions supplied from elsewhere, each with a
 * text naming its task. Being constinit, they exist before any start-up code runs that might fill
 * them.
 */
#include "tables/ar/ar_higher_hooks.h"

#include "engine/external_database.h"

namespace zv {

constinit THookSlot<void(TzvDefaultDatabase&, int32_t, const std::string&, TzvDatabase*)> gDeleteMemberGroupLinks{
    "Deleting a member's group links"};

// The last string is a non-const reference, so the hook can hand back text beside its yes or no.
constinit THookSlot<bool(TzvDefaultDatabase&, const std::string&, std::string&)> gOrMemberCanDelete{
    "The member delete rule"};

// The caller owns the link returned.
constinit THookSlot<std::unique_ptr<TzvExternalDatabase>()> gMakeItemReceiverLink{"The item receivers' outside link"};

constinit THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t)> gUnlinkPaymentAuthorisations{
    "Unlinking payment authorisations"};

constinit THookSlot<std::string(TzvDefaultDatabase&, const std::string&, int32_t)> gPreferredProfileIdentifier{
    "The customer's e-invoice profiles"};
constinit THookSlot<void(TzvDefaultDatabase&, const ARCustomerObject&, const std::string&, const std::string&)>
    gCreateNewJob{"A job for a new customer"};

}  // namespace zv
