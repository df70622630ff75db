#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "sim/ui/EndCond.h"

namespace {

// A one-year run of classes 1..n in slots 1..n; class 1 ends with share percent.
void FinalShares(int n, float percent) {
    ResetModel();
    ResetRunSettings();
    Model& m = model();
    runSettings().gYears = 1;
    m.gNumClasses = static_cast<I16>(n);
    for (int c = 1; c <= n; ++c) m.gClassSlot(c) = static_cast<I16>(c);
    m.gClassStats.Redim(5, 1, MaxClassSlots);
    m.gClassStats(4, 1, 1) = percent;
}

TEST(EndCondFormTest, GridShowsHeadersAndOneRowPerClass) {
    FinalShares(2, 25.0f);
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

// Box, Cover and Stage take a fifth of the grid's width each, at the first
// size and after a resize, and every text shows whole on one line, whatever
// its length.
TEST(EndCondFormTest, ClassColumnsTakeAFifthAndFitTheirTexts) {
    FinalShares(1, 18.13f);
    EndCond form([](int) -> std::optional<EndCondBox> {
        return EndCondBox{"AB", "Ponderosa_pine_woodland", "Late_seral_closed"};
    });
    form.show();
    QApplication::processEvents();
    const QString dir = QStringLiteral(KELVO_BIN_DIR "/../test-artefacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/final_conditions.png")));
    QTableWidget* g = form.vsgridIC;
    EXPECT_FALSE(g->wordWrap());
    for (int c : {0, 1, 2, 6})
        for (int r = 1; r < g->rowCount(); ++r) {
            const QString text = g->item(r, c)->text();
            EXPECT_GT(g->columnWidth(c), g->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
    // The grid is seen whole: no column runs past its right edge.
    const int right = g->columnViewportPosition(6) + g->columnWidth(6);
    EXPECT_LE(right, g->viewport()->width());
    for (const int width : {0, 300}) {
        form.resize(form.width() + width, form.height());
        QApplication::processEvents();
        for (int c : {0, 1, 2}) EXPECT_NEAR(g->columnWidth(c), g->viewport()->width() / 5.0, 1.0) << c;
    }
}

}  // namespace
