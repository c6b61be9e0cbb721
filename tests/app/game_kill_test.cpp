// SIGKILL through the real game. The demo player at a large time step plays levels in a tight
// loop, and every level load and victory stores progress; the game is killed at random
// moments (start-up, loads, the dance, the finale, mid-save) and started again on the same
// data directory. While it runs, the stored file is read over and over: a store is an atomic
// rename, so every read sees a whole file the game completed, and what it holds is a lower
// bound for the file after the kill. After each kill the file must load cleanly and hold no
// value older than that. ORBDANCE_GAME_KILLS sets the count; the default keeps CI quick.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/preferences.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// The values that only grow while the player plays on: levels played, levels started.
struct GameKillProgress {
    int counter = 0;
    int lastStartedLevel = 0;
};

// What the file on disk holds now; nullopt while there is none. A file that does not parse
// is a torn store and fails the test.
std::optional<GameKillProgress> GameKillReadStored(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        ADD_FAILURE() << "a torn stored file was read: " << text;
        return std::nullopt;
    }
    GameKillProgress p;
    const auto& values = json["values"];
    if (values.contains("counter")) p.counter = values["counter"]["int"];
    if (values.contains("lastStartedLevel")) p.lastStartedLevel = values["lastStartedLevel"]["int"];
    return p;
}

pid_t GameKillSpawn(const std::vector<std::string>& args, const fs::path& output) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(testing_support::OrbdanceBinary())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::freopen(output.c_str(), "w", stdout);
        ::dup2(::fileno(stdout), 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The killed process was writing a store: its temporary ("<name>.tmp-<pid>-<n>") is left.
// Each store renames a newly written file into place: another inode or modification time.
std::string GameKillFileIdentity(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

bool GameKillLeftTemporary(const fs::path& dir, pid_t pid) {
    const std::string prefix = "preferences.json.tmp-" + std::to_string(pid) + "-";
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(GameKill, KillsAtRandomMomentsOfPlayNeverTearOrRollBackStoredProgress) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path file = data / "preferences.json";
    const fs::path output = dir.path() / "run.log";
    const char* env = std::getenv("ORBDANCE_GAME_KILLS");
#if defined(__SANITIZE_ADDRESS__)
    const int kills = env ? std::atoi(env) : 3;  // each run is several times slower
#else
    const int kills = env ? std::atoi(env) : 8;
#endif
    std::mt19937 random(20261225);
    std::uniform_real_distribution<double> delayUnit(0.02, 1.5);
    // Every fourth run plays until it has won a level and is killed right after that store;
    // the time it took scales the random moments of the next runs, which fall from inside
    // start-up to well into a run's second level whatever the build and the machine's load.
    std::chrono::duration<double> levelTime{0};
    int stores = 0, unreadable = 0, older = 0, midStore = 0, lockHeld = 0;
    GameKillProgress floor;  // the newest progress seen on disk so far
    std::string lastIdentity;
    for (int k = 0; k < kills; ++k) {
        const pid_t pid = GameKillSpawn({"--headless", "--autoplay", "--dt", "0.333", "--screen", "540x960",
                                         "--seed", std::to_string(k), "--data-dir", data.string()},
                                        output);
        ASSERT_GT(pid, 0);
        const auto spawned = std::chrono::steady_clock::now();
        const bool playToWin = k % 4 == 0;
        const int before = floor.counter;
        const auto killAt = playToWin
                                ? spawned + std::chrono::minutes(2)
                                : spawned + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                levelTime * delayUnit(random));
        while (std::chrono::steady_clock::now() < killAt &&
               !(playToWin && floor.counter > std::max(before, 1))) {
            const std::string identity = GameKillFileIdentity(file);
            stores += !identity.empty() && identity != lastIdentity;
            lastIdentity = identity;
            if (const auto seen = GameKillReadStored(file)) {
                EXPECT_GE(seen->counter, floor.counter) << "a store went back while the game ran";
                floor.counter = std::max(floor.counter, seen->counter);
                floor.lastStartedLevel = std::max(floor.lastStartedLevel, seen->lastStartedLevel);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (playToWin) {
            levelTime = std::chrono::steady_clock::now() - spawned;
            ASSERT_GT(floor.counter, std::max(before, 1)) << "run " << k << " never won a level";
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before its kill:\n"
                                         << std::ifstream(output).rdbuf();
        midStore += fs::exists(data) && GameKillLeftTemporary(data, pid);
        std::ifstream log(output);
        const std::string run{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
        // A killed process's lock must not shut out the next one, nor may it find damage.
        lockHeld += run.find("is in use") != std::string::npos;
        EXPECT_EQ(run.find("damaged"), std::string::npos) << run;
        if (!fs::exists(file)) {
            EXPECT_EQ(floor.counter, 0) << "the stored file vanished";
            continue;
        }

        engine::Preferences check(file);
        const auto loaded = check.Load();
        if (!loaded.ok) {
            ++unreadable;
            ADD_FAILURE() << "after kill " << k << ": " << loaded.problem;
            break;
        }
        const int counter = check.GetInt("counter"), started = check.GetInt("lastStartedLevel");
        if (counter < floor.counter || started < floor.lastStartedLevel) {
            ++older;
            ADD_FAILURE() << "after kill " << k << ": counter " << counter << " (seen " << floor.counter
                          << "), last started " << started << " (seen " << floor.lastStartedLevel << ")";
        }
        floor.counter = std::max(floor.counter, counter);
        floor.lastStartedLevel = std::max(floor.lastStartedLevel, started);
    }
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(lockHeld, 0);
    // The kills landed while it played on and stored: levels went by across the restarts.
    EXPECT_GT(floor.counter, kills / 4);
    std::printf("time to win a level at the last try: %.2f s\n", levelTime.count());
    std::printf("kills: %d, stores seen: %d, levels played in all: %d, kills with a store in progress: %d\n",
                kills, stores, floor.counter, midStore);
}

}  // namespace
