// Serial numbers, variations and bin-list barcodes of the demo, written through their tables.
#include "tools/install/demo/in/serials_variations_and_bins.h"

#include <string>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/variations.h"
#include "tables/in/bin_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/serial_services.h"
#include "tables/in/variation_tables.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Returns at once when index 1 already holds the code, so an existing item keeps its description,
// serial flag and variation group, and its BG1 row is not looked at. For a new item the row is
// searched for first and inserted only if it is absent.
void SerialsAddItem(TzvDefaultDatabase& db, const char* code, const char* description, bool serials,
                    const char* variation) {
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (items.Findkey({Variant(code)})) return;
  items.Insert();
  items.Obj().ItemCode->SetAsString(code);
  items.Obj().Description->SetAsString(description);
  items.Obj().UseSerialNumbers->SetAsBoolean(serials);
  items.Obj().Variation->SetAsString(variation);
  items.Post();
  // The item's post may have given it its BG1 row already.
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(1);
  // The key is item code and then warehouse, in the order of index 1.
  if (rows.Findkey({Variant(code), Variant("BG1")})) return;
  rows.Insert();
  rows.Obj().ItemCode->SetAsString(code);
  rows.Obj().Warehouse->SetAsString("BG1");
  rows.Post();
}

// A receipt (origin 5) of the item into BG1, posted with its serial numbers or variations.
void Receive(TzvDefaultDatabase& db, const char* item, int32_t seq, double quantity, const TSerialNumberCollection* serials,
             const TVariationCollection* variations) {
  _TTableINTrans t(&db);
  t.Open();
  t.Insert();
  InTransObject& o = t.Obj();
  o.Origin->SetAsInteger(5);
  // The receipts made here share head 2000 and differ by the sequence numbers 1 to 3 that the
  // callers pass. The stock demo's heads run from 1000 to 1029, so the two sets do not meet.
  o.HeadId->SetAsInteger(2000);
  o.SequenceNumber->SetAsInteger(seq);
  o.ItemCode->SetAsString(item);
  o.Warehouse->SetAsString("BG1");
  o.JournalDate->SetAsDate(MachineDate());
  o.Quantity->SetAsFloat(quantity);
  // The collections are handed over while the record is still being inserted, so that the post
  // below has them. A null pointer means the receipt has none of that kind.
  if (serials) t.SetSerialNumbers(*serials);
  if (variations) t.SetVariation(*variations);
  t.Post();
}

// The quantity of 5 passed to Receive has to equal the count of serial numbers collected, TS-1001
// to TS-1005.
void FillSerials(TzvDefaultDatabase& db) {
  SerialsAddItem(db, kDemoSerialItem, "Talstöð", true, "");
  TSerialNumberCollection received;
  for (int i = 1; i <= 5; ++i)
    received.AddSerialNumberItem(kDemoSerialItem, "TS-" + std::to_string(1000 + i), "Talstöð", 0);
  Receive(db, kDemoSerialItem, 1, 5, &received, nullptr);
  TSerialNumberCollection sold;
  // The sold numbers are built by the same expression as the received ones, so TS-1001 and TS-1002
  // match two of them and TS-1003 to TS-1005 stay unsold.
  for (int i = 1; i <= 2; ++i) sold.AddSerialNumberItem(kDemoSerialItem, "TS-" + std::to_string(1000 + i), "Talstöð", 0);
  InsertInSerialTrans(db, IDTABLESOPOSTEDLINE, 1, 1, sold, MachineDate(), _cbINJLineOut, 90001);
}

