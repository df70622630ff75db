#pragma once
// The commands of the Seqforge window, without the window: loading YSG and
// YTM files, the parameter file, generation and the MCM file. They reach the
// user through the host (messages, file dialogs).
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/rng.h"
#include "seqforge/param_grid.h"
#include "seqforge/seqforge_data.h"
#include "seqforge/year_types.h"

namespace seqforge {

inline constexpr const char* kSeqforgeTitle = "Seqforge";
// Seqforge never seeds its generator: every start gives the same stream.
inline constexpr uint64_t kSeqforgeSeed = 0x5EEDF02CE0000001ull;

class SeqforgeMain {
public:
    SeqforgeMain();

    SeqforgeData& data() { return data_; }
    const SeqforgeData& data() const { return data_; }
    ParamGrid& grid() { return grid_; }
    const ParamGrid& grid() const { return grid_; }
    const YearTypeTable& YearTypeSeq() const { return yearTypeSeq_; }
    Rng& rng() { return rng_; }

    // Menu state: "&Load parameters"/"Save &parameters" and "&Save MCM file".
    bool parametersEnabled() const { return parametersEnabled_; }
    bool saveMcmEnabled() const { return saveMcmEnabled_; }

    // The commands; each returns true when it changed or wrote something.
    bool MenuFileNewYSG_Click();
    bool MenuFileAddYSG_Click();
    bool MenuFileLoadParam_Click();
    bool MenuFileSaveParam_Click();
    // The years and sequences written are those the two boxes say, up to
    // those of the last generation.
    bool MenuFileSaveMCM_Click(std::string& txtYears, std::string& txtMC);
    // True when the program is to end.
    bool MenuFileExit_Click();
    // The two boxes go in and may come back rewritten.
    bool cmdGenerate_Click(std::string& txtYears, std::string& txtMC);
    // Shows the two boxes as rewritten, before the message that explains
    // the rewrite comes up (the window sets it).
    using BoxesShown = std::function<void(const std::string& years, const std::string& sequences)>;
    BoxesShown boxesShown;
    // Memory the table may take; 0 (the default) asks the system for the
    // memory it has available.
    uint64_t memoryForTable = 0;

    // The grid's before-edit event: false cancels the edit. May set the
    // column's Random cell to "No".
    bool BeforeEdit(int row, int col);

    // FilePrefix from a chosen path: its last component, cut before the first ".".
    void FindFilePrefix(const std::string& path);
    bool ReadYSG(bool replace);

    // The report for an error that escaped the window's event handlers.
    void ReportEscapedError(const std::exception& e);

private:
    bool RequireYsgColumns();
    // ReadGrid, reporting a cell that holds no usable number.
    bool ReadGridChecked(GridValues& values);
    std::string AskFile(bool save, const std::string& title, const std::string& filter,
                        const std::string& ext);
    void ReportFailure(const std::string& procedure, long number, const std::string& text);

    SeqforgeData data_;
    ParamGrid grid_;
    YearTypeTable yearTypeSeq_;
    Rng rng_;
    std::string lastFolder_;
    bool parametersEnabled_ = false;
    bool saveMcmEnabled_ = false;
};

}  // namespace seqforge
