// Temporal multiplier files read through the program's three roads (File >
// Import > Multipliers > Temporal > CSV... and MCM..., and the Temporal
// Multipliers window's Load... in Run Settings): a value for simulation 0 or
// timestep 0 has no entry to go to. It is passed over, counted under its
// reason in the summary, and nothing of it reaches the table.
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "multipliers/annual/ui/TemporalWindows.h"
#include "run/ui/frmRunSettings.h"

namespace {

namespace fs = std::filesystem;

// One multiplier of the type Fire.
struct Value {
    int simulation;
    int timestep;
    const char* multiplier;
};
using Entry = std::tuple<int, int, double>;  // simulation, timestep, multiplier

std::string CsvFile(const std::vector<Value>& values) {
    std::string text = "\"ProbabilisticTransitionType_Name\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n";
    for (const Value& v : values)
        text += "\"Fire\"," + std::to_string(v.simulation) + "," + std::to_string(v.timestep) + "," + v.multiplier +
                "\r\n";
    return text;
}

// One section for each run of values of one simulation, one group of the
// code FIRE, one year line for each value.
std::string McmFile(const std::vector<Value>& values) {
    std::string text;
    for (size_t i = 0; i < values.size();) {
        size_t end = i;
        while (end < values.size() && values[end].simulation == values[i].simulation) ++end;
        text += " " + std::to_string(end - i) + "  " + std::to_string(values[i].simulation) + " \r\n" +
                " 1 \"Fires\"  1 \r\n 0       FIRE\r\n";
        for (; i < end; ++i) text += " " + std::to_string(values[i].timestep) + "       " + values[i].multiplier + "\r\n";
        text += "-999\r\n";
    }
    return text;
}

class TemporalImportSkips : public KelvoApp {
public:
    using KelvoApp::Menu;

    // Fire's multipliers other than 1.
    std::vector<Entry> Loaded() const {
        std::vector<Entry> loaded;
        const auto& a = model().gTemporalMults;
        for (int s = 1; s <= a.UBound(1); ++s)
            for (int y = 1; y <= a.UBound(2); ++y)
                if (a(s, y, fire) != 1.0) loaded.emplace_back(s, y, a(s, y, fire));
        return loaded;
    }
    // The entries with an index 0 hold nothing (as dimensioned).
    bool NothingAtIndexZero() const {
        const auto& a = model().gTemporalMults;
        for (int s = 0; s <= a.UBound(1); ++s)
            for (int y = 0; y <= a.UBound(2); ++y)
                if ((s == 0 || y == 0) && a(s, y, fire) != 0.0) return false;
        return true;
    }

