#pragma once
// Keeps a second game off a store file while one plays on it. Two games on one store would remove each
// other's half-written saves and the last to save would win, so the game holds an exclusive lock on
// "<store>.lock" for as long as it runs. The lock goes with the process, also when it is killed, so a
// crash never leaves a store locked; the lock file itself stays (removing it could let two games in).
#include <string>

namespace fi {

class StoreLock {
public:
    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// Takes the lock of the store at `storePath`. False with a message for the player when another
    /// game holds it or the lock file cannot be made.
    bool Take(const std::string& storePath, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

    static std::string LockPathFor(const std::string& storePath) { return storePath + ".lock"; }

private:
    int fd_ = -1;
};

}  // namespace fi
