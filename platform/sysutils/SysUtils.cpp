/*
 * Holds the process's command line and offers helpers for paths and text. The command line lives
 * in one static list that SetCommandLine replaces and ParamCount and ParamStr read, without a
 * lock. That list has at least one entry, the program, at index 0. The path helpers work on the
 * text alone and do not look at the disk.
 */
#include "SysUtils.h"

#include <algorithm>
#include <filesystem>

namespace {
std::vector<std::string>& CommandLine()
{
    static std::vector<std::string> args{""};
    return args;
}

// Bytes outside a to z pass unchanged, so multi-byte UTF-8 characters stay intact.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
}  // namespace

// Throws instead of calling exit, so the destructors on the way up still run.
void Halt(int exitCode) { throw EProgramHalt(exitCode); }

void SetCommandLine(std::vector<std::string> args)
{
    // Keeps the entry for the program, without which ParamCount would return -1.
    if (args.empty()) args.emplace_back();
    CommandLine() = std::move(args);
}

int ParamCount() { return int(CommandLine().size()) - 1; }

std::string ParamStr(int index)
{
    const auto& args = CommandLine();
    return (index >= 0 && index < int(args.size())) ? args[size_t(index)] : std::string();
}

std::string ExtractFilePath(const std::string& fileName)
{
    const auto slash = fileName.find_last_of(PathDelim);
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& fileName)
{
    const auto slash = fileName.find_last_of(PathDelim);
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension)
{
    const auto slash = fileName.find_last_of(PathDelim);
    const auto dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a folder: dir.d/file with .txt becomes
    // dir.d/file.txt, while a.tar.gz with .bak becomes a.tar.bak. The new extension brings its own
    // dot.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? fileName.substr(0, dot) : fileName) + extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    return (!path.empty() && path.back() == PathDelim) ? path : path + PathDelim;
}

std::string IntToStr(long long value) { return std::to_string(value); }

std::string UpperCase(const std::string& text)
{
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
    return result;
}

bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

void SetCommandLineFromMain(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    std::error_code error;
    auto program = std::filesystem::canonical("/proc/self/exe", error);
    // The fallback resolves a relative name against the current folder, so it needs the folder the
    // program was started in.
    if (error) program = std::filesystem::absolute(args.empty() ? "" : args[0], error);
    // argc may be 0, and the next line needs an entry to write to.
    if (args.empty()) args.emplace_back();
    args[0] = program.string();
    SetCommandLine(std::move(args));
}
