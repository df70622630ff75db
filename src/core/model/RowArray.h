#pragma once
// A multi-dimensional array with MArray's index rules whose rows (the runs
// along the last dimension) are allocated only when first reached through a
// non-const access. The per-region pathway tables are sized for every set,
// region and class slot by the longest pathway list, yet a project fills a
// few of those rows: this keeps their memory to the rows in use.
//
//   RowArray<double, 4> a(5, 1, 480, 2000);  // no row allocated yet
//   std::as_const(a)(1, 1, 7, 3);            // 0.0, still nothing allocated
//   a(1, 1, 7, 3) = 0.5;                     // row (1, 1, 7) allocated
//
// A row once allocated holds T{} where nothing was written, so a row reads
// the same allocated or not. Re-dimensioning keeps or drops whole rows, and
// copies elements only when the last dimension changes.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/model/MArray.h"

template <class T, int Rank>
class RowArray {
    static_assert(Rank >= 2 && Rank <= 6, "rank 2 to 6");
    static constexpr int Lead = Rank - 1;  // dimensions that pick a row
    using Row = std::unique_ptr<T[]>;

public:
    RowArray() { ub_.fill(-1); }
    template <class... I>
    explicit RowArray(I... upper) {
        Redim(upper...);
    }

    RowArray(const RowArray& o) : ub_(o.ub_), rows_(o.rows_.size()) {
        const std::size_t len = rowLength();
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (o.rows_[i]) {
                rows_[i].reset(new T[len]);
                std::copy(o.rows_[i].get(), o.rows_[i].get() + len, rows_[i].get());
            }
    }
    RowArray& operator=(const RowArray& o) {
        if (this != &o) {
            RowArray tmp(o);
            swap(tmp);
        }
        return *this;
    }
    RowArray(RowArray&& o) noexcept : RowArray() { swap(o); }
    RowArray& operator=(RowArray&& o) noexcept {
        swap(o);
        return *this;
    }
    void swap(RowArray& o) noexcept {
        std::swap(ub_, o.ub_);
        rows_.swap(o.rows_);
    }

    // Re-dimension afresh: every element reads T{} and no row is allocated.
    // A negative bound makes an array without elements.
    template <class... I>
    void Redim(I... upper) {
        static_assert(sizeof...(I) == Rank, "one bound per dimension");
        const int u[Rank] = {static_cast<int>(upper)...};
        for (int k = 0; k < Rank; ++k) ub_[k] = u[k] < 0 ? -1 : u[k];
        std::vector<Row> fresh(rowCount());
        rows_.swap(fresh);
    }

    // Re-dimension keeping every element whose indexes lie inside both the
    // old and the new bounds; new elements read T{}. Any dimension may change.
    template <class... I>
    void RedimPreserve(I... upper) {
        RowArray fresh(upper...);
        const std::size_t oldLen = rowLength(), newLen = fresh.rowLength();
        const std::size_t keep = std::min(oldLen, newLen);
        std::array<int, Lead> idx{};
        for (std::size_t i = 0; i < rows_.size() && keep > 0; ++i) {
            Row& row = rows_[i];
            if (row && fresh.rowInRange(idx)) {
                Row& to = fresh.rows_[fresh.rowOf(idx)];
                if (oldLen == newLen) {
                    to = std::move(row);
                } else {
                    to.reset(new T[newLen]());
                    std::move(row.get(), row.get() + keep, to.get());
                }
            }
            next(idx);
        }
        swap(fresh);
    }

