#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/services/IAdNetwork.h"

namespace quill {

// A server the internet check pings (a TCP connect to host:port).
struct PingHost {
  std::string host;
  int port = 443;
};

// The ids one ad network knows the game by.
struct AdUnitIds {
  std::string appId;
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedId;
  const std::string& For(qm::AdFormat format) const;
};

// Everything that names an outside service: the servers and web addresses of the internet
// check, the ad ids, the reminders' channel, group and title. They live in
// assets/data/services.json (read once, at first use) so that a build can point them
// elsewhere (tests point them at loopback) without touching code.
struct ServiceSettings {
  static constexpr const char* File = "data/services.json";

  std::vector<PingHost> pingHosts;         // searched in order for the fastest
  std::vector<std::string> webAddresses;   // two web sites, then a time service
  double pingTimeoutSeconds = 5;
  double webTimeoutSeconds = 10;           // the network's own limit on every request
  bool isTestAds = false;                  // use `testAds` instead of `ads`
  AdUnitIds ads;
  AdUnitIds testAds;
  std::string productName;                 // the reminders' title
  std::string channelId;
  std::string groupId;

  // The settings in use: those given to Use(), else the file, read at the first call. A file
  // that cannot be read leaves every address and id empty (logged), so nothing is contacted.
  static const ServiceSettings& Current();
  static void Use(ServiceSettings settings);
  // Forget what Use() gave; the next Current() reads the file again.
  static void Reset();

  // The file's contents, or nothing with one line per problem in `errors`.
  static std::optional<ServiceSettings> Parse(const std::string& text, const std::string& label,
                                              std::vector<std::string>& errors);
  static std::optional<ServiceSettings> Read(const std::string& fullPath, std::vector<std::string>& errors);
};

}  // namespace quill
