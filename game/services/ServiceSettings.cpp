/*
 * Loads the outside-service settings from JSON, checks them strictly and keeps one copy for the
 * whole game. Parse walks the document with nested Reader objects, which add a line to a shared
 * error list for each missing, unknown or malformed field, so one pass reports as many problems as
 * it can. Any new error makes Parse return nothing, so half-read settings are not handed out.
 * Current reads the file on first use and keeps the result until Use or Reset changes it. The same
 * parsing serves the asset check registered at start-up.
 */
#include "game/services/ServiceSettings.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/JsonText.h"

namespace quill {
namespace {

// Being local to the function, the value is built at the first call, whatever order the program's
// static objects are set up in. Empty means that nothing has been read or given yet.
std::optional<ServiceSettings>& Chosen() {
  static std::optional<ServiceSettings> chosen;
  return chosen;
}

// Reads one object's fields, each once, and reports the ones it does not know.
class Reader {
 public:
  // Keeps references to the node and the error list, so both must outlive the reader.
  Reader(const qm::Json& node, std::string path, std::string label, std::vector<std::string>& errors)
      : node(node), path(std::move(path)), label(std::move(label)), errors(errors) {
    if (!node.is_object()) {
      Error("", "expected an object");
      return;
    }
  }
  // Unknown fields can only be told once all reads are done, so they are reported when the reader
  // goes out of scope. A field that the code does not ask for through Field therefore counts as an
  // error in the file.
  ~Reader() {
    if (!node.is_object()) return;
    for (auto& [key, _] : node.items())
      if (!seen.count(key)) Error("/" + key, "unknown field");
  }

  // Reports a missing field itself and returns null, so callers need only skip it. The key is
  // marked as seen first, and that is what keeps the destructor from calling it unknown.
  const qm::Json* Field(const std::string& key) {
    seen.insert(key);
    if (!node.is_object() || !node.contains(key)) {
      Error("/" + key, "missing");
      return nullptr;
    }
    return &node[key];
  }
  std::string Text(const std::string& key) {
    const qm::Json* j = Field(key);
    if (!j) return {};
    if (!j->is_string() || j->get<std::string>().empty()) Error("/" + key, "expected a text that is not empty");
    return j->is_string() ? j->get<std::string>() : std::string();
  }
  double Seconds(const std::string& key) {
    const qm::Json* j = Field(key);
    if (!j) return 0;
    // Zero is refused too, so a timeout cannot be switched off by setting it to 0.
    if (!j->is_number() || j->get<double>() <= 0) {
      Error("/" + key, "expected a number of seconds above 0");
      return 0;
    }
    return j->get<double>();
  }
  bool Flag(const std::string& key) {
    const qm::Json* j = Field(key);
    if (j && !j->is_boolean()) Error("/" + key, "expected true or false");
    return j && j->is_boolean() && j->get<bool>();
  }
  std::string Child(const std::string& key) const { return path + "/" + key; }
  // A missing id reads for example "data/services.json: /ads/live/appId: missing": the label, the
  // reader's path, the field and the problem.
  void Error(const std::string& at, const std::string& what) { errors.push_back(label + ": " + path + at + ": " + what); }

  const qm::Json& node;
  std::string path;
  std::string label;
  std::vector<std::string>& errors;

