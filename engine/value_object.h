// Value objects: a collection item that publishes the values of one record as named properties,
// so business code can carry a record around without its table. A value object class declares its
// fields once, as a list of names and kinds (ZV_VALUE_OBJECT below), the way a record layout
// declares its fields; copies between tables, record objects and value objects go through the
// published properties by name (zv_table_assign.cpp, and AssignValuesByName here).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  const std::vector<TPublishedProperty>& PublishedProperties() const { return fProperties; }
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
  std::vector<TPublishedProperty> fProperties;
};

// Writes / reads a time stamp held by the item's published property of that name (StringMin);
// without such a property the write does nothing and the read gives time 0 and date 0.
void AssignTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, const TzvTimeStamp& stamp);
void ReturnTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, TzvTimeStamp& stamp);

// Each published property of `to` that `from` publishes under the same name (StringMin) takes
// from's value: time stamps as they are, a time stamp and a date-time converted, other values
// through the receiving property's conversion. The flags "_ReadFromDB" and "_Deleted" stay with
// each object. A value `to` cannot take is skipped, as the copies into fields skip them.
void AssignValuesByName(const TCollectionItem& from, TCollectionItem& to);

class TBaseValueCollection;

// The base of the value objects of records: publishes the flags "_ReadFromDB" and "_Deleted"
// and knows the table it was last copied with (not owned) and the collection it belongs to.
class TBaseValueObject : public TCollectionItem {
public:
  TBaseValueObject();
  ~TBaseValueObject() override;
  std::string ClassName() const override { return "TBaseValueObject"; }
  TzvTable* Table() const { return fTable; }
  void SetTable(TzvTable* table) { fTable = table; }
  bool ReadFromDB() const { return f_ReadFromDB; }
  bool Deleted() const { return f_Deleted; }
  // The collection that owns this item; none for an item of its own.
  TBaseValueCollection* Collection() const { return fCollection; }
  std::string StringTag;

  // Copies every published property of `source`, an object of the same class, position by
  // position. Raises zv::Exception "TBaseValueObject.AssignValues must be same class" for another
  // class and "TBaseValueObject.AssignValues not same prop count" when the two publish a
  // different number of properties of some kind (time stamps not counted; they are copied too).
  void AssignValues(const TBaseValueObject& source);
  // Copies the record header by name: RecordId as an integer, RecordCreator and RecordModifier
  // as texts, RecordCreated and RecordModified as date-time values (a time-stamp property on
  // either side is converted). A header property either object lacks raises EPropertyError.
  void CopyCommonFields(const TCollectionItem& source);
  // Whether the current record of the object's table is locked by any connection, its own
  // included (the database's RecordLocked); false without a table or without a database.
  bool RecordLocked() const;

private:
  friend class TBaseValueCollection;
  bool f_ReadFromDB = false;
  bool f_Deleted = false;
  TzvTable* fTable = nullptr;
  TBaseValueCollection* fCollection = nullptr;
};

// Makes an empty value object of class T: the item class of a collection.
template <typename T>
std::unique_ptr<TBaseValueObject> MakeValueObject() {
  return std::make_unique<T>();
}

// Value objects of one class, owned by the collection, in the order they were added. `Tag` is a
// free slot for the caller (a query keeps its table there); the collection never reads it.
// Not copyable; one thread.
class TBaseValueCollection {
public:
  using TItemClass = std::unique_ptr<TBaseValueObject> (*)();

  explicit TBaseValueCollection(TItemClass itemClass);
  TBaseValueCollection(const TBaseValueCollection&) = delete;
  TBaseValueCollection& operator=(const TBaseValueCollection&) = delete;
  ~TBaseValueCollection();

  // A new empty item of the collection's class at the end; the collection owns it.
  TBaseValueObject& Add();
  int Count() const { return static_cast<int>(fItems.size()); }
  // The item at `index`; std::out_of_range outside the collection.
  TBaseValueObject& Items(int index) const { return *fItems.at(static_cast<size_t>(index)); }
  // Frees the item at `index` (std::out_of_range outside); later items move up.
  void Delete(int index);
  void Clear();
  intptr_t Tag = 0;

private:
  TItemClass fItemClass;
  std::vector<std::unique_ptr<TBaseValueObject>> fItems;
};

}  // namespace zv

