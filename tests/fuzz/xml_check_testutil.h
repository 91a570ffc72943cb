// A strict check that a text is well-formed XML 1.0, for the part of XML
// the SVG writer uses: an XML declaration at the very start, elements with
// attributes in either quotes, text, the five named character references
// and numeric ones, comments. What else XML allows (processing
// instructions past the declaration, CDATA sections, a document type,
// names beyond ASCII) is refused, so that the writer does not start using
// it unchecked. Every character must be UTF-8 and one that XML allows.

#ifndef PAXMERE_TESTS_FUZZ_XML_CHECK_TESTUTIL_H_
#define PAXMERE_TESTS_FUZZ_XML_CHECK_TESTUTIL_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"

namespace paxmere {

class XmlCheck {
 public:
  explicit XmlCheck(std::string_view xml) : xml_(xml) {}

  // Empty when the text is well formed; else the first fault and where.
  std::string Fault() {
    if (!Characters()) return fault_;
    if (At("<?xml") && !Declaration()) return fault_;
    std::vector<std::string_view> open;
    bool root = false;
    for (;;) {
      if (open.empty()) {
        if (!Misc()) return fault_;
        if (pos_ == xml_.size()) {
          return root ? "" : "no root element";
        }
        if (root) return Where("more after the root element");
        if (xml_[pos_] != '<' || At("</")) {
          return Where("text outside the root element");
        }
      } else if (pos_ == xml_.size()) {
        return "<" + std::string(open.back()) + "> left open";
      }
      if (At("<!--")) {
        if (!Comment()) return fault_;
      } else if (At("<?") || At("<!")) {
        return Where("markup beyond elements and comments");
      } else if (At("</")) {
        std::string_view name;
        if (!EndTag(&name)) return fault_;
        if (name != open.back()) {
          return Where("</" + std::string(name) + "> closes <" +
                       std::string(open.back()) + ">");
        }
        open.pop_back();
      } else if (At("<")) {
        std::string_view name;
        bool empty = false;
        if (!StartTag(&name, &empty)) return fault_;
        root = true;
        if (!empty) open.push_back(name);
      } else if (At("&")) {
        if (!Reference()) return fault_;
      } else if (At("]]>")) {
        return Where("]]> in text");
      } else {
        // Text goes in one step up to what may be markup, so that a long
        // picture checks quickly enough to fuzz.
        pos_ = std::min(xml_.find_first_of("<&]", pos_ + 1), xml_.size());
      }
    }
  }

