/*
 * Creates and removes per-test temporary folders, and reads or writes whole files as raw bytes.
 */
#include "support/test_support.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id, the counter and a random number keep folder names apart across parallel runs
    // and within one run.
    path_ = std::filesystem::temp_directory_path() /
            ("kelvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload doesn't throw, so a failed removal never escapes the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}
