// The system module's rows of the view-id table: companies, menus and languages of the
// installation.
#include "lookups/company_lookups.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

std::string DescribeCompany(const TzvViewIdRequest& r) { return CompanyName(r.Db, r.Value); }

constexpr TzvViewIdLookup kRows[] = {
    {4134, DescribeCompany},
    {12036, DescribeCompany},
};

}  // namespace

extern const TzvViewIdLookupList kSystemViewIdLookups{"SYSTEM", kRows};

}  // namespace zv
