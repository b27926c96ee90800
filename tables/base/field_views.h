// The views a table's fields look their typed values up in. A view id is the table id of the
// register the value names (the items' table id for an item code), or one of the views of a text
// below.
// A table lists its fields' views once, in a table of rows, and sets them when it makes its fields.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

class TzvField;
class TzvTable;

// The views of a text that names no register: a web address, an e-mail address, a file.
constexpr int32_t kViewWebAddress = 1030;
constexpr int32_t kViewEmail = 1031;
constexpr int32_t kViewFile = 1039;

// A field by its name, and its view.
struct TzvFieldView {
  const char* Field;
  int32_t Viewid;
};

// A field of the table's record object, and its view.
struct TzvFieldLink {
  TzvField* Field;
  int32_t Viewid;
};

// Gives each field its view. A field by name that the table does not make (a column of another
// layout) is passed over.
void SetFieldViews(TzvTable& table, std::span<const TzvFieldView> views);
void SetFieldViews(std::span<const TzvFieldLink> views);

}  // namespace zv
