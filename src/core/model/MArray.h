#pragma once
// A multi-dimensional array with the runtime's index rules: every dimension
// runs from 0 to an inclusive upper bound, elements live in one contiguous
// block in row-major order (the last index varies fastest), and the array
// can be re-dimensioned afresh or keeping the elements that stay in range.
//
//   MArray<float, 3> a(5, 1, 480);   // a(0..5, 0..1, 0..480), all 0
//   a(p, r, c) = 1.0f;
//   a.RedimPreserve(5, 3, 480);      // grows the middle dimension
//
// operator() is unchecked in release builds (asserted in debug builds); use
// at() where an index comes from outside input.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/kelvo_error.h"

namespace marray_detail {

// Every index inside 0..its dimension's upper bound.
template <std::size_t Rank, class... I>
bool InBounds(const std::array<int, Rank>& ub, I... i) {
    static_assert(sizeof...(I) == Rank, "one index per dimension");
    const long long ii[Rank] = {static_cast<long long>(i)...};
    for (std::size_t k = 0; k < Rank; ++k)
        if (ii[k] < 0 || ii[k] > ub[k]) return false;
    return true;
}

// Error 9 as the runtime raises it.
[[noreturn]] inline void SubscriptOutOfRange() {
    throw KelvoError(kelvo_err::SubscriptOutOfRange, "MArray", "Subscript out of range");
}

}  // namespace marray_detail

template <class T, int Rank>
class MArray {
    static_assert(Rank >= 1 && Rank <= 6, "rank 1 to 6");

public:
    MArray() { ub_.fill(-1); ext_.fill(0); }
    template <class... I>
    explicit MArray(I... upper) { Redim(upper...); }

    MArray(const MArray& o) : ub_(o.ub_), ext_(o.ext_), size_(o.size_) {
        if (size_) {
            data_.reset(new T[size_]);
            std::copy(o.data_.get(), o.data_.get() + size_, data_.get());
        }
    }
    MArray& operator=(const MArray& o) {
        if (this != &o) {
            MArray tmp(o);
            swap(tmp);
        }
        return *this;
    }
    MArray(MArray&& o) noexcept : MArray() { swap(o); }
    MArray& operator=(MArray&& o) noexcept {
        swap(o);
        return *this;
    }

    void swap(MArray& o) noexcept {
        std::swap(ub_, o.ub_);
        std::swap(ext_, o.ext_);
        std::swap(size_, o.size_);
        data_.swap(o.data_);
    }

    // Re-dimension afresh: every element holds T{}. A negative bound makes
    // an array without elements.
    template <class... I>
    void Redim(I... upper) {
        static_assert(sizeof...(I) == Rank, "one bound per dimension");
        const int u[Rank] = {static_cast<int>(upper)...};
        std::size_t n = 1;
        for (int k = 0; k < Rank; ++k) {
            ub_[k] = u[k] < 0 ? -1 : u[k];
            ext_[k] = static_cast<std::size_t>(ub_[k] + 1);
            n *= ext_[k];
        }
        size_ = n;
        data_.reset(n ? new T[n]() : nullptr);
    }

    // Re-dimension keeping every element whose indexes lie inside both the
    // old and the new bounds; new elements hold T{}. Any dimension may change.
    template <class... I>
    void RedimPreserve(I... upper) {
        MArray fresh(upper...);
        std::array<int, Rank> common;
        for (int k = 0; k < Rank; ++k) {
            common[k] = std::min(ub_[k], fresh.ub_[k]);
            if (common[k] < 0) {
                swap(fresh);
                return;
            }
        }
        // Walk the common box row by row; the last dimension is copied as a run.
        std::array<int, Rank> idx{};
        const std::size_t run = static_cast<std::size_t>(common[Rank - 1] + 1);
        for (;;) {
            std::size_t from = 0, to = 0;
            for (int k = 0; k < Rank - 1; ++k) {
                from = from * ext_[k] + static_cast<std::size_t>(idx[k]);
                to = to * fresh.ext_[k] + static_cast<std::size_t>(idx[k]);
            }
            from *= ext_[Rank - 1];
            to *= fresh.ext_[Rank - 1];
            std::move(data_.get() + from, data_.get() + from + run, fresh.data_.get() + to);
            int k = Rank - 2;
            while (k >= 0 && ++idx[k] > common[k]) idx[k--] = 0;
            if (k < 0) break;
        }
        swap(fresh);
    }

    // Upper bound of dimension dim, counted from 1 as the runtime does;
    // -1 for a dimension without elements.
    int UBound(int dim = 1) const { return ub_[dim - 1]; }
    bool Empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }

    void Fill(const T& v) { std::fill(begin(), end(), v); }

    template <class... I>
    bool InRange(I... i) const {
        return marray_detail::InBounds(ub_, i...);
    }

    template <class... I>
    T& operator()(I... i) noexcept {
        return data_[offset(i...)];
    }
    template <class... I>
    const T& operator()(I... i) const noexcept {
        return data_[offset(i...)];
    }

    // Checked access: error 9 (subscript out of range) as the runtime raises it.
    template <class... I>
    T& at(I... i) {
        if (!InRange(i...)) marray_detail::SubscriptOutOfRange();
        return data_[offset(i...)];
    }
    template <class... I>
    const T& at(I... i) const {
        if (!InRange(i...)) marray_detail::SubscriptOutOfRange();
        return data_[offset(i...)];
    }

private:
    template <class... I>
    std::size_t offset(I... i) const noexcept {
        static_assert(sizeof...(I) == Rank, "one index per dimension");
        const int ii[Rank] = {static_cast<int>(i)...};
        std::size_t off = 0;
        for (int k = 0; k < Rank; ++k) {
            assert(ii[k] >= 0 && ii[k] <= ub_[k] && "model array index out of range");
            off = off * ext_[k] + static_cast<std::size_t>(ii[k]);
        }
        return off;
    }

    std::array<int, Rank> ub_;
    std::array<std::size_t, Rank> ext_;
    std::size_t size_ = 0;
    std::unique_ptr<T[]> data_;
};
