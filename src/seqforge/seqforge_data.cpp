/*
 * Gives each transition-type code a member row on first sight, and clears loaded YSGs while
 * keeping those rows.
 */
#include "seqforge/seqforge_data.h"

namespace seqforge {

int SeqforgeData::RowOfCode(int code) {
    // Row 0 marks an unassigned code; a new row is appended to MemberCodes and YtmMults together
    // so that both stay the same length.
    int& row = CodeRow.at(static_cast<size_t>(code));
    if (row == 0) {
        MemberCodes.push_back(static_cast<int16_t>(code));
        YtmMults.emplace_back();
        row = static_cast<int>(MemberCodes.size()) - 1;
    }
    return row;
}

void SeqforgeData::ForgetYsgs() {
    // Resizing to 1 keeps the unused index 0.
    ysgs.resize(1);
    for (auto& m : YtmMults) m.fill(0.0f);
}

}  // namespace seqforge
