// A small record-buffer table for field tests: one record of bytes that fields read and write by
// their record offset, as the engine's table does.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/field_host.h"
#include "engine/zv_field.h"

namespace zv::testing {

// Fields hold no bytes of their own here; reads and writes copy DataSize() bytes at RecOffset() in
// `record`. No range is checked, so a test must size the record to hold each field's offset plus
// size.
class RecordHost : public TzvFieldHost {
public:
  explicit RecordHost(size_t size, std::string name = "TESTTBL") : record(size, 0) {
    SetName(std::move(name));
    SetStateValue(dsBrowse);
  }
  bool GetFieldData(TField& field, void* buffer) override {
    // The cast is unchecked, so only a TzvField may be attached to this host, as Add does.
    auto& f = static_cast<TzvField&>(field);
    std::memcpy(buffer, record.data() + f.RecOffset(), static_cast<size_t>(f.DataSize()));
    return true;
  }
  void SetFieldData(TField& field, const void* buffer) override {
    auto& f = static_cast<TzvField&>(field);
    // A null buffer means clear: the field's own bytes become zero and its neighbours stay as they
    // are.
    if (buffer)
      std::memcpy(record.data() + f.RecOffset(), buffer, static_cast<size_t>(f.DataSize()));
    else
      std::memset(record.data() + f.RecOffset(), 0, static_cast<size_t>(f.DataSize()));
  }
  void FieldChanged(TzvField&) override { ++changes; }
  void ChangeMandatoryCount(int delta) override { mandatory += delta; }
  int GetRecordMemoSize() const override { return memoSize; }
  void SetRecordMemoSize(int size) override { memoSize = size; }
  bool InFieldChange() const override { return inFieldChange; }
  // Counts calls, not changes, so setting the flag and restoring it adds 2.
  void SetInFieldChange(bool v) override { inFieldChange = v; ++inFieldChangeSets; }
  void SetState(TDataSetState s) { SetStateValue(s); }

  // A field of this table over bytes [offset, offset + size).
  TzvField& Add(const std::string& name, int type, int size, int offset = 0) {
    auto f = std::make_unique<TzvField>();
    f->SetFieldName(name);
    f->SetDataSet(this);
    f->SetInternalDataType(type);
    f->SetDataSize(size);
    f->SetRecOffset(static_cast<uint16_t>(offset));
    fields.push_back(std::move(f));
    // The reference stays valid when later calls grow the vector, since only the pointers move,
    // not the fields.
    return *fields.back();
  }

  std::vector<uint8_t> Bytes(const TzvField& f) const {
    return {record.begin() + f.RecOffset(), record.begin() + f.RecOffset() + f.DataSize()};
  }

  std::vector<uint8_t> record;
  std::vector<std::unique_ptr<TzvField>> fields;
  int changes = 0, mandatory = 0, memoSize = 0, inFieldChangeSets = 0;
  bool inFieldChange = false;
};

// A free-standing field with its own value buffer.
inline std::unique_ptr<TzvField> BufferField(const std::string& name, int type, int size) {
  auto f = std::make_unique<TzvField>();
  f->SetFieldName(name);
  f->SetInternalDataType(type);
  f->SetDataSize(size);
  // Without this kind SetInternalBufferValue raises error 10033, and there is no table here to
  // supply the bytes.
  f->SetInternalFieldKind(ifkBuffer);
  return f;
}

}  // namespace zv::testing