    // Run Settings, Options: Temporal multipliers ticked, its window opened,
    // Load... of the file and OK.
    void LoadInTheWindow() {
        OnModal<frmRunSettings>([this](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            if (!d.chkMult[1]->isChecked()) Tick(d.chkMult[1]);
            ASSERT_TRUE(d.cmdTempMultipliers->isEnabled());
            OnModal<frmTemporalMults>([](frmTemporalMults& w) {
                Click(w.cmdLoad);
                Click(w.cmdOK);
            });
            Click(d.cmdTempMultipliers);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }

    int fire = 0;
};

// Each file read through each road: the summary counts the values loaded,
// those skipped, and each reason that applies; the table holds the values
// loaded and nothing at an index 0.
TEST_F(TemporalImportSkips, ValuesForSimulationOrTimestepZeroAreSkippedAndCounted) {
    struct Road {
        const char* name;
        const char* file;
        std::function<std::string(const std::vector<Value>&)> write;
        std::function<void(TemporalImportSkips&)> read;
        std::string loaded;   // the summary's first line, before the count
        std::string gap;      // between its first line and the count skipped
        std::string skipped;  // after that count
        std::string reasons;  // the reasons the summary always gives, with 0 here
        std::string quote;    // around the column names of the reasons
    };
    const Road roads[] = {
        {"ImportCSV", "in.csv", CsvFile, [](TemporalImportSkips& t) { t.Menu("MenuFileImportMultsTempCSV"); },
         "Successfully imported ", "\r\n", " line(s) skipped due to errors, including:",
         "0 'ProbabilisticTransitionType_name' unrecognized\r\n"
         "0 'Simulation' greater than Run Settings / Number of Simulations\r\n"
         "0 'Timestep' greater than Run Settings / Number of Timesteps",
         "'"},
        {"ImportMCM", "in.mcm", McmFile, [](TemporalImportSkips& t) { t.Menu("MenuFileImportMultsTempMCM"); },
         "Successfully loaded ", "\r\n\r\n", " multipliers skipped due to errors, including:",
         "0 Probabilistic Transition Type Code unrecognized\r\n"
         "0 Simulation greater than Run Settings / Number of Simulations\r\n"
         "0 Timestep greater than Run Settings / Number of Timesteps",
         ""},
        {"WindowLoad", "window.csv", CsvFile, [](TemporalImportSkips& t) { t.LoadInTheWindow(); },
         "Successfully loaded ", "\r\n", " line(s) skipped due to errors, including:",
         "0 'ProbabilisticTransitionType_name' unrecognized\r\n"
         "0 'Simulation' greater than maximum allowed\r\n"
         "0 'Timestep' greater than maximum allowed",
         "'"},
    };
    struct Case {
        const char* name;
        std::vector<Value> values;
        std::vector<Entry> loaded;
        int simulationZero;  // values skipped with simulation 0
        int timestepZero;    // with timestep 0
        int skipped;
    } const cases[] = {
        {"GoodLines", {{1, 1, "1.5"}, {1, 2, ".5"}}, {{1, 1, 1.5}, {1, 2, .5}}, 0, 0, 0},
        {"SimulationZero", {{0, 1, "2"}, {1, 3, "1.5"}}, {{1, 3, 1.5}}, 1, 0, 1},
        {"TimestepZero", {{1, 0, "2"}, {1, 4, "1.5"}}, {{1, 4, 1.5}}, 0, 1, 1},
        {"BothZero", {{0, 0, "2"}, {1, 5, "1.5"}}, {{1, 5, 1.5}}, 1, 1, 1},
        {"Mixed", {{0, 1, "2"}, {0, 2, "2"}, {1, 0, "3"}, {1, 6, "4"}, {1, 7, "1.25"}}, {{1, 6, 4.}, {1, 7, 1.25}},
         2, 1, 3},
        {"NothingLoaded", {{0, 0, "2"}, {0, 1, "3"}}, {}, 2, 1, 2},
    };

    NewExampleModel();
    ASSERT_EQ(model().gNumTransTypes, 2) << Shown();
    for (int t = 1; t <= model().gNumTransTypes; ++t)
        if (model().gTransTypeNames(t) == "Fire") fire = t;
    ASSERT_NE(fire, 0);
    for (const Road& road : roads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.name) + " " + c.name);
            const fs::path file = dir / road.file;
            WriteFileBytes(file, road.write(c.values));
            host.messages.shown.clear();
            host.messages.answers = {mb::Yes};  // the multipliers held are replaced
            host.files.answers = {file.string()};
            road.read(*this);
            EXPECT_TRUE(host.files.answers.empty()) << Shown();

            std::string summary = road.loaded + std::to_string(c.loaded.size()) + " Temporal Multipliers.";
            if (c.skipped > 0) {
                summary += road.gap + std::to_string(c.skipped) + road.skipped + "\r\n" + road.reasons;
                if (c.simulationZero)
                    summary += "\r\n" + std::to_string(c.simulationZero) + " " + road.quote + "Simulation" + road.quote +
                               " less than 1";
                if (c.timestepZero)
                    summary += "\r\n" + std::to_string(c.timestepZero) + " " + road.quote + "Timestep" + road.quote +
                               " less than 1";
            }
            bool said = false;
            for (const ShownMessage& s : shown()) said = said || s.prompt == summary;
            EXPECT_TRUE(said) << "expected: " << summary << "\nshown: " << Shown();
            EXPECT_EQ(Loaded(), c.loaded);
            EXPECT_TRUE(NothingAtIndexZero());
            EXPECT_TRUE(statusStrip().Modified());
        }
    }
}

}  // namespace
