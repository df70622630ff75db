#pragma once
// The run commands' way to the project store, with the save prompt of the
// project commands in front of it (the batch run command asks it first).
void InstallStoreProjectAccess();
