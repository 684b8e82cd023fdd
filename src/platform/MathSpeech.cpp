// The reader that speaks a line of mathematics in words.
#include "platform/MathSpeech.h"

#include "platform/Symbols.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

namespace platform {

std::string ExponentMarkup(const std::string& exponent) { return kExponentOpen + exponent + kExponentClose; }

std::string FractionMarkup(const std::string& numerator, const std::string& denominator) {
  return kFractionOpen + numerator + kFractionOver + denominator + kFractionClose;
}

std::string RootMarkup(const std::string& radicand) { return kRootOpen + radicand + kRootClose; }

namespace {

// ---- A line parsed into items -------------------------------------------------------------------

enum class Kind { Num, Word, Sym, Op, Punct, Space, Paren, Abs, Frac, Root, Exp };

struct Item {
  Kind kind;
  std::string text;  // Num, Word, Op, Punct
  const Symbol* sym = nullptr;
  std::vector<Item> a, b;  // what a group holds; a fraction's numerator (a) and denominator (b)
};
using Seq = std::vector<Item>;

// What lies beyond the ends of a line that is one row of a text: the last item of the row before
// and the first of the row after, so that a word at either end is read as the sentence goes on.
struct Edges {
  const Item* before = nullptr;
  const Item* after = nullptr;
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool IsLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalpha(u) != 0 || (u >= 0xC0 && FindSymbol(u) == nullptr);
}

bool IsStructural(char c) {
  return c == kExponentClose || c == kFractionOver || c == kFractionClose || c == kRootClose;
}

// Symbols that stand for a sign become that sign; a caret raises what follows it: a bracketed
// group, or one character and the digits after it ("x^2", "2^(n+1)", "y^-3").
std::string Expand(std::string_view in) {
  std::string s;
  for (char c : in) {
    const Symbol* sym = FindSymbol(static_cast<unsigned char>(c));
    s += sym != nullptr && sym->sign != nullptr ? std::string(sym->sign) : std::string(1, c);
  }
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '^') {
      out += s[i];
      continue;
    }
    if (i + 1 >= s.size()) break;
    size_t j = i + 1;
    std::string e;
    if (s[j] == '(') {
      const size_t close = std::min(s.find(')', j), s.size());
      e = s.substr(j + 1, close - j - 1);
      i = close;
    } else {
      e = s[j];
      while (j + 1 < s.size() && IsDigit(s[j + 1])) e += s[++j];
      i = j;
    }
    out += ExponentMarkup(e);
  }
  return out;
}

bool IsAtom(const Item& it) {
  switch (it.kind) {
    case Kind::Num:
    case Kind::Word:
    case Kind::Paren:
    case Kind::Abs:
    case Kind::Frac:
    case Kind::Root:
    case Kind::Exp: return true;
    case Kind::Sym: return it.sym->role == SymbolRole::Operand;
    default: return false;
  }
}

bool IsOp(const Item& it, std::string_view op) { return it.kind == Kind::Op && it.text == op; }

// The parts of a linear fraction lose the brackets that only group them for the slash.
Seq Unwrapped(Seq part) {
  if (part.size() == 1 && part[0].kind == Kind::Paren) return std::move(part[0].a);
  return part;
}

// "a/b": the atoms written against the slash on either side become a fraction.
void LinearFractions(Seq& q) {
  for (size_t i = 0; i < q.size(); ++i) {
    if (!IsOp(q[i], "/")) continue;
    size_t l = i, r = i + 1;
    while (l > 0 && IsAtom(q[l - 1])) --l;
    while (r < q.size() && IsAtom(q[r])) ++r;
    if (l == i || r == i + 1) continue;
    Item f{Kind::Frac, {}, nullptr, {}, {}};
    f.a = Unwrapped(Seq(q.begin() + static_cast<long>(l), q.begin() + static_cast<long>(i)));
    f.b = Unwrapped(Seq(q.begin() + static_cast<long>(i) + 1, q.begin() + static_cast<long>(r)));
    q.erase(q.begin() + static_cast<long>(l), q.begin() + static_cast<long>(r));
    q.insert(q.begin() + static_cast<long>(l), std::move(f));
    i = l;
  }
}

