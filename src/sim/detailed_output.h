#pragma once
// What a run writes to the detailed-output files. The project's
// CDetailedOutput implements it; a run without output passes nullptr.
//
// The simulator asks GetQualifiedFileHandle once per timestep for the
// per-cell files (2, ClassesDetailed; 3, TransitionsDetailed) and for the
// transitions-by-class summary (4), and calls their row writers only in
// timesteps for which it answered non-zero; the summary writers of files 0
// and 1 are called every timestep and decide themselves.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum DetailedOutputFile : int {
    kSummStateClassFile = 0,
    kSummTransFile = 1,
    kDetStateClassFile = 2,
    kDetTransFile = 3,
    kTransByClassSummFile = 4,
};

class IDetailedOutput {
public:
    virtual ~IDetailedOutput() = default;

    // Rows of the per-cell files formatted on several threads at once: each
    // part of a timestep's cells gathers its rows by open file, and the
    // parts are then appended to the files in cell order.
    struct Rows {
        int handle[4] = {0, 0, 0, 0};
        std::string text[4];
        std::string& For(int h);
    };
    // Readies the writer to format the rows of a timestep on several
    // threads: the texts of every class and of the given transition types
    // (0, a succession, included). False when it cannot; the rows are then
    // written one cell after another.
    virtual bool PrepareConcurrentRows(const std::vector<int16_t>& /*types*/) { return false; }
    // Rows of the calling thread go to `into` instead of the files, until
    // it is called with nullptr.
    virtual void RedirectRows(Rows* /*into*/) {}
    // Appends gathered rows to their files and empties them.
    virtual void AppendRows(Rows& /*rows*/) {}
    // Writes the rows appended so far. Called on one thread while the
    // others format rows into their own Rows, so that a timestep's cells
    // are stepped while the rows of the one before are written. Never
    // throws: a write that fails is raised when rows are next appended or
    // the file is closed.
    virtual void WriteQueued() {}

    // Non-zero when the file is enabled and t is one of its output timesteps.
    virtual int GetQualifiedFileHandle(int fileType, int16_t timestep, int16_t lastTimestep) = 0;
    // True when a per-cell file (2 or 3), whose rows show the counter of
    // every group, is enabled and open.
    virtual bool WritesCellRows() = 0;
    virtual bool DetTransDetermEna() const = 0;
    // tsdValues: the cell's counters before its step, indexed by group code
    // 1..MaxDistGrps.
    virtual void WriteDetTrans(int16_t mc, int16_t timestep, int16_t lastTimestep, int32_t pixel,
                               int16_t transType, int16_t startClass, int16_t endClass,
                               int16_t age, float area, const int16_t* tsdValues) = 0;
    // cellTSD: the cell's counters after its step, indexed by group code.
    virtual void WriteDetStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                    int32_t pixel, int16_t stateClass, int16_t age, float area,
                                    const int16_t* cellTSD) = 0;
    virtual void WriteSummStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                     int16_t stateClass, float area) = 0;
    virtual void WriteSummTrans(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                int16_t groupSlot, float area) = 0;
    virtual void WriteTransByClassSumm(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                       int16_t transType, int16_t startClass, int16_t endClass,
                                       float area) = 0;
};

inline std::string& IDetailedOutput::Rows::For(int h) {
    for (int k = 0; k < 4; ++k) {
        if (handle[k] == h) return text[k];
        if (handle[k] == 0) {
            handle[k] = h;
            return text[k];
        }
    }
    return text[3];
}

}  // namespace sim
