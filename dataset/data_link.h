// Data sources and data links: how a dataset's data events reach those that follow it. A data
// source stands between one dataset and its links; a link reacts to state, record and layout
// changes. The master link makes a detail dataset follow the current record of its master.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dataset/dataset.h"

namespace zv {

class TDataLink;

// Connects one dataset (not owned) to its links (not owned). Registers itself with the dataset;
// unregisters on destruction and when the dataset changes. Not copyable.
class TDataSource {
public:
  TDataSource() = default;
  explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;
  ~TDataSource();

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  // The dataset's state as the links last learned it (a dataset with its controls disabled does
  // not tell); inactive without a dataset.
  TDataSetState State() const { return state_; }

  void AddDataLink(TDataLink* link);
  void RemoveDataLink(TDataLink* link);
  // Passes a data event of the dataset to every link.
  void DataEvent(TDataEvent event, intptr_t info);

private:
  void UpdateState();

  TDataSet* dataSet_ = nullptr;
  TDataSetState state_ = dsInactive;
  std::vector<TDataLink*> links_;
};

// One follower of a data source. Derived links override the reactions they need. Not copyable.
class TDataLink {
public:
  TDataLink() = default;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;
  virtual ~TDataLink();

  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }
  // The linked dataset is open.
  bool Active() const { return active_; }

  // Called by the data source.
  void DataEvent(TDataEvent event, intptr_t info);
  // The data source is going away.
  void SourceDestroyed() { dataSource_ = nullptr; UpdateActive(); }
  void UpdateActive();

protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int distance) { (void)distance; DataSetChanged(); }
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* field) { (void)field; }
  virtual void UpdateData() {}

private:
  TDataSource* dataSource_ = nullptr;
  bool active_ = false;
};

// The link of a detail dataset to its master: the master's fields named by FieldNames (separated
// by ";"). OnMasterChange fires when the master's record or those fields change, OnMasterDisable
// when the master closes. The detail (not owned) gets its pending edits settled first.
class TMasterDataLink : public TDataLink {
public:
  explicit TMasterDataLink(TDataSet* detail) : detail_(detail) {}
  ~TMasterDataLink() override;

  const std::string& FieldNames() const { return fieldNames_; }
  // Stores the names; raises the master's field-not-found error when the master is open and
  // lacks one.
  void SetFieldNames(const std::string& names);
  // The master's fields, in the order of FieldNames (empty while the master is closed).
  const std::vector<TField*>& Fields() const { return fields_; }

  std::function<void(TMasterDataLink&)> OnMasterChange;
  std::function<void(TMasterDataLink&)> OnMasterDisable;

protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void LayoutChanged() override { ActiveChanged(); }
  void RecordChanged(TField* field) override;

private:
  TDataSet* detail_;
  std::string fieldNames_;
  std::vector<TField*> fields_;
};

}  // namespace zv
