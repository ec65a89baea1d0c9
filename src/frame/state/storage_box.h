#pragma once

#include "engine/system/system.h"

namespace drunvald {

/// A persistent table: one JSON file in the documents folder, mirrored in the cloud store on Apple's devices. A plain
/// write saves the whole box, so many changes are made with `addToBoxNoSaving` and one `saveBox`.
class StorageBox {
public:
    StorageBox(System& system, std::string name) : system_(system), name_(std::move(name)) {}
    StorageBox(const StorageBox&) = delete;

    /// Loads the stored copy and fills the keys that it lacks. Without defaults, the previous ones hold.
    void open(const Value& defaults = {});
    /// Loads the stored copy as it is; a box that has none starts from the defaults.
    void load(const Value& defaults);

    const Value& operator[](std::string_view key) const { return data_[key]; }
    /// Null removes the key.
    void set(std::string_view key, Value value);
    void addToBoxNoSaving(std::string_view key, Value value) { data_.set(key, std::move(value)); }
    Value& returnData() { return data_; }
    const Value& returnData() const { return data_; }
    void saveBox();
    void deleteBox();

private:
    std::string fileName() const { return name_ + ".json"; }
    CloudStore* cloud() const { return isApple(system_.platform) ? system_.cloud : nullptr; }
    bool usesFiles() const { return system_.platform != Platform::TvOs; }
    void writeFile();
    void setUnreadableFileAside();

    /// Backups of unreadable files kept beside a box, from earlier runs; past these the file stays where it is.
    static constexpr int kMostBackups = 9;

    System& system_;
    std::string name_;
    Value data_ = Value::object();
    Value defaults_ = Value::object();
    /// The file is there but could neither be read nor set aside. It may hold progress, so nothing is written over it.
    bool isFileUnreadable_ = false;
};

/// An adventure's number, from 1.
using AdventureId = int;
inline constexpr int kMostAdventures = 3;
/// The slot that holds another player's character while it is looked at.
inline constexpr AdventureId kSnapshotAdventure = -1;

/// One box for each adventure slot, and which of them is being played. `->` leads to the active one.
class AdventureBoxes {
public:
    explicit AdventureBoxes(System& system) : system_(system) {}

    void open(const Value& defaults);
    void setAdvbox(AdventureId id);
    AdventureId getActiveID() const { return activeId_; }

    /// Loaded on first use; does not become the active one.
    StorageBox& slot(AdventureId id);
    StorageBox& active() { return slot(activeId_); }
    StorageBox* operator->() { return &active(); }
    const Value& operator[](std::string_view key) { return active()[key]; }

private:
    System& system_;
    std::map<AdventureId, StorageBox> slots_;
    AdventureId activeId_ = 1;
    Value defaults_ = Value::object();
};

/// The boxes that are made on demand: the bag's tabs.
class LocalStorage {
public:
    explicit LocalStorage(System& system) : system_(system) {}

    /// The same name always gives the same box.
    StorageBox& createStorage(const std::string& name);
    /// Tabs count from 1.
    StorageBox& bagTab(int tab) { return createStorage(tab == 1 ? "bagbox" : "bagbox" + std::to_string(tab)); }

private:
    System& system_;
    std::map<std::string, StorageBox> containers_;
};

}  // namespace drunvald