 private:
  std::set<std::string> seen;
};

// rfind from position 0 can match only at the very start, which makes it a prefix test.
bool IsWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

AdUnitIds ReadIds(Reader& parent, const std::string& key) {
  AdUnitIds ids;
  const qm::Json* j = parent.Field(key);
  if (!j) return ids;
  Reader r(*j, parent.Child(key), parent.label, parent.errors);
  ids.appId = r.Text("appId");
  ids.bannerId = r.Text("bannerId");
  ids.interstitialId = r.Text("interstitialId");
  ids.rewardedId = r.Text("rewardedId");
  return ids;
}

void ReadInternetCheck(Reader& top, ServiceSettings& s) {
  const qm::Json* j = top.Field("internetCheck");
  if (!j) return;
  Reader r(*j, "/internetCheck", top.label, top.errors);
  if (const qm::Json* hosts = r.Field("pingHosts")) {
    if (!hosts->is_array() || hosts->empty()) r.Error("/pingHosts", "expected a list of {\"host\", \"port\"}");
    // Reporting an error does not return, so the loop tests for a list again; any other value adds
    // no hosts.
    for (size_t i = 0; hosts->is_array() && i < hosts->size(); ++i) {
      Reader h((*hosts)[i], "/internetCheck/pingHosts/" + std::to_string(i), top.label, top.errors);
      PingHost host;
      host.host = h.Text("host");
      if (const qm::Json* port = h.Field("port")) {
        if (!port->is_number_integer() || port->get<int>() < 1 || port->get<int>() > 65535)
          h.Error("/port", "expected a port from 1 to 65535");
        else
          host.port = port->get<int>();
      }
      s.pingHosts.push_back(host);
    }
  }
  if (const qm::Json* web = r.Field("webAddresses")) {
    // The entries are told apart by position alone, so the number must be exactly three and their
    // order matters.
    if (!web->is_array() || web->size() != 3) r.Error("/webAddresses", "expected three http(s) addresses: two web sites, then a time service");
    for (size_t i = 0; web->is_array() && i < web->size(); ++i) {
      const qm::Json& a = (*web)[i];
      if (!a.is_string() || !IsWebAddress(a.get<std::string>()))
        r.Error("/webAddresses/" + std::to_string(i), "expected an http:// or https:// address");
      else
        s.webAddresses.push_back(a.get<std::string>());
    }
  }
  s.pingTimeoutSeconds = r.Seconds("pingTimeoutSeconds");
  s.webTimeoutSeconds = r.Seconds("webTimeoutSeconds");
}

// The data folder is the catalogue's too: this file is checked here and every other one is
// left to the check registered before.
const bool registered = [] {
  const qm::AssetCheck::Checker* before = qm::AssetCheck::Find("data");
  // Copied before Register is called under the same name, so the new check holds the earlier one
  // itself and does not depend on the pointer from Find.
  qm::AssetCheck::Checker previous = before ? *before : qm::AssetCheck::Checker();
  qm::AssetCheck::Register("data", [previous](const std::string& rel) {
    if (rel == ServiceSettings::File) {
      std::vector<std::string> errors;
      ServiceSettings::Read(qm::Assets::FullPath(rel), errors);
      return errors;
    }
    return previous ? previous(rel) : std::vector<std::string>{};
  });
  return true;
}();

}  // namespace

const std::string& AdUnitIds::For(qm::AdFormat format) const {
  switch (format) {
    case qm::AdFormat::Banner: return bannerId;
    case qm::AdFormat::Interstitial: return interstitialId;
    case qm::AdFormat::Rewarded: return rewardedId;
  }
  return appId;
}

std::optional<ServiceSettings> ServiceSettings::Parse(const std::string& text, const std::string& label,
                                                      std::vector<std::string>& errors) {
  qm::Json doc;
  std::string error;
  if (!qm::JsonText::Parse(text, label, doc, error)) {
    errors.push_back(error);
    return std::nullopt;
  }
  // The caller's list may already hold errors from elsewhere, so only growth beyond this count
  // makes the parse fail.
  const size_t before = errors.size();
  ServiceSettings s;
  {
    // The inner block ends this reader before the errors are counted; its destructor may still add
    // unknown top-level fields.
    Reader top(doc, "", label, errors);
    ReadInternetCheck(top, s);
    if (const qm::Json* ads = top.Field("ads")) {
      Reader r(*ads, "/ads", label, errors);
      s.isTestAds = r.Flag("isTest");
      s.ads = ReadIds(r, "live");
      s.testAds = ReadIds(r, "test");
    }
    if (const qm::Json* rem = top.Field("reminders")) {
      Reader r(*rem, "/reminders", label, errors);
      s.productName = r.Text("productName");
      s.channelId = r.Text("channelId");
      s.groupId = r.Text("groupId");
    }
  }
  if (errors.size() != before) return std::nullopt;
  return s;
}

std::optional<ServiceSettings> ServiceSettings::Read(const std::string& fullPath, std::vector<std::string>& errors) {
  std::string text, error;
  if (!qm::JsonText::ReadFile(fullPath, File, text, error)) {
    errors.push_back(error);
    return std::nullopt;
  }
  return Parse(text, File, errors);
}

const ServiceSettings& ServiceSettings::Current() {
  // A failed read is stored as well, as default settings, so the errors are logged once and the
  // file is not tried again until Reset. The returned reference points into the stored value: Use
  // overwrites it and Reset destroys it, so callers should not hold it across either.
  if (!Chosen()) {
    std::vector<std::string> errors;
    auto read = Read(qm::Assets::FullPath(File), errors);
    for (auto& e : errors) qm::Log::Error(e);
    Chosen() = read ? *read : ServiceSettings{};
  }
  return *Chosen();
}

// Replaces the settings as a whole; fields left at their defaults are not filled in from the file.
void ServiceSettings::Use(ServiceSettings settings) { Chosen() = std::move(settings); }

void ServiceSettings::Reset() { Chosen().reset(); }

}  // namespace quill
