#pragma once
// An ordered list of shared items, each under a text key fixed when it is
// inserted. Items are reached by position (from 1) or by key. Changing an
// item's ID later does not re-key it.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/kelvo_error.h"

namespace attr_err {
constexpr long InvalidArgument = 5;      // no item under that key
constexpr long DuplicateKey = 457;       // key already in the collection
constexpr long ObjectNotSet = 91;        // no object where one is needed
}  // namespace attr_err

// The key of an item with that ID: decimal digits, a minus sign when negative.
inline std::string IdKey(int32_t id) { return std::to_string(id); }

template <class T>
class KeyedCollection {
public:
    using Ptr = std::shared_ptr<T>;

private:
    struct Entry {
        std::string key;
        Ptr item;
    };

public:

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // Appends; throws when the key is taken (nothing changes then).
    void Add(Ptr item, const std::string& key) { Insert(Count() + 1, std::move(item), key); }

    // Inserts before the 1-based position `before` (Count() + 1 appends).
    void Insert(int32_t before, Ptr item, const std::string& key) {
        if (!item) throw KelvoError(attr_err::ObjectNotSet, source_, "Object variable not set");
        if (before < 1 || before > Count() + 1)
            throw KelvoError(kelvo_err::SubscriptOutOfRange, source_, "Subscript out of range");
        if (index_.count(key))
            throw KelvoError(attr_err::DuplicateKey, source_,
                             "This key is already associated with an element of this collection");
        index_.emplace(key, item);
        items_.insert(items_.begin() + (before - 1), Entry{key, std::move(item)});
    }

    const Ptr& Item(int32_t pos) const { return items_[CheckPos(pos) - 1].item; }
    const Ptr& Item(const std::string& key) const {
        auto it = index_.find(key);
        if (it == index_.end())
            throw KelvoError(attr_err::InvalidArgument, source_,
                             "Invalid procedure call or argument");
        return it->second;
    }

    // Takes the item out and returns it.
    Ptr RemoveAt(int32_t pos) {
        CheckPos(pos);
        auto it = items_.begin() + (pos - 1);
        Ptr item = std::move(it->item);
        index_.erase(it->key);
        items_.erase(it);
        return item;
    }
    int32_t PositionOf(const std::string& key) const {
        auto it = index_.find(key);
        if (it == index_.end())
            throw KelvoError(attr_err::InvalidArgument, source_,
                             "Invalid procedure call or argument");
        for (int32_t i = 0; i < Count(); ++i)
            if (items_[i].item == it->second) return i + 1;
        return 0;   // not reached: the index and the list hold the same items
    }

    void Clear() {
        items_.clear();
        index_.clear();
    }

    // Iteration in collection order over the shared items.
    class const_iterator {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ptr;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ptr*;
        using reference = const Ptr&;
        const_iterator() = default;
        explicit const_iterator(Inner it) : it_(it) {}
        const Ptr& operator*() const { return it_->item; }
        const_iterator& operator++() { ++it_; return *this; }
        const_iterator operator++(int) { auto old = *this; ++it_; return old; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    private:
        Inner it_;
    };
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

    void SetSource(std::string source) { source_ = std::move(source); }

private:
    int32_t CheckPos(int32_t pos) const {
        if (pos < 1 || pos > Count())
            throw KelvoError(kelvo_err::SubscriptOutOfRange, source_, "Subscript out of range");
        return pos;
    }

    std::vector<Entry> items_;
    std::unordered_map<std::string, Ptr> index_;
    std::string source_;
};
