// Whole-file reading and writing with the platform's error messages.
#pragma once

#include <string>

#include "SysUtils.h"

class EFOpenError : public Exception {  // "ファイル %s は開けません"
public:
    using Exception::Exception;
};
class EFCreateError : public Exception {  // "ファイル %s を作成できません"
public:
    using Exception::Exception;
};

std::string ReadWholeFile(const std::string& fileName);
// Creates the file, or empties an existing one, and writes the bytes.
void WriteWholeFile(const std::string& fileName, const std::string& bytes);
