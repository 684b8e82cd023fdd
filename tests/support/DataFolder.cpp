/*
 * Gives a test a scratch folder whose files are written and read as raw bytes by name. The
 * constructor points records::gDataPath at the temporary directory and the destructor clears it,
 * so only one folder should live at a time.
 */
#include "DataFolder.h"

#include "records/Identity.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kwtest {

DataFolder::DataFolder() : path_(tmp_.path().toStdString()) { records::gDataPath = path_ + "/"; }

DataFolder::~DataFolder() { records::gDataPath.clear(); }

void DataFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string DataFolder::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  // A file that cannot be opened reads as "<missing>", so a snapshot or a read can be compared
  // like any other content.
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool DataFolder::Exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

std::map<std::string, std::string> DataFolder::Snapshot() const {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    files[e.path().filename()] = Read(e.path().filename());
  return files;
}

std::string Pad(const std::string& s, std::size_t width) {
  std::string out = s.substr(0, width);
  // Cuts longer text and fills shorter text with blanks: Pad("ab", 4) is "ab  " and Pad("abcdef",
  // 4) is "abcd".
  out.resize(width, ' ');
  return out;
}

}  // namespace kwtest
