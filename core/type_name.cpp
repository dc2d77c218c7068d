// SPDX-License-Identifier: MIT
#include "core/type_name.hpp"

#include <cstddef>

namespace korvalt {

namespace {

// The built-in types by their one-letter codes, and the three characters
// that take two letters after a D (decltype(nullptr), Dn, is left out: the
// C++ libraries' demanglers name it differently).
const char* BuiltinName(char code) {
  switch (code) {
    case 'v': return "void";
    case 'w': return "wchar_t";
    case 'b': return "bool";
    case 'c': return "char";
    case 'a': return "signed char";
    case 'h': return "unsigned char";
    case 's': return "short";
    case 't': return "unsigned short";
    case 'i': return "int";
    case 'j': return "unsigned int";
    case 'l': return "long";
    case 'm': return "unsigned long";
    case 'x': return "long long";
    case 'y': return "unsigned long long";
    case 'n': return "__int128";
    case 'o': return "unsigned __int128";
    case 'f': return "float";
    case 'd': return "double";
    case 'e': return "long double";
    case 'g': return "__float128";
    default: return nullptr;
  }
}

const char* TwoLetterBuiltinName(char code) {
  switch (code) {
    case 'i': return "char32_t";
    case 's': return "char16_t";
    case 'u': return "char8_t";
    default: return nullptr;
  }
}

// A reading of the mangled name from its start; each step consumes what it
// reads and fails (false) on anything outside the types described above.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }

  bool Type(std::string& out) {
    if (Take('P')) {
      if (!Type(out)) return false;
      out += '*';
      return true;
    }
    if (Take('K')) {
      if (!Type(out)) return false;
      out += " const";
      return true;
    }
    if (Take('D')) {
      const char* name = at_ < text_.size() ? TwoLetterBuiltinName(text_[at_]) : nullptr;
      if (name == nullptr) return false;
      ++at_;
      out += name;
      return true;
    }
    if (at_ < text_.size()) {
      if (const char* name = BuiltinName(text_[at_])) {
        ++at_;
        out += name;
        return true;
      }
    }
    return ClassName(out);
  }

 private:
  // St<name>, N[St]<name>...E, or <name>.
  bool ClassName(std::string& out) {
    if (TakeStd(out)) return SourceName(out);
    if (!Take('N')) return SourceName(out);
    TakeStd(out);  // "std::" already ends in its separator
    bool first = true;
    do {
      if (!first) out += "::";
      if (!SourceName(out)) return false;
      first = false;
    } while (!Take('E'));
    return true;
  }

  bool TakeStd(std::string& out) {
    if (text_.substr(at_, 2) != "St") return false;
    at_ += 2;
    out += "std::";
    return true;
  }

  // <length><identifier>; the anonymous namespace's identifier is written
  // as the demangler writes it.
  bool SourceName(std::string& out) {
    std::size_t length = 0;
    const std::size_t digits = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && length < 100000)
      length = length * 10 + static_cast<std::size_t>(text_[at_++] - '0');
    if (at_ == digits || text_[digits] == '0' || length > text_.size() - at_) return false;
    const std::string_view name = text_.substr(at_, length);
    for (const char c : name) {
      const bool word =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      if (!word) return false;
    }
    if (name[0] >= '0' && name[0] <= '9') return false;
    at_ += length;
    if (name.substr(0, 10) == "_GLOBAL__N")
      out += "(anonymous namespace)";
    else
      out += name;
    return true;
  }

  bool Take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::string> PlainTypeName(std::string_view mangled) {
  Reader reader(mangled);
  std::string name;
  if (!reader.Type(name) || !reader.AtEnd()) return std::nullopt;
  return name;
}

}  // namespace korvalt
