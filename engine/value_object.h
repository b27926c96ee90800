// Value objects: a collection item that publishes the values of one record as named properties,
// so business code can carry a record around without its table. A subclass publishes its members
// in its constructor; copies between tables and value objects go through the published
// properties by name (zv_table_assign.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"

namespace zv {

class TzvTable;

// Raised for a property an object lacks or a value its property cannot take; copies skip it.
class EPropertyError : public Exception {
public:
  using Exception::Exception;
  ~EPropertyError() override;
};

// The kind of a published property.
enum class TPropertyKind { Integer, Int64, Float, DateTime, Boolean, String, TimeStamp };

// An item with published properties. Properties are listed in publication order; the object
// owns nothing behind them (they point at its own members). Not copyable; one thread.
class TCollectionItem {
public:
  struct TPublishedProperty {
    std::string Name;
    TPropertyKind Kind;
    std::function<Variant()> Get;
    std::function<void(const Variant&)> Set;
    TzvTimeStamp* Stamp = nullptr;  // the member of a time-stamp property
  };

  TCollectionItem() = default;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;
  virtual ~TCollectionItem();

  // The class name shown in messages.
  virtual std::string ClassName() const { return "TCollectionItem"; }
  const std::vector<TPublishedProperty>& PublishedProperties() const { return properties_; }
  // The property of that name (StringMin), or none.
  const TPublishedProperty* FindProperty(std::string_view name) const;
  // Reads / writes a property; EPropertyError for a missing property or a value it cannot take.
  Variant GetPropValue(std::string_view name) const;
  void SetPropValue(std::string_view name, const Variant& value);

protected:
  void Publish(const std::string& name, int32_t& member);
  void Publish(const std::string& name, int64_t& member);
  void Publish(const std::string& name, double& member, bool dateTime = false);
  void Publish(const std::string& name, bool& member);
  void Publish(const std::string& name, std::string& member);
  void Publish(const std::string& name, TzvTimeStamp& member);

private:
  std::vector<TPublishedProperty> properties_;
};

// Writes / reads a time stamp held by the item's published property of that name (StringMin);
// without such a property the write does nothing and the read gives time 0 and date 0.
void AssignTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, const TzvTimeStamp& stamp);
void ReturnTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, TzvTimeStamp& stamp);

// The base of the value objects of records: publishes the flags "_ReadFromDB" and "_Deleted"
// and knows the table it was last copied with (not owned).
class TBaseValueObject : public TCollectionItem {
public:
  TBaseValueObject();
  ~TBaseValueObject() override;
  std::string ClassName() const override { return "TBaseValueObject"; }
  TzvTable* Table() const { return fTable; }
  void SetTable(TzvTable* table) { fTable = table; }
  bool ReadFromDB() const { return f_ReadFromDB; }
  bool Deleted() const { return f_Deleted; }
  std::string StringTag;

private:
  bool f_ReadFromDB = false;
  bool f_Deleted = false;
  TzvTable* fTable = nullptr;
};

}  // namespace zv
