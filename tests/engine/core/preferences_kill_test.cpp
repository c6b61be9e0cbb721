// SIGKILL at random moments while a process stores progress as fast as it can. After every
// kill the stored file must load cleanly and hold at least the last store that the killed
// process saw complete (and at most the one it was in). ORBDANCE_KILLS sets the count; the
// default keeps CI quick.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/core/preferences.h"
#include "support/run_binary.h"

namespace engine {
namespace {

// Stores counter = from+1, from+2, ... and reports each completed store on the pipe.
[[noreturn]] void StoreForEver(const std::filesystem::path& file, int from, int reportFd) {
    Preferences prefs(file);
    prefs.Load();
    const std::string pad(3000, 'p');  // a file of a few KiB, like a real store, so a write takes a while
    for (int counter = from + 1;; ++counter) {
        prefs.SetInt("counter", counter);
        prefs.SetString("pad", pad + std::to_string(counter));
        prefs.Flush();
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(1);
    }
}

TEST(PreferencesKill, KillsAtRandomMomentsNeverTearOrRollBackTheStore) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "preferences.json";
    const char* env = std::getenv("ORBDANCE_KILLS");
    const int kills = env ? std::atoi(env) : 200;
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayUs(200, 20000);
    int stored = 0, unreadable = 0, older = 0, midStore = 0;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            StoreForEver(file, stored, fds[1]);
        }
        ::close(fds[1]);
        // The kill lands inside the store loop whatever the machine's load: after the
        // child's first completed store, a random moment later.
        int completed = stored, value = 0;
        if (::read(fds[0], &value, sizeof value) == sizeof value) completed = value;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        while (::read(fds[0], &value, sizeof value) == sizeof value) completed = value;
        ::close(fds[0]);

        Preferences check(file);
        const auto loaded = check.Load();
        if (!loaded.ok) {
            ++unreadable;
            ADD_FAILURE() << loaded.problem;
            break;
        }
        const int now = check.GetInt("counter");
        older += now < completed;
        midStore += now == completed + 1;  // the kill landed after the rename, before the report
        ASSERT_LE(now, completed + 1);
        stored = now;
    }
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(older, 0);
    EXPECT_GT(stored, kills);  // the kills landed while it stored
    std::printf("kills: %d, stores: %d, killed between rename and report: %d\n", kills, stored, midStore);
}

}  // namespace
}  // namespace engine