// Declares a value object's fields once: FIELDS(V) lists V(Name, Kind) per field, Kind being one
// of Integer, Int64, Float, DateTime, Boolean, String, TimeStamp. ZV_VALUE_OBJECT(Class, FIELDS)
// inside the class body gives the members (zero, empty), a constructor that publishes them in list
// order under their names, and ClassName. Classes that need a constructor of their own use
// ZV_VALUE_MEMBERS and call ZV_VALUE_PUBLISH_ALL in it.
#define ZV_VALUE_TYPE_Integer int32_t
#define ZV_VALUE_TYPE_Int64 int64_t
#define ZV_VALUE_TYPE_Float double
#define ZV_VALUE_TYPE_DateTime double
#define ZV_VALUE_TYPE_Boolean bool
#define ZV_VALUE_TYPE_String std::string
#define ZV_VALUE_TYPE_TimeStamp ::zv::TzvTimeStamp
#define ZV_VALUE_PUBLISH_Integer(name) Publish(#name, name);
#define ZV_VALUE_PUBLISH_Int64(name) Publish(#name, name);
#define ZV_VALUE_PUBLISH_Float(name) Publish(#name, name);
#define ZV_VALUE_PUBLISH_DateTime(name) Publish(#name, name, true);
#define ZV_VALUE_PUBLISH_Boolean(name) Publish(#name, name);
#define ZV_VALUE_PUBLISH_String(name) Publish(#name, name);
#define ZV_VALUE_PUBLISH_TimeStamp(name) Publish(#name, name);
#define ZV_VALUE_MEMBER(name, kind) ZV_VALUE_TYPE_##kind name{};
#define ZV_VALUE_PUBLISH(name, kind) ZV_VALUE_PUBLISH_##kind(name)
#define ZV_VALUE_MEMBERS(FIELDS) FIELDS(ZV_VALUE_MEMBER)
#define ZV_VALUE_PUBLISH_ALL(FIELDS) FIELDS(ZV_VALUE_PUBLISH)
#define ZV_VALUE_OBJECT(Class, FIELDS)                                  \
public:                                                                 \
  Class() { ZV_VALUE_PUBLISH_ALL(FIELDS) }                              \
  std::string ClassName() const override { return #Class; }            \
  ZV_VALUE_MEMBERS(FIELDS)

// A value object of a whole record layout, from the field list that declares the layout
// (F(Name, idtType, size, ...)): ZV_LAYOUT_VALUE_MEMBER and ZV_LAYOUT_VALUE_PUBLISH map each
// field's data type to its kind. Memo fields (the record's filler among them) carry no value; a
// data type without a kind here stops the compile.
#define ZV_LAYOUT_VALUE_MEMBER(name, type, ...) ZV_LAYOUT_VALUE_##type(ZV_VALUE_MEMBER, name)
#define ZV_LAYOUT_VALUE_PUBLISH(name, type, ...) ZV_LAYOUT_VALUE_##type(ZV_VALUE_PUBLISH, name)
#define ZV_LAYOUT_VALUE_idtZString(M, name) M(name, String)
#define ZV_LAYOUT_VALUE_idtLString(M, name) M(name, String)
#define ZV_LAYOUT_VALUE_idtDashedCode(M, name) M(name, String)
#define ZV_LAYOUT_VALUE_idtChar(M, name) M(name, String)
#define ZV_LAYOUT_VALUE_idtZStringIdNumber(M, name) M(name, String)
#define ZV_LAYOUT_VALUE_idtPassword(M, name) M(name, String)
#define ZV_LAYOUT_VALUE_idtByte(M, name) M(name, Integer)
#define ZV_LAYOUT_VALUE_idtShortInt(M, name) M(name, Integer)
#define ZV_LAYOUT_VALUE_idtSmallInt(M, name) M(name, Integer)
#define ZV_LAYOUT_VALUE_idtWord(M, name) M(name, Integer)
#define ZV_LAYOUT_VALUE_idtInteger(M, name) M(name, Integer)
#define ZV_LAYOUT_VALUE_idtLongInt(M, name) M(name, Integer)
#define ZV_LAYOUT_VALUE_idtCombo(M, name) M(name, Integer)
#define ZV_LAYOUT_VALUE_idtLongWord(M, name) M(name, Int64)
#define ZV_LAYOUT_VALUE_idtLargeInt(M, name) M(name, Int64)
#define ZV_LAYOUT_VALUE_idtSingle(M, name) M(name, Float)
#define ZV_LAYOUT_VALUE_idtDouble(M, name) M(name, Float)
#define ZV_LAYOUT_VALUE_idtDate(M, name) M(name, DateTime)
#define ZV_LAYOUT_VALUE_idtTime(M, name) M(name, DateTime)
#define ZV_LAYOUT_VALUE_idtDateTime(M, name) M(name, DateTime)
#define ZV_LAYOUT_VALUE_idtBoolean(M, name) M(name, Boolean)
#define ZV_LAYOUT_VALUE_idtLongBool(M, name) M(name, Boolean)
#define ZV_LAYOUT_VALUE_idtTimeStamp(M, name) M(name, TimeStamp)
#define ZV_LAYOUT_VALUE_idtMemo(M, name)
#define ZV_LAYOUT_VALUE_OBJECT(Class, FIELDS)                           \
public:                                                                 \
  Class() { FIELDS(ZV_LAYOUT_VALUE_PUBLISH) }                           \
  std::string ClassName() const override { return #Class; }            \
  FIELDS(ZV_LAYOUT_VALUE_MEMBER)
