// Demo courses: the autumn semester (a course group), course ENS1 teaching Monday and Wednesday
// 09:00-12:00 at the demo location for at most three, sold by the course fee 7005, with its
// material and semester; a seminar of it over two weeks from 7 September 2026 with four students
// (the fourth waiting) and the sale lines of those registered. Written through the tables and the
// course operations, so the schedule, counts and lines agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillCoursesCompany(TzvDemoContext& context);

}  // namespace zv
