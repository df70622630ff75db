// The "Trans. Mult." panel follows the switch that Run Settings' OK sets.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app_fixture.h"
#include "core/StatusPanels.h"
#include "core/model/RunSettings.h"
#include "core/ui/RunStatusBar.h"
#include "run/ui/frmRunSettings.h"
#include "store/stored_project.h"

namespace {

// Run Settings' OK switches the transition multipliers on and off, and the
// "Trans. Mult." panel with them; the next save stores the switch.
class RunSettingsSwitch : public KelvoApp {};

TEST_F(RunSettingsSwitch, TheTransMultPanelFollowsTheTransitionBox) {
    NewExampleModel();
    SaveAs(QStringLiteral("Alpha"));
    const auto panel = [this] { return form->sbStatus()->panel(RunStatusBar::TransMult)->isEnabled(); };
    ASSERT_FALSE(runSettings().gUseMult);
    ASSERT_FALSE(panel());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        OnModal<frmRunSettings>([](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            Tick(d.chkMult[0]);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        EXPECT_EQ(runSettings().gUseMult, on);
        EXPECT_EQ(panel(), on);
        Save();
        EXPECT_EQ(stored::Select(dbPath, "SELECT UseMult FROM Project WHERE Name = 'Alpha'"), on ? "1|\n" : "0|\n");
    }
}

}  // namespace
