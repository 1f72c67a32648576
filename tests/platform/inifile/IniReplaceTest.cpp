// Replacing the file at a write keeps what the user set up around it: its owner and group,
// its other names, and a power cut leaves the old file or the new one.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "IniTestFolder.h"
#include "SyncRecorder.h"

using ::testing::ElementsAre;

namespace {

using IniReplaceTest = IniTestFolder;

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// A root run on a user's file must not hand the file to root.
TEST_F(IniReplaceTest, KeepsTheOwnerAndGroup)
{
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to others";
    const struct {
        uid_t owner;
        gid_t group;
    } owners[] = {{4242, 4343}, {4242, 0}, {0, 4343}, {0, 0}};
    for (const auto& o : owners) {
        const std::string path = Create("owned.ini", "[S]\r\nk=1\r\n");
        ASSERT_EQ(::chown(path.c_str(), o.owner, o.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        TIniFile(path).WriteString("S", "k", "2");
        const struct stat info = StatOf(path);
        EXPECT_EQ(info.st_uid, o.owner);
        EXPECT_EQ(info.st_gid, o.group);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(Contents(path), "[S]\r\nk=2\r\n");
    }
}

// A user who may write another's file but not give a new one away writes it in place.
TEST_F(IniReplaceTest, AFileThatCannotBeGivenAwayIsWrittenInPlace)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    const std::string path = Create("shared.ini", "[S]\r\nk=1\r\n");
    ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    const ino_t inode = StatOf(path).st_ino;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 2;
        if (::setgroups(0, nullptr) == 0 && ::setgid(5555) == 0 && ::setuid(5555) == 0) {
            try {
                TIniFile(path).WriteString("S", "k", "22");
                code = 0;
            } catch (...) {
                code = 1;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4343u);
    EXPECT_EQ(info.st_ino, inode);
    EXPECT_EQ(Contents(path), "[S]\r\nk=22\r\n");
    EXPECT_THAT(FolderNames(), ElementsAre("shared.ini")) << "no temporary file stays behind";
}

TEST_F(IniReplaceTest, AHardLinkKeepsSeeingTheFile)
{
    const std::string path = Create("settings.ini", "[S]\r\nk=1\r\nlong=a value that the write makes shorter\r\n");
    const std::string other = PathOf("other-name.ini");
    std::filesystem::create_hard_link(path, other);
    TIniFile ini(path);
    ini.WriteString("S", "k", "2");
    ini.WriteString("S", "long", "short");
    ini.WriteString("T", "new", "1");
    const std::string expected = "[S]\r\nk=2\r\nlong=short\r\n[T]\r\nnew=1\r\n";
    EXPECT_EQ(Contents(path), expected);
    EXPECT_EQ(Contents(other), expected);
    EXPECT_EQ(StatOf(path).st_ino, StatOf(other).st_ino);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_THAT(FolderNames(), ElementsAre("other-name.ini", "settings.ini"));
}

// The new file's bytes reach the disk before the rename makes it the file, and the
// rename reaches the disk before the write counts as done.
TEST_F(IniReplaceTest, TheNewFileIsSyncedBeforeTheRenameAndTheFolderAfter)
{
    const std::string real = Create("real.ini", "[S]\r\nk=1\r\n");
    const std::string link = PathOf("link.ini");
    std::filesystem::create_symlink(real, link);
    for (const std::string& path : {real, link, PathOf("new.ini")}) {
        syncrecorder::Start();
        TIniFile(path).WriteString("S", "k", path);
        const std::string target = path == link ? real : path;
        const std::vector<std::string> steps = syncrecorder::Steps();
        ASSERT_EQ(steps.size(), 3u) << path;
        const std::string temporary = steps[0].substr(std::string("fsync ").size());
        EXPECT_EQ(steps[0].substr(0, 6), "fsync ");
        EXPECT_EQ(ExtractFilePath(temporary), folder_.string() + "/");
        EXPECT_EQ(steps[1], "rename " + temporary + " " + target);
        EXPECT_EQ(steps[2], "fsync " + folder_.string());
        EXPECT_EQ(TIniFile(target).ReadString("S", "k", ""), path);
    }
}

}  // namespace
