// Each text the windows show is seen whole at the window's default size:
// headers, cells and labels measured against the width they were given,
// dialogs centred on the window that opened them. Every window is opened
// through its menu or button; a picture of each goes to /tmp.
#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "app_fixture.h"
#include "core/model/Model.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/regions/ui/frmRegionSeq.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "multipliers/annual/ui/AnnualGrid.h"
#include "multipliers/annual/ui/frmYTMult.h"
#include "run/RunSettingsIC.h"
#include "run/ui/frmRunSettings.h"
#include "sim/ui/frmAreaLimit.h"
#include "store/ui/frmSaveAs.h"

namespace {

// Saves a grab of the widget as it is drawn now to /tmp/kelvo_fit_<name>.png; the result of save
// is not checked, so a picture that cannot be written never fails the test.
void Picture(QWidget* w, const char* name) {
    w->grab().save(QStringLiteral("/tmp/kelvo_fit_%1.png").arg(QString::fromLatin1(name)));
}

// The room a cell's text takes: the text and the item view's margins.
int CellRoom(const QWidget* view, const QString& text) {
    // The focus frame margin plus one pixel, taken on each side of the text: with a metric of 2
    // and a text 50 px wide, the column needs 50 + 2 × 3 = 56 px.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->fontMetrics().horizontalAdvance(text) + 2 * margin;
}

// Checks each row from firstRow down in column col against the room its display text needs; hidden
// rows are passed over because they are not drawn.
void ExpectCellsFit(QTableView* view, int col, int firstRow = 0) {
    QAbstractItemModel* m = view->model();
    for (int r = firstRow; r < m->rowCount(); ++r) {
        if (view->isRowHidden(r)) continue;
        const QString text = m->index(r, col).data().toString();
        EXPECT_GE(view->columnWidth(col), CellRoom(view, text)) << "row " << r << ": \"" << text.toStdString() << "\"";
    }
}

// A header caption as drawn while its column is current: bold.
void ExpectHeaderFits(QTableView* view, int col) {
    // Measured in bold because that is the wider of the caption's two looks, so a caption that
    // fits in bold also fits when its column is not current.
    QFont bold = view->horizontalHeader()->font();
    bold.setBold(true);
    const QString text = view->model()->headerData(col, Qt::Horizontal).toString();
    // The header margin is added on both sides of the caption, as the cell margin is in CellRoom.
    const int margin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->horizontalHeader());
    EXPECT_GE(view->columnWidth(col), QFontMetrics(bold).horizontalAdvance(text) + 2 * margin)
        << "\"" << text.toStdString() << "\"";
}

// Centred on the owner, as far as the screen allows; a window that sets its
// own size once shown may have moved its centre a little.
void ExpectCentredOn(QWidget* w, QWidget* owner) {
    // The expected place is the window's own frame moved so its centre is the owner's centre, then
    // pushed back inside the owner's screen.
    QRect want = w->frameGeometry();
    want.moveCenter(owner->frameGeometry().center());
    const QRect room = owner->screen()->availableGeometry();
    // std::max keeps the clamp's upper bound at or above its lower bound when the window is wider
    // than the screen: with room 0..1919 and a width of 800, the left edge may lie from 0 to 1119.
    want.moveLeft(std::clamp(want.left(), room.left(), std::max(room.left(), room.right() - want.width())));
    want.moveTop(std::clamp(want.top(), room.top(), std::max(room.top(), room.bottom() - want.height())));
    const QPoint d = w->frameGeometry().topLeft() - want.topLeft();
    // The allowed drift is a tenth of the window's size, for example 40 px across for a window 400
    // px wide.
    EXPECT_LE(std::abs(d.x()), want.width() / 10) << w->metaObject()->className() << " over " << owner->metaObject()->className();
    EXPECT_LE(std::abs(d.y()), want.height() / 10) << w->metaObject()->className() << " over " << owner->metaObject()->className();
}

