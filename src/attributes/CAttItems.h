#pragma once
// The item classes of the attribute collections and the pieces the
// collections share: numbering of new items with temporary negative IDs and
// the removed-items list that feeds Modified.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attributes/KeyedCollection.h"

class clsDBEngine;

// A double counts as changed only when it is less or greater (NaN never is).
inline bool DoubleChanged(double oldValue, double newValue) {
    return oldValue < newValue || oldValue > newValue;
}

// What every item of an attribute collection has: an ID and its own flag.
class CAttItem {
public:
    bool Modified() const { return modified_; }
    void Modified(bool v) { modified_ = v; }
    bool IsNew() const { return id_ < 0; }
    int32_t ID() const { return id_; }
    void ID(int32_t v) {
        if (v != id_) {
            id_ = v;
            modified_ = true;
        }
    }

protected:
    template <class V>
    void Set(V& field, const V& v) {
        if (field != v) {
            field = v;
            modified_ = true;
        }
    }
    void SetDouble(double& field, double v) {
        if (DoubleChanged(field, v)) {
            field = v;
            modified_ = true;
        }
    }

    bool modified_ = true;
    int32_t id_ = 0;
};

class CAttValue : public CAttItem {
public:
    void Copy(const CAttValue& source);
    void Clone(const CAttValue& source) { Copy(source); }

    int32_t StateClassID() const { return stateClassID_; }
    void StateClassID(int32_t v) { Set(stateClassID_, v); }
    int32_t TransitionTypeID() const { return transitionTypeID_; }
    void TransitionTypeID(int32_t v) { Set(transitionTypeID_, v); }
    double value() const { return value_; }
    void value(double v) { SetDouble(value_, v); }
    // The category or file name; not part of what Modified tracks.
    const std::string& Text() const { return text_; }
    void Text(std::string v) { text_ = std::move(v); }
    // Text-file attributes: the descriptor file the text was read from or
    // last written to; "" when none. Not part of what Modified tracks.
    const std::string& DescriptorFile() const { return descriptorFile_; }
    void DescriptorFile(std::string v) { descriptorFile_ = std::move(v); }

private:
    int32_t stateClassID_ = 0;
    int32_t transitionTypeID_ = 0;
    double value_ = 0;
    std::string text_;
    std::string descriptorFile_;
};

class CAttCalcLimit : public CAttItem {
public:
    void Copy(const CAttCalcLimit& source);
    void Clone(const CAttCalcLimit& source);

    int16_t StepStart() const { return stepStart_; }
    void StepStart(int16_t v) { Set(stepStart_, v); }
    int16_t StepEnd() const { return stepEnd_; }
    void StepEnd(int16_t v) { Set(stepEnd_, v); }
    double Minimum() const { return minimum_; }
    void Minimum(double v) { SetDouble(minimum_, v); }
    double Maximum() const { return maximum_; }
    void Maximum(double v) { SetDouble(maximum_, v); }

private:
    void CopyFields(const CAttCalcLimit& source);

    int16_t stepStart_ = 0;
    int16_t stepEnd_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
};

// Values and limits of one attribute: items, removed items, the count of
// items made here since the last Clear, and the last temporary ID handed
// out, which Clear leaves alone so temporary IDs never repeat.
template <class T>
class CAttItemCollection {
public:
    using Ptr = std::shared_ptr<T>;
    using const_iterator = typename KeyedCollection<T>::const_iterator;

