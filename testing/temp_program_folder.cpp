/*
 * Both folder types take a new directory from mkdtemp and delete its tree when destroyed.
 * TempProgramFolder also swaps KAVRINOVA_HOME, which the whole process shares, so nested ones must
 * go in reverse order to restore it.
 */
#include "testing/temp_program_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kav::testing {
namespace {

std::filesystem::path MakeTempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavtest-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable string.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

TempDir::TempDir() : path_(MakeTempDirectory()) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TempProgramFolder::TempProgramFolder() : path_(MakeTempDirectory()) {
    // Copied because setenv may invalidate getenv's pointer; an unset variable stays distinct from
    // an empty one.
    if (const char* old = std::getenv("KAVRINOVA_HOME")) previousHome_ = old;
    setenv("KAVRINOVA_HOME", path_.c_str(), 1);
}

TempProgramFolder::~TempProgramFolder() {
    if (previousHome_) {
        setenv("KAVRINOVA_HOME", previousHome_->c_str(), 1);
    } else {
        unsetenv("KAVRINOVA_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace kav::testing
