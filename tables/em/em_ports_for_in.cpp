// What the stock asks of the bookings of events and courses through its ports.
#include "dataset/variant.h"
#include "facade/default_database.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_ports.h"
#include "tables/in/item_usage.h"

namespace zv {

namespace {

void DeleteCourseMaterialsOfItem(TzvDefaultDatabase& db, const std::string& itemCode) {
  _TTableEMCourseMaterial materials(&db);
  materials.Open();
  DeleteKeyRange(materials, _TTableEMCourseMaterial::kByItemCode, {Variant(itemCode)});
}

}  // namespace

void FillEventPortsForStock() { gDeleteCourseMaterialsOfItem.Fill(&DeleteCourseMaterialsOfItem); }

}  // namespace zv
