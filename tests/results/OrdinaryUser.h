#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

// In a forked child: becomes the user for good, with his own group only. False when it cannot.
inline bool becomeUser(const passwd& user)
{
    return setgroups(0, nullptr) == 0 && setresgid(user.pw_gid, user.pw_gid, user.pw_gid) == 0 &&
           setresuid(user.pw_uid, user.pw_uid, user.pw_uid) == 0;
}

// Runs fn as an ordinary user in a folder of his own made inside `parent`, which is the current
// directory while fn runs. File modes bind only such a user: under root (as CI runs the suite)
// fn runs in a forked child that has dropped to "nobody"; its failures are reported there and
// fail the test here through its exit status.
inline void asOrdinaryUser(const std::filesystem::path& parent, const std::function<void()>& fn)
{
    const std::filesystem::path home = parent / "home";
    std::filesystem::create_directory(home);
    if (geteuid() != 0) {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(home);
        fn();
        std::filesystem::current_path(previous);
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user nobody";
    const passwd user = *nobody;
    ASSERT_EQ(chown(home.c_str(), user.pw_uid, user.pw_gid), 0);
    ASSERT_EQ(chmod(parent.c_str(), 0755), 0);  // the way in for him

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!becomeUser(user) || chdir(home.c_str()) != 0) {
            std::perror("dropping to nobody");
            _exit(2);
        }
        fn();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child as nobody ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks as nobody failed (their messages are above)";
}
