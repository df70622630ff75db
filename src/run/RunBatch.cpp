#include "run/RunBatch.h"

// The batch run itself comes with the run commands; until then a batch start
// opens its database and ends without running anything.
void RunBatch(bool& /*FromCommandLine*/, bool& /*SingleFile*/, bool& /*Verbose*/,
              std::string& /*OutputFolder*/) {}
