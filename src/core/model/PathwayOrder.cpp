/*
 * Fills Order with 1..n for a class's pathways, then stably sorts that range by destination class,
 * then type, then region-1 minimum age, all read from the model through the comparator; only Order
 * changes.
 */
#include "core/model/PathwayOrder.h"

#include <algorithm>

#include "core/model/Model.h"

void OrderPathways(int16_t PVT, int16_t ClassIndex, std::vector<int16_t>& Order) {
    const Model& m = model();
    const int n = m.gClassPathCount.at(PVT, ClassIndex);
    // Element 1 is 1 even for a class without pathways, so a reader of the first entry always gets
    // pathway 1.
    if (Order.size() < 2) Order.resize(2, 0);
    Order[1] = 1;
    if (n < 1) return;
    if (static_cast<int>(Order.size()) < n + 1) Order.resize(n + 1, 0);
    for (int i = 1; i <= n; ++i) Order[i] = static_cast<int16_t>(i);
    // A pathway count beyond the arrays is bad data, not an ordering question.
    if (n > m.gPathType.UBound(3) || n > m.gCurPathToClass.UBound(2) || n > m.gPathAgeRange.UBound(5) ||
        m.gPathAgeRange.UBound(3) < 1)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "OrderPathways", "Subscript out of range");

    // after(a, b) is true when pathway a sorts behind b; e.g. two pathways both to class 5 with
    // types 3 and 2 end up in order 2, 1.
    auto after = [&](int a, int b) {
        const int16_t da = m.gCurPathToClass(ClassIndex, a), db = m.gCurPathToClass(ClassIndex, b);
        if (da != db) return da > db;
        const int16_t ta = m.gPathType(PVT, ClassIndex, a), tb = m.gPathType(PVT, ClassIndex, b);
        if (ta != tb) return ta > tb;
        return m.gPathAgeRange(0, PVT, 1, ClassIndex, a) > m.gPathAgeRange(0, PVT, 1, ClassIndex, b);
    };
    // Stable: equal pathways keep their entered order.
    std::stable_sort(Order.begin() + 1, Order.begin() + 1 + n,
                     [&](int16_t a, int16_t b) { return after(b, a); });
}
