#pragma once
// Runs the game binary as a child with pipes on stdin and stdout, so tests can
// talk the line protocol to it and kill it like a crash would.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vt::testing {

// An empty folder of its own under the temp dir, for one run's data.
inline std::filesystem::path FreshDir(const std::string& tag) {
    std::random_device rd;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vt-" + tag + "-" + std::to_string(rd()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) dup2(devnull, STDERR_FILENO);
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = fdopen(out[0], "r");
    }
    ~ChildProcess() {
        CloseInput();
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (fromChild_) fclose(fromChild_);
    }

    // Sends one line and returns the answer line (empty at end of output).
    std::string Ask(const std::string& line) {
        if (!Send(line)) return {};
        return ReadLine();
    }
    // Sends one line without waiting for its answer (to kill the game while
    // it works on it).
    bool Send(const std::string& line) {
        const std::string withNewline = line + "\n";
        return write(toChild_, withNewline.data(), withNewline.size()) >= 0;
    }
    std::string ReadLine() {
        std::string result;
        int c;
        while (fromChild_ && (c = fgetc(fromChild_)) != EOF && c != '\n') result.push_back(static_cast<char>(c));
        return result;
    }
    void CloseInput() {
        if (toChild_ >= 0) close(toChild_);
        toChild_ = -1;
    }
    void Signal(int sig) { kill(pid_, sig); }
    pid_t Pid() const { return pid_; }
    // Exit status, or -signal when killed.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    FILE* fromChild_ = nullptr;
    bool reaped_ = false;
};

}  // namespace vt::testing
