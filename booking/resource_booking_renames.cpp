// Renames of a resource or a resource group across every table that names it.
#include "booking/resource_booking_service.h"
#include "tables/base/higher_modules.h"

namespace zv {

int32_t TEMResourceBookingServiceTableImp::RenameResourceCode(int32_t, int32_t, const std::string&, const std::string&,
                                                              const std::string&, int32_t) {
  RaiseNotBuiltYet("RenameResourceCode");
}

int32_t TEMResourceBookingServiceTableImp::RenameResourceGroup(int32_t, int32_t, const std::string&,
                                                               const std::string&,
                                                               const std::vector<std::pair<int32_t, int32_t>>&) {
  RaiseNotBuiltYet("RenameResourceGroup");
}

}  // namespace zv
