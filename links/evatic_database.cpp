#include "links/evatic_database.h"

namespace zv {

void TEvaticDatabase::InsertEditDelete(TzvTable& /*table*/, bool /*isDelete*/) {}

}  // namespace zv