class TextFit : public KelvoApp {
protected:
    // Each test starts from a project with two classes and a fire pathway, saved once; the shown
    // messages are cleared so later checks see only what the test itself brings up.
    TextFit() {
        NewProject({"North", "South"});
        NewClass("FOR", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Fit");
        host.messages.shown.clear();
    }
};

TEST_F(TextFit, WindowsAtTheirDefaultSize) {
    {
        SCOPED_TRACE("Probabilistic Transitions after reopening");
        Reopen();
        // The handler is set up before the Menu call that opens the dialog, which then runs it
        // while the dialog is modal.
        OnModal<frmProbabilistic>([](frmProbabilistic& w) {
            // With no parent the owner is the dialog itself, so only the screen clamp applies.
            ExpectCentredOn(&w, w.parentWidget() ? w.parentWidget()->window() : &w);
            ASSERT_GT(w.grid->rowCount(), 0);
            ExpectCellsFit(w.grid, pcProb);
            Picture(&w, "probabilistic");
            Click(w.cmdCancel);
        });
        Menu("MenuDiagramEditPathwaysProb");
    }
    {
        SCOPED_TRACE("Class Properties");
        // Answers the input prompt that the menu raises with "A".
        host.messages.inputs = {std::string("A")};
        Menu("MenuChange");
        // The class properties window is looked up after the menu returns, not handled as a modal.
        SourceFrm* w = Showing<SourceFrm>();
        ASSERT_NE(w, nullptr) << Shown();
        Picture(w, "class_properties");
        // "To Class" spans the shown columns Box, Cover and Stage.
        int span = 0;
        // Only the To columns still shown count towards the span under the caption.
        for (int c : {pcToBox, pcToCover, pcToStage})
            if (!w->gridProb->isColumnHidden(c)) span += w->gridProb->columnWidth(c);
        // Eight pixels of margin are allowed beyond the caption's width.
        EXPECT_GE(span, w->gridProb->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("To Class")) + 8);
        Click(w->cmdCancel);
    }
    {
        SCOPED_TRACE("Project Name and Description");
        OnModal<frmSaveAs>([this](frmSaveAs& d) {
            ExpectCentredOn(&d, form.get());
            Picture(&d, "project_name");
            const int middle = d.lblName->geometry().center().y();
            // Whichever name box is visible, the text box or the list, must contain the label's
            // vertical middle.
            const QWidget* box = d.txtName->isVisible() ? static_cast<QWidget*>(d.txtName) : d.cboName;
            EXPECT_GE(middle, box->geometry().top());
            EXPECT_LE(middle, box->geometry().bottom());
            Click(d.cmdCancel);
        });
        Menu("MenuFilePropProject");
    }
    {
        SCOPED_TRACE("Year type multipliers");
        OnModal<frmYTMult>([](frmYTMult& w) {
            // Column 0 is left out; each caption from column 1 on is checked.
            for (int c = 1; c < w.grid->columnCount(); ++c) ExpectHeaderFits(w.grid, c);
            Picture(&w, "ytm");
            w.reject();
        });
        Menu("MenuVarTypeMult");
    }
    OnModal<frmRunSettings>([&](frmRunSettings& d) {
        ExpectCentredOn(&d, form.get());
        {
            SCOPED_TRACE("Region Sequencing");
            OnModal<frmRegionSeq>([&d](frmRegionSeq& s) {
                // A dialog opened from Run Settings is centred on Run Settings, not on the main
                // window.
                ExpectCentredOn(&s, &d);
                Click(s.cmdNew);
                // The next keys go to the new row's timestep.
                EXPECT_EQ(s.focusWidget(), s.vsFlex);
                Picture(&s, "region_sequencing");
                Click(s.cmdCancel);
                // If Cancel left the dialog open, it is closed here so the test can go on.
                if (s.isVisible()) s.reject();
            });
            Click(d.cmdRegSequencing);
        }
        {
            SCOPED_TRACE("Initial conditions with ages");
            ClickTab(d.tabOptions, 1);
            Click(d.chkAges);
            // The typed value makes row 2 hold a proportion, and both columns are then checked
            // from that row down.
            TypeIntoCell(d.gridIC, 2, icPropn, "0.2");
            ExpectCellsFit(d.gridIC, icPropn, 2);
            ExpectCellsFit(d.gridIC, icMinAge, 2);
            Picture(&d, "initial_conditions");
        }
        ClickTab(d.tabOptions, 2);
        {
            SCOPED_TRACE("Area Limits");
            OnModal<frmAreaLimit>([](frmAreaLimit& w) {
                for (int c = 0; c < 3; ++c) ExpectHeaderFits(w.vsfTypeLim, c);
                Picture(&w, "area_limits");
                Click(w.cmdCancel);
            });
            Click(d.cmdAreaLim);
        }
        {
            SCOPED_TRACE("Calculated attributes");
            OnModal<frmAttCalc2>([&](frmAttCalc2& w) {
                Click(w.cmdDefinitionsNew);
                // A long name typed into the new last row, so the name column must widen to fit
                // it.
                TypeIntoCell(w.vsfDefinitions, w.vsfDefinitions->rowCount() - 1, 0, "Carbon storage above ground");
                ExpectCellsFit(w.vsfDefinitions, 0);
                Picture(&w, "calculated_names");
                ClickTab(w.tabAttCalc, 2);
                Click(w.cmdLimitsNew);
                AttrGridView* limits = w.vsfLimits;
                ClickCell(limits, limits->rowCount() - 1, 0);
                // F2 opens the cell's list editor, which is then found inside the grid's viewport.
                PressKey(limits, Qt::Key_F2);
                auto* list = limits->viewport()->findChild<QComboBox*>();
                ASSERT_NE(list, nullptr);
                for (int i = 0; i < list->count(); ++i)
                    EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(list->itemText(i)) + 16)
                        << list->itemText(i).toStdString();
                Picture(&w, "calculated_limits");
                PressKey(limits, Qt::Key_Escape);
                // Escape closes the editor; the question that Cancel then asks is answered No.
                host.messages.answers = {mb::No};
                Click(w.cmdCancel);
                if (w.isVisible()) static_cast<QDialog&>(w).reject();
            });
            Click(d.cmdCalculated);
        }
        Click(d.cmdCancel);
    });
    // Opening Run Settings runs the whole handler above, and each nested window opens from its
    // button inside it.
    Menu("MenuRunSettings");
}

}  // namespace
