// The dataset base: what a field needs of the dataset it belongs to. A dataset owns the record
// buffers; its fields read and write their bytes through GetFieldData and SetFieldData.
#pragma once

#include <string>

#include "platform/dataset/field_type.h"

namespace zv {

class TField;

// Base of every dataset (the engine's table derives from it). Not copyable. Used on the thread
// that owns it.
class TDataSet {
public:
  TDataSet() = default;
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;
  virtual ~TDataSet();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  TDataSetState State() const { return state_; }
  bool Active() const { return state_ != dsInactive; }

  // Copies the field's stored bytes (its data size) of the current record into `buffer` and
  // answers true, or answers false when there is no current value (buffer untouched).
  virtual bool GetFieldData(TField& field, void* buffer) = 0;
  // Writes the field's stored bytes from `buffer` into the current record; a null buffer clears
  // the value. Throws when the dataset cannot take the value. A dataset with records to show
  // then calls the field's Change (the framework's field-change event).
  virtual void SetFieldData(TField& field, const void* buffer) = 0;
  // Whether the dataset allows changes at all.
  virtual bool CanModify() const { return true; }

protected:
  void SetStateValue(TDataSetState state) { state_ = state; }

private:
  std::string name_;
  TDataSetState state_ = dsInactive;
};

}  // namespace zv
