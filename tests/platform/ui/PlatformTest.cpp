/*
 * Checks the platform pieces that show no dialog. ConvertFilter turns pipe-separated filter
 * strings into Qt name filters, and PrepareFileDialog lets extensions match in any case.
 * QtSettingsStore keeps settings through QSettings, either in user scope or in a named ini file.
 * SingleInstance uses a lock file that refuses a second holder and takes over a lock left by an
 * ended process.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSettings>
#include <QTimer>

#include "platform/ui/QtHost.h"
#include "platform/ui/SingleInstance.h"
#include "support/test_support.h"

namespace {
// Converts a filesystem path to a QString through its narrow string form.
QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
}  // namespace

TEST(FileDialogs, FilterStringsBecomeQtNameFilters) {
    // Each description and pattern pair becomes one filter. *.* becomes *, semicolons between
    // patterns become spaces, and an empty pattern gives empty parentheses.
    EXPECT_EQ(ConvertFilter("Kelvo Database files (*.mdb)|*.mdb|All files (*.*)|*.*"),
              QStringList({"Kelvo Database files (*.mdb)", "All files (*)"}));
    EXPECT_EQ(ConvertFilter("Text files|*.txt;*.csv"), QStringList({"Text files (*.txt *.csv)"}));
    EXPECT_EQ(ConvertFilter(""), QStringList());
    EXPECT_EQ(ConvertFilter("Odd|"), QStringList({"Odd ()"}));
}

TEST(FileDialogs, ExtensionsMatchInAnyCase) {
    TempDir dir;
    for (const char* name : {"upper.MDB", "lower.mdb", "mixed.Mdb", "other.txt"})
        WriteFileBytes(dir / name, "x");
    FileDialogRequest req;
    req.filter = "Kelvo Database files (*.mdb)|*.mdb|All files (*.*)|*.*";
    req.initDir = dir.path().string();
    QFileDialog dlg;
    PrepareFileDialog(dlg, req);
    auto* model = dlg.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The model fills on a worker thread, possibly in several batches.
    const QModelIndex root = model->index(Q(dir.path()));
    QElapsedTimer waited;
    waited.start();
    // Waits up to 10 seconds for the three .mdb rows, pumping events so that each batch from the
    // worker arrives; other.txt must not be among them.
    while (model->rowCount(root) < 3 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // One more pass takes in rows that the last batch delivered.
    QCoreApplication::processEvents();
    QStringList shown;
    for (int r = 0; r < model->rowCount(root); ++r) shown << model->index(r, 0, root).data().toString();
    shown.sort();
    EXPECT_EQ(shown, QStringList({"lower.mdb", "mixed.Mdb", "upper.MDB"}));
}

TEST(SettingsStore, RoundTripUnderKelvo) {
    TempDir dir;
    // Points user-scope native settings at the temporary folder, so the test writes nothing into
    // the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Q(dir.path()));
    QtSettingsStore store;
    EXPECT_EQ(store.GetSetting("Kelvo", "Settings", "LastDB0", "none"), "none");
    store.SaveSetting("Kelvo", "Settings", "LastDB0", "/data/a b.mdb");
    store.SaveSetting("Kelvo", "Probabilistic Display Options", "Sort1", "3");
    EXPECT_EQ(store.GetSetting("Kelvo", "Settings", "LastDB0", ""), "/data/a b.mdb");
    EXPECT_EQ(store.GetSetting("Kelvo", "Probabilistic Display Options", "Sort1", ""), "3");
    // Stored for organisation and application "Kelvo".
    QSettings direct(QStringLiteral("Kelvo"), QStringLiteral("Kelvo"));
    EXPECT_EQ(direct.value(QStringLiteral("Settings/LastDB0")).toString(),
              QStringLiteral("/data/a b.mdb"));
    EXPECT_TRUE(direct.fileName().startsWith(Q(dir.path())));
    store.DeleteSetting("Kelvo", "Settings", "LastDB0");
    EXPECT_EQ(store.GetSetting("Kelvo", "Settings", "LastDB0", "gone"), "gone");

    // A store built with a file path uses that file. Its first argument takes part in the lookup,
    // so Other misses the key and gets the default.
    QtSettingsStore ini(Q(dir / "test.ini"));
    ini.SaveSetting("Kelvo", "Settings", "Key", "v");
    EXPECT_EQ(ini.GetSetting("Kelvo", "Settings", "Key", ""), "v");
    EXPECT_EQ(ini.GetSetting("Other", "Settings", "Key", "d"), "d");
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
    TempDir dir;
    const QString path = Q(dir / "kelvo.lock");
    auto first = std::make_unique<SingleInstance>(path);
    EXPECT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->TryAcquire());  // asking again keeps it
    SingleInstance second(path);
    EXPECT_FALSE(second.TryAcquire());
    // Destroying the first holder releases the lock for the second.
    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SingleInstance, LockLeftByAnEndedProcessIsTakenOver) {
    TempDir dir;
    // A lock file naming a process that no longer exists.
    WriteFileBytes(dir / "kelvo.lock", "999999999\nkelvo\n\n");
    SingleInstance lock(Q(dir / "kelvo.lock"));
    // The lock names a process that is gone, so TryAcquire takes it over.
    EXPECT_TRUE(lock.TryAcquire());
}