// Where the number that starts at i ends. Commas in a run of digits are thousands commas only
// where every group after the first has three digits and the run is no item of a list: "12,345"
// is one number, "3,12,30,66,138" five.
size_t NumberEnd(const std::string& s, size_t i) {
  auto digitsEnd = [&s](size_t j) {
    while (j < s.size() && IsDigit(s[j])) ++j;
    return j;
  };
  size_t j = digitsEnd(i);
  const bool listed = i >= 2 && s[i - 1] == ',' && IsDigit(s[i - 2]);
  if (j > i && j - i <= 3 && !listed) {
    size_t k = j;
    bool grouped = false;
    while (k + 1 < s.size() && s[k] == ',' && IsDigit(s[k + 1])) {
      const size_t e = digitsEnd(k + 1);
      grouped = e - (k + 1) == 3;
      if (!grouped) break;
      k = e;
    }
    if (grouped) j = k;
  }
  while (j + 1 < s.size() && s[j] == '.' && IsDigit(s[j + 1])) j = digitsEnd(j + 1);
  return j;
}

// Items up to the close until (consumed; closed tells whether it came) or an enclosing close.
Seq Parse(const std::string& s, size_t& i, char until, bool* closed = nullptr) {
  Seq q;
  auto push = [&q](Kind k, std::string text) { q.push_back(Item{k, std::move(text), nullptr, {}, {}}); };
  while (i < s.size()) {
    const char c = s[i];
    const auto code = static_cast<unsigned char>(c);
    if (c == until) {
      ++i;
      if (closed != nullptr) *closed = true;
      break;
    }
    if (IsStructural(c)) break;  // the close of an enclosing group
    if (c == kExponentOpen || c == kRootOpen || c == '(' || (c == '|' && s.find('|', i + 1) != std::string::npos)) {
      const char close = c == kExponentOpen ? kExponentClose : c == kRootOpen ? kRootClose : c == '(' ? ')' : '|';
      Item g{c == kExponentOpen ? Kind::Exp
             : c == kRootOpen   ? Kind::Root
             : c == '('         ? Kind::Paren
                                : Kind::Abs,
             {},
             nullptr,
             {},
             {}};
      ++i;
      bool shut = false;
      g.a = Parse(s, i, close, &shut);
      if (shut) g.text = std::string(1, close);  // a bracket the line does not close is not said closed
      q.push_back(std::move(g));
    } else if (c == kFractionOpen) {
      Item f{Kind::Frac, {}, nullptr, {}, {}};
      ++i;
      f.a = Parse(s, i, kFractionOver);
      f.b = Parse(s, i, kFractionClose);
      q.push_back(std::move(f));
    } else if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
      const size_t j = NumberEnd(s, i);
      push(Kind::Num, s.substr(i, j - i));
      i = j;
    } else if (IsLetter(c)) {
      size_t j = i;
      while (j < s.size() && (IsLetter(s[j]) || (s[j] == '\'' && j + 1 < s.size() && IsLetter(s[j + 1])))) ++j;
      push(Kind::Word, s.substr(i, j - i));
      i = j;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      // A rule of dashes ("----" where no figure stands) is a gap, not a row of minus signs.
      while (i < s.size() && s[i] == '-') ++i;
      if (q.empty() || q.back().kind != Kind::Space) push(Kind::Space, " ");
    } else if (c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == kApart) {
      if (q.empty() || q.back().kind != Kind::Space) push(Kind::Space, " ");
      if (c == kApart) q.back().text = std::string(1, kApart);
      ++i;
    } else if (const Symbol* sym = FindSymbol(code); sym != nullptr && sym->words != nullptr) {
      q.push_back(Item{Kind::Sym, {}, sym, {}, {}});
      ++i;
    } else if (std::string_view("+-=<>*/").find(c) != std::string_view::npos) {
      if ((c == '<' || c == '>') && i + 1 < s.size() && s[i + 1] == '=') {
        push(Kind::Op, std::string(1, c) + "=");
        i += 2;
      } else {
        push(Kind::Op, std::string(1, c));
        ++i;
      }
    } else {
      if (code >= 0x20) push(Kind::Punct, std::string(1, c));
      ++i;
    }
  }
  LinearFractions(q);
  return q;
}

