#pragma once
// The files of the View and Generate Multipliers window: year-type
// sequences (.TSE), multiplier sequences (.MSE), normalized sequences (.NSE)
// and the Monte Carlo multiplier file (MCM) that "Make MC file" builds one
// section per iteration. The MCM layout is the one the run's reader takes
// (formats/AnnualMultFile.h) and the one Seqforge writes.
#include "multipliers/annual/AnnualMultGenerator.h"
#include "platform/textio.h"

namespace annual {

// gProjectFiles slots of these files (slot 7, the MCM file, is kMCMFileSlot).
inline constexpr int kTseFileSlot = 3, kMseFileSlot = 4, kNseFileSlot = 5;

enum class SequenceKind { Mults, Norms };

// Writers, with Y years and the groups 1..G of gYSGNames.
void WriteYearTypeSequence(textio::TextWriter& out, const AnnualMultGenerator& gen, int years);
// mcIteration 0 writes an .MSE/.NSE file, above 0 one MCM section.
void WriteMultSequence(textio::TextWriter& out, const MArray<Var, 2>& seq, int years, int mcIteration);
// A value as the sequence files hold it: cut down to three decimals.
double TruncateToThousandths(double v);

// Readers. Each reads the whole file before it changes anything of the
// window's state: on failure it throws and the state is as it was.
// KelvoError carries the failure, UnknownSequenceCode a code the project
// does not define; both name the line.
struct UnknownSequenceCode {
    std::string code;
    int line = 0;
};
void ReadYearTypeSequence(textio::TextReader& in, AnnualMultGenerator& gen);
void ReadMultSequence(textio::TextReader& in, AnnualMultGenerator& gen, SequenceKind kind);

// The File menu's commands, with their dialogs and messages.
void MenuFileLoadYTS_Click(AnnualMultGenerator& gen);
void MenuFileLoadSequence_Click(AnnualMultGenerator& gen, SequenceKind kind);
void MenuFileSaveYTS_Click(AnnualMultGenerator& gen);
// In Monte Carlo mode: asks for the MCM file at iteration 1, appends later;
// a cancel or failure clears MCRunning.
void MenuFileSaveSequence_Click(AnnualMultGenerator& gen, SequenceKind kind);

// "Make MC file (all YSGs)": asks for the count, forces the scope to all
// and runs Generate, Normalize and the save once per iteration.
void MenuMultMC_Click(AnnualMultGenerator& gen);

}  // namespace annual
