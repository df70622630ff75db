#pragma once
// The results of the last run belong to the model and the run settings they
// were made with. A change to either that a run would see makes them stale:
// they can no longer be graphed or viewed until the next run.
void ResultsStale();
