// Installs the data layer's hooks in the engine when the program starts. This unit is not part of
// the datalayer library: every program and test program that links the library compiles it in
// (an interface source of the target), so the static linker cannot drop it and no main has to
// remember a call.
#include "booking/booking_index_utils.h"
#include "edocs/bdoc_data_service.h"
#include "engine/table_registry.h"
#include "tables/ev/evatic_link.h"
#include "links/ws_document_services.h"
#include "links/ws_icelandic_online_banking.h"
#include "links/ws_tax_return.h"
#include "tables/ar/ar_higher_hooks.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/modules.h"
#include "tables/so/so_head.h"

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

[[maybe_unused]] const bool kInstalled =
    (SetTableClassRegistrationHook(&RegisterDataLayerTableClasses), InstallDataLayerModules(),
     gMakeItemReceiverLink.Fill(&MakeItemReceiverLink), gPreferredProfileIdentifier.Fill(&PreferredProfileIdentifier),
     gSOReleaseBookingSaleLines.Fill(&ReleaseBookingSaleLines), gGeUBLMessageDocument.Fill(&BDocMessageDocument),
     iobs::RegisterTypes(), framtal::RegisterTypes(),
     docservices::RegisterTypes(), InstallBookingIndexHooks(), true);

}  // namespace
}  // namespace zv
