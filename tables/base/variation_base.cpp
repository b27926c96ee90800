// The item-variation base: reading and writing the variation rows of a record, and deliveries.
#include "tables/base/variation_base.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "platform/dataset/variant.h"
#include "tables/base/base_transaction.h"
#include "tables/in/item_layouts.h"
#include "tables/in/variation_layouts.h"

namespace zv {

const TzvTableClassInfo k_TBaseVariationTableClass{"_TBaseVariationTable", &k_TTableBaseSerialClass,
                                                   nullptr};

namespace {

// Settings the purchase-order delivery reads.
constexpr int32_t kPoTransfer = 17433;                        // "PO-TRANSFER"
constexpr int32_t kPoDeliveredQuantityZeroOnPoOrder = 17436;  // "PO-DELIVEREDQUANTITYZEROONPOORDER"
constexpr int32_t kInStrictSerialChecking = 24757;            // "IN-STRICTSERIALCHECKING"

void AddLine(std::string& text, const std::string& message) {
  if (!text.empty()) text += '\n';
  text += message;
}

std::string Two(double x) { return FormatNumber(x, 2, false); }

}  // namespace

_TBaseVariationTable::_TBaseVariationTable(TzvDatabase* database) : _TTableBaseSerial(database) {}

_TBaseVariationTable::~_TBaseVariationTable() = default;

void _TBaseVariationTable::DoCreateFields() {
  _TTableBaseSerial::DoCreateFields();
  fVariationsActive = true;
  if (!TableIsBasedOnVariations()) return;
  if (FieldByNameZv("HeadId")) {
    if (!FieldByNameZv("FixedFiller")) throw Exception("Need FixedFiller-field for _TBaseVariationTable");
  } else if (!FieldByNameZv("RecordId")) {
    throw Exception("Need RecordId-Field for _TBaseVariationTable");
  }
}

void _TBaseVariationTable::SetAllFields(bool value) {
  _TTableBaseSerial::SetAllFields(value);
  if (value) return;
  for (const char* name : {"RecordId", "HeadId", "FixedFiller"}) {
    if (TzvField* f = FieldByNameZv(name)) {
      f->SetActive(true);
      if (std::strcmp(name, "RecordId") == 0) break;
    }
  }
}

void _TBaseVariationTable::CreateTableInvariation() {
  if (!fTableINVariationTrans || !fTableINVariationTrans->Active())
    CreateOpenTable(Database(), fTableINVariationTrans, IDTABLEINVARIATIONITEMTRANS, fVariationObj,
                    [] { return std::make_unique<INVariationTransObject>(); });
  if (fMasterVariationTableId == 0) throw Exception("Need MasterVariationTableId for _TBaseVariationTable");
}

void _TBaseVariationTable::RowKey(int32_t& recordId, int32_t& lineId) {
  lineId = 0;
  if (fRecordId) {
    recordId = fRecordId->AsInteger();
    return;
  }
  recordId = fHeadId ? fHeadId->AsInteger() : 0;
  if (fFixedFiller && fFixedFiller->DataSize() == static_cast<int>(sizeof(TzvHeadLineFixedFillerRec))) {
    TzvHeadLineFixedFillerRec filler;
    std::vector<uint8_t> bytes = fFixedFiller->ReadBytes();
    std::memcpy(&filler, bytes.data(), sizeof filler);
    lineId = static_cast<int32_t>(filler.LineFixedSeqNumber);
  }
}

void _TBaseVariationTable::InternalGetVariation() {
  if (!VariationsActive()) return;
  fVariations.Clear();
  CreateTableInvariation();
  if (!ItemVariationLinked()) return;
  auto& row = static_cast<INVariationTransObject&>(*fVariationObj);
  int32_t recordId, lineId;
  RowKey(recordId, lineId);
  // A negative line number never matches a row.
  if (lineId < 0) return;
  TzvTable& t = *fTableINVariationTrans;
  t.SetIndexNumber(1);
  t.CancelRange();
  t.FindNearest({Variant(fMasterVariationTableId), Variant(recordId), Variant(lineId)}, true);
  for (; !t.Eof(); t.Next()) {
    if (row.MasterTableId->AsInteger() != fMasterVariationTableId ||
        row.MasterTableRecId->AsInteger() != recordId || row.MasterTableLineId->AsInteger() != lineId)
      break;
    fVariations.AddVariationItem(row.SubGroup1->AsString(), row.SubGroup2->AsString(),
                                 row.Quantity->AsFloat(), row.QuantityDelivered->AsFloat(),
                                 row.InventOnHand->AsFloat(), false);
    fVariations.SetIsCountingVariation(false);
  }
}

void _TBaseVariationTable::InternalUpdateVariations(bool deleting) {
  if (!VariationsActive()) return;
  CreateTableInvariation();
  auto& row = static_cast<INVariationTransObject&>(*fVariationObj);
  int32_t recordId, lineId;
  RowKey(recordId, lineId);
  TzvTable& t = *fTableINVariationTrans;
  t.SetIndexNumber(1);
  t.SetRange({Variant(fMasterVariationTableId), Variant(recordId), Variant(lineId)});
  for (t.First(); !t.Eof();) t.Delete();
  t.CancelRange();
  if (deleting) return;
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    if (IsZero(item->Quantity()) && IsZero(item->InventOnHand()) && IsZero(item->QuantityDelivered()))
      continue;
    t.Insert();
    row.MasterTableId->SetAsInteger(fMasterVariationTableId);
    row.MasterTableRecId->SetAsInteger(recordId);
    if (!fRecordId) row.MasterTableLineId->SetAsInteger(lineId);
    row.SubGroup1->SetAsString(item->SubGroup1());
    row.SubGroup2->SetAsString(item->SubGroup2());
    row.Quantity->SetAsFloat(item->Quantity());
    row.QuantityDelivered->SetAsFloat(item->QuantityDelivered());
    row.TransType->SetAsInteger(fVariationTransType);
    if (ItemCodeField()) row.ItemCode->SetAsString(ItemCodeField()->AsString());
    if (fWareHouseField) row.Warehouse->SetAsString(fWareHouseField->AsString());
    if (fNumberOfPackagesField) row.NumberOfPackages->SetAsFloat(fNumberOfPackagesField->AsFloat());
    if (fNetWeightField) row.NetWeight->SetAsFloat(fNetWeightField->AsFloat());
    t.Post();
  }
}

