// What the stock asks of the bookings of events and courses through its ports.
#include "tables/em/em_ports_for_in.h"

#include "dataset/variant.h"
#include "facade/default_database.h"
#include "tables/em/em_course_material.h"
#include "tables/in/in_ports.h"
#include "tables/in/item_usage.h"

namespace zv {

namespace {

void DeleteCourseMaterialsOfItem(TzvDefaultDatabase& db, const std::string& itemCode) {
  _TTableEMCourseMaterial materials(&db);
  materials.Open();
  DeleteKeyRange(materials, _TTableEMCourseMaterial::kByItemCode, {Variant(itemCode)});
}

}  // namespace

void InstallEventPortsForStock() { gDeleteCourseMaterialsOfItem.Fill(&DeleteCourseMaterialsOfItem); }

}  // namespace zv
