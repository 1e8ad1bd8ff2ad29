/*
 * Reads the arguments in one pass from left to right and stops at the first bad one, leaving the
 * reason in `error`. Fields are written as their options are met, so a repeated option keeps its
 * last value and a failed parse leaves `out` partly filled.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>

namespace qm {

namespace {
bool ToInt(const std::string& s, long long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Parsing stops at the first character that does not fit, so the end check is what refuses
  // "12x"; empty text and numbers too large for the type fail through `ec`.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

const char* AppOptions::Usage() {
  return "usage: quillmoor [--headless] [--frames N] [--scene FILE] [--level Mode/N] [--screenshot OUT.png]\n"
         "                 [--replay FILE] [--data-dir DIR] [--seed N] [--size WxH] [--monkey SECONDS]\n";
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, and moves `i` past it so the loop does not
    // read it as an option: "--scene --headless" asks for a scene called "--headless".
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--frames" || a == "--seed" || a == "--monkey") {
      long long n;
      if (!value(v)) return false;
      if (!ToInt(v, n) || n < 0) {
        error = a + " needs a whole number of 0 or more, got '" + v + "'";
        return false;
      }
      if (a == "--frames") out.frames = static_cast<int>(n);
      else if (a == "--monkey") out.monkey = static_cast<int>(std::min(n, 7LL * 24 * 3600));
      else out.seed = static_cast<unsigned>(n);
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--level") {
      if (!value(out.level)) return false;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (a == "--replay") {
      if (!value(out.replay)) return false;
    } else if (a == "--size") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      // Split at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2",
      // which ToInt refuses.
      if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
          w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192, got '" + v + "'";
        return false;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace qm