void _TBaseVariationTable::InternalCancel() {
  _TTableBaseSerial::InternalCancel();
  InternalGetVariation();
}

void _TBaseVariationTable::InternalEdit() {
  _TTableBaseSerial::InternalEdit();
  InternalGetVariation();
}

void _TBaseVariationTable::InternalInsert() {
  _TTableBaseSerial::InternalInsert();
  fVariations.Clear();
}

void _TBaseVariationTable::InternalPost() {
  if (!VariationsActive()) {
    _TTableBaseSerial::InternalPost();
    return;
  }
  RunInTransaction(Database(), [&] {
    _TTableBaseSerial::InternalPost();
    InternalUpdateVariations(false);
  });
}

void _TBaseVariationTable::InternalDelete() {
  if (!VariationsActive()) {
    _TTableBaseSerial::InternalDelete();
    return;
  }
  RunInTransaction(Database(), [&] {
    InternalUpdateVariations(true);
    _TTableBaseSerial::InternalDelete();
  });
}

std::unique_ptr<TVariationCollection> _TBaseVariationTable::GetVariation() const {
  if (!(fVariationsActive && const_cast<_TBaseVariationTable*>(this)->TableIsBasedOnVariations()) ||
      fVariations.Count() == 0)
    return nullptr;
  auto copy = std::make_unique<TVariationCollection>();
  copy->AssignVariationCollection(&fVariations);
  return copy;
}

void _TBaseVariationTable::SetVariation(const TVariationCollection& collection) {
  if (VariationsActive()) fVariations.AssignVariationCollection(&collection);
}

TVariationItem* _TBaseVariationTable::AddVariation(const std::string& subGroup1,
                                                   const std::string& subGroup2, double quantity,
                                                   double delivered) {
  if (!VariationsActive()) return nullptr;
  return fVariations.AddVariationItem(subGroup1, subGroup2, quantity, delivered, 0, false);
}

void _TBaseVariationTable::DeliverVariation(const TVariationCollection* added) {
  if (!VariationsActive()) return;
  if (added) {
    TVariationCollection deliveredOnly;
    deliveredOnly.AssignVariationCollection(added);
    for (int i = 0; i < deliveredOnly.Count(); ++i) deliveredOnly.GetVariationItems(i)->SetQuantity(0);
    fVariations.AddVariationCollection(&deliveredOnly);
  }
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    item->SetQuantity(item->Quantity() + item->QuantityDelivered());
    item->SetQuantityDelivered(0);
  }
}

