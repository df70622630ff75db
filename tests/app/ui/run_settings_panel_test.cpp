// The multiplier panels follow the switches that Run Settings' OK sets.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <ostream>
#include <string>

#include "app_fixture.h"
#include "core/StatusPanels.h"
#include "core/model/RunSettings.h"
#include "core/ui/RunStatusBar.h"
#include "run/ui/frmRunSettings.h"
#include "store/stored_project.h"

namespace {

// A box of the Options tab, the panel it switches, the switch held and the
// column the next save stores it in. (The trend, landscape and feedback
// boxes are greyed while the project holds no such multipliers.)
struct Box {
    const char* name;
    int index;
    int panel;
    bool RunSettings::*held;
    const char* column;
};

void PrintTo(const Box& b, std::ostream* os) { *os << b.name; }

const Box kBoxes[] = {
    {"Transition", 0, RunStatusBar::TransMult, &RunSettings::gUseMult, "UseMult"},
    {"Annual", 1, RunStatusBar::AnnualMult, &RunSettings::gDoVariations, "DoVariations"},
};

class RunSettingsSwitch : public KelvoApp, public ::testing::WithParamInterface<Box> {};

TEST_P(RunSettingsSwitch, ThePanelFollowsItsBox) {
    const Box& box = GetParam();
    NewExampleModel();
    SaveAs(QStringLiteral("Alpha"));
    const auto panel = [&] { return form->sbStatus()->panel(box.panel)->isEnabled(); };
    ASSERT_FALSE(runSettings().*box.held);
    ASSERT_FALSE(panel());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        OnModal<frmRunSettings>([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            ASSERT_TRUE(d.chkMult[box.index]->isEnabled());
            Tick(d.chkMult[box.index]);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        EXPECT_EQ(runSettings().*box.held, on);
        EXPECT_EQ(panel(), on);
        Save();
        EXPECT_EQ(stored::Select(dbPath, std::string("SELECT ") + box.column + " FROM Project WHERE Name = 'Alpha'"),
                  on ? "1|\n" : "0|\n");
        // The stored switch lights the panel again at the next Open.
        CloseProject();
        OpenProject(QStringLiteral("Alpha"));
        EXPECT_EQ(panel(), on);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, RunSettingsSwitch, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<Box>& info) { return std::string(info.param.name); });

}  // namespace
