/*
 * Tests the temporal multiplier windows and the commands that open them, using the TemporalTest
 * fixture whose scripted host answers message boxes and records file requests. Each test sets the
 * model or run settings, builds a window, acts through its widgets and checks the stored values.
 * Screenshot shows the window, pumps events and saves it under KELVO_BIN_DIR.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "../temporal_fixture.h"
#include "core/ui/MainForm.h"
#include "multipliers/annual/ui/TemporalWindows.h"
#include "run/ui/frmRunSettings.h"

namespace {

using TemporalWindows = TemporalTest;

void Screenshot(QWidget& w, const char* name) {
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromLatin1(KELVO_BIN_DIR) + "/" + name);
}

// The list holds the types in use; choosing one shows only its rows.
TEST_F(TemporalWindows, ListChoosesTheRowsShown) {
    // One multiplier in each of two transition types, so the list holds two entries.
    Mult(1, 3, 1) = 2.0;
    Mult(2, 5, 3) = .5;
    frmTemporalMults w;
    ASSERT_EQ(w.lstTransTypes->count(), 2);
    EXPECT_EQ(w.lstTransTypes->item(1)->text().toStdString(), "Wind, Storm");
    EXPECT_EQ(w.vsfTempMults->model()->rowCount(), 20);
    EXPECT_TRUE(w.vsfTempMults->isColumnHidden(0));
    EXPECT_EQ(w.vsfTempMults->model()->index(2, 3).data().toString().toStdString(), "2");
    // Selecting row 1 refills the grid with the second type's rows, where the 0.5 appears.
    w.lstTransTypes->setCurrentRow(1);
    EXPECT_EQ(w.vsfTempMults->model()->index(14, 3).data().toString().toStdString(), "0.5");
    Screenshot(w, "temporal_mults.png");

    // The queued Yes answers the question asked by Clear All, which then empties both the list and
    // the grid.
    host.messages.answers = {mb::Yes};
    w.cmdClearAll->click();
    EXPECT_EQ(w.lstTransTypes->count(), 0);
    EXPECT_EQ(w.vsfTempMults->model()->rowCount(), 0);
    w.cmdOK->click();
    // After OK the cleared entry reads back as 1.0.
    EXPECT_EQ(TemporalMultiplier(model(), 1, 3, 1), 1.0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(TemporalWindows, SequencingShowsTheChoice) {
    runSettings().gMCSequence = 3;
    model().gProjectFiles(7) = "/x/a.mcm";
    frmAnnMultSeq d;
    EXPECT_TRUE(d.optVar[3]->isChecked());
    EXPECT_EQ(d.txtVar->text().toStdString(), "/x/a.mcm");
    Screenshot(d, "temporal_sequencing.png");
    d.optVar[2]->click();
    // clear() does not emit textEdited, which Qt sends only for user edits, so it is emitted by
    // hand to run the dialog's handler.
    d.txtVar->clear();
    d.txtVar->textEdited(QString());
    d.cmdOK->click();
    EXPECT_TRUE(d.isVisible());   // option 2 without a file stays open
    d.cmdCancel->click();
    EXPECT_FALSE(d.isVisible());
    // gMCSequence reads 2 after Cancel, so the click on option 2 already reached run settings.
    EXPECT_EQ(runSettings().gMCSequence, 2);
}

// The menu entries and the run-settings button reach these commands.
TEST_F(TemporalWindows, CommandsAreConnected) {
    model().gDiagramLoaded = 1;   // the project is open
    MainForm form(nullptr);
    ConnectTemporalMultiplierCommands(form);
    EXPECT_TRUE(bool(runSettingsWindows().TemporalMults));
    for (const char* name : {"MenuFileImportMultsTempCSV", "MenuFileImportMultsTempMCM", "MenuFileExportMultsTemporal"}) {
        host.messages.shown.clear();
        QAction* a = form.Menu(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->setEnabled(true);
        a->trigger();   // the file dialog is cancelled
        EXPECT_TRUE(host.messages.shown.empty()) << name;
    }
    // One file request per command, all cancelled, and none of them marked the project modified.
    EXPECT_EQ(host.files.requests.size(), 3u);
    EXPECT_FALSE(statusStrip().Modified());
    // trigger() below does not return while the sequencing dialog is open, so a zero-delay timer
    // queued first finds it among the top-level widgets and cancels it.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmAnnMultSeq*>(w)) d->cmdCancel->click();
    });
    QAction* seq = form.Menu(QStringLiteral("MenuVarTempSeq"));
    seq->setEnabled(true);
    seq->trigger();
    runSettingsWindows().TemporalMults = nullptr;
}

}  // namespace
