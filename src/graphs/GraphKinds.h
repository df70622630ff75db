#pragma once
// The graph kinds: each draws one display variable as line graphs over
// time or bar graphs at the bar timesteps, from the last run's statistics.
#include <vector>

// Items as chosen in the options window, in order; only the first four are
// graphed and an empty choice draws nothing.
using GraphSelection = std::vector<int>;

// Line graphs.
void DoGraphTimeClass(const GraphSelection& classes);
void DoGraphTimeCoverType(const GraphSelection& coverNumbers);
void DoGraphTimeStructuralStage(const GraphSelection& stageCodes);
// The slots of gGraphTransGroups(0..gGraphLastIndex).
void DoGraphTimeTransitions();
// variant 0 totals, 1 average over the total area, 2 over the affected area;
// the selection holds 0-based positions among the calculated attributes.
void DoGraphCalcAttributes(int variant, const GraphSelection& positions);
// variant 1 totals, anything else averages; 0-based numeric-attribute positions.
void DoGraphNumericAttributes(int variant, const GraphSelection& positions);
// 0-based categorical-attribute position and 0-based value positions.
void DoGraphCategoricalAttributes(int attribute, const GraphSelection& values);

// Bar graphs of every item of the current pathway set.
void DoGraphBarClass();
void DoGraphBarCoverType();
void DoGraphBarStructuralStage();
void DoGraphBarTransitions();
