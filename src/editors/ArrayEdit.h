#pragma once
// Removing one index from a dimension of a model array: the entries after it
// move down one place and the bound of that dimension falls by one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "core/model/MArray.h"

namespace editors_detail {

template <class T, int Rank>
std::array<int, Rank> Bounds(const MArray<T, Rank>& a) {
    std::array<int, Rank> ub{};
    for (int k = 0; k < Rank; ++k) ub[k] = a.UBound(k + 1);
    return ub;
}

template <class A, class Bounds>
void RedimTo(A& a, const Bounds& ub) {
    std::apply([&](auto... u) { a.Redim(u...); }, ub);
}

// dim counts from 1. Nothing happens when index lies outside the dimension.
template <class T, int Rank>
void RemoveIndex(MArray<T, Rank>& a, int dim, int index) {
    std::array<int, Rank> ub = Bounds(a);
    const int k = dim - 1;
    if (index < 0 || index > ub[k]) return;
    std::size_t outer = 1, inner = 1;
    for (int j = 0; j < k; ++j) outer *= static_cast<std::size_t>(ub[j] + 1);
    for (int j = k + 1; j < Rank; ++j) inner *= static_cast<std::size_t>(ub[j] + 1);
    const std::size_t oldExt = static_cast<std::size_t>(ub[k] + 1);
    const std::size_t newExt = oldExt - 1;
    ub[k] -= 1;
    MArray<T, Rank> fresh;
    RedimTo(fresh, ub);
    if (newExt > 0 && inner > 0) {
        const T* from = a.data();
        T* to = fresh.data();
        for (std::size_t o = 0; o < outer; ++o) {
            std::size_t j = 0;
            for (std::size_t i = 0; i < oldExt; ++i) {
                if (i == static_cast<std::size_t>(index)) continue;
                const T* src = from + (o * oldExt + i) * inner;
                std::copy(src, src + inner, to + (o * newExt + j) * inner);
                ++j;
            }
        }
    }
    a.swap(fresh);
}

}  // namespace editors_detail
