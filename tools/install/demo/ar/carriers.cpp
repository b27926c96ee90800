/*
 * Writes one carrier record through its table, then stores that carrier's barcode and
 * transport-number settings as control values of the company's database.
 */
#include "tools/install/demo/ar/carriers.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_deliverer.h"
#include "tables/system/generators.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillCarriersCompany(TzvDemoContext& context) {
  _TTableARDeliverer carriers(&context.Database);
  carriers.Open();
  carriers.Insert();
  carriers.Obj().Number->SetAsString(kDemoDeliverer);
  carriers.Obj().Name->SetAsString("Pósturinn");
  carriers.Obj().isWebservice->SetAsInteger(1);
  carriers.Obj().GenerateBarcode->SetAsBoolean(true);
  carriers.Post();
  TzvDefaultDatabase& db = context.Database;
  const std::string d = kDemoDeliverer;
  // The settings are tied to the carrier only by its number at the end of the key, as in
  // WS-CARGO-BARCODEPREFIX-PST, so d must stay the number posted above.
  db.SetGeCtrlStringEx("WS-CARGO-BARCODEPREFIX-" + d, kDemoBarcodePrefix);
  db.SetGeCtrlStringEx("WS-CARGO-BARCODESUFFIX-" + d, kDemoBarcodeRule);
  db.SetGeCtrlNumberEx("WS-CARGO-BARCODECOUNTER-" + d, 4);
  db.SetGeCtrlNumberEx("WS-CARGO-TRANSPORTREFID-" + d, 1000);
  db.SetGeCtrlNumberEx(CargoTransportRangeEndKey(d), 9999);
}

}  // namespace zv