 private:
  static bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
  }
  static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  }
  static bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           c == ':';
  }
  static bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  bool Fail(const std::string& what) {
    fault_ = Where(what);
    return false;
  }
  std::string Where(const std::string& what) const {
    return what + " at " + std::to_string(pos_);
  }
  bool At(std::string_view text) const {
    return xml_.substr(pos_).starts_with(text);
  }
  bool Expect(char c) {
    if (pos_ >= xml_.size() || xml_[pos_] != c) {
      return Fail(std::string("no ") + c);
    }
    ++pos_;
    return true;
  }
  bool SkipSpace() {
    size_t start = pos_;
    while (pos_ < xml_.size() && IsSpace(xml_[pos_])) ++pos_;
    return pos_ > start;
  }

  // The whole text as UTF-8, each character one XML allows; leaves the
  // position at the start.
  bool Characters() {
    for (pos_ = 0; pos_ < xml_.size();) {
      size_t start = pos_;
      char32_t c = NextUtf8(xml_, &pos_);
      static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      const char* fault = nullptr;
      // NextUtf8 gives U+FFFD for a broken sequence too.
      if (c == U'\uFFFD' && xml_.substr(start, 3) != "\xEF\xBF\xBD") {
        fault = "no UTF-8";
      } else if (c < kLeast[pos_ - start]) {
        fault = "an overlong UTF-8 sequence";
      } else if (!IsXmlChar(c)) {
        fault = "a character XML does not allow";
      }
      if (fault != nullptr) {
        pos_ = start;
        return Fail(fault);
      }
    }
    pos_ = 0;
    return true;
  }

  bool Name(std::string_view* name) {
    size_t start = pos_;
    if (pos_ >= xml_.size() || !IsNameStart(xml_[pos_])) {
      return Fail("no name");
    }
    while (pos_ < xml_.size() && IsNameChar(xml_[pos_])) ++pos_;
    *name = xml_.substr(start, pos_ - start);
    return true;
  }

  // &name; of the five XML predefines, or &#digits; or &#xhex; of a
  // character XML allows.
  bool Reference() {
    size_t end = xml_.find(';', pos_);
    if (end == std::string_view::npos) return Fail("& without ;");
    std::string_view ref = xml_.substr(pos_ + 1, end - pos_ - 1);
    if (ref.starts_with('#')) {
      bool hex = ref.starts_with("#x");
      std::string_view digits = ref.substr(hex ? 2 : 1);
      uint32_t c = 0;
      for (char d : digits) {
        int digit = d >= '0' && d <= '9'          ? d - '0'
                    : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                  : -1;
        if (digit < 0) return Fail("a bad character reference");
        c = c * (hex ? 16 : 10) + digit;
        if (c > 0x10FFFF) return Fail("a character reference beyond Unicode");
      }
      if (digits.empty() || !IsXmlChar(c)) {
        return Fail("a bad character reference");
      }
    } else if (ref != "amp" && ref != "lt" && ref != "gt" && ref != "quot" &&
               ref != "apos") {
      return Fail("an unknown entity");
    }
    pos_ = end + 1;
    return true;
  }

  bool AttributeValue(std::string_view* value) {
    if (pos_ >= xml_.size() || (xml_[pos_] != '"' && xml_[pos_] != '\'')) {
      return Fail("an attribute value without quotes");
    }
    char quote = xml_[pos_++];
    size_t start = pos_;
    for (;;) {
      if (pos_ >= xml_.size()) return Fail("an unended attribute value");
      char c = xml_[pos_];
      if (c == quote) break;
      if (c == '<') return Fail("< in an attribute value");
      if (c == '&') {
        if (!Reference()) return false;
      } else {
        ++pos_;
      }
    }
    *value = xml_.substr(start, pos_ - start);
    ++pos_;
    return true;
  }

  // The attributes of a tag up to its end, which is left for the caller:
  // each apart from what comes before it, named once.
  bool Attributes(std::vector<std::string_view>* names,
                  std::vector<std::string_view>* values) {
    for (;;) {
      bool apart = SkipSpace();
      if (At(">") || At("/>") || At("?>")) return true;
      if (!apart) return Fail("an attribute not apart from what precedes it");
      std::string_view name, value;
      if (!Name(&name)) return false;
      for (std::string_view other : *names) {
        if (other == name) return Fail("an attribute named twice");
      }
      SkipSpace();
      if (!Expect('=')) return false;
      SkipSpace();
      if (!AttributeValue(&value)) return false;
      names->push_back(name);
      values->push_back(value);
    }
  }

  bool StartTag(std::string_view* name, bool* empty) {
    ++pos_;
    std::vector<std::string_view> names, values;
    if (!Name(name) || !Attributes(&names, &values)) return false;
    *empty = At("/>");
    if (*empty) ++pos_;
    return Expect('>');
  }

  bool EndTag(std::string_view* name) {
    pos_ += 2;
    if (!Name(name)) return false;
    SkipSpace();
    return Expect('>');
  }

  bool Comment() {
    size_t end = xml_.find("--", pos_ + 4);
    if (end == std::string_view::npos) {
      return Fail("an unended comment");
    }
    pos_ = end;
    if (!At("-->")) return Fail("-- inside a comment");
    pos_ += 3;
    return true;
  }

  // Blanks and comments, as they may stand around the root element.
  bool Misc() {
    for (;;) {
      SkipSpace();
      if (!At("<!--")) return true;
      if (!Comment()) return false;
    }
  }

  // <?xml version="1.0"?>, with encoding="UTF-8" or not.
  bool Declaration() {
    pos_ += 5;
    std::vector<std::string_view> names, values;
    if (pos_ >= xml_.size() || !IsSpace(xml_[pos_])) {
      return Fail("<?xml not apart from what follows");
    }
    if (!Attributes(&names, &values)) return false;
    if (names.empty() || names[0] != "version" || values[0] != "1.0") {
      return Fail("a declaration not of version 1.0");
    }
    if (names.size() > 2 || (names.size() == 2 && names[1] != "encoding")) {
      return Fail("a declaration of more than version and encoding");
    }
    if (names.size() == 2 && values[1] != "UTF-8" && values[1] != "utf-8") {
      return Fail("an encoding other than UTF-8");
    }
    if (!At("?>")) return Fail("a declaration not ended by ?>");
    pos_ += 2;
    return true;
  }

  std::string_view xml_;
  size_t pos_ = 0;
  std::string fault_;
};

// Empty when xml is well formed; else the first fault and where.
inline std::string XmlFault(std::string_view xml) {
  return XmlCheck(xml).Fault();
}

}  // namespace paxmere

#endif  // PAXMERE_TESTS_FUZZ_XML_CHECK_TESTUTIL_H_
