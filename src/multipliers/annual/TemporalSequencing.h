#pragma once
// The logic of the Temporal Multiplier Sequencing dialog (frmAnnMultSeq):
// where a run takes each simulation's annual multipliers from
// (gMCSequence) and the MCM file of gProjectFiles slot 7. The window
// (ui/TemporalSequencingWindow) shows these fields and hands clicks here.
#include <cstdint>
#include <string>

// The choices of gMCSequence, the option buttons' indexes.
enum MultSequencing : int16_t {
    msSameSequence = 0,
    msResortSequence = 1,
    msReadFromFile = 2,
    msReadFromDatabase = 3,
};

inline constexpr int kMCMFileSlot = 7;

class CAnnMultSeq {
public:
    int16_t option = 0;     // optVar index selected
    std::string path;       // txtVar
    bool modified = false;

    void Form_Load();
    void optVar_Click(int16_t index);
    void txtVar_Change(const std::string& text);
    // Returns whether a file was chosen (the path then holds it).
    bool cmdBrowse_Click();
    // True when the dialog may close.
    bool cmdOK_Click();
    void cmdCancel_Click() { modified = false; }
    // The close box: true when the dialog may close.
    bool Form_QueryUnload();

private:
    bool SaveSequencingOptions();
};
