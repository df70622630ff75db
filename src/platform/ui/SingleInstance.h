#pragma once
// One running Kelvo per user: a lock file in the user's runtime folder.
#include <QLockFile>
#include <QString>

class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath = DefaultLockPath());
    // True when this process now holds the lock (no other instance runs).
    // A lock left behind by a process that has ended is taken over.
    bool TryAcquire();
    static QString DefaultLockPath();

private:
    QLockFile lock_;
};
