// The link to the outside order system's SQL database. Tables that would mirror their records
// there hand this out; it opens no connection and passes nothing on, so the records stay ours
// alone until that system is connected.
#pragma once

#include "engine/external_database.h"

namespace zv {

// A link that takes every insert, edit and delete and does nothing with it.
class TEvaticDatabase : public TzvExternalDatabase {
public:
  void InsertEditDelete(TzvTable& table, bool isDelete) override;
};

}  // namespace zv
