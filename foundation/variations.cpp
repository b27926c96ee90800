// Variation and serial-number collections.

#include "foundation/variations.h"

#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

// The negative test must come first, since the cast would turn -1 into a huge number. With a count
// of 3, the indexes 0 to 2 pass.
void VariationsCheckIndex(int index, std::size_t count) {
  if (index < 0 || std::size_t(index) >= count)
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// True for the empty text too. Only the space character counts as blank; a tab does not.
bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// ---- variation item ----

std::string TVariationItem::PartText(double quantity) const {
  // Sub-groups Red and XL give "Red:XL=" followed by the number; without a second sub-group the
  // colon is left out as well.
  std::string text = fSubGroup1;
  if (!fSubGroup2.empty()) text += ":" + fSubGroup2;
  text += "=" + FormatNumber(quantity, 1, true);
  return text;
}

std::string TVariationItem::GetAsString() const {
  // An item without a collection is treated as not counting. In a counting collection a quantity
  // of 7 with 5 on hand is shown as 2, and 5 with 5 on hand gives the empty text.
  const bool counting = fCollection && fCollection->IsCountingVariation();
  const double quantity = counting ? fQuantity - fInventOnHand : fQuantity;
  if (IsZero(quantity)) return {};
  return PartText(quantity);
}

std::string TVariationItem::GetDeliveredAsString() const {
  if (IsZero(fQuantityDelivered)) return {};
  // The delivered quantity is shown as it stands, whether or not the collection is counting.
  const std::string text = PartText(fQuantityDelivered);
  return text + " - " + zvFormatString("Afhent:%s", {text}, 3033335);
}

// ---- variation collection ----

TVariationItem* TVariationCollection::AddVariationItem() {
  // Items live on the heap behind unique_ptr, so pointers handed out stay valid while the vector
  // grows; Clear and AssignVariationCollection end them. The item gets this collection as its
  // owner so that it can read the counting flag.
  fItems.push_back(std::make_unique<TVariationItem>(this));
  return fItems.back().get();
}

TVariationItem* TVariationCollection::FindOrAppend(std::string_view SubGroup1, std::string_view SubGroup2) {
  TVariationItem* item = GetVariationItem(SubGroup1, SubGroup2);
  if (!item) item = AddVariationItem();
  if (SubGroup1.empty()) {
    throw Exception(
        zvFormatString("Afbrigði 1 má ekki vera tómt. Sjá MiscCons.TVariationCollection.AddVariationItem", {}, 3045528));
  }
  // A found item is renamed too, so the latest spelling wins: looking up RED finds Red and then
  // stores RED.
  item->SetSubGroup1(SubGroup1);
  item->SetSubGroup2(SubGroup2);
  return item;
}

TVariationItem* TVariationCollection::AddVariationItem(std::string_view SubGroup1, std::string_view SubGroup2,
                                                       double Quantity, double QuantityDelivered,
                                                       double InventOnHandForInventoryCount,
                                                       bool SubstractInventOnHand) {
  TVariationItem* item = FindOrAppend(SubGroup1, SubGroup2);
  item->SetQuantity(item->Quantity() + Quantity);
  item->SetQuantityDelivered(item->QuantityDelivered() + QuantityDelivered);
  // With 10 on hand and a value of 4, subtracting leaves 6, while setting leaves 4. A new item
  // starts from 0.
  if (SubstractInventOnHand) item->SetInventOnHand(item->InventOnHand() - InventOnHandForInventoryCount);
  else item->SetInventOnHand(InventOnHandForInventoryCount);
  return item;
}

TVariationItem* TVariationCollection::UpdateVariationItem(std::string_view SubGroup1, std::string_view SubGroup2,
                                                          double Quantity) {
  TVariationItem* item = FindOrAppend(SubGroup1, SubGroup2);
  // Replaces the quantity where AddVariationItem would sum it; a new item keeps zero delivered and
  // on hand.
  item->SetQuantity(Quantity);
  return item;
}

TVariationItem* TVariationCollection::GetVariationItem(std::string_view SubGroup1, std::string_view SubGroup2) const {
  for (const auto& item : fItems)
    if (StringMin(item->SubGroup1(), SubGroup1) == 0 && StringMin(item->SubGroup2(), SubGroup2) == 0)
      return item.get();
  return nullptr;
}

TVariationItem* TVariationCollection::GetVariationItem(std::string_view SubGroup1) const {
  // The second sub-group is ignored, so with Red:S and Red:XL the one added first is returned.
  for (const auto& item : fItems)
    if (StringMin(item->SubGroup1(), SubGroup1) == 0) return item.get();
  return nullptr;
}

TVariationItem* TVariationCollection::GetVariationItems(int index) const {
  VariationsCheckIndex(index, fItems.size());
  return fItems[std::size_t(index)].get();
}

void TVariationCollection::AssignVariationCollection(const TVariationCollection* Collection) {
  if (Collection == this) return;  // emptying first would lose what is to be copied
  // Only items are replaced: the counting flag and VarGroup keep their values here. A null
  // Collection leaves this one empty.
  fItems.clear();
  AddVariationCollection(Collection);
}

void TVariationCollection::AddVariationCollection(const TVariationCollection* Collection) {
  if (!Collection) return;
  const std::size_t count = Collection->fItems.size();  // adding to itself must not run on
  for (std::size_t i = 0; i < count; ++i) {
    const TVariationItem& from = *Collection->fItems[i];
    // When a collection is added to itself, each item finds itself and doubles, 3 becoming 6. That
    // works because the quantities are passed by value and the setters build a new string before
    // replacing the one the view points into. On-hand is set, so for a repeated pair the last
    // value holds.
    AddVariationItem(from.SubGroup1(), from.SubGroup2(), from.Quantity(), from.QuantityDelivered(),
                     from.InventOnHand(), false);
  }
}

void TVariationCollection::AddVariationCollection(std::unique_ptr<TVariationCollection> Collection) {
  // The parameter owns the other collection, so it is freed on return and also when adding throws.
  AddVariationCollection(Collection.get());
}

double TVariationCollection::QuantitySum() const {
  // Uses the same rule as the item's GetAsString, so the sum agrees with the quantities shown.
  return fIsCountingVariation ? QuantityFromCountingSum() : CountingSum();
}

double TVariationCollection::QuantityFromCountingSum() const {
  double sum = 0;
  // Differences may cancel out: 7 counted with 5 on hand and 4 with 6 on hand sum to 0.
  for (const auto& item : fItems) sum += item->Quantity() - item->InventOnHand();
  return sum;
}

double TVariationCollection::CountingSum() const {
  double sum = 0;
  for (const auto& item : fItems) sum += item->Quantity();
  return sum;
}

double TVariationCollection::QuantityDeliverdedSum() const {
  double sum = 0;
  for (const auto& item : fItems) sum += item->QuantityDelivered();
  return sum;
}

// The on-hand quantity keeps its sign; calling this twice restores the quantities.
void TVariationCollection::ChangeVariationItemsSign() {
  for (auto& item : fItems) {
    item->SetQuantity(-item->Quantity());
    item->SetQuantityDelivered(-item->QuantityDelivered());
  }
}

std::string TVariationCollection::GetAsString() const {
  std::string out;
  for (const auto& item : fItems) {
    const std::string text = item->GetAsString();
    // Skipped before the separator is added, so items without text leave no stray "; ".
    if (text.empty()) continue;
    if (!out.empty()) out += "; ";
    out += text;
  }
  return out;
}

std::string TVariationCollection::GetDeliveredAsString() const {
  std::string out;
  for (const auto& item : fItems) {
    if (IsZero(item->QuantityDelivered())) continue;
    if (!out.empty()) out += "; ";
    // Built here because the item's own delivered text repeats itself after "Afhent:".
    out += item->SubGroup1();
    if (!item->SubGroup2().empty()) out += ":" + item->SubGroup2();
    out += "=" + FormatNumber(item->QuantityDelivered(), 1, true);
  }
  return out;
}

// ---- serial numbers ----

TSerialNumberItem* TSerialNumberCollection::AddSerialNumberItem() {
  fItems.push_back(std::make_unique<TSerialNumberItem>());
  return fItems.back().get();
}

TSerialNumberItem* TSerialNumberCollection::AddSerialNumberItem(std::string_view ItemCode,
                                                                std::string_view SerialNumber,
                                                                std::string_view Description,
                                                                std::uint32_t WarrantyEnd) {
  // Tested before anything is appended, so a refused number leaves no empty item behind. Callers
  // must be ready for nullptr.
  if (Blank(SerialNumber)) return nullptr;
  TSerialNumberItem* item = AddSerialNumberItem();
  item->SetItemCode(ItemCode);
  item->SetSerialNumber(SerialNumber);
  item->SetDescription(Description);
  item->SetWarrantyEnd(WarrantyEnd);
  return item;
}

void TSerialNumberCollection::AddSerialNumberCollection(const TSerialNumberCollection* Collection) {
  if (!Collection) return;
  // Fixed before the loop so that adding a collection to itself ends: 2 items become 4. Equal
  // numbers are not merged, and blank ones are dropped on the way.
  const std::size_t count = Collection->fItems.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The reference stays valid while fItems grows, since only the pointers move and not the
    // items.
    const TSerialNumberItem& from = *Collection->fItems[i];
    AddSerialNumberItem(from.ItemCode(), from.SerialNumber(), from.Description(), from.WarrantyEnd());
  }
}

