#pragma once
// What the benchmarks share: a scratch data folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kwbench {

// A fresh data folder for one benchmark, named after its prefix, removed afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    if (const char* made = ::mkdtemp(tmpl.data())) path_ = made;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kwbench
