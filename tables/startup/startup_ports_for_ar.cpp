// The receivables' ports that only the start-up, above the outside links and the e-documents, can fill.
#include "tables/startup/startup_ports_for_ar.h"

#include <memory>
#include <string>

#include "edocs/bdoc_data_service.h"
#include "facade/default_database.h"
#include "tables/ar/ar_ports.h"
#include "tables/ev/evatic_link.h"

namespace zv {

namespace {

// The item receivers' outside link is the outside order system's, which ranks above the receivables.
std::unique_ptr<TzvExternalDatabase> MakeItemReceiverLink() { return std::make_unique<TEvaticDatabase>(); }

// A customer's preferred e-invoice profile comes from the received e-documents' data service.
std::string PreferredProfileIdentifier(TzvDefaultDatabase& db, const std::string& customer, int32_t kind) {
  TBDOCzvDataService service(db);
  std::unique_ptr<TProfileIdentifierModel> model = service.GetPreferredProfileIdentifier(customer, kind, false);
  return model ? model->GetProfileIdentifier() : std::string();
}

}  // namespace

void InstallStartupPortsForReceivables() {
  gMakeItemReceiverLink.Fill(&MakeItemReceiverLink);
  gPreferredProfileIdentifier.Fill(&PreferredProfileIdentifier);
}

}  // namespace zv
