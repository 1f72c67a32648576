// Keeps a test from hanging for good on a named pipe: code that opens a pipe without
// O_NONBLOCK waits until the other end comes. If the code under test has not finished
// after a long grace time, the unblocker becomes that other end for each pipe, once a
// second: a writer that closes at once, so a blocked reader sees the end of the file, and
// a reader that stays, so a blocked writer can write. HadToUnblock() then tells the test
// that the code had blocked.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PipeUnblocker {
public:
    explicit PipeUnblocker(std::vector<std::string> pipes,
                           std::chrono::seconds grace = std::chrono::seconds(20))
        : pipes_(std::move(pipes)), watch_([this, grace] { Watch(grace); })
    {
    }
    ~PipeUnblocker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        watch_.join();
        for (int fd : readers_) ::close(fd);
    }
    PipeUnblocker(const PipeUnblocker&) = delete;
    PipeUnblocker& operator=(const PipeUnblocker&) = delete;

    bool HadToUnblock() const { return unblocked_; }

    static bool MakePipe(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

private:
    void Watch(std::chrono::seconds grace)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(grace);
        while (!wake_.wait_for(lock, wait, [this] { return done_; })) {
            unblocked_ = true;
            for (const std::string& pipe : pipes_) {
                const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) ::close(writer);
                if (readers_.size() < pipes_.size()) {
                    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    if (reader >= 0) readers_.push_back(reader);
                }
            }
            wait = std::chrono::milliseconds(1000);
        }
    }

    std::vector<std::string> pipes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> unblocked_{false};
    std::vector<int> readers_;
    std::thread watch_;  // last: starts once everything it uses is there
};
