#pragma once
// The item variations of a line (two variation dimensions with ordered, delivered and counted
// quantities) and the serial numbers an item line carries.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TVariationCollection;

// One variation of a line: the first dimension is required, the second may be empty.
class TVariationItem {
public:
  explicit TVariationItem(TVariationCollection* collection) : fCollection(collection) {}

  const std::string& SubGroup1() const { return fSubGroup1; }
  void SetSubGroup1(std::string_view v) { fSubGroup1 = std::string(v); }
  const std::string& SubGroup2() const { return fSubGroup2; }
  void SetSubGroup2(std::string_view v) { fSubGroup2 = std::string(v); }
  double Quantity() const { return fQuantity; }
  void SetQuantity(double v) { fQuantity = v; }
  double QuantityDelivered() const { return fQuantityDelivered; }
  void SetQuantityDelivered(double v) { fQuantityDelivered = v; }
  // Stock on hand, used in counting.
  double InventOnHand() const { return fInventOnHand; }
  void SetInventOnHand(double v) { fInventOnHand = v; }
  const std::string& BarCode() const { return fBarCode; }
  void SetBarCode(std::string_view v) { fBarCode = std::string(v); }

  // "Group1:Group2=quantity" (":Group2" only when there is one), the quantity with one decimal
  // and its sign after it; in a counting collection the quantity less the stock on hand. Empty
  // when that quantity is zero.
  std::string GetAsString() const;
  std::string AsString() const { return GetAsString(); }
  // The same of the delivered quantity, followed by " - Afhent:" and the same text again.
  std::string GetDeliveredAsString() const;
  std::string DeliveredAsString() const { return GetDeliveredAsString(); }

  TVariationCollection* Collection() const { return fCollection; }

private:
  std::string PartText(double quantity) const;

  TVariationCollection* fCollection;
  std::string fSubGroup1;
  std::string fSubGroup2;
  double fQuantity = 0;
  double fQuantityDelivered = 0;
  double fInventOnHand = 0;
  std::string fBarCode;
};

// The variations of a line, in the order they were added. Sub-groups are matched without regard
// to case (Icelandic order). Owns its items; neither copied nor moved (items point back to it).
// One thread at a time.
class TVariationCollection {
public:
  TVariationCollection() = default;
  TVariationCollection(const TVariationCollection&) = delete;
  TVariationCollection& operator=(const TVariationCollection&) = delete;

  // Finds the variation of the two sub-groups or appends a new one, then adds the quantities and
  // either subtracts the on-hand quantity from the item's or sets the item's to it. Throws
  // zv::Exception for an empty SubGroup1 (the appended item stays, empty).
  TVariationItem* AddVariationItem(std::string_view SubGroup1, std::string_view SubGroup2, double Quantity,
                                   double QuantityDelivered, double InventOnHandForInventoryCount,
                                   bool SubstractInventOnHand);
  // Appends an empty item.
  TVariationItem* AddVariationItem();
  // As AddVariationItem, but sets the quantity and leaves the other values.
  TVariationItem* UpdateVariationItem(std::string_view SubGroup1, std::string_view SubGroup2, double Quantity);
  // The first item of the sub-groups, or nullptr.
  TVariationItem* GetVariationItem(std::string_view SubGroup1, std::string_view SubGroup2) const;
  TVariationItem* GetVariationItem(std::string_view SubGroup1) const;
  // The item at the index; throws zv::Exception outside the collection.
  TVariationItem* GetVariationItems(int index) const;
  TVariationItem* VariationItems(int index) const { return GetVariationItems(index); }
  int Count() const { return int(fItems.size()); }
  void Clear() { fItems.clear(); }

  // Empties this collection, then adds the items of the other (when given), on-hand quantities
  // set, not subtracted.
  void AssignVariationCollection(const TVariationCollection* Collection);
  // Adds the items of the other collection in the same way, summing equal sub-group pairs.
  void AddVariationCollection(const TVariationCollection* Collection);
  // The same, then frees the collection (FreeAfter).
  void AddVariationCollection(std::unique_ptr<TVariationCollection> Collection);

