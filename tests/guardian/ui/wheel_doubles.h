/*
 * Lets the wheel and bar be tested without a real guardian or keyboard. The owner derives its
 * stats and abilities through the game's own rules from a small adventure value, then logs casts
 * and used items in public fields, where a test also switches on the failures it wants. The key
 * capture holds at most one waiting key.
 */
#pragma once

#include <stdexcept>
#include <vector>

#include "engine/core/value.h"
#include "guardian/rules/guardian_stats.h"
#include "guardian/ui/wheel_services.h"

namespace drunvald {

/// A guardian that notes what its wheel and bar ask of it.
class FakeWheelOwner : public WheelOwner {
public:
    /// A builder with the talents given, its abilities worked out as the guardian would.
    explicit FakeWheelOwner(std::initializer_list<std::pair<std::string_view, double>> talents = {},
                            GuardianPath path = GuardianPath::Builder) {
        Value adventure = Value::object({{"guardianPath", guardianPathName(path)}, {"guardianLevel", 10}});
        for (auto [name, level] : talents) adventure.set(name, level);
        GuardianResources resources;
        // The stats must be filled first, because updateAbilities reads them through the pointer.
        updateStats(stats, {.level = 10, .adventurePath = path, .adventure = &adventure}, {}, resources);
        abilities = updateAbilities({.adventure = &adventure, .stats = &stats});
    }

    std::span<Ability> abilityList() override { return abilities; }
    double manaMultiplier() const override { return stats.manaMultiplier; }
    void useAbility(Ability& ability) override {
        // Logged before the throw, so a failed cast is still found in casts.
        casts.push_back(std::string(ability.name));
        if (failCasts) throw std::runtime_error("cast failed");
    }
    void autocastSwitchedOn() override { ++autocastsSwitchedOn; }
    bool useConsumable(Item& item) override {
        if (!consumablesWork) return false;
        // The copy is taken before the count drops: an item with 3 left is logged with 3 and keeps
        // 2. A refused use logs and changes nothing.
        used.push_back(item);
        item.count = item.count.value_or(0) - 1;
        return true;
    }

    Ability& ability(std::string_view name) {
        for (Ability& a : abilities) {
            if (a.name == name) return a;
        }
        throw std::out_of_range(std::string(name));
    }

    GuardianStats stats;
    std::vector<Ability> abilities;
    std::vector<std::string> casts;
    std::vector<Item> used;
    int autocastsSwitchedOn = 0;
    bool failCasts = false;
    bool consumablesWork = true;
};

/// The keyboard layer's capture, which only remembers the waiting key.
class FakeKeyCapture : public KeyCapture {
public:
    void capture(std::string bindingKey) override { waiting = std::move(bindingKey); }
    std::optional<std::string> capturing() const override { return waiting; }
    void dropCapture() override { waiting.reset(); }

    std::optional<std::string> waiting;
};

}  // namespace drunvald
