/*
 * Checks an address, records it, then starts the opener as a child process without waiting for it.
 * The ids of started children stay in running_ until a later OpenURL, the destructor or
 * WaitForOpeners collects them. Emscripten builds start nothing, so OpenURL returns false there.
 */
#include "platform/services/DesktopApplicationService.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace fi {

DesktopApplicationService::DesktopApplicationService(std::string opener)
    : RecordingApplicationService(RuntimePlatform::Desktop), opener_(std::move(opener)) {}

// Does not block: an opener still running is left to finish by itself.
DesktopApplicationService::~DesktopApplicationService() { ReapFinishedOpeners(); }

bool DesktopApplicationService::IsOpenableAddress(const std::string& url) { return IsPlainHttpsAddress(url); }

bool DesktopApplicationService::OpenURL(const std::string& url) {
    if (!IsOpenableAddress(url)) {
        Log::Warning("Not opening the address \"" + url + "\": only plain https:// addresses are opened");
        return false;
    }
    // Recorded before the start, so OpenedUrls() also holds addresses whose opener failed to
    // start.
    openedUrls_.push_back(url);
    ReapFinishedOpeners();
#if defined(__EMSCRIPTEN__)
    Log::Warning("Cannot open " + url + ": no desktop opener in this build");
    return false;
#else
    std::string program = opener_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Cannot open " + url + ": starting " + opener_ + " failed: " + std::strerror(error));
        return false;
    }
    running_.push_back(pid);
    return true;
#endif
}

void DesktopApplicationService::ReapFinishedOpeners() {
#if !defined(__EMSCRIPTEN__)
    std::vector<pid_t> stillRunning;
    for (pid_t pid : running_) {
        int status = 0;
        // 0 means still running; a collected child or an error drops the pid.
        if (waitpid(pid, &status, WNOHANG) == 0) stillRunning.push_back(pid);
    }
    running_ = std::move(stillRunning);
#endif
}

void DesktopApplicationService::WaitForOpeners() {
#if !defined(__EMSCRIPTEN__)
    for (pid_t pid : running_) {
        int status = 0;
        // A signal can interrupt the wait with EINTR; without the retry the child would be
        // forgotten unfinished.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    running_.clear();
#endif
}

}  // namespace fi
