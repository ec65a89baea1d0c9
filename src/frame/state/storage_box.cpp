/*
 * Keeps key-value tables in memory and saves each as a whole JSON document. `load` takes the cloud
 * copy if there is one, then the file, then the defaults, and `open` adds the keys that the loaded
 * copy lacks. The adventure boxes and the named boxes are built on demand inside maps, whose
 * references stay valid as more are added.
 */
#include "frame/state/storage_box.h"

#include "engine/core/json.h"

namespace drunvald {
namespace {

// Nested objects and arrays are left out, so a table of defaults supplies simple values only.
Value plainEntries(const Value& table) {
    Value plain = Value::object();
    for (const auto& [key, value] : table.members()) {
        if (!value.isObject() && !value.isArray()) plain.set(key, value);
    }
    return plain;
}

}  // namespace

void StorageBox::open(const Value& defaults) {
    if (defaults.isObject()) defaults_ = plainEntries(defaults);
    load(defaults_);
    bool filled = false;
    for (const auto& [key, value] : defaults_.members()) {
        if (data_.has(key)) continue;
        data_.set(key, value);
        filled = true;
    }
    if (filled) saveBox();
}

void StorageBox::load(const Value& defaults) {
    isFileUnreadable_ = false;
    if (Value copy = cloud() ? cloud()->get(name_) : Value(); copy.isObject()) {
        data_ = std::move(copy);
    } else if (!usesFiles() || !system_.documents.exists(fileName())) {
        data_ = defaults;
        saveBox();
    } else if (const auto text = system_.documents.read(fileName())) {
        // Text that does not parse to an object gives an empty box rather than the defaults;
        // `open` then fills it key by key.
        data_ = parseJson(*text).value_or(Value());
        if (!data_.isObject()) data_ = Value::object();
    } else {
        data_ = defaults;
        setUnreadableFileAside();
    }
}

// The file may hold progress that a later repair can bring back, so it is kept under a name of its own; the box then
// saves as usual. Where it cannot be moved, nothing is written over it for the rest of the run.
void StorageBox::setUnreadableFileAside() {
    // For "bagbox.json" the names tried are "bagbox.json.unreadable", then
    // "bagbox.json.unreadable-2" and so on to 9. A name in use is passed over, so earlier backups
    // stay, but a failed rename ends the search.
    for (int attempt = 1; attempt <= kMostBackups; ++attempt) {
        const std::string backup = fileName() + ".unreadable" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
        if (system_.documents.exists(backup)) continue;
        if (!system_.documents.rename(fileName(), backup)) break;
        system_.log.error("Cannot read {}; it is kept as {} and the box starts from its defaults", fileName(), backup);
        return;
    }
    system_.log.error("Cannot read {}, nor set it aside; it is left as it is", fileName());
    isFileUnreadable_ = true;
}

void StorageBox::set(std::string_view key, Value value) {
    addToBoxNoSaving(key, std::move(value));
    saveBox();
}

void StorageBox::saveBox() {
    if (cloud()) cloud()->set(name_, data_);
    writeFile();
}

void StorageBox::deleteBox() {
    data_ = Value::object();
    writeFile();
}

void StorageBox::writeFile() {
    if (!usesFiles() || isFileUnreadable_) return;
    if (!system_.documents.write(fileName(), toJson(data_))) system_.log.error("Cannot save {}", fileName());
}

void AdventureBoxes::open(const Value& defaults) {
    // Set first, because `active` may create the box and load it from these defaults.
    defaults_ = plainEntries(defaults);
    active().open(defaults_);
}

void AdventureBoxes::setAdvbox(AdventureId id) {
    activeId_ = id;
    // Loads the box now rather than at its first use.
    slot(id);
}

StorageBox& AdventureBoxes::slot(AdventureId id) {
    if (const auto found = slots_.find(id); found != slots_.end()) return found->second;
    const std::string suffix = id == kSnapshotAdventure ? "_temp" : std::to_string(id);
    StorageBox& box = slots_.try_emplace(id, system_, "advbox" + suffix).first->second;
    box.load(defaults_);
    return box;
}

StorageBox& LocalStorage::createStorage(const std::string& name) {
    return containers_.try_emplace(name, system_, name).first->second;
}

}  // namespace drunvald
