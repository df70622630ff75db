#pragma once
// The time-interval editor's logic: up to four break points divide the
// run's timesteps into at most five intervals, shared by the transition
// group area limits ("Dist": stored in gNumIntervals / gIntervalStarts on
// OK) and the calculated attribute limits ("Att": the caller passes the
// intervals in and reads them back). The window frmTimeInts shows the
// texts held here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// TimeIntsMode
inline constexpr const char* kTimeIntsDist = "Dist";
inline constexpr const char* kTimeIntsAtt = "Att";

class CTimeInts {
public:
    static constexpr int kBoxes = 4;

    void FormMode(const std::string& mode) { mFormMode = mode; }
    const std::string& FormMode() const { return mFormMode; }
    // Start, break points, end.
    void TimeSteps(const std::vector<int16_t>& steps) { mTimeSteps = steps; }
    std::vector<int16_t> TimeSteps() const { return mTimeSteps; }
    int16_t IntervalCount() const { return mIntervalCount; }
    bool Modified() const { return mModified; }

    // The texts of the window: SYear, EYear and YearInt(1..4) (entry 0 unused).
    std::string SYear, EYear;
    std::array<std::string, kBoxes + 1> YearInt;

    // Form_Load: the boxes from the mode's source.
    void Form_Load();
    // A key typed into a break-point box: true when the box takes it.
    bool YearInt_KeyPress(int key);
    // Delete pressed in a box.
    void YearInt_KeyDown_Delete() { mModified = true; }
    // The one rule for a break point: it may not be lower than the break
    // point before it (the last box filled above it, else the start
    // timestep) nor higher than the end timestep. One equal to either is
    // taken, as the stored intervals allow, and ends no interval of its own.
    // Returns the refusal naming box i (1..4), or "" when it is taken.
    std::string BreakpointRefusal(int i) const;
    // Leaving box i (1..4): false when the rule refuses its value (the
    // refusal has been shown); the box then takes the focus back.
    bool YearInt_LostFocus(int i);
    // OK: true when the dialog closes. Once a box was edited, the first box
    // the rule refuses is named as on leaving it, RefusedBox then gives it,
    // and nothing is taken.
    bool OKBut_Click();
    int RefusedBox() const { return mRefusedBox; }
    void CancelBut_Click() { mModified = false; }

private:
    int16_t BoxValue(int i) const;

    std::string mFormMode;
    std::vector<int16_t> mTimeSteps;
    int16_t mIntervalCount = 0;
    bool mModified = false;
    int mRefusedBox = 0;
};