  // The quantities summed; a counting collection sums the quantity less the stock on hand.
  double QuantitySum() const;
  double QuantityFromCountingSum() const;
  double CountingSum() const;
  double QuantityDeliverdedSum() const;
  // Negates the quantity and the delivered quantity of every item.
  void ChangeVariationItemsSign();

  // The items' texts joined by "; ", empty ones left out.
  std::string GetAsString() const;
  std::string AsString() const { return GetAsString(); }
  // "Group1:Group2=delivered" of the items with a delivered quantity, joined by "; ".
  std::string GetDeliveredAsString() const;
  std::string DeliveredAsString() const { return GetDeliveredAsString(); }

  bool IsCountingVariation() const { return fIsCountingVariation; }
  void SetIsCountingVariation(bool v) { fIsCountingVariation = v; }
  const std::string& VarGroup() const { return fVarGroup; }
  void SetVarGroup(std::string_view v) { fVarGroup = std::string(v); }

private:
  TVariationItem* FindOrAppend(std::string_view SubGroup1, std::string_view SubGroup2);

  std::vector<std::unique_ptr<TVariationItem>> fItems;
  bool fIsCountingVariation = false;
  std::string fVarGroup;
};

// One serial number of an item line.
class TSerialNumberItem {
public:
  const std::string& SerialNumber() const { return fSerialNumber; }
  void SetSerialNumber(std::string_view v) { fSerialNumber = std::string(v); }
  std::uint32_t Date() const { return fDate; }  // packed date
  void SetDate(std::uint32_t v) { fDate = v; }
  const std::string& Description() const { return fDescription; }
  void SetDescription(std::string_view v) { fDescription = std::string(v); }
  const std::string& ItemCode() const { return fItemCode; }
  void SetItemCode(std::string_view v) { fItemCode = std::string(v); }
  std::uint32_t WarrantyEnd() const { return fWarrantyEnd; }  // packed date
  void SetWarrantyEnd(std::uint32_t v) { fWarrantyEnd = v; }

private:
  std::string fSerialNumber;
  std::uint32_t fDate = 0;
  std::string fDescription;
  std::string fItemCode;
  std::uint32_t fWarrantyEnd = 0;
};

// The serial numbers of a line, in the order added. Owns its items. One thread at a time.
class TSerialNumberCollection {
public:
  // Appends an item with the four values; a serial number of nothing but blanks adds nothing and
  // answers nullptr.
  TSerialNumberItem* AddSerialNumberItem(std::string_view ItemCode, std::string_view SerialNumber,
                                         std::string_view Description, std::uint32_t WarrantyEnd);
  // Appends an empty item.
  TSerialNumberItem* AddSerialNumberItem();
  // Adds the items of the other collection (when given) with AddSerialNumberItem.
  void AddSerialNumberCollection(const TSerialNumberCollection* Collection);
  // The same, then frees the collection (FreeAfter).
  void AddSerialNumberCollection(std::unique_ptr<TSerialNumberCollection> Collection);
  // Empties this collection, then adds the other's items.
  void AssignSerialNumberCollection(const TSerialNumberCollection* Collection);
  // Same size, and every item here has one there with equal item code, serial number and
  // description (without regard to case) and equal warranty end.
  bool IsIdentical(const TSerialNumberCollection& CompareWith) const;
  // The item at the index; throws zv::Exception outside the collection.
  TSerialNumberItem* GetSerialNumberItem(int index) const;
  TSerialNumberItem* SerialNumberItems(int index) const { return GetSerialNumberItem(index); }
  int Count() const { return int(fItems.size()); }
  void Clear() { fItems.clear(); }

private:
  std::vector<std::unique_ptr<TSerialNumberItem>> fItems;
};

}  // namespace zv
