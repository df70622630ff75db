#pragma once
// The initial conditions file (.ic) of one management region, also read for
// final-conditions files (.fc): class records of share, age range and TSD,
// then "-999" with the region's area and, when the region has one, "-9999"
// with its maximum TSD.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/model/MArray.h"

namespace textio {
class TextWriter;
}

// What ReadInitialConditions hands back, by class index 0..480 and record
// 1..count (shares are those of the current pathway set).
struct InitialConditionsRead {
    MArray<int16_t, 1> counts;   // (c)
    MArray<int16_t, 3> ages;     // (c, 0 min | 1 max, k)
    MArray<int16_t, 2> tsd;      // (c, k)
    MArray<float, 2> shares;     // (c, k), summing to 1 after a complete read
    float area = 0;              // from the -999 line, else the current region's area
    int16_t maxTSD = 0;          // from the -9999 line, else 0

    // Most records of a class (the record arrays may have room for more).
    int16_t MaxRecords() const {
        int16_t most = 0;
        for (int16_t n : counts) most = std::max(most, n);
        return most;
    }
};

// Reads the file named by gICFileName into ic. Problems are shown in message
// boxes; returns true only when the whole file was read (ic then holds the
// normalised shares).
bool ReadInitialConditions(InitialConditionsRead& ic);

// Writes the initial conditions of region (0: the current region). With a
// folder the file is folder/<project name>.IC, written without asking;
// otherwise through the Save As dialog. Returns false when the dialog was
// cancelled. Failures while writing are raised to the caller.
bool SaveInitialConditions(const std::string& folder, int16_t region);

// The lines of the file, for the writers of .ic and .fc files.
void WriteICRecordLine(textio::TextWriter& out, int16_t stage, const std::string& coverCode,
                       float share, int16_t minAge, int16_t maxAge, int16_t tsd);
void WriteICAreaLine(textio::TextWriter& out, float area);
void WriteICMaxTSDLine(textio::TextWriter& out, int16_t maxTSD);
// Every record line of region in diagram-slot order, then its marker lines.
void WriteInitialConditions(textio::TextWriter& out, int16_t region);

// Replaces the current region's initial conditions with a complete read.
void ApplyInitialConditions(const InitialConditionsRead& ic);

// "&Import" > "&Initial Conditions..." and "&Export" > "&Initial Conditions...".
void MenuFileImportIC_Click();
void MenuFileExportIC_Click();
