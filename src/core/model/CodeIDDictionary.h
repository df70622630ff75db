#pragma once
// Map from a code (exact, case-sensitive text) to a database key, keeping
// the order in which codes were added. Adding a code twice fails with
// error 457 as the scripting dictionary did.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/kelvo_error.h"

namespace kelvo_err {
constexpr long KeyAlreadyExists = 457;
}

class CodeIDDictionary {
public:
    void Add(const std::string& key, int32_t item) {
        if (!index_.emplace(key, entries_.size()).second)
            throw KelvoError(kelvo_err::KeyAlreadyExists, "Scripting.Dictionary",
                             "This key is already associated with an element of this collection");
        entries_.emplace_back(key, item);
    }
    bool Exists(const std::string& key) const { return index_.count(key) != 0; }
    std::optional<int32_t> Find(const std::string& key) const {
        auto it = index_.find(key);
        if (it == index_.end()) return std::nullopt;
        return entries_[it->second].second;
    }
    // The key of a code that must be there; error 5 when it is not.
    int32_t Item(const std::string& key) const {
        auto it = index_.find(key);
        if (it == index_.end())
            throw KelvoError(5, "Scripting.Dictionary", "Invalid procedure call or argument");
        return entries_[it->second].second;
    }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    // Entries in the order they were added.
    const std::vector<std::pair<std::string, int32_t>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, int32_t>> entries_;
    std::unordered_map<std::string, size_t> index_;
};
