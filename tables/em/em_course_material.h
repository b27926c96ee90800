// A course's material: which items a course uses in a semester. The item delete empties the rows
// of its item. The lookup columns show the course, its supervisor, the students of the semester
// and the semester's first day (the course group's Tala1 as a day serial).
#pragma once

#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kEMCourseMaterialLayout;  // EMCOUMAT, table id 11397

extern const TzvTableClassInfo k_TTableEMCourseMaterialClass;

// Course material: index 1 begins with ItemCode, index 2 with Course.
class _TTableEMCourseMaterial : public TzvTable {
public:
  static constexpr int kByItemCode = 1;
  static constexpr int kByCourseGroupItem = 2;  // Course, Group, ItemCode

  explicit _TTableEMCourseMaterial(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// A semester or material row's course and semester checked, each filled in and existing; the
// texts are numbered from firstText on (course missing, course unknown, semester missing,
// semester unknown). Each failure goes to messages as the table's validation gathers them; last
// is the field of the last one.
void ValidateCourseAndSemester(TzvTable& table, std::string& messages, TField*& last, int32_t firstText);

}  // namespace zv
