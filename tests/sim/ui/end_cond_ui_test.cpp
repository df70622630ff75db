#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "sim/ui/EndCond.h"

namespace {

TEST(EndCondFormTest, GridShowsHeadersAndOneRowPerClass) {
    ResetModel();
    ResetRunSettings();
    Model& m = model();
    runSettings().gYears = 1;
    m.gNumClasses = 2;
    m.gClassSlot(1) = 1;
    m.gClassSlot(2) = 2;
    m.gClassStats.Redim(5, 1, MaxClassSlots);
    m.gClassStats(4, 1, 1) = 25.0f;
    EndCond form([](int slot) -> std::optional<EndCondBox> {
        if (slot != 1) return std::nullopt;
        return EndCondBox{"A", "PP", "Seed"};
    });
    EXPECT_EQ(form.windowTitle(), "Final Conditions");
    QTableWidget* g = form.vsgridIC;
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->item(0, 0)->text(), "Class");
    EXPECT_EQ(g->columnSpan(0, 0), 3);
    EXPECT_EQ(g->item(1, 2)->text(), "Stage");
    EXPECT_EQ(g->rowSpan(0, 6), 2);
    EXPECT_EQ(g->item(0, 6)->text(), "Propn");
    for (int c : {3, 4, 5}) EXPECT_TRUE(g->isColumnHidden(c)) << c;
    EXPECT_EQ(g->item(2, 0)->text(), "A");
    EXPECT_EQ(g->item(2, 6)->text(), "0.25");
    EXPECT_EQ(g->item(3, 0)->text(), "");
    EXPECT_FALSE(g->item(2, 6)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(form.CloseBut->text(), "Close");
}

}  // namespace
