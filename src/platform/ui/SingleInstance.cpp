#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& lockPath) : lock_(lockPath) {
    // A session lasts for hours: the lock is stale only when its owner has
    // ended, never because of its age.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::TryAcquire() { return lock_.isLocked() || lock_.tryLock(0); }

QString SingleInstance::DefaultLockPath() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath() + QStringLiteral("/kelvo-") + QString::number(::getuid());
    if (QDir().mkpath(dir))
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir + QStringLiteral("/kelvo.lock");
}
