/*
 * Evaluates arithmetic text by recursive descent over one blank-free copy of it with a shared read
 * position. Sum handles + and -. Product handles /, the dot sign and factors side by side. Signed
 * handles a leading minus and one ^, and Atom reads whole numbers, letters and brackets. A
 * malformed part makes its level return nullopt, and that failure travels up to Value, which also
 * fails when text is left unread.
 */
#include "Expression.h"

#include "problems/ModuleSupport.h"

#include <cctype>
#include <cmath>

namespace kwtest {
namespace {

class Reader {
 public:
  Reader(const std::string& text, const std::map<char, double>& letters) : letters_(letters) {
    for (char c : text)
      if (c != ' ') s_ += c;
  }
  std::optional<double> Value() {
    const std::optional<double> r = Sum();
    return r && i_ == s_.size() ? r : std::nullopt;
  }

 private:
  std::optional<double> Sum() {
    std::optional<double> t = Product();
    while (t && i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) {
      const char op = s_[i_++];
      const std::optional<double> u = Product();
      if (!u) return std::nullopt;
      t = op == '+' ? *t + *u : *t - *u;
    }
    return t;
  }
  std::optional<double> Product() {
    std::optional<double> t = Signed();
    // A factor that follows with no operator multiplies: with X=2, "3X" reads 3, finds X (not +, -
    // or ")"), reads 2 and gives 6.
    while (t && i_ < s_.size() && s_[i_] != '+' && s_[i_] != '-' && s_[i_] != ')') {
      const bool divide = s_[i_] == '/';
      if (divide || s_[i_] == problems::kDot.front()) ++i_;
      const std::optional<double> u = Signed();
      if (!u) return std::nullopt;
      t = divide ? *t / *u : *t * *u;
    }
    return t;
  }
  std::optional<double> Signed() {
    if (i_ < s_.size() && s_[i_] == '-') {
      ++i_;
      const std::optional<double> u = Signed();
      return u ? std::optional<double>(-*u) : std::nullopt;
    }
    std::optional<double> base = Atom();
    // Only one power is taken, and its exponent must be an Atom. In "2^3^2" the second ^ is then
    // read as a factor, Atom rejects it, and the whole text fails.
    if (base && i_ < s_.size() && s_[i_] == '^') {
      ++i_;
      const std::optional<double> e = Atom();
      if (!e) return std::nullopt;
      base = std::pow(*base, *e);
    }
    return base;
  }
  std::optional<double> Atom() {
    if (i_ >= s_.size()) return std::nullopt;
    if (s_[i_] == '(') {
      ++i_;
      const std::optional<double> inner = Sum();
      if (!inner || i_ >= s_.size() || s_[i_] != ')') return std::nullopt;
      ++i_;
      return inner;
    }
    if (std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      double n = 0;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) n = n * 10 + (s_[i_++] - '0');
      return n;
    }
    const auto it = letters_.find(s_[i_]);
    if (it == letters_.end()) return std::nullopt;
    ++i_;
    return it->second;
  }

  std::string s_;
  const std::map<char, double>& letters_;
  size_t i_ = 0;
};

}  // namespace

std::optional<double> ExpressionValue(const std::string& text, const std::map<char, double>& letters) {
  return Reader(text, letters).Value();
}

}  // namespace kwtest