    // Upper bound of dimension dim, counted from 1 as the runtime does;
    // -1 for a dimension without elements.
    int UBound(int dim = 1) const { return ub_[dim - 1]; }
    bool Empty() const { return rows_.empty() || rowLength() == 0; }
    // Elements the bounds describe, allocated or not.
    std::size_t size() const { return rows_.size() * rowLength(); }
    std::size_t AllocatedRows() const {
        return static_cast<std::size_t>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return !!r; }));
    }

    template <class... I>
    bool InRange(I... i) const {
        return marray_detail::InBounds(ub_, i...);
    }

    // Unchecked in release builds, asserted in debug builds. The non-const
    // form allocates the row it reaches; the const form never does.
    template <class... I>
    T& operator()(I... i) {
        const int ii[Rank] = {static_cast<int>(i)...};
        return writable(ii);
    }
    template <class... I>
    const T& operator()(I... i) const noexcept {
        const int ii[Rank] = {static_cast<int>(i)...};
        return readable(ii);
    }

    // Checked access: error 9 (subscript out of range) as MArray raises it.
    template <class... I>
    T& at(I... i) {
        check(i...);
        return (*this)(i...);
    }
    template <class... I>
    const T& at(I... i) const {
        check(i...);
        return (*this)(i...);
    }

    // Element by element, an unallocated row reading as T{}.
    friend bool operator==(const RowArray& a, const RowArray& b) {
        if (a.ub_ != b.ub_) return false;
        const std::size_t len = a.rowLength();
        const T zero{};
        auto same = [&](const T* x, const T* y) {
            for (std::size_t k = 0; k < len; ++k)
                if (!((x ? x[k] : zero) == (y ? y[k] : zero))) return false;
            return true;
        };
        for (std::size_t i = 0; i < a.rows_.size(); ++i)
            if ((a.rows_[i] || b.rows_[i]) && !same(a.rows_[i].get(), b.rows_[i].get())) return false;
        return true;
    }

    // Exchanges the elements whose index in dimension dim (from 1) is i with
    // those whose index there is j.
    void SwapIndex(int dim, int i, int j) {
        const int top = UBound(dim);
        if (i == j || i < 0 || j < 0 || i > top || j > top) return;
        if (dim == Rank) {
            for (Row& row : rows_)
                if (row) std::swap(row[i], row[j]);
            return;
        }
        std::array<int, Lead> a{};
        for (std::size_t r = 0; r < rows_.size(); ++r, next(a)) {
            if (a[dim - 1] != i) continue;
            std::array<int, Lead> b = a;
            b[dim - 1] = j;
            rows_[r].swap(rows_[rowOf(b)]);
        }
    }

    // Drops index `index` of dimension dim (from 1): the entries after it move
    // down one place and the bound falls by one. Nothing happens when index
    // lies outside the dimension.
    void RemoveIndex(int dim, int index) {
        if (index < 0 || index > UBound(dim)) return;
        std::array<int, Rank> ub = ub_;
        ub[dim - 1] -= 1;
        RowArray fresh;
        std::apply([&](auto... u) { fresh.Redim(u...); }, ub);
        if (dim == Rank) {
            const std::size_t len = fresh.rowLength();
            for (std::size_t r = 0; r < rows_.size() && len > 0; ++r) {
                if (!rows_[r]) continue;
                fresh.rows_[r].reset(new T[len]);
                T* to = std::move(rows_[r].get(), rows_[r].get() + index, fresh.rows_[r].get());
                std::move(rows_[r].get() + index + 1, rows_[r].get() + len + 1, to);
            }
        } else {
            std::array<int, Lead> idx{};
            for (Row& row : rows_) {
                std::array<int, Lead> to = idx;
                if (row && idx[dim - 1] != index) {
                    if (idx[dim - 1] > index) --to[dim - 1];
                    fresh.rows_[fresh.rowOf(to)] = std::move(row);
                }
                next(idx);
            }
        }
        swap(fresh);
    }

private:
    std::size_t rowLength() const { return static_cast<std::size_t>(ub_[Lead] + 1); }
    std::size_t rowCount() const {
        std::size_t n = 1;
        for (int k = 0; k < Lead; ++k) n *= static_cast<std::size_t>(ub_[k] + 1);
        return n;
    }
    template <class Idx>
    std::size_t rowOf(const Idx& ii) const noexcept {
        std::size_t row = 0;
        for (int k = 0; k < Lead; ++k) {
            assert(ii[k] >= 0 && ii[k] <= ub_[k] && "model array index out of range");
            row = row * static_cast<std::size_t>(ub_[k] + 1) + static_cast<std::size_t>(ii[k]);
        }
        return row;
    }
    bool rowInRange(const std::array<int, Lead>& ii) const {
        for (int k = 0; k < Lead; ++k)
            if (ii[k] > ub_[k]) return false;
        return true;
    }
    // The next row index in storage order.
    void next(std::array<int, Lead>& idx) const {
        for (int k = Lead - 1; k >= 0; --k) {
            if (++idx[k] <= ub_[k]) return;
            idx[k] = 0;
        }
    }
    T& writable(const int (&ii)[Rank]) {
        Row& row = rows_[rowOf(ii)];
        assert(ii[Lead] >= 0 && ii[Lead] <= ub_[Lead] && "model array index out of range");
        if (!row) row.reset(new T[rowLength()]());
        return row[static_cast<std::size_t>(ii[Lead])];
    }
    const T& readable(const int (&ii)[Rank]) const noexcept {
        const Row& row = rows_[rowOf(ii)];
        assert(ii[Lead] >= 0 && ii[Lead] <= ub_[Lead] && "model array index out of range");
        if (!row) return unwritten();
        return row[static_cast<std::size_t>(ii[Lead])];
    }
    static const T& unwritten() {
        static const T value{};
        return value;
    }
    template <class... I>
    void check(I... i) const {
        if (!InRange(i...)) marray_detail::SubscriptOutOfRange();
    }

    std::array<int, Rank> ub_;
    std::vector<Row> rows_;  // row-major over the leading dimensions; null = all T{}
};

// The MArray helpers of the model's slot moves, for row arrays.
template <class T, int Rank>
void SwapIndex(RowArray<T, Rank>& a, int dim, int i, int j) {
    a.SwapIndex(dim, i, j);
}
template <class T, int Rank>
void RemoveIndex(RowArray<T, Rank>& a, int dim, int index) {
    a.RemoveIndex(dim, index);
}
