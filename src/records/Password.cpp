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

}  // namespace records
