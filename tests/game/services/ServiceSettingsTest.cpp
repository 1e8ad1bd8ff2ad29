/*
 * Loads the shipped service settings, feeds faulty texts to the parser and asks the asset checker
 * which data files it accepts. Read takes a path, while Parse takes the text itself and the file
 * name to put into its messages. Both give a result that tests false on failure and explain
 * themselves through the `errors` list the caller passes in.
 */
#include <gtest/gtest.h>

#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "game/services/ServiceSettings.h"

using namespace quill;

TEST(ServiceSettings, TheShippedFileNamesEveryService) {
  std::vector<std::string> errors;
  auto s = ServiceSettings::Read(std::string(QM_ASSETS_DIR) + "/" + ServiceSettings::File, errors);
  // Has to stop the test on failure, because the lines below dereference the result.
  ASSERT_TRUE(s) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(s->pingHosts.size(), 3u);
  EXPECT_EQ(s->webAddresses.size(), 3u);
  EXPECT_EQ(s->channelId, "NotiChannelIDQuillmoor");
  EXPECT_EQ(s->groupId, "IDGroupQuillmoor");
  EXPECT_FALSE(s->isTestAds);
  // If both ids were equal, switching between live and test ads would change nothing for rewarded
  // videos.
  EXPECT_NE(s->ads.rewardedId, s->testAds.rewardedId);
}

TEST(ServiceSettings, ProblemsNameTheFieldAndRefuseTheFile) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // A fetched or edited file may nest far deeper than any reader's stack allows.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The first four texts are complete apart from one fault each, so the message has to name that
  // very field: a port above 65535, an address that is not http, an empty id, an extra field. The
  // others fail earlier or more broadly; 1e400, for instance, exceeds the largest double, about
  // 1.8e308. The last entry points into `deep`, which therefore has to outlive the array.
  const Case cases[] = {
      {R"({"internetCheck":{"pingHosts":[{"host":"a","port":70000}],"webAddresses":["http://a","http://b","http://c"],
          "pingTimeoutSeconds":5,"webTimeoutSeconds":10},"ads":{"isTest":false,"live":{"appId":"a","bannerId":"b",
          "interstitialId":"c","rewardedId":"d"},"test":{"appId":"a","bannerId":"b","interstitialId":"c","rewardedId":"d"}},
          "reminders":{"productName":"Q","channelId":"c","groupId":"g"}})",
       "/internetCheck/pingHosts/0/port"},
      {R"({"internetCheck":{"pingHosts":[{"host":"a","port":1}],"webAddresses":["ftp://a","http://b","http://c"],
          "pingTimeoutSeconds":5,"webTimeoutSeconds":10},"ads":{"isTest":false,"live":{"appId":"a","bannerId":"b",
          "interstitialId":"c","rewardedId":"d"},"test":{"appId":"a","bannerId":"b","interstitialId":"c","rewardedId":"d"}},
          "reminders":{"productName":"Q","channelId":"c","groupId":"g"}})",
       "/internetCheck/webAddresses/0"},
      {R"({"internetCheck":{"pingHosts":[{"host":"a","port":1}],"webAddresses":["http://a","http://b","http://c"],
          "pingTimeoutSeconds":5,"webTimeoutSeconds":10},"ads":{"isTest":false,"live":{"appId":"a","bannerId":"",
          "interstitialId":"c","rewardedId":"d"},"test":{"appId":"a","bannerId":"b","interstitialId":"c","rewardedId":"d"}},
          "reminders":{"productName":"Q","channelId":"c","groupId":"g"}})",
       "/ads/live/bannerId"},
      {R"({"internetCheck":{"pingHosts":[{"host":"a","port":1}],"webAddresses":["http://a","http://b","http://c"],
          "pingTimeoutSeconds":5,"webTimeoutSeconds":10},"ads":{"isTest":false,"live":{"appId":"a","bannerId":"b",
          "interstitialId":"c","rewardedId":"d"},"test":{"appId":"a","bannerId":"b","interstitialId":"c","rewardedId":"d"}},
          "reminders":{"productName":"Q","channelId":"c","groupId":"g","colour":"red"}})",
       "/reminders/colour: unknown field"},
      {R"({"internetCheck":{}})", "/ads: missing"},
      {R"({"internetCheck":)", "invalid JSON"},
      {R"({"internetCheck":{"pingTimeoutSeconds":1e400}})", "number overflow"},
      {deep.c_str(), "nested deeper than"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ServiceSettings::Parse(c.text, "data/services.json", errors)) << c.problem;
    bool isNamed = false;
    // One text may produce several messages, and one match is enough. It must contain the expected
    // problem and begin with the file name; rfind with position 0 tests only the start of the
    // string.
    for (auto& e : errors) isNamed |= e.find(c.problem) != std::string::npos && e.rfind("data/services.json", 0) == 0;
    EXPECT_TRUE(isNamed) << c.problem << "; got: " << (errors.empty() ? "nothing" : errors[0]);
  }
}

TEST(ServiceSettings, TheLevelCheckerChecksThisFileAndLeavesTheCatalogueToItsOwnCheck) {
  const qm::AssetCheck::Checker* check = qm::AssetCheck::Find("data");
  ASSERT_NE(check, nullptr);
  // The checker is given paths relative to the assets folder, so the root is set before it runs.
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  // An empty result means that the checker found no problem.
  EXPECT_TRUE((*check)("data/services.json").empty());
  EXPECT_TRUE((*check)("data/catalogue.json").empty());
  EXPECT_FALSE((*check)("data/stray.json").empty()) << "the catalogue's check still refuses strangers";
}