void _TBaseVariationTable::AfterDeliverVariation() {
  if (!VariationsActive()) return;
  int32_t transfer = 0, zeroDelivered = 0;
  if (fMasterVariationTableId == IDTABLEPOHEAD) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    transfer = db.GetGeCtrlNumber(kPoTransfer);
    zeroDelivered = db.GetGeCtrlNumber(kPoDeliveredQuantityZeroOnPoOrder);
  }
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    item->SetQuantity(item->Quantity() - item->QuantityDelivered());
    item->SetQuantityDelivered(item->Quantity());
    if (transfer == 1) {
      if (zeroDelivered != 0) item->SetQuantityDelivered(0);
    } else if (transfer == 2) {
      item->SetQuantity(0);
      item->SetQuantityDelivered(0);
    }
  }
}

void _TBaseVariationTable::PostedDeliverVariation(const TVariationCollection& variations) {
  if (!VariationsActive()) return;
  fVariations.AssignVariationCollection(&variations);
  for (int i = 0; i < fVariations.Count(); ++i) {
    TVariationItem* item = fVariations.GetVariationItems(i);
    item->SetQuantity(item->QuantityDelivered());
  }
}

std::string _TBaseVariationTable::VariationValidateMessage(std::vector<std::string>* warnings,
                                                           bool checkDelivered, bool debitCredit,
                                                           bool allowXSerials) {
  std::string text;
  const TSerialNumberCollection& serials = SerialNumbers();
  if (SerialActive() && fQuantityField && CheckQuantityOnSerials()) {
    const int32_t quantity = std::abs(static_cast<int32_t>(fQuantityField->AsFloat()));
    if (quantity != serials.Count())
      text = zvFormatString("Misræmi á fjölda [%s] og fjölda seríalnúmera [%s]!",
                            {std::to_string(quantity), std::to_string(serials.Count())}, 3039823);
    const std::string itemCode = ItemCodeField() ? ItemCodeField()->AsString() : std::string();
    for (int i = 0; i < serials.Count(); ++i) {
      const std::string& serial = serials.GetSerialNumberItem(i)->SerialNumber();
      if (StringMin(serial, "X") == 0) {
        if (!allowXSerials)
          AddLine(text, zvFormatString("Ekki er leyfilegt að skrá á seríalnúmer \"X\" vörunúmer \"%s\"",
                                       {itemCode}, 3040332));
        continue;
      }
      for (int j = i + 1; j < serials.Count(); ++j)
        if (StringMin(serial, serials.GetSerialNumberItem(j)->SerialNumber()) == 0)
          AddLine(text, zvFormatString("Ekki er leyfilegt að skrá sama seríalnúmer \"%s\" oftar en einu sinni",
                                       {serial}, 3040216));
    }
    if (!text.empty() && GetDefaultDatabase(*this).GetGeCtrlNumber(kInStrictSerialChecking) == 0) {
      if (warnings) warnings->push_back(text);
      text.clear();
    }
  }
  if (!VariationsActive() || !fQuantityField || !ItemCodeField()) return text;
  InItemObject* item = FindItemCard(ItemCodeField()->AsString());
  if (!item || item->Variation->AsString().empty()) return text;
  const double quantity = fQuantityField->AsFloat();
  const double sum = fVariations.QuantitySum();
  if (!IsZero(debitCredit ? sum + quantity : sum - quantity))
    AddLine(text, zvFormatString("Mismunur á skráðum afbrigðum [%s] og magni [%s]", {Two(sum), Two(quantity)},
                                 3020753));
  if (checkDelivered && fQuantityDeliveredField) {
    const double deliveredSum = fVariations.QuantityDeliverdedSum();
    const double delivered = fQuantityDeliveredField->AsFloat();
    if (NotZero(deliveredSum - delivered))
      AddLine(text, zvFormatString("Mismunur á afhentum afbrigðum [%s] og afhentu magni [%s]",
                                   {Two(deliveredSum), Two(delivered)}, 3031619));
    for (int i = 0; i < fVariations.Count(); ++i) {
      TVariationItem* v = fVariations.GetVariationItems(i);
      const std::string prefix = "[" + v->SubGroup1() + "] ";
      if (v->Quantity() * v->QuantityDelivered() < 0) {
        AddLine(text, prefix + zvFormatString("Afhent afbrigði [%s] þarf að hafa sama tölugildi og afhen magn [%s]",
                                              {Two(v->QuantityDelivered()), Two(v->Quantity())}, 3031620));
        break;
      }
      if (std::fabs(v->QuantityDelivered()) > std::fabs(v->Quantity())) {
        AddLine(text, prefix + zvFormatString("Ekki má afhenda fleiri afbriðgi [%s] en afhent magn [%s]",
                                              {Two(v->QuantityDelivered()), Two(v->Quantity())}, 3031621));
        break;
      }
    }
  }
  return text;
}

}  // namespace zv
