// The kelvo program itself, started as a process the way a user or a
// scheduler starts it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "platform/ui/SingleInstance.h"
#include "support/test_support.h"

#include <filesystem>

namespace {

struct ProcessResult {
    int exitCode = -1;
    QString err;
};

// Runs kelvo with no display and no Qt platform set, in folders of its own.
ProcessResult Kelvo(const QStringList& args, const TempDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(home.path().string()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVO_BIN_DIR "/kelvo"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

}  // namespace

TEST(KelvoProgram, BatchExitCodesWithoutDisplay) {
    TempDir home;
    EXPECT_EQ(Kelvo({"-batch"}, home).exitCode, 2);
    EXPECT_EQ(Kelvo({"-BATCH", "-bsf", "-bod=/tmp"}, home).exitCode, 2);
    const ProcessResult missing = Kelvo({"-batch", "-db=/no/such.mdb"}, home);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/no/such.mdb"))) << missing.err.toStdString();
}

TEST(KelvoProgram, BatchOnADatabaseFinishesWithCode0) {
    TempDir home;
    const auto db = home / "my projects" / "Batch.mdb";
    std::filesystem::create_directories(db.parent_path());
    std::filesystem::copy_file(KELVO_BIN_DIR "/Kelvo_Blank.mdb", db);
    // The shell took the quotes off: the path with its blank is one argument.
    const ProcessResult run = Kelvo({"-batch", "-db=" + QString::fromStdString(db.string()), "-bsf"}, home);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

TEST(KelvoProgram, SecondInstanceIsRefused) {
    TempDir home;
    SingleInstance running(QString::fromStdString((home / "kelvo.lock").string()));
    ASSERT_TRUE(running.TryAcquire());
    const ProcessResult second = Kelvo({"-batch", "-db=/no/such.mdb"}, home);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.err.contains(QStringLiteral("ERROR: Kelvo is already active.")))
        << second.err.toStdString();
}
