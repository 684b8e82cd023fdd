#pragma once
// A temporary data folder for the records and sign-in tests: records::gDataPath points at it
// while it lives; files are written and read back byte for byte.
#include <QTemporaryDir>
#include <map>
#include <string>

namespace kwtest {

class DataFolder {
 public:
  DataFolder();
  ~DataFolder();
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  // The bytes of a file; "<missing>" when there is no such file.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Snapshot() const;

 private:
  QTemporaryDir tmp_;
  std::string path_;
};

// Text padded with blanks to a width (fixtures spell out their fields with it).
std::string Pad(const std::string& s, std::size_t width);

}  // namespace kwtest
