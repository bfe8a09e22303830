/*
 * Checks the order of precedence for a run's starting sound and the text form of the remembered
 * choice. Both go through tables of cases, and the second test then ties writing, parsing and
 * switching together for each sound.
 */
#include "app/sound_choice.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

constexpr auto kExact = Sound::exact;
constexpr auto kClean = Sound::clean;

TEST(SoundChoice, AStartsAskingWinsThenTheRememberedChoiceThenTheStartsFallback) {
  const struct {
    std::optional<Sound> asked;
    std::optional<Sound> remembered;
    Sound unremembered;
    Sound expected;
  } cases[] = {
      {std::nullopt, std::nullopt, kExact, kExact},
      {std::nullopt, std::nullopt, kClean, kClean},
      // A menu start that prefers the clean sound keeps the listener's exact one.
      {std::nullopt, kExact, kClean, kExact},
      {std::nullopt, kClean, kExact, kClean},
      // --exact, --clean or QUORVANE_CLEAN win over what is remembered.
      {kExact, kClean, kClean, kExact},
      {kClean, kExact, kExact, kClean},
      {kClean, std::nullopt, kExact, kClean},
  };
  for (const auto& c : cases) {
    // The message names the row by whether a sound was asked for, whether one was remembered, and
    // the fallback's number; no two rows share all three.
    EXPECT_EQ(startingSound(c.asked, c.remembered, c.unremembered), c.expected)
        << c.asked.has_value() << c.remembered.has_value() << static_cast<int>(c.unremembered);
  }
}

TEST(SoundChoice, TheFileHoldsOneOfTheTwoNamesOrNoChoice) {
  const struct {
    const char* text;
    std::optional<Sound> sound;
  } cases[] = {
      {"exact\n", kExact},         {"clean\n", kClean},        {"clean", kClean},
      {"", std::nullopt},          {"\n", std::nullopt},       {"Clean\n", std::nullopt},
      {"clean\n\n", std::nullopt}, {" clean\n", std::nullopt}, {"cleanly\n", std::nullopt},
      {"1\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseSound(c.text), c.sound) << '"' << c.text << '"';
  for (const Sound sound : {kExact, kClean}) {
    // Writing and parsing must stay in step, or a choice saved by one run would be dropped by the
    // next.
    EXPECT_EQ(parseSound(soundText(sound)), sound);
    EXPECT_EQ(otherSound(otherSound(sound)), sound);
    // Switching twice and arriving back would also hold for a function that returns its argument,
    // so the switch itself is checked too.
    EXPECT_NE(otherSound(sound), sound);
  }
  EXPECT_STREQ(soundName(kClean), "clean sound");
  EXPECT_STREQ(soundName(kExact), "exact sound");
}

}  // namespace
}  // namespace quorvane
