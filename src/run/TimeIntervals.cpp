/*
 * Holds the logic of the time-interval editor. Form_Load fills SYear, EYear and the four
 * break-point boxes, taking the steps from the stored group intervals in Dist mode or from steps
 * the caller passed in Att mode. The key and focus handlers mark edits and check each box against
 * the one ordering rule. OKBut_Click rebuilds the start, break-point and end list. Form_Load sets
 * mTimeSteps, mIntervalCount and mModified, OKBut_Click replaces the first two, and only Dist mode
 * writes them to the model, after an edit and a Yes.
 */
#include "run/TimeIntervals.h"

#include <algorithm>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"
#include "platform/textio.h"

namespace {

// The rule BreakpointRefusal applies, in words.
const char* const kOrderMessage =
    "Time steps must be greater than or equal to the Start Step and the time step before them, and less than or "
    "equal to the End Step.";

// Strips spaces and tabs at both ends. An all-blank text gives "", which every caller treats as an
// empty box.
std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

}  // namespace

void CTimeInts::Form_Load() {
    const Model& m = model();
    for (std::string& box : YearInt) box.clear();
    SYear = std::to_string(m.gLineGraphRange(0));
    EYear = std::to_string(runSettings().gYears);
    if (mFormMode == kTimeIntsDist) {
        mIntervalCount = m.gNumIntervals;
        if (mIntervalCount > 0) {
            // The count is clamped to the stored array's upper bound, and entries 0 to n are
            // copied. For example, 3 intervals give the start, two break points and the end.
            const int n = std::min<int>(mIntervalCount, m.gIntervalStarts.UBound());
            mTimeSteps.assign(m.gIntervalStarts.begin(), m.gIntervalStarts.begin() + n + 1);
            mIntervalCount = static_cast<int16_t>(n);
        }
    } else if (mFormMode == kTimeIntsAtt) {
        // The caller set mTimeSteps beforehand, so the count follows its size.
        mIntervalCount = static_cast<int16_t>(static_cast<int>(mTimeSteps.size()) - 1);
    }
    // Only four boxes: further break points are not shown.
    for (int i = 1; i <= mIntervalCount - 1 && i <= kBoxes && i < static_cast<int>(mTimeSteps.size()); ++i)
        YearInt[i] = std::to_string(mTimeSteps[i]);
    // Whatever Form_Load put into the boxes counts as unedited.
    mModified = false;
}

bool CTimeInts::YearInt_KeyPress(int key) {
    // Digits and code 8 (backspace) are taken and mark the form edited. Any other key is refused
    // and leaves the flag as it was.
    if ((key >= '0' && key <= '9') || key == 8) {
        mModified = true;
        return true;
    }
    return false;
}

int16_t CTimeInts::BoxValue(int i) const { return textio::CInt(textio::Val(Trim(YearInt[i]))); }

std::string CTimeInts::BreakpointRefusal(int i) const {
    if (i < 1 || i > kBoxes) return "";
    const std::string typed = Trim(YearInt[i]);
    if (typed.empty()) return "";
    // Compared as typed: a box takes any number of digits.
    const double v = textio::Val(typed);
    int before = 0;   // the box of the break point before it; 0: the start
    // Walks up from box i-1 to the first filled box, skipping blank boxes in between.
    for (int k = i - 1; k >= 1 && before == 0; --k)
        if (!Trim(YearInt[k]).empty()) before = k;
    const std::string low = before ? Trim(YearInt[before]) : SYear;
    std::string why;
    // The end is checked first. For example, with start 1, end 50, box 1 "10", box 2 blank and box
    // 3 "5": before is 1 and low is "10", so box 3 is refused as lower than the end of interval 1,
    // 10.
    if (v > textio::Val(EYear)) why = " is higher than the end timestep, " + EYear + ".";
    else if (v < textio::Val(low))
        why = before ? " is lower than the end of interval " + std::to_string(before) + ", " + low + "."
                     : " is lower than the start timestep, " + low + ".";
    if (why.empty()) return "";
    return "'Interval " + std::to_string(i) + " ends at timestep:' " + typed + why + "\r\n\r\n" + kOrderMessage;
}

bool CTimeInts::YearInt_LostFocus(int i) {
    const std::string refusal = BreakpointRefusal(i);
    if (refusal.empty()) return true;
    MsgBox(refusal, mb::Exclamation);
    return false;
}

bool CTimeInts::OKBut_Click() {
    mRefusedBox = 0;
    // Unchanged boxes are not taken: nothing to refuse.
    for (int i = 1; mModified && i <= kBoxes; ++i) {
        // YearInt_LostFocus has already shown the refusal. The first refused box stops the loop,
        // and nothing is stored.
        if (YearInt_LostFocus(i)) continue;
        mRefusedBox = i;
        return false;
    }
    // Start, the break points, end. A break point at the one before it (or
    // the start) or at the end ends no interval of its own.
    std::vector<int16_t> steps = {textio::CInt(textio::Val(SYear)), textio::CInt(textio::Val(EYear))};
    for (int i = 1; i <= kBoxes; ++i) {
        if (Trim(YearInt[i]).empty()) continue;
        const int16_t v = BoxValue(i);
        const std::size_t u = steps.size() - 1;
        // u is the end's index, so steps[u-1] is the last kept break point or the start. For
        // example, start 1, end 50 and boxes 10, 10, 30, blank give {1, 10, 30, 50}; the second 10
        // is not above 10 and is dropped.
        if (v != steps[u] && v > steps[u - 1]) steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(u), v);
    }
    mTimeSteps = std::move(steps);
    mIntervalCount = static_cast<int16_t>(mTimeSteps.size() - 1);

    if (mFormMode == kTimeIntsDist) {
        if (!mModified) return true;
        // No keeps the dialog open. Yes writes the count and every step from start to end into the
        // model.
        if (MsgBox("Do you want to erase your existing transition group limits?", mb::YesNo | mb::Exclamation) !=
            mb::Yes)
            return false;
        Model& m = model();
        m.gNumIntervals = mIntervalCount;
        m.gIntervalStarts.Redim(mIntervalCount);
        std::copy(mTimeSteps.begin(), mTimeSteps.end(), m.gIntervalStarts.begin());
        return true;
    }
    if (mFormMode == kTimeIntsAtt) {
        // The dialog closes either way. No clears mModified, so Modified() reports false.
        if (mModified &&
            MsgBox("Do you want to erase your existing attribute limits?", mb::YesNo | mb::Exclamation) != mb::Yes)
            mModified = false;
        return true;
    }
    return true;
}
