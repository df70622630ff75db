/*
 * Exercises three annual multiplier dialogs on a model with Fire and Wind in one year-type group,
 * Dry: the group editor's grid and OK, the year-type editor's expanding row, and the main window's
 * Generate and Redraw. Each test saves a screenshot of its dialog into the build's binary folder.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

#include "graphs/ui/GraphChart.h"
#include "multipliers/annual_fixture.h"
#include "multipliers/annual/ui/AnnualGrid.h"
#include "multipliers/annual/ui/frmAnnMult.h"
#include "multipliers/annual/ui/frmDefYSG.h"
#include "multipliers/annual/ui/frmYTMult.h"

namespace {

class AnnualWindowsTest : public AnnualTest {
protected:
    AnnualWindowsTest() {
        m.gTransGroupNames(1) = "Fires";
        AddType("1001", "Fire", {1});
        AddType("1002", "Wind", {1});
        // Both types sit in Dry, whose year-type 3 probability of .4 shows as 40 in the group
        // grid.
        SetGroups({"Dry"}, {{.1f, .2f, .4f, .2f, .1f}}, {{1, 2}});
        for (int k = 1; k <= 5; ++k) m.gYearTypeMults(k, 1) = m.gYearTypeMults(k, 2) = static_cast<float>(k);
        m.gAnnualMults.Redim(MaxTimesteps, 2);
    }
    static void Save(QWidget& w, const char* name) {
        ASSERT_TRUE(w.grab().toImage().save(QString(KELVO_BIN_DIR) + "/" + name));
    }
};

TEST_F(AnnualWindowsTest, GroupEditorTypesIntoTheGridAndStoresOnOK) {
    frmDefYSG dlg;
    dlg.show();
    ASSERT_EQ(dlg.gridYSG->rowCount(), 1);
    EXPECT_EQ(dlg.gridYSG->item(0, 3)->text(), "40");
    dlg.gridYSG->setFocus();
    dlg.gridYSG->cellClicked(0, 0);
    for (QChar ch : QString("x 9")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(dlg.gridYSG, &press);
    }
    // The typed characters are appended to the existing name, and the space does not appear in the
    // result.
    EXPECT_EQ(dlg.gridYSG->item(0, 0)->text(), "Dryx9");
    dlg.AddButton->click();
    EXPECT_EQ(dlg.gridYSG->rowCount(), 2);
    Save(dlg, "annual_frmDefYSG.png");
    dlg.OKButton->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(m.gYSGNames.UBound(1), 2);
    EXPECT_EQ(m.gYSGNames(1), "Dryx9");
    // The added group takes its row number, 2, as its name.
    EXPECT_EQ(m.gYSGNames(2), "2");
}

TEST_F(AnnualWindowsTest, YearTypeEditorExpandsAGroup) {
    frmYTMult dlg;
    dlg.show();
    ASSERT_EQ(dlg.grid->rowCount(), 1);
    dlg.grid->cellClicked(0, 0);
    // Clicking the group row inserts a row for each member type beneath it, so one row becomes
    // three.
    EXPECT_EQ(dlg.grid->rowCount(), 3);
    EXPECT_EQ(dlg.grid->item(2, 2)->text(), "Wind");
    Save(dlg, "annual_frmYTMult.png");
}

TEST_F(AnnualWindowsTest, GenerateAndRedrawShowBothCharts) {
    m.gMultOptions(0) = 20;
    m.gMultOptions(2) = 1;
    auto* w = new frmAnnMult;
    w->show();
    EXPECT_EQ(w->GenButton->text(), "&Generate All");
    w->dcYSG->setCurrentIndex(0);
    w->dcYSG_Click();
    ASSERT_EQ(w->listType->count(), 2);
    w->RedrawButton_Click();
    // Redraw with no type selected leaves the chart hidden; it shows once a type has been selected
    // and generated.
    EXPECT_FALSE(w->graphMult->isVisible());
    w->listType->item(0)->setSelected(true);
    w->GenButton->click();
    w->RedrawButton->click();
    EXPECT_TRUE(w->graphMult->isVisible());
    EXPECT_TRUE(w->graphProp->isVisible());
    w->resize(w->width(), w->height() + 200);
    QApplication::processEvents();
    Save(*w, "annual_frmAnnMult.png");
    w->close();
    QApplication::processEvents();
}

}  // namespace
