// The data layer's start-up: every program calls StartDataLayer first, in main, so that what the
// modules install does not hang on the order in which a compiler or linker runs static initialisers.
#include "tables/startup/data_layer_startup.h"

#include <mutex>
#include <string>
#include <vector>

#include "booking/booking_index_utils.h"
#include "edocs/bdoc_data_service.h"
#include "engine/table_registry.h"
#include "facade/hook_slot.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/ev/evatic_link.h"
#include "links/ws_document_services.h"
#include "links/ws_icelandic_online_banking.h"
#include "links/ws_tax_return.h"
#include "tables/ar/ar_higher_hooks.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/modules.h"
#include "tables/so/so_head.h"
#include "tables/startup/startup_ports_for_ge.h"

namespace zv {
namespace {

// Every connection runs the registration once it is installed, after the engine's own classes.
// The modules' hooks of the facade core are in place before any database is made. The message
// types of the online-banking standard and of the public web services are registered here, before
// any other work, so that the SOAP client's registry is only read afterwards.
// The item receivers' outside link is the outside order system's, which ranks above the receivables. The
// bookings keep their day rows through the booking services' index.
std::unique_ptr<TzvExternalDatabase> MakeItemReceiverLink() { return std::make_unique<TEvaticDatabase>(); }

// A customer's preferred e-invoice profile comes from the received e-documents' data service.
std::string PreferredProfileIdentifier(TzvDefaultDatabase& db, const std::string& customer, int32_t kind) {
  TBDOCzvDataService service(db);
  std::unique_ptr<TProfileIdentifierModel> model = service.GetPreferredProfileIdentifier(customer, kind, false);
  return model ? model->GetProfileIdentifier() : std::string();
}

// An unposted sales invoice made from bookings gives its sale lines back to the bookings when it is
// deleted: they are not invoiced again until a new invoice takes them. Filled here, as the bookings
// reach the sales heads by table id only.
void ReleaseBookingSaleLines(TzvDefaultDatabase& db, int32_t soHeadRecordId) {
  UpdateEMBookingSaleLinesInvoiceLink(db, soHeadRecordId, kEMSaleLineUnpostedInvoice, 0, kEMSaleLineNotInvoiced, false);
}

void InstallOnce() {
  SetTableClassRegistrationHook(&RegisterDataLayerTableClasses);
  InstallDataLayerModules();
  gMakeItemReceiverLink.Fill(&MakeItemReceiverLink);
  gPreferredProfileIdentifier.Fill(&PreferredProfileIdentifier);
  gSOReleaseBookingSaleLines.Fill(&ReleaseBookingSaleLines);
  InstallStartupPortsForGe();
  iobs::RegisterTypes();
  framtal::RegisterTypes();
  docservices::RegisterTypes();
  InstallBookingIndexHooks();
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
