#pragma once
// The results of a run are indexed by the run they came from: its timesteps,
// simulations and cells, the regions and their sequence, the initial
// conditions, the classes, the cover types, the transition types and their
// groups. The results keep that shape; every reader of the results asks
// ResultsAreValid(), which compares it with the project in memory, so a
// change made by any command makes them stale without the command knowing
// of the results.

// A run ended with results: gResultsValid is set and the results take the
// shape the project has now.
void ResultsMade();

// Results of a run are in memory and the project still has their shape.
bool ResultsAreValid();

// The last timestep the statistics arrays hold: the gYears of the last run
// (the run settings' while there was none), also once its results went stale.
int ResultsTimesteps();

// Every change of the project passes here (the Modified mark): results that
// no longer fit are dropped, Graph Results and Final Conditions greyed and
// the Results window closed.
void CheckResultsShape();
