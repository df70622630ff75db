/*
 * Keeps per-user settings in a std::map keyed by the exact, case-sensitive (app, section, key)
 * triple, so nothing outlives the object.
 */
#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/host.h"

// Per-user settings kept in memory (tests, batch runs).
class MemorySettings : public ISettingsStore {
public:
    std::string GetSetting(const std::string& app, const std::string& section,
                           const std::string& key, const std::string& def) override {
        auto it = values.find({app, section, key});
        // A missing key yields the caller's default, and nothing is stored for it.
        return it == values.end() ? def : it->second;
    }
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override {
        values[{app, section, key}] = value;
    }
    void DeleteSetting(const std::string& app, const std::string& section,
                       const std::string& key) override {
        // Deleting a key that is not there does nothing.
        values.erase({app, section, key});
    }
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};
