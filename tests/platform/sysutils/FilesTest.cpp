// Whole-file reading and writing, and the errors they raise.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sysutils/Files.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavorin-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(FilesTest, BytesGoOutAndComeBackUnchanged)
{
    const std::string path = PathOf("data.bin");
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
    for (const std::string& path : {PathOf("missing.bin"), folder_.string()}) {
        try {
            ReadWholeFile(path);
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
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
}

}  // namespace
