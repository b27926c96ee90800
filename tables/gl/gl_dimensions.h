// The three posting dimensions as the table classes ask about them: which are in use, whether
// sales posting carries them, and which dimension a new document line gets from its warehouse,
// its item, its head or the combination of its posting groups.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvField;

// Type 0 (no dimension) true, 1 to 3 whether that dimension is in use, any other false.
bool DimVisible(TzvDefaultDatabase& db, int32_t dimType);
// Dim1Visible of another company of the register; a company it does not hold gives false.
bool Dim1VisibleInCompany(TzvDefaultDatabase& db, const std::string& company);
// Departments in use, and the sales posting mode's own switch (setting 16675 for batch posting,
// 16676 for online posting) together with setting 24921.
bool UseDimInPosting(TzvDefaultDatabase& db);
// The code of the first warehouse (index 1 order) of the department, compared without regard to
// case; '' when none.
std::string WarehouseForDim1(TzvDefaultDatabase& db, const std::string& dim1);
// The dimension of the type for a document line: the line's own, else (while the dimension is in
// use) the warehouse's where the item is stocked, else the item's, else the edited line's or the
// head's; for departments without a head value the sales (purchase) posting-group combination of
// the item and the customer (vendor). Misses only end the search; never raises for them.
std::string DimForItem(TzvDefaultDatabase& db, int32_t dimType, const std::string& customerVendor,
                       const std::string& itemCode, const std::string& warehouse,
                       const std::string& lineDim, const std::string& headDim, bool sale,
                       const std::string& editOldLineDim);
std::string Dim1ForItem(TzvDefaultDatabase& db, const std::string& customerVendor, const std::string& itemCode,
                        const std::string& warehouse, const std::string& lineDim, const std::string& headDim,
                        bool sale);
std::string Dim2ForItem(TzvDefaultDatabase& db, const std::string& customerVendor, const std::string& itemCode,
                        const std::string& warehouse, const std::string& lineDim, const std::string& headDim,
                        bool sale);
std::string Dim3ForItem(TzvDefaultDatabase& db, const std::string& customerVendor, const std::string& itemCode,
                        const std::string& warehouse, const std::string& lineDim, const std::string& headDim,
                        bool sale);
// Whether the account has exactly one department link (an empty account: true, dimension1 '').
// Leaves the account's range on the shared department-to-account table, as callers expect.
bool OneAndOnlyOneInstanceInDimension1(TzvDefaultDatabase& db, const std::string& account, std::string& dimension1);
// Fills the field of dimension 1 to 3 (when in use) with the first of the values that the field
// keeps non-empty; another number leaves it alone.
void AssignDim(TzvDefaultDatabase& db, int32_t dimNumber, TzvField& dimField, const std::string& dim,
               const std::string& defaultDim, const std::string& extraDefaultDim,
               const std::string& extraExtraDefaultDim);

}  // namespace zv
