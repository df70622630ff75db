#pragma once
// Settings of the running program (not of a project). Two of them come from
// the database's GlobalSettings table whenever a database is opened; the
// rest last for the program's run. Nothing here is saved at exit.
#include <cstdint>

class CSession {
public:
    int16_t AttCalcFormTab = 0;
    bool AttCalcPromptCascadeDelete = true;
    bool HideVariationMenu = true;
    bool ShowIDs = false;
    int16_t DefinitionsFormTab = 0;
    // Largest transition group code (1..255 in the database).
    int16_t MaxDistGrps = 30;
    // "Do not show this message again" of the all-regions notice, for the
    // rest of the session.
    bool gSkipRegionNotice = false;

    // Result slots of the transition statistics: 0 all, 1 deterministic,
    // 2 all probabilistic, g + 2 group g.
    int16_t NumTTypes() const { return static_cast<int16_t>(MaxDistGrps + 2); }
};

// The one session object (gSession).
inline CSession& session() {
    static CSession s;
    return s;
}
// Back to the defaults, for tests and for a fresh start.
inline void ResetSession() { session() = CSession(); }