// Works from the bottom up: value texts, the sets that list them, the group that joins two sets,
// the item that names the group, and last the receipts.
void FillVariations(TzvDefaultDatabase& db) {
  _TTableINVariationText texts(&db);
  texts.Open();
  for (auto [code, description] : {std::pair{"RAUTT", "Rautt"}, std::pair{"BLATT", "Blátt"}, std::pair{"M", "Miðlungs"},
                                   std::pair{"L", "Stór"}}) {
    texts.Insert();
    texts.Obj().Code->SetAsString(code);
    texts.Obj().Description->SetAsString(description);
    texts.Post();
  }
  _TTableINVariationHead heads(&db);
  heads.Open();
  _TTableINVariationLine lines(&db);
  lines.Open();
  for (auto [set, first, second] : {std::tuple{"LITIR", "RAUTT", "BLATT"}, std::tuple{"STAERD", "M", "L"}}) {
    heads.Insert();
    heads.Obj().Code->SetAsString(set);
    heads.Post();
    for (const char* value : {first, second}) {
      lines.Insert();
      // The set's record id can be read here because its head was posted just above. HeadCode
      // takes the code of the value, such as RAUTT, and not that of the set.
      lines.Obj().HeadId->SetAsInteger(heads.Obj().RecordId->AsInteger());
      lines.Obj().HeadCode->SetAsString(value);
      lines.Post();
    }
  }
  _TTableINVariationGroup groups(&db);
  groups.Open();
  groups.Insert();
  groups.Obj().Code->SetAsString("LITSTAERD");
  groups.Obj().Description->SetAsString("Litur og stærð");
  // Colours are the first subgroup and sizes the second; the AddVariationItem calls below give
  // their codes in the same order.
  groups.Obj().SubGroup1->SetAsString("LITIR");
  groups.Obj().SubGroup2->SetAsString("STAERD");
  groups.Post();
  SerialsAddItem(db, kDemoVariationItem, "Bolur", false, "LITSTAERD");
  TVariationCollection first;
  first.AddVariationItem("RAUTT", "M", 6, 0, 0, true);
  first.AddVariationItem("BLATT", "L", 4, 0, 0, true);
  // The receipt's quantity is the sum of its variations, 6 + 4 = 10. Change both together.
  Receive(db, kDemoVariationItem, 2, 10, nullptr, &first);
  TVariationCollection second;
  second.AddVariationItem("RAUTT", "L", 3, 0, 0, true);
  // Adds a third combination, which brings the item to 13 in all. BLATT in size M is never
  // received.
  Receive(db, kDemoVariationItem, 3, 3, nullptr, &second);
}

void FillBinList(TzvDefaultDatabase& db) {
  _TTableInWhLocationHead head(&db);
  head.Open();
  _TTableInWhLocationLine lines(&db);
  lines.Open();
  // The tables are tied in both directions before anything is inserted. The lines below set no
  // head id themselves, so they depend on this pairing.
  lines.ActiveMaster(&head);
  head.ActiveDetail(&lines);
  head.Insert();
  head.Obj().Code->SetAsString("HILLUR1");
  head.Obj().Customer->SetAsString("100");
  head.Obj().ItemReceiver->SetAsString("");
  head.Obj().Barcode->SetAsString(kDemoBinListBarcode);
  head.Post();
  const int32_t headId = head.Obj().RecordId->AsInteger();
  // The first bin carries the same barcode as the head, the second none.
  for (auto [code, barcode] : {std::pair{"H-01", kDemoBinListBarcode}, std::pair{"H-02", ""}}) {
    lines.Insert();
    lines.Obj().Code->SetAsString(code);
    lines.Obj().ItemCode->SetAsString(kDemoVariationItem);
    lines.Obj().Barcode->SetAsString(barcode);
    lines.Obj().MinOrderQuantity->SetAsFloat(5);
    lines.Post();
  }
  _TTableInBarCode codes(&db);
  codes.Open();
  codes.Insert();
  codes.Obj().ItemCode->SetAsString(kDemoVariationItem);
  codes.Obj().BarCode->SetAsString(kDemoBinListBarcode);
  // The barcode points at the head of the bin list, not at one of its lines, which is why the
  // head's id was kept after its post.
  codes.Obj().INWhLocationRecId->SetAsInteger(headId);
  codes.Post();
}

}  // namespace

// FillVariations must come before FillBinList, whose lines and barcode name the variation item it
// adds.
void FillSerialsVariationsAndBinsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillSerials(db);
  FillVariations(db);
  FillBinList(db);
}

}  // namespace zv
