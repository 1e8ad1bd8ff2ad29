/*
 * Turns a tagged string into a flat list of styled runs in one pass from left to right. Run offers
 * the text after each '<' to Tag, and whatever Tag refuses is appended as ordinary characters.
 * Open styles wait on a stack, and text and sprites take the innermost size and colour from it, or
 * the base style when none is open. Run moves the finished list out, so a Parser serves one
 * string.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

#include "engine/reflect/FieldCodec.h"

namespace qm {

namespace {
struct Open {
  enum class Kind { Size, Color } kind;
  float size;
  Color color;
};

bool ParseNumber(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // The whole string must be a number, so "12px" is refused. Writing !(v > 0) also turns away NaN,
  // which strtof can return, and infinity fails the upper limit.
  if (end != s.c_str() + s.size() || !(v > 0) || v > 10000) return false;
  out = v;
  return true;
}

std::string Unquote(std::string s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

class Parser {
 public:
  Parser(float baseSize, Color baseColor) : base{Open::Kind::Size, baseSize, baseColor} {}

  std::vector<RichRun> Run(const std::string& src) {
    size_t i = 0;
    while (i < src.size()) {
      if (src[i] == '<') {
        size_t close = src.find('>', i + 1);
        if (close != std::string::npos && Tag(src.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // A refused '<' is passed over alone, so a later tag still works: in "1 < 2 <size=20>" the
      // first '<' pairs with the only '>' and fails, then the second one succeeds.
      Append(std::string(1, src[i]));
      ++i;
    }
    return std::move(runs);
  }

 private:
  float CurrentSize() const {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->kind == Open::Kind::Size) return it->size;
    return base.size;
  }
  Color CurrentColor() const {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->kind == Open::Kind::Color) return it->color;
    return base.color;
  }
  void Append(const std::string& s) {
    float size = CurrentSize();
    Color color = CurrentColor();
    // Characters arrive one byte at a time; joining equal styles makes one run of them and keeps
    // the bytes of a UTF-8 character together.
    if (!runs.empty() && !runs.back().isSprite && runs.back().size == size && runs.back().color == color) {
      runs.back().text += s;
      return;
    }
    RichRun r;
    r.text = s;
    r.size = size;
    r.color = color;
    runs.push_back(std::move(r));
  }
  bool CloseKind(Open::Kind kind) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->kind == kind) {
        // Erasing from the middle leaves later tags of the other kind open. A reverse iterator's
        // base() is one element further on, hence the std::next.
        stack.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  // Applies a tag; false when it is not one we know, so it is shown as text.
  bool Tag(const std::string& body) {
    if (body == "/size") return CloseKind(Open::Kind::Size);
    if (body == "/color") return CloseKind(Open::Kind::Color);
    size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    std::string name = body.substr(0, eq), value = Unquote(body.substr(eq + 1));
    if (name == "size") {
      float v;
      if (!ParseNumber(value, v)) return false;
      stack.push_back({Open::Kind::Size, v, {}});
      return true;
    }
    if (name == "color") {
      Color c;
      if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9) || !detail::ReadColor(Json(value), c))
        return false;
      stack.push_back({Open::Kind::Color, 0, c});
      return true;
    }
    if (name == "sprite") {
      if (value.empty()) return false;
      RichRun r;
      r.isSprite = true;
      r.size = CurrentSize();
      r.color = CurrentColor();
      bool digits = value.find_first_not_of("0123456789") == std::string::npos;
      // Five digits at most keep atoi within int; a longer number is taken as a name.
      if (digits && value.size() < 6)
        r.spriteIndex = std::atoi(value.c_str());
      else
        r.spriteName = value;
      runs.push_back(std::move(r));
      return true;
    }
    return false;
  }

  Open base;
  std::vector<Open> stack;
  std::vector<RichRun> runs;
};
}  // namespace

std::vector<RichRun> RichText::Parse(const std::string& source, float baseSize, Color baseColor) {
  return Parser(baseSize, baseColor).Run(source);
}

}  // namespace qm
