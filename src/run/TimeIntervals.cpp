#include "run/TimeIntervals.h"

#include <algorithm>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"
#include "platform/textio.h"

namespace {

const char* const kOrderMessage = "Time steps must be greater than Start Step and less than the End Step.";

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
            const int n = std::min<int>(mIntervalCount, m.gIntervalStarts.UBound());
            mTimeSteps.assign(m.gIntervalStarts.begin(), m.gIntervalStarts.begin() + n + 1);
            mIntervalCount = static_cast<int16_t>(n);
        }
    } else if (mFormMode == kTimeIntsAtt) {
        mIntervalCount = static_cast<int16_t>(static_cast<int>(mTimeSteps.size()) - 1);
    }
    // Only four boxes: further break points are not shown.
    for (int i = 1; i <= mIntervalCount - 1 && i <= kBoxes && i < static_cast<int>(mTimeSteps.size()); ++i)
        YearInt[i] = std::to_string(mTimeSteps[i]);
    mModified = false;
}

bool CTimeInts::YearInt_KeyPress(int key) {
    if ((key >= '0' && key <= '9') || key == 8) {
        mModified = true;
        return true;
    }
    return false;
}

bool CTimeInts::YearInt_LostFocus(int i) {
    if (i < 1 || i > kBoxes || YearInt[i].empty()) return true;
    const double v = textio::Val(YearInt[i]);
    const double e = textio::Val(EYear);
    const double low = i == 1 ? textio::Val(SYear) : (YearInt[i - 1].empty() ? 0.0 : textio::Val(YearInt[i - 1]));
    if (v <= low || v >= e) {
        MsgBox(kOrderMessage, mb::Exclamation);
        return false;
    }
    return true;
}

bool CTimeInts::OKBut_Click() {
    // Start, the break points taken, end; and the box of each break point.
    std::vector<int16_t> steps = {textio::CInt(textio::Val(SYear)), textio::CInt(textio::Val(EYear))};
    std::vector<int> boxes;
    mRefusedBox = 0;
    for (int i = 1; i <= kBoxes; ++i) {
        const std::string t = Trim(YearInt[i]);
        const int16_t v = t.empty() ? int16_t(0) : textio::CInt(textio::Val(t));
        const std::size_t u = steps.size() - 1;
        // A break point typed below the one before it, or beyond the end,
        // would make the intervals fall.
        if (mModified && !t.empty() && (v < steps[u - 1] || v > steps[u])) {
            const std::string field = "'Interval " + std::to_string(i) + " ends at timestep:' " + t;
            std::string why;
            if (v > steps[u]) why = " is higher than the end timestep, " + std::to_string(steps[u]) + ".";
            else if (boxes.empty()) why = " is lower than the start timestep, " + std::to_string(steps[0]) + ".";
            else
                why = " is lower than the end of interval " + std::to_string(boxes.back()) + ", " +
                      std::to_string(steps[u - 1]) + ".";
            MsgBox(field + why + "\r\n\r\n" + kOrderMessage, mb::Exclamation);
            mRefusedBox = i;
            return false;
        }
        if (v != steps[u] && v > steps[u - 1]) {
            steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(u), v);
            boxes.push_back(i);
        }
    }
    mTimeSteps = std::move(steps);
    mIntervalCount = static_cast<int16_t>(mTimeSteps.size() - 1);

    if (mFormMode == kTimeIntsDist) {
        if (!mModified) return true;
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
        if (mModified &&
            MsgBox("Do you want to erase your existing attribute limits?", mb::YesNo | mb::Exclamation) != mb::Yes)
            mModified = false;
        return true;
    }
    return true;
}
