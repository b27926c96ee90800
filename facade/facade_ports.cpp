/*
 * Defines the ports through which the core calls modules ranked above it. Each slot starts empty
 * as a compile-time constant, receives its function through Fill during start-up, and from then on
 * forwards calls to it. The quoted text is what EmptyPortSlots reports and errors carry: calling
 * the first slot while empty raises "The company's control numbers: not built yet".
 */
#include "facade/facade_ports.h"

namespace zv {

// Keep ZV_PORT_SLOT on every definition: a slot outside the section is missed by EmptyPortSlots
// and still accepts Fill after ClosePortFilling.
ZV_PORT_SLOT THookSlot<TCoreControlNumberRows(TzvDefaultDatabase&)> gCoreControlNumberRows{"The company's control numbers"};
ZV_PORT_SLOT THookSlot<TCoreControlStringRows(TzvDefaultDatabase&)> gCoreControlStringRows{"The company's control strings"};
ZV_PORT_SLOT THookSlot<TCoreUserControlRows(TzvDefaultDatabase&)> gCoreUserControlRows{
    "The company's per-user control values"};
ZV_PORT_SLOT THookSlot<TCoreSystemControlRows(TzvDefaultDatabase&)> gCoreSystemControlRows{
    "The installation's control values"};
ZV_PORT_SLOT THookSlot<TCoreUserRows(TzvDefaultDatabase&)> gCoreUserRows{"The users of the installation"};
ZV_PORT_SLOT THookSlot<TCoreCompanyRows(TzvDefaultDatabase&)> gCoreCompanyRows{"The company's own record"};
// Has the same signature as gCacheResourceRow, so the compiler accepts a function filled into the
// wrong one.
ZV_PORT_SLOT THookSlot<TzvTable*(TzvDefaultDatabase&, const std::string&, int32_t)> gCacheResourceGroupRow{
    "The resource groups of the database cache"};
ZV_PORT_SLOT THookSlot<TzvTable*(TzvDefaultDatabase&, const std::string&, int32_t)> gCacheResourceRow{
    "The resources of the database cache"};
ZV_PORT_SLOT THookSlot<std::optional<TzvBookingPeriodGroupRows>(TzvDefaultDatabase&, const std::string&)>
    gCacheBookingPeriodGroup{"The booking-period groups of the database cache"};

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, TzvTable&, TComboBox_DatabaseAction)> gFacadeWriteChangeLogEntry{
    "The change log"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, TzvTable*, int32_t, int32_t&)> gFacadeAdminDefaultRecord{
    "A table's own default record"};
// The last three int32_t are aType, sequenceNumber and defHeadId, in that order; swapped arguments
// still compile.
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t, const TSaveViewInfo&, const std::string&, int32_t, int32_t,
                            int32_t)>
    gFacadeSaveViewLayout{"Storing a grid layout"};
ZV_PORT_SLOT THookSlot<TSaveViewInfo(TzvDefaultDatabase&, int32_t, const std::string&, int32_t, int32_t, int32_t)>
    gFacadeLoadViewLayout{"Loading a grid layout"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, int32_t, const std::string&, int32_t, int32_t, int32_t)>
    gFacadeHasViewLayout{"Whether a grid layout is stored"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t, const std::string&, int32_t, int32_t, int32_t)>
    gFacadeDeleteViewLayout{"Deleting a grid layout"};

}  // namespace zv