void TSerialNumberCollection::AddSerialNumberCollection(std::unique_ptr<TSerialNumberCollection> Collection) {
  AddSerialNumberCollection(Collection.get());
}

void TSerialNumberCollection::AssignSerialNumberCollection(const TSerialNumberCollection* Collection) {
  // Without this test, clearing would destroy the items about to be copied.
  if (Collection == this) return;
  fItems.clear();
  AddSerialNumberCollection(Collection);
}

bool TSerialNumberCollection::IsIdentical(const TSerialNumberCollection& CompareWith) const {
  if (fItems.size() != CompareWith.fItems.size()) return false;
  for (const auto& mine : fItems) {
    bool found = false;
    for (const auto& theirs : CompareWith.fItems) {
      // Order does not matter, as each item here is searched for among all of theirs. The Date
      // value takes no part in the comparison.
      if (StringMin(mine->ItemCode(), theirs->ItemCode()) == 0 &&
          StringMin(mine->SerialNumber(), theirs->SerialNumber()) == 0 &&
          StringMin(mine->Description(), theirs->Description()) == 0 && mine->WarrantyEnd() == theirs->WarrantyEnd()) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

TSerialNumberItem* TSerialNumberCollection::GetSerialNumberItem(int index) const {
  VariationsCheckIndex(index, fItems.size());
  return fItems[std::size_t(index)].get();
}

}  // namespace zv
