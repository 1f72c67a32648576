// Whole-file reading and writing, and the errors they raise.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>

#include "platform/sysutils/Files.h"
#include "support/PipeUnblocker.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the string must be writable, and
        // folder_ can be set only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavorin-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Also removes the pipes, sockets and links a test made; links are deleted themselves, not
    // followed.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(FilesTest, BytesGoOutAndComeBackUnchanged)
{
    const std::string path = PathOf("data.bin");
    // The length is given because the second byte is zero and would otherwise end the string: 6
    // control and high bytes plus the 5 of " tail" make 11.
    const std::string bytes("\xF0\x00\r\n\x1A\xFF tail", 11);
    WriteWholeFile(path, bytes);
    EXPECT_EQ(ReadWholeFile(path), bytes);

    WriteWholeFile(path, "short");  // an existing, longer file is emptied first
    EXPECT_EQ(ReadWholeFile(path), "short");
    WriteWholeFile(path, "");
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST_F(FilesTest, AFileThatCannotBeOpenedRaisesEFOpenError)
{
    // The folder exists but is no file; it must raise the same error as a missing path.
    for (const std::string& path : {PathOf("missing.bin"), folder_.string()}) {
        try {
            ReadWholeFile(path);
            // Reached only when the read did not throw, since an exception leaves the block before
            // it.
            ADD_FAILURE() << "read " << path;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "ファイル " + path + " は開けません");
        }
    }
}

TEST_F(FilesTest, AFileThatCannotBeCreatedRaisesEFCreateError)
{
    for (const std::string& path : {PathOf("missing/out.bin"), folder_.string()}) {
        try {
            WriteWholeFile(path, "x");
            ADD_FAILURE() << "wrote " << path;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), "ファイル " + path + " を作成できません");
        }
    }
    // The failed write must not have created the missing parent folder.
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
}

// A named pipe, a socket and devices are not data files: reading one must neither wait
// for a writer nor run on for ever.
TEST_F(FilesTest, AnythingButARegularFileIsRefusedAtOnce)
{
    const std::string pipe = PathOf("pipe.syx");
    ASSERT_TRUE(PipeUnblocker::MakePipe(pipe));
    const std::string socket = PathOf("socket.syx");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most one byte less than the field is copied, and the structure was zeroed, so the path
    // stays terminated.
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Refusal has to depend on what the link leads to, not on the link itself.
    std::filesystem::create_symlink(pipe, PathOf("link-to-pipe.syx"));

    for (const std::string& path : {pipe, socket, PathOf("link-to-pipe.syx"), std::string("/dev/zero"),
                                    std::string("/dev/null")}) {
        PipeUnblocker unblocker({pipe});
        try {
            ReadWholeFile(path);
            ADD_FAILURE() << "read " << path;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "ファイル " + path + " は開けません");
        }
        // The right error is not enough: a call that first hung on the pipe could end with the
        // same message.
        EXPECT_FALSE(unblocker.HadToUnblock()) << path;
    }
    // /dev/null would accept the write, so its refusal must come from the kind of file and not
    // from a failed open.
    for (const std::string& path : {pipe, socket, std::string("/dev/null")}) {
        PipeUnblocker unblocker({pipe});
        try {
            WriteWholeFile(path, "x");
            ADD_FAILURE() << "wrote " << path;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), "ファイル " + path + " を作成できません");
        }
        EXPECT_FALSE(unblocker.HadToUnblock()) << path;
    }
    ::close(listener);
    // A refused write must leave the pipe in place, not replace it with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

}  // namespace
