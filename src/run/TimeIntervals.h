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
    // Leaving box i (1..4). Returns false when the value is out of order
    // (the warning has been shown); for box 1 the box then takes the focus back.
    bool YearInt_LostFocus(int i);
    // OK: true when the dialog closes. Once a box was edited, a break point
    // below the one before it (or the start), or above the end, is refused
    // naming its box, which RefusedBox then gives; nothing is taken.
    bool OKBut_Click();
    int RefusedBox() const { return mRefusedBox; }
    void CancelBut_Click() { mModified = false; }

private:
    std::string mFormMode;
    std::vector<int16_t> mTimeSteps;
    int16_t mIntervalCount = 0;
    bool mModified = false;
    int mRefusedBox = 0;
};