    // Inserts an item made elsewhere at the end under its ID's key.
    int32_t Add(Ptr item) {
        if (!item) throw KelvoError(attr_err::ObjectNotSet, className_, "Object variable not set");
        items_.Add(item, IdKey(item->ID()));
        return items_.Count();
    }
    const Ptr& Item(int32_t pos) const { return items_.Item(pos); }
    const Ptr& Item(const std::string& key) const { return items_.Item(key); }
    int32_t Count() const { return items_.Count(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    void Remove(int32_t pos) { RemoveAtPos(pos); }
    void Remove(const std::string& key) { RemoveAtPos(items_.PositionOf(key)); }

    void Clear() {
        items_.Clear();
        removed_.Clear();
        newCount_ = 0;
    }

    // Every item becomes a new one with a temporary ID. -1 without a source.
    int32_t Copy(const CAttItemCollection* source) {
        if (!source) return -1;
        std::vector<Ptr> from(source->begin(), source->end());
        Clear();
        try {
            for (const Ptr& s : from) {
                auto item = std::make_shared<T>();
                item->Copy(*s);
                const int32_t id = NextTempId();
                item->ID(id);
                items_.Add(item, IdKey(id));
            }
        } catch (const KelvoError&) {
            return -1;
        }
        return static_cast<int32_t>(from.size());
    }

    // Items keep their IDs; the source's counts and removed items stay behind.
    int32_t Clone(const CAttItemCollection* source) {
        if (!source) return -1;
        std::vector<Ptr> from(source->begin(), source->end());
        Clear();
        try {
            for (const Ptr& s : from) {
                auto item = std::make_shared<T>();
                item->Clone(*s);
                items_.Add(item, IdKey(item->ID()));
            }
        } catch (const KelvoError&) {
            return -1;
        }
        return static_cast<int32_t>(from.size());
    }

    bool Modified() const {
        if (newCount_ >= 1 || !removed_.empty()) return true;
        for (const Ptr& item : items_)
            if (item->Modified()) return true;
        return false;
    }

    int32_t NewItemCount() const { return newCount_; }
    int32_t RemovedCount() const { return removed_.Count(); }

protected:
    explicit CAttItemCollection(const char* className) : className_(className) {
        items_.SetSource(className);
        removed_.SetSource(className);
    }

    int32_t NextTempId() {
        ++newCount_;
        return --lastTempId_;
    }

    // Numbers a new item and inserts it before `before`; on failure the
    // error is reported, the count taken back and the result is 0.
    int32_t InsertNew(Ptr item, int32_t before);

    void RemoveAtPos(int32_t pos) {
        const Ptr& item = items_.Item(pos);
        removed_.Add(item, IdKey(item->ID()));   // throws first: the item stays
        items_.RemoveAt(pos);
    }

    KeyedCollection<T> items_;
    KeyedCollection<T> removed_;
    int32_t newCount_ = 0;
    int32_t lastTempId_ = 0;
    const char* className_;
};

class CAttValues : public CAttItemCollection<CAttValue> {
public:
    CAttValues() : CAttItemCollection("CAttValues") {}

    // Appends a value with the next temporary ID; returns that ID (0 on failure).
    int32_t MakeNew(int32_t stateClassID, int32_t transitionTypeID, double value);

    // Remove every value of that class (type); returns how many went.
    int32_t StateClassDeleted(int32_t stateClassID);
    int32_t TransitionTypeDeleted(int32_t transitionTypeID);

    int32_t Save(int32_t attributeID, clsDBEngine* db);
    int32_t Load(int32_t attributeID, clsDBEngine* db);
    // Values the last Save or Load left out because their state class or
    // transition type has no counterpart (in the project or in memory).
    int32_t LeftOut() const { return leftOut_; }

    // The distinct texts in first-seen order.
    std::vector<std::string> GetDistinctValues() const;

private:
    int32_t leftOut_ = 0;

    template <class Pred>
    int32_t RemoveWhere(Pred pred);
};

class CAttCalcLimits : public CAttItemCollection<CAttCalcLimit> {
public:
    CAttCalcLimits() : CAttItemCollection("CAttCalcLimits") {}

    // Inserted before the first limit starting after stepEnd; returns the ID.
    int32_t MakeNew(int16_t stepStart, int16_t stepEnd, double minimum, double maximum);

    int32_t Save(int32_t attributeID, clsDBEngine* db);
    int32_t Load(int32_t attributeID, clsDBEngine* db);
};
