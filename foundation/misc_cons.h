#pragma once
// Small shared constants and functions of the business modules: the date-time limits, a person's
// display name, the quality-control texts of customer and supplier documents, the withholding-tax
// payment mode and a safe free.

#include <memory>
#include <string>
#include <string_view>

namespace zv {

// 31 December 9999 and 23:59:59.999 as date-time values (days since 30 December 1899).
inline constexpr double MAX_DATE = 2958465.0;
inline constexpr double MAX_TIME = 86399999.0 / 86400000.0;

enum TDoNameDisplayConvention { _ndFirstNameOrder = 0, _ndSurNameOrder = 1 };

// A person's name for display: "Title First Middle Surname", or "Surname, First Middle Title".
// Empty parts leave no gaps.
std::string DisplayName(std::string_view Title, std::string_view FirstName, std::string_view MiddleName,
                        std::string_view Surname, TDoNameDisplayConvention NameDisplayConvention);

// Customer tables (8448 and 8960 .. 9001) and supplier tables (8704 and 9472 .. 9498) carry
// quality-control texts.
bool IsQualityCustomerTableId(int tableId);
bool IsQualitySupplierTableId(int tableId);
// The quality-control text of a text id (1 .. 8) for a document of the table; empty for an
// unknown id or where the table's kind has no such text.
std::string QualityControlTexts(int TextId, int TableId);

// Whether the payment mode is the withholding-tax mode "STGR" (without regard to case).
bool IsStadgreidsluGreidslumati(std::string_view PaymentMode);

// Frees the object held by the pointer; the pointer is empty before the object's destructor
// runs, so code the destructor reaches never sees a half-freed object through it.
template <class T>
void SafeFree(std::unique_ptr<T>& object) {
  std::unique_ptr<T> held = std::move(object);
  held.reset();
}

}  // namespace zv
