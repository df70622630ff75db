#pragma once
// Moving pathway sets between the slots of the model arrays.
#include <algorithm>
#include <cstddef>

#include "core/model/MArray.h"

// Exchanges the elements of a whose index in dimension dim (counted from 1)
// is i with those whose index there is j.
template <class T, int Rank>
void SwapIndex(MArray<T, Rank>& a, int dim, int i, int j) {
    const int top = a.UBound(dim);
    if (i == j || i < 0 || j < 0 || i > top || j > top || a.Empty()) return;
    std::size_t inner = 1, outer = 1;
    for (int d = dim + 1; d <= Rank; ++d) inner *= static_cast<std::size_t>(a.UBound(d) + 1);
    for (int d = 1; d < dim; ++d) outer *= static_cast<std::size_t>(a.UBound(d) + 1);
    const std::size_t extent = static_cast<std::size_t>(top + 1);
    for (std::size_t o = 0; o < outer; ++o) {
        T* base = a.data() + o * extent * inner;
        std::swap_ranges(base + static_cast<std::size_t>(i) * inner, base + static_cast<std::size_t>(i + 1) * inner,
                         base + static_cast<std::size_t>(j) * inner);
    }
}

// Exchanges the current pathway set with the one in slot 1, where the
// database save reads the transitions, and makes slot 1 the current one.
// Returns the slot the set of slot 1 went to (1 when nothing moved).
int MakeCurrentSetFirst();
