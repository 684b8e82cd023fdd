#include "records/Password.h"

#include "platform/Text.h"

namespace records {

std::string UnscramblePassword(std::string_view stored) {
  std::string field = platform::Trim(stored);
  std::string plain;
  plain.reserve(field.size());
  for (char c : field) {
    const int code = static_cast<unsigned char>(c) - kPasswordShift;
    plain.push_back(code < 0 ? '\0' : static_cast<char>(code));
  }
  // No copy of the stored field stays behind.
  for (char& c : field) c = '\0';
  return plain;
}

void Wipe(std::string& s) {
  // Growing to the capacity zeroes what an earlier, longer content left past the end.
  s.resize(s.capacity(), '\0');
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = '\0';
  s.clear();
  s.shrink_to_fit();
}

}  // namespace records
