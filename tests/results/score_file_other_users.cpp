// Another user of the machine, who may open the player's folder and read his table but not write
// the table: whatever he locks or plants, the player's save goes through at once. Two real users,
// each in a forked child: "nobody" plays, "daemon" attacks.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OrdinaryUser.h"
#include "ScoreTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct Attack {
    const char* what;
    mode_t folderMode;
    bool (*hold)();  // in the folder, as the attacker; true when all of it is in place
};

void PrintTo(const Attack& a, std::ostream* os) { *os << a.what; }

// The descriptors stay open until the attacker's process ends.
bool lockFolder()
{
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool lockTable()
{
    const int byFlock = ::open("data.dat", O_RDONLY | O_CLOEXEC);
    const int byRange = ::open("data.dat", O_RDONLY | O_CLOEXEC);
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    return byFlock >= 0 && flock(byFlock, LOCK_EX | LOCK_NB) == 0 && byRange >= 0 && fcntl(byRange, F_SETLK, &whole) == 0;
}

bool plantLockFile()
{
    const int fd = ::open("data.lock", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 && fchmod(fd, 0666) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
}

const Attack attacks[] = {
    {"he locks the folder", 0755, lockFolder},
    {"he locks the table, whole and as a range", 0755, lockTable},
    {"he holds a lock file of his own in a folder all may write", 0777, plantLockFile},
};

pid_t forkAs(const passwd& user, const fs::path& folder, const std::function<int()>& fn)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
        _exit(becomeUser(user) && chdir(folder.c_str()) == 0 ? fn() : 100);
    return child;
}

int exitStatusOf(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class AnotherUser : public InTempDir, public ::testing::WithParamInterface<Attack> {};

TEST_P(AnotherUser, CannotHoldThePlayersSaveUp)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "two users of the machine take root to make";
    // Each copied at once: the next look-up overwrites the entry.
    const passwd* p = getpwnam("nobody");
    ASSERT_TRUE(p) << "no user nobody";
    const passwd player = *p;
    const passwd* a = getpwnam("daemon");
    ASSERT_TRUE(a) << "no user daemon";
    const passwd attacker = *a;
    const fs::path folder = scratch_ / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(chmod(scratch_.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.c_str(), player.pw_uid, player.pw_gid), 0);
    ASSERT_EQ(chmod(folder.c_str(), GetParam().folderMode), 0);
    const fs::path table = folder / "data.dat";
    writeFile(table, tableBytes(falling(3)));
    ASSERT_EQ(chown(table.c_str(), player.pw_uid, player.pw_gid), 0);
    ASSERT_EQ(chmod(table.c_str(), 0644), 0);

    int ready[2], end[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(end), 0);
    const pid_t holder = forkAs(attacker, folder, [&] {
        close(ready[0]);
        close(end[1]);
        const char ok = GetParam().hold() ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1)
            return 3;
        char c;
        return read(end[0], &c, 1) == 0 ? 0 : 4;  // until the test ends
    });
    ASSERT_GT(holder, 0);
    close(ready[1]);
    close(end[0]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y') << "the attack could not be set up";

    // 1: the save failed; 2: it had to wait.
    const pid_t saver = forkAs(player, folder, [] {
        int pauses = 0;
        ScoreFile file;
        file.setWait([&](std::chrono::milliseconds) { ++pauses; });
        try {
            if (!file.save("lovec", 950, 5).stored)
                return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the save: %s\n", e.what());
            return 1;
        }
        return pauses == 0 ? 0 : 2;
    });
    ASSERT_GT(saver, 0);
    EXPECT_EQ(exitStatusOf(saver), 0);
    close(end[1]);
    close(ready[0]);
    EXPECT_EQ(exitStatusOf(holder), 0);

    auto t = falling(3);
    t.insert(t.begin() + 1, {"lovec", 950, 5});
    EXPECT_EQ(entriesOf(readFile(table)), t);
}

INSTANTIATE_TEST_SUITE_P(Attacks, AnotherUser, ::testing::ValuesIn(attacks));

}
