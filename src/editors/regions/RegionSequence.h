#pragma once
// The Region Sequencing window's rules: the grid rows ("Timestep | Region",
// each row the timestep from which its region applies) from and to the
// program-wide region sequence, which keeps numbers of timesteps per entry.
#include <cstdint>
#include <string>
#include <vector>

struct RegionSeqRow {
    std::string Timestep;  // digits as typed; empty counts 0
    int16_t Region = 0;    // region number, 0 when none chosen
};

// One row per entry of gRegionSequence, with its start timestep; sorted.
std::vector<RegionSeqRow> FillRegionSeqGrid();
// Rows by ascending start timestep; rows with equal timesteps keep their order.
void SortRegionSeqGrid(std::vector<RegionSeqRow>& Rows);
// Sorts the rows, writes gRegionSequence, sets gCurRegion and the status
// strip's region label, and marks the project modified.
void SaveRegionSequence(std::vector<RegionSeqRow>& Rows);

// The timestep a Timestep cell stands for (empty 0; values past the largest
// run length count as that, so no value overflows).
int TimestepValue(const std::string& Text);
// What the Region cell shows for a region number.
std::string RegionCellText(int16_t Region);