Seq ParseLine(std::string_view line) {
  const std::string s = Expand(line);
  size_t i = 0;
  Seq q;
  while (i < s.size()) {
    Seq part = Parse(s, i, '\0');
    q.insert(q.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    if (i < s.size()) ++i;  // a stray close
  }
  return q;
}

// ---- Reading the items ----------------------------------------------------------------------------

// The nearest item before i (after i) that is not a blank, or null.
const Item* Before(const Seq& q, size_t i) {
  while (i > 0)
    if (q[--i].kind != Kind::Space) return &q[i];
  return nullptr;
}
const Item* After(const Seq& q, size_t i) {
  while (++i < q.size())
    if (q[i].kind != Kind::Space) return &q[i];
  return nullptr;
}

bool IsLower(const std::string& w) {
  return std::any_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// A hyphen joins two words of prose ("pet-care", "x-axis"); it is not said.
bool IsHyphen(const Seq& q, size_t i) {
  if (i == 0 || i + 1 >= q.size() || q[i - 1].kind != Kind::Word || q[i + 1].kind != Kind::Word) return false;
  const std::string &l = q[i - 1].text, &r = q[i + 1].text;
  return (l.size() >= 2 && IsLower(l)) || (r.size() >= 3 && IsLower(r));
}

// What a minus after it takes something from: a number, a letter, a power, a root, a fraction, a
// closed bracket. A word of prose is not one ("the number -8").
bool EndsTerm(const Item& it) {
  if (it.kind == Kind::Word) return it.text.size() == 1 || !IsLower(it.text);
  if (it.kind == Kind::Punct) return it.text == ")" || it.text == "]";
  return IsAtom(it);
}

bool IsProduct(const Seq& q, size_t i);

// A minus that makes what follows negative: at the start of an expression ("-3", "(-2", a piece
// drawn apart), after a sign, a relation or a comma ("= -x", "3 - -2", "1, -4"). After a term it
// is a minus, whatever the blanks ("a^2 -4b", "4ac - 1").
bool IsNegative(const Seq& q, size_t i) {
  for (size_t k = i; k > 0; --k) {
    const Item& it = q[k - 1];
    if (it.kind != Kind::Space) return !EndsTerm(it) && !(it.kind == Kind::Word && IsProduct(q, k - 1));
    if (it.text[0] == kApart) return true;
  }
  return true;
}

bool IsRelation(const Item& it) {
  if (it.kind == Kind::Sym) return it.sym->role == SymbolRole::Relation;
  return it.kind == Kind::Op &&
         (it.text == "=" || it.text == "<" || it.text == ">" || it.text == "<=" || it.text == ">=");
}

// How many terms an expression has: a sum or a difference is more than one, a product one.
int Terms(const Seq& q) {
  int terms = 0;
  bool any = false;
  for (size_t i = 0; i < q.size(); ++i) {
    const Item& it = q[i];
    if (it.kind == Kind::Space) continue;
    any = true;
    const bool sign = (IsOp(it, "+") || IsOp(it, "-")) && !IsHyphen(q, i) && !IsNegative(q, i);
    const bool plusMinus = it.kind == Kind::Sym && std::string_view(it.sym->words) == "plus or minus";
    if (sign || plusMinus || IsRelation(it)) ++terms;
  }
  return any ? terms + 1 : 0;
}

std::string Speak(const Seq& q, const Edges& edges = {});

// How many factors a term has: its atoms, a power counted with its base ("3 x cubed z" is three).
int Factors(const Seq& q) {
  int n = 0;
  for (const Item& it : q)
    if (IsAtom(it) && it.kind != Kind::Exp) ++n;
  return n;
}

// An exponent that is more than a number or a letter (a sum, a product, a fraction) is closed in
// words; so is one that a factor follows, which it would otherwise seem to take in ("x to the power
// 6, end of power, z"). Squared and cubed need no close.
std::string ExponentWords(const Seq& q, bool factorFollows = false) {
  Seq e = q;
  while (!e.empty() && e.front().kind == Kind::Space) e.erase(e.begin());
  while (!e.empty() && e.back().kind == Kind::Space) e.pop_back();
  if (e.size() == 1 && e[0].kind == Kind::Num && e[0].text == "2") return "squared";
  if (e.size() == 1 && e[0].kind == Kind::Num && e[0].text == "3") return "cubed";
  Seq said;
  std::copy_if(e.begin(), e.end(), std::back_inserter(said), [](const Item& it) { return it.kind != Kind::Space; });
  if (!said.empty() && IsOp(said.front(), "-")) said.erase(said.begin());
  const bool single = said.size() == 1 && (said[0].kind == Kind::Num || said[0].kind == Kind::Word);
  const bool closed = !single || factorFollows;
  return "to the power " + Speak(e) + (closed ? ", end of power" : "");
}

// Whether something is said after item i: a compound part then ends with a pause.
bool MoreFollows(const Seq& q, size_t i) {
  const Item* next = After(q, i);
  return next != nullptr && next->kind != Kind::Punct;
}

bool IsNumber(const Seq& part) {
  const auto said = std::count_if(part.begin(), part.end(), [](const Item& it) { return it.kind != Kind::Space; });
  return said == 1 && std::any_of(part.begin(), part.end(), [](const Item& it) { return it.kind == Kind::Num; });
}

// Whether a plus or a minus that takes something away stands before item i ("F - CL/K"): a
// fraction of letters there would seem to take in the term before it ("F minus CL over K").
bool SumPrecedes(const Seq& q, size_t i) {
  while (i > 0) {
    const Item& it = q[--i];
    if (it.kind == Kind::Space) continue;
    return IsOp(it, "+") || (IsOp(it, "-") && !IsHyphen(q, i) && !IsNegative(q, i));
  }
  return false;
}

std::string FractionWords(const Seq& q, size_t i) {
  const Item& f = q[i];
  const std::string num = Speak(f.a), den = Speak(f.b);
  const bool wideNum = Terms(f.a) > 1, wideDen = Terms(f.b) > 1;
  if (!wideNum && !wideDen) {
    // A part that is a product ("3 x cubed z") is closed, as is a fraction of letters inside a sum
    // ("CL over K plus G", "F minus CL over K"): the bar would seem to take in the terms beside it.
    if (Factors(f.a) > 1 || Factors(f.b) > 1) return "the fraction " + num + ", over " + den + ", end of fraction";
    const Item* next = After(q, i);
    const bool sumFollows = next != nullptr && (IsOp(*next, "+") || IsOp(*next, "-"));
    if ((sumFollows || SumPrecedes(q, i)) && !(IsNumber(f.a) && IsNumber(f.b)))
      return "the fraction " + num + " over " + den + ", end of fraction" + (MoreFollows(q, i) ? "," : "");
    return num + " over " + den;
  }
  // A sum over a single term, where nothing before it would be taken in: "..., all over 6 x".
  const Item* before = Before(q, i);
  const bool starts = before == nullptr || before->kind == Kind::Punct || before->kind == Kind::Word ||
                      IsRelation(*before);
  if (!wideDen && starts) return num + ", all over " + den + (MoreFollows(q, i) ? "," : "");
  return "the fraction " + num + ", over " + den + ", end of fraction";
}

bool IsPunct(const Item* it, std::string_view marks) {
  return it != nullptr && it->kind == Kind::Punct && marks.find(it->text) != std::string_view::npos;
}

bool IsProseWord(const Item* it) {
  return it != nullptr && it->kind == Kind::Word && it->text.size() >= 2 && IsLower(it->text);
}

std::string Lowered(std::string w) {
  std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return w;
}

bool IsOneOf(const Item* it, std::initializer_list<std::string_view> words) {
  if (it == nullptr || it->kind != Kind::Word) return false;
  const std::string w = Lowered(it->text);
  return std::find(words.begin(), words.end(), w) != words.end();
}

// Words the article never comes before: little joining words, words that begin a clause, and the
// verbs a sentence says of a letter ("Find a when", "the value of a that", "Let a denote", "If a
// must be even", "then a equals").
bool FollowsNoArticle(const Item* it) {
  return IsOneOf(it, {"is",      "at",     "and",    "or",     "to",      "of",        "on",         "in",     "are",
                      "was",     "be",     "as",     "from",   "by",      "with",      "than",       "if",     "has",
                      "when",    "that",   "which",  "where",  "while",   "then",      "so",         "but",    "for",
                      "not",     "were",   "have",   "had",    "does",    "did",       "must",       "may",    "might",
                      "could",   "should", "would",  "will",   "shall",   "cannot",    "plus",       "minus",  "times",
                      "divided", "equal",  "equals", "denote", "denotes", "represent", "represents", "stands", "lies"});
}

// "a greater than b": a comparison said of the letter. "a greater number" keeps the article.
bool ComparesTheLetter(const Item* it, const Item* then) {
  return IsOneOf(it, {"greater", "less", "more", "fewer", "larger", "smaller", "bigger", "higher", "lower"}) &&
         IsOneOf(then, {"than"});
}

bool IsSignOrRelation(const Item* it) {
  if (it == nullptr) return false;
  if (it->kind == Kind::Sym) return it->sym->role != SymbolRole::Operand;
  return it->kind == Kind::Op || it->kind == Kind::Exp;
}

bool IsCapitals(const Item* it) {
  return it != nullptr && it->kind == Kind::Word && it->text.size() >= 2 &&
         std::all_of(it->text.begin(), it->text.end(),
                     [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

// A single letter is a variable or a point, said as the letter: "a" and "A" then read as the
// article, so they are spelt as the synthesiser says the letter's name. The article is told by
// the words on both sides of it: mathematics against the letter ("8a", "a=9", "- a") makes it the
// variable, as does a word after it that no article comes before ("a when", "a must", "a greater
// than b"); another word of prose after it makes it the article ("a profit", "A jar", "a B cannot be
// reached"), as does, after a word of prose, a number ("is a 5-pound bag") or a name in capitals
// ("buys a TV"). A capital A inside a sentence is a name ("point A due east"), the article only
// where a sentence begins.
bool IsArticle(const Seq& q, size_t i, const Edges& edges) {
  const bool capital = q[i].text == "A";
  const Item* before = Before(q, i);
  const Item* next = After(q, i);
  const bool lineStart = before == nullptr, lineEnd = next == nullptr;
  if (lineStart) before = edges.before;
  if (lineEnd) next = edges.after;
  const bool blankBefore = lineStart || q[i - 1].kind == Kind::Space;
  const bool blankAfter = lineEnd || q[i + 1].kind == Kind::Space;
  // Mathematics against it.
  if ((!blankBefore && before->kind == Kind::Num) || IsSignOrRelation(before) || IsSignOrRelation(next)) return false;
  // A capital A after a word, a number or a comma is inside a sentence; a row that ends with a
  // word of prose goes on into the next.
  if (capital && before != nullptr &&
      (lineStart ? IsProseWord(before)
                 : before->kind == Kind::Word || before->kind == Kind::Num || IsPunct(before, ",;")))
    return false;
  // An opening quotation mark apart from it: the word inside tells ("a "successful outcome"").
  if (next != nullptr && blankAfter && IsPunct(next, "\"")) {
    if (lineEnd) return false;
    size_t k = i + 1;
    while (k < q.size() && q[k].kind == Kind::Space) ++k;
    next = After(q, k);
  }
  if (next == nullptr || !blankAfter) return false;
  if (next->kind == Kind::Num) return IsProseWord(before);
  if (next->kind != Kind::Word || FollowsNoArticle(next)) return false;
  if (!lineEnd && ComparesTheLetter(next, After(q, static_cast<size_t>(next - q.data())))) return false;
  if (IsProseWord(next)) return true;
  if (capital) return false;
  // "a B": the lower-case article before a letter that names a grade, a point; "a TV" after a word
  // of prose.
  if (next->text.size() == 1) return std::isupper(static_cast<unsigned char>(next->text[0])) != 0;
  return IsCapitals(next) && IsProseWord(before);
}

// Letters written together in mathematics are a product, each letter said ("4ac", "ad" squared),
// never the word they may spell ("ad", "at", "an"): a short lower-case word against a number before
// it, a power after it or a sign ("a+ad"), between signs ("x = ab + 1"), after or before a sign with
// no word on its other side ("= ab.", "ab = 6"), or an item of a list of mathematics ("a,ad,"). A word
// between a sign and a word is prose ("D = the distance"); a number after it makes it a name
// ("amt1").
bool IsProduct(const Seq& q, size_t i) {
  const std::string& w = q[i].text;
  if (w.size() < 2 || w.size() > 4 ||
      !std::all_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
    return false;
  const bool numberAgainst = i > 0 && q[i - 1].kind == Kind::Num;
  // "5th", "2nd": a number's ending; "etc." closes a list.
  if ((numberAgainst && (w == "st" || w == "nd" || w == "rd" || w == "th")) || w == "etc") return false;
  if (numberAgainst || (i + 1 < q.size() && q[i + 1].kind == Kind::Exp)) return true;
  // A word of four letters beside a sign names a quantity ("(1/2)" times "base" times "height").
  if (w.size() > 3 || (i + 1 < q.size() && q[i + 1].kind == Kind::Num)) return false;
  const Item* before = Before(q, i);
  const Item* after = After(q, i);
  // A sign of an operation or a relation; not one that names what follows ("angle", "triangle").
  auto sign = [&q](const Item* it) {
    if (it == nullptr) return false;
    if (it->kind == Kind::Sym) return it->sym->role == SymbolRole::Operator || it->sym->role == SymbolRole::Relation;
    return it->kind == Kind::Op && !IsHyphen(q, static_cast<size_t>(it - q.data()));
  };
  // Nothing of prose on that side: a number, a mark, or the start of the row (its end is not: the
  // sentence may go on in the next row, "arc AB + arc" / "BC").
  auto open = [](const Item* it, bool atStart) {
    return it == nullptr ? atStart : it->kind == Kind::Num || it->kind == Kind::Punct;
  };
  // A minus after a word is its own question: after a word of prose it makes what follows negative
  // ("is-3").
  const bool signBefore = sign(before), signAfter = sign(after) && !IsOp(*after, "-");
  const bool against = (signBefore && q[i - 1].kind != Kind::Space) || (signAfter && q[i + 1].kind != Kind::Space);
  if (against || (signBefore && (signAfter || open(after, false))) || (signAfter && open(before, true))) return true;
  auto listed = [&q](size_t comma, size_t other) {
    return IsPunct(&q[comma], ",") && other < q.size() &&
           (q[other].kind == Kind::Num || q[other].kind == Kind::Exp ||
            (q[other].kind == Kind::Word && q[other].text.size() == 1));
  };
  return i >= 2 && i + 1 < q.size() && IsPunct(&q[i - 1], ",") && IsPunct(&q[i + 1], ",") &&
         (listed(i - 1, i - 2) || listed(i + 1, i + 2));
}

// A word of letters said one by one, the letter a as its name.
std::string Spelt(const std::string& w) {
  std::string out;
  for (char c : w) out += (out.empty() ? "" : " ") + (c == 'a' ? std::string("eh") : std::string(1, c));
  return out;
}

std::string WordWords(const Seq& q, size_t i, const Edges& edges) {
  const std::string& w = q[i].text;
  if ((w == "a" || w == "A") && !IsArticle(q, i, edges)) return "eh";
  if (IsProduct(q, i)) return Spelt(w);
  return w;
}

// A number with no digit before its point: "point 2 5", as its digits are read after a point.
std::string NumberWords(const std::string& n) {
  if (n.empty() || n[0] != '.') return n;
  std::string out = "point";
  for (size_t k = 1; k < n.size(); ++k) out += std::string(" ") + n[k];
  return out;
}

std::string RootWords(const Seq& radicand) {
  if (Terms(radicand) > 1) return "the square root of " + Speak(radicand) + ", end of root";
  return "square root of " + Speak(radicand);
}

std::string OpWords(const Seq& q, size_t i) {
  const std::string& op = q[i].text;
  if (op == "-") {
    if (IsHyphen(q, i)) return "";
    return IsNegative(q, i) ? "negative" : "minus";
  }
  if (op == "+") return "plus";
  if (op == "=") return "equals";
  if (op == "<") return "is less than";
  if (op == ">") return "is greater than";
  if (op == "<=") return "is less than or equal to";
  if (op == ">=") return "is greater than or equal to";
  if (op == "*") return "times";
  return "over";  // a slash with nothing on one side
}

// A mark that what follows stands against, as the line puts it ("$5", "\"eh\""); a comma or a
// semicolon parts the items of a list, so a blank follows it ("3,12,30" is "3, 12, 30").
bool HoldsNext(const Item& it) { return it.kind == Kind::Punct && it.text != "," && it.text != ";"; }

// Words are set apart by a blank; punctuation and brackets stand against what the line put them
// against.
std::string Speak(const Seq& q, const Edges& edges) {
  std::string out;
  auto put = [&out](const std::string& piece, bool against) {
    if (piece.empty()) return;
    if (!out.empty() && out.back() != ' ' && !against) out += ' ';
    out += piece;
  };
  for (size_t i = 0; i < q.size(); ++i) {
    const Item& it = q[i];
    const bool blankBefore = i > 0 && q[i - 1].kind == Kind::Space;
    switch (it.kind) {
      case Kind::Space: continue;
      case Kind::Punct: put(it.text, !blankBefore); continue;
      case Kind::Num:
      case Kind::Word: {
        const Item *before = Before(q, i), *after = After(q, i);
        // "1.9 x 10": a letter x between numbers is a times sign.
        if (it.text == "x" && blankBefore && before && before->kind == Kind::Num && after && after->kind == Kind::Num)
          put("times", false);
        else
          // A number against the letters before it stays with them ("Q1"); a letter after a
          // number is a factor ("30 x").
          put(it.kind == Kind::Num ? NumberWords(it.text) : WordWords(q, i, edges),
              !blankBefore && i > 0 && (HoldsNext(q[i - 1]) || (it.kind == Kind::Num && q[i - 1].kind == Kind::Word)));
        break;
      }
      case Kind::Sym: put(it.sym->words, false); break;
      case Kind::Op: put(OpWords(q, i), false); break;
      case Kind::Paren:
        put("(", !blankBefore && i > 0 && HoldsNext(q[i - 1]));
        out += Speak(it.a) + it.text;
        break;
      case Kind::Abs:
        // "2|x|": a factor before it is said as one.
        if (i > 0 && IsAtom(q[i - 1])) put("times", false);
        put(Terms(it.a) > 1 ? "the absolute value of " + Speak(it.a) + ", end of absolute value"
                            : "the absolute value of " + Speak(it.a),
            false);
        break;
      case Kind::Frac: put(FractionWords(q, i), false); break;
      case Kind::Root: put(RootWords(it.a), false); break;
      case Kind::Exp: {
        const Item* next = After(q, i);
        const std::string words = ExponentWords(it.a, next != nullptr && IsAtom(*next) && next->kind != Kind::Exp);
        put(words, false);
        if (words.ends_with("end of power") && MoreFollows(q, i)) out += ",";
        break;
      }
    }
  }
  return out;
}

// Blanks collapsed; none before a closing mark or after an opening bracket.
std::string Tidy(const std::string& s) {
  const std::string t = CollapseBlanks(s);
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ' ' && i + 1 < t.size()) {
      const char n = t[i + 1];
      const bool closing = std::string_view(",;:?!)").find(n) != std::string_view::npos ||
                           (n == '.' && (i + 2 >= t.size() || !IsDigit(t[i + 2])));
      if (closing || (!out.empty() && out.back() == '(')) continue;
    }
    out += c;
  }
  return out;
}

const Item* FirstSaid(const Seq& q) {
  const auto it = std::find_if(q.begin(), q.end(), [](const Item& i) { return i.kind != Kind::Space; });
  return it == q.end() ? nullptr : &*it;
}

const Item* LastSaid(const Seq& q) {
  const auto it = std::find_if(q.rbegin(), q.rend(), [](const Item& i) { return i.kind != Kind::Space; });
  return it == q.rend() ? nullptr : &*it;
}

// A row that holds mathematics (a number, a sign, a power, a fraction, a root) and no word of prose.
bool HoldsProse(const Seq& q) {
  for (size_t i = 0; i < q.size(); ++i) {
    const Item& it = q[i];
    // "etc." closes a list of mathematics.
    if ((it.kind == Kind::Word && IsProseWord(&it) && !IsProduct(q, i) && it.text != "etc") || HoldsProse(it.a) ||
        HoldsProse(it.b))
      return true;
  }
  return false;
}
bool MathAlone(const Seq& q) {
  return !HoldsProse(q) && std::any_of(q.begin(), q.end(), [](const Item& it) {
    return it.kind != Kind::Space && it.kind != Kind::Word && it.kind != Kind::Punct;
  });
}

// A row that ends in a sign or a relation goes on in the next ("... equals" / "90 PT"); so does
// one before a row that begins with one.
bool EndsOpen(const Seq& q) {
  const Item* last = LastSaid(q);
  return last != nullptr && IsSignOrRelation(last) && last->kind != Kind::Exp;
}
bool BeginsOpen(const Seq& q) {
  const Item* first = FirstSaid(q);
  return first != nullptr && IsSignOrRelation(first) && first->kind != Kind::Exp && !IsOp(*first, "-");
}

}  // namespace

std::string SpokenMath(std::string_view line, std::string_view rowBefore, std::string_view rowAfter) {
  const Seq before = ParseLine(rowBefore), after = ParseLine(rowAfter);
  return Tidy(Speak(ParseLine(line), {LastSaid(before), FirstSaid(after)}));
}

std::vector<std::string> SpokenRows(const std::vector<std::string>& rows) {
  std::vector<Seq> parsed;
  parsed.reserve(rows.size());
  for (const std::string& row : rows) parsed.push_back(ParseLine(row));
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (size_t r = 0; r < parsed.size(); ++r) {
    out.push_back(Tidy(Speak(parsed[r], {r > 0 ? LastSaid(parsed[r - 1]) : nullptr,
                                         r + 1 < parsed.size() ? FirstSaid(parsed[r + 1]) : nullptr})));
    // Rows of mathematics alone, one under another (a column of numbers, of equations), are items
    // of a list: a row's end is heard, never run into the next ("point 4 6 5, 1.24").
    if (r > 0 && MathAlone(parsed[r - 1]) && MathAlone(parsed[r]) && !EndsOpen(parsed[r - 1]) &&
        !BeginsOpen(parsed[r]) && !out[r - 1].empty() &&
        std::string_view(",;:.?!").find(out[r - 1].back()) == std::string_view::npos)
      out[r - 1] += kRowSeparator;
  }
  return out;
}

}  // namespace platform
