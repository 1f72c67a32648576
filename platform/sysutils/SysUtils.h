// Exceptions, command line and path helpers shared by the whole platform layer.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// Base of every error the platform raises; the default exception handler shows Message().
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Ends the program from anywhere with an exit code. Not an Exception: the default
// handler lets it pass, so it unwinds to the program entry, which returns the code.
class EProgramHalt {
public:
    explicit EProgramHalt(int code) : code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};
[[noreturn]] void Halt(int exitCode);

// Command line as the program saw it: ParamStr(0) is the program file's full path.
void SetCommandLine(std::vector<std::string> args);
int ParamCount();
std::string ParamStr(int index);

constexpr char PathDelim = '/';
std::string ExtractFilePath(const std::string& fileName);  // folder with its trailing delimiter
std::string ExtractFileName(const std::string& fileName);
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
std::string IncludeTrailingPathDelimiter(const std::string& path);

std::string IntToStr(long long value);
std::string UpperCase(const std::string& text);              // ASCII letters only
bool SameText(const std::string& a, const std::string& b);   // ASCII letters without case

// The command line of main(), with ParamStr(0) made the program file's full path.
void SetCommandLineFromMain(int argc, char** argv);
