// Libraries' chatter is silenced process-wide while the program's own lines,
// from any thread, still reach standard error; overlapping quiets on two
// threads give the real standard error back when the last one ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "QuietStderr.h"
#include "SdlTestSupport.h"
#include "engine/Log.h"

namespace {

using engine::sdl::OwnStderr;
using engine::sdl::QuietStderr;

class QuietStderrTest : public sdltest::SdlFixture {
protected:
    // Standard error goes to a file of the test's for its duration.
    void SetUp() override {
        SdlFixture::SetUp();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        file_ = path("stderr.txt");
        std::FILE* f = std::fopen(file_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        ::dup2(::fileno(f), STDERR_FILENO);
        std::fclose(f);
    }
    void TearDown() override {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        SdlFixture::TearDown();
    }
    std::string written() const {
        std::ifstream in(file_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static ino_t stderrFile() {
        struct stat st {};
        ::fstat(STDERR_FILENO, &st);
        return st.st_ino;
    }
    std::string file_;

private:
    int saved_ = -1;
};

// A worker holds the quiet (as the audio device's opening does) while the
// main thread logs; then the quiets overlap out of order.
TEST_F(QuietStderrTest, OwnLinesSurviveAnotherThreadsQuietAndStderrComesBack) {
    const ino_t real = stderrFile();
    {
        const OwnStderr own;
        std::mutex m;
        std::condition_variable cv;
        int step = 0;
        auto waitFor = [&](int s) {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return step >= s; });
        };
        auto advance = [&](int s) {
            {
                const std::lock_guard lock(m);
                step = s;
            }
            cv.notify_all();
        };
        std::thread worker([&] {
            const QuietStderr quiet;
            std::fputs("library chatter\n", stderr);
            advance(1);
            waitFor(2);  // the main thread's quiet begins inside this one and outlives it
        });
        waitFor(1);
        engine::log("a line of ours while the worker is quiet");
        std::cerr << "dunmarrow: printed while the worker is quiet\n";
        {
            const QuietStderr quiet;
            advance(2);
            worker.join();
            std::fputs("more chatter\n", stderr);
        }
        std::fputs("stderr again\n", stderr);
    }
    EXPECT_EQ(stderrFile(), real);
    const std::string text = written();
    EXPECT_NE(text.find("dunmarrow: a line of ours while the worker is quiet\n"), std::string::npos) << text;
    EXPECT_NE(text.find("dunmarrow: printed while the worker is quiet\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stderr again\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("chatter"), std::string::npos) << text;
}

}  // namespace
