// The data layer's start-up: every program calls StartDataLayer first, in main, so that what the
// modules install does not hang on the order in which a compiler or linker runs static initialisers.
#include "tables/startup/data_layer_startup.h"

#include <mutex>
#include <string>
#include <vector>

#include "booking/services_registry.h"
#include "edocs/bdoc_data_service.h"
#include "engine/table_registry.h"
#include "facade/hook_slot.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "links/ws_document_services.h"
#include "links/ws_icelandic_online_banking.h"
#include "links/ws_tax_return.h"
#include "tables/modules.h"
#include "tables/startup/startup_ports_for_ar.h"
#include "tables/startup/startup_ports_for_ge.h"
#include "tables/startup/startup_ports_for_so.h"

namespace zv {
namespace {

// Every connection runs the registration once it is installed, after the engine's own classes.
// The modules' hooks of the facade core are in place before any database is made. The message
// types of the online-banking standard and of the public web services are registered here, before
// any other work, so that the SOAP client's registry is only read afterwards.
void InstallOnce() {
  SetTableClassRegistrationHook(&RegisterDataLayerTableClasses);
  InstallDataLayerModules();
  InstallStartupPortsForReceivables();
  InstallStartupPortsForSales();
  InstallStartupPortsForGeneral();
  iobs::RegisterTypes();
  framtal::RegisterTypes();
  docservices::RegisterTypes();
  InstallBookingServiceHooks();
}

// Names every port no module filled; closes filling once there is none.
void CheckPortsFilled() {
  const std::vector<std::string> empty = EmptyPortSlots();
  if (!empty.empty()) {
    std::string names;
    for (const std::string& name : empty) names += (names.empty() ? "" : ", ") + name;
    throw Exception(zvFormatString("Gagnalagið ræsist ekki: engin eining fyllti %d tengi: %s",
                                   {static_cast<int>(empty.size()), names}, 0));
  }
  ClosePortFilling();
}

}  // namespace

void StartDataLayer() {
  static std::once_flag installed;
  std::call_once(installed, &InstallOnce);
  static std::mutex checking;
  const std::lock_guard<std::mutex> lock(checking);
  if (!PortFillingClosed()) CheckPortsFilled();
}

}  // namespace zv
