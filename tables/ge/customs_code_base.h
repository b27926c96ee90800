// The customs-code base: the public tariff's codes, imports and exports alike, each taking its
// customs-code category. The tariff code tables of this module derive from it.
#pragma once

#include <cstdint>
#include <memory>

#include "tables/base/small_bases.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CUSTCODE_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(CustNumber, idtZString, 21)               \
  F(Description, idtZString, 256)             \
  F(MiscInfoText, idtZString, 256)            \
  F(TollKrit, idtZString, 11)                 \
  F(GefaUppfastanumerOkutaekja, idtBoolean, 1) \
  F(GefaUppEiningartolu, idtBoolean, 1)       \
  F(GefaUppLitra, idtBoolean, 1)              \
  F(GefaUppNettovikt, idtBoolean, 1)          \
  F(ErProsentuBindingSamkvaemtGATT, idtBoolean, 1) \
  F(ProsentuBinding, idtDouble, 8)            \
  F(ErMagnBindingSamkvaemtGATT, idtBoolean, 1) \
  F(MagnBinding, idtDouble, 8)                \
  F(AlagningargrunnurMagn, idtDouble, 8)      \
  F(PPpercent, idtDouble, 8)                  \
  F(PLpercent, idtDouble, 8)                  \
  F(UndanthagaFraTollum, idtBoolean, 1)       \
  F(Category, idtZString, 11)                 \
  F(ScienceTerm, idtZString, 101)

ZV_DECLARE_BASE_OBJECT(CustCodeObject, ZV_CUSTCODE_FIELDS, "CUSTCODE")

extern const TzvTableClassInfo k_TTableBaseCustCodeClass;

// Customs codes. A new code whose first four characters are the key of a customs-code category
// takes that key as its Category (index 1 of the category table), in the post's own
// transaction; the public tariff fields are read-only. Category carries the category table's view
// id (12133), and the calculated CategoryDesc ("Yfirflokkur - lýsing") shows its description.
class _TTableBaseCustCode : public TzvRecordTable<CustCodeObject> {
public:
  explicit _TTableBaseCustCode(TzvDatabase* database = nullptr);
  ~_TTableBaseCustCode() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseCustCodeClass); }
  // The miscellaneous rates of the current code; the base has none.
  virtual bool GetFirstMiscRec(int32_t miscType) { (void)miscType; return false; }
  virtual bool GetNextMiscRec() { return false; }
  // Makes and opens the category table on this table's database when it has none or it is closed.
  void CreateAssociatedTables();
  // The calculated category description of the open table (null while it is closed).
  TzvField* CategoryDesc() const { return fCategoryDesc; }

protected:
  void DoCreateFields() override;
  // The calculated CategoryDesc, when active: the description of the current code's category;
  // empty when there is none.
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  TzvField* fCategoryDesc = nullptr;
  std::unique_ptr<TzvTable> fTableCustomCodeCategories;
};

}  // namespace zv
