#include "station/stall_judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::radio {
namespace {

using std::chrono::milliseconds;

// One look as the sender took it, and the verdict it was given live:
// 'r' reading, 'u' unsure, 's' stopped. `unsent` is the kernel's unsent
// bytes and libshout's queue together.
struct Look {
  int at;  // ms since the first look
  uint64_t acknowledged;
  uint32_t window;
  uint32_t inFlight;
  uint64_t unsent;
  char verdict;
};

struct Recording {
  std::string what;
  std::vector<Look> looks;
};

char letter(StallJudge::Verdict verdict) {
  switch (verdict) {
    case StallJudge::Verdict::reading:
      return 'r';
    case StallJudge::Verdict::unsure:
      return 'u';
    case StallJudge::Verdict::stopped:
      return 's';
  }
  return '?';
}

// Replays the looks into a judge made at the first one; the verdicts, one
// letter a look.
std::string replay(const std::vector<Look>& looks, bool seen) {
  const std::chrono::steady_clock::time_point origin{};
  StallJudge judge(origin);
  std::string verdicts;
  for (const Look& look : looks) {
    SendSample sample;
    sample.at = origin + milliseconds(look.at);
    sample.seen = seen;
    sample.acknowledged = look.acknowledged;
    sample.window = look.window;
    sample.inFlight = look.inFlight;
    sample.unsent = look.unsent;
    verdicts += letter(judge.look(sample));
  }
  return verdicts;
}

std::string recorded(const std::vector<Look>& looks) {
  std::string verdicts;
  for (const Look& look : looks) verdicts += look.verdict;
  return verdicts;
}

// Recorded from the station's sender on real connections to icecast2 2.4.4
// on 127.0.0.1, one look for each piece sent, with a curl listener; the
// frozen servers were stopped with SIGSTOP. A frozen server's kernel goes on
// acknowledging while the window closes; a reading server's window lags a
// look behind now and then, and a join or a FLAC stream leaves kilobytes
// waiting in the send buffer.
const std::vector<Recording> kRecordings = {
    {"a reading server (Vorbis, from the connection on)",
     {{0, 318, 65536, 1, 4386, 'u'},       {311, 9074, 106496, 0, 0, 'r'},
      {406, 13226, 106496, 0, 0, 'r'},     {694, 13281, 106496, 1, 249, 'u'},
      {881, 22135, 106496, 0, 0, 'r'},     {1071, 26303, 106496, 0, 0, 'r'},
      {1261, 30726, 106496, 0, 0, 'r'},    {1546, 35299, 106496, 0, 0, 'r'},
      {1737, 39913, 106496, 0, 0, 'r'},    {1927, 44217, 106496, 0, 0, 'r'},
      {2116, 48737, 106496, 0, 0, 'r'},    {2402, 53041, 106496, 0, 0, 'r'},
      {2497, 57460, 106496, 0, 0, 'r'},    {2782, 62053, 106496, 0, 0, 'r'},
      {2972, 66362, 106496, 0, 0, 'r'},    {3162, 70618, 130048, 0, 0, 'r'},
      {3352, 75034, 130048, 0, 0, 'r'},    {3543, 79183, 130048, 1, 0, 'r'},
      {3733, 79193, 130048, 1, 4351, 'u'}, {3923, 83602, 130048, 1, 4168, 'r'},
      {4208, 92166, 130048, 0, 0, 'r'}}},
    {"a frozen server (Vorbis; stopped between the looks at 1236 and 1521 ms)",
     {{0, 214115, 130048, 0, 0, 'r'},
      {286, 218545, 130048, 0, 0, 'r'},
      {476, 222759, 130048, 0, 0, 'r'},
      {666, 226981, 130048, 0, 0, 'r'},
      {951, 231545, 130048, 0, 0, 'r'},
      {1141, 236051, 130048, 0, 0, 'r'},
      {1236, 240372, 130048, 0, 0, 'r'},
      {1521, 244844, 125952, 0, 0, 'u'},
      {1711, 249262, 122880, 0, 0, 'u'},
      {1902, 253426, 118784, 0, 0, 'u'},
      {2186, 257960, 115712, 0, 0, 'u'},
      {2377, 262508, 111616, 0, 0, 's'}}},
    {"a join burst (FLAC, from the connection on: 18 to 37 KB wait at each look)",
     {{0, 318, 65536, 1, 0, 'u'},
      {380, 43519, 103424, 0, 0, 'r'},
      {760, 63999, 91136, 1, 17973, 'u'},
      {1140, 106548, 105472, 1, 19525, 'r'},
      {1521, 142457, 113664, 1, 25519, 'r'},
      {1901, 184360, 114688, 1, 27794, 'r'},
      {2281, 228538, 114688, 1, 27300, 'r'},
      {2661, 268126, 118784, 1, 32247, 'r'},
      {3042, 308565, 122880, 1, 34960, 'r'},
      {3422, 351717, 123904, 1, 36238, 'r'},
      {3802, 396147, 123904, 1, 35508, 'r'},
      {4182, 439847, 123904, 1, 36802, 'r'}}},
    {"a frozen server (FLAC; stopped between the looks at 760 and 1140 ms)",
     {{0, 759574, 239616, 1, 24223, 'r'},
      {380, 800181, 243712, 1, 28121, 'r'},
      {760, 844686, 244736, 1, 28135, 'r'},
      {1140, 889205, 201728, 1, 28517, 'u'},
      {1521, 930010, 162816, 1, 32936, 'u'},
      {1806, 971138, 121856, 1, 34757, 's'}}},
    {"a slow MP3 mount (32 kbit/s, from the connection on: 4 KB take over a second)",
     {{0, 319, 65536, 1, 0, 'u'},     {95, 819, 65536, 0, 0, 'u'},
      {189, 1194, 65536, 0, 0, 'u'},  {284, 1515, 65536, 0, 0, 'u'},
      {379, 1763, 65536, 0, 0, 'u'},  {474, 2246, 65536, 0, 0, 'u'},
      {569, 2590, 65536, 0, 0, 'u'},  {668, 2925, 65536, 0, 0, 'u'},
      {759, 3428, 65536, 0, 0, 'u'},  {854, 3661, 65536, 0, 0, 'u'},
      {949, 4032, 65536, 0, 0, 'u'},  {1044, 4538, 65536, 0, 0, 'r'},
      {1139, 4778, 65536, 0, 0, 'u'}, {1234, 5112, 65536, 0, 0, 'u'},
      {1329, 5480, 65536, 0, 0, 'u'}, {1424, 5480, 65536, 1, 0, 'u'},
      {1520, 5810, 65536, 1, 0, 'u'}, {1614, 6163, 65536, 1, 0, 'u'},
      {1710, 6432, 65536, 1, 0, 'u'}, {1805, 6767, 65536, 1, 0, 'u'},
      {1900, 7149, 65536, 1, 0, 'u'}, {1995, 7402, 65536, 1, 0, 'u'},
      {2090, 7841, 65536, 1, 0, 'u'}, {2185, 8225, 65536, 1, 0, 'u'}}},
    // The recorded frozen Vorbis server up to its last reading look, then a
    // network that carries nothing more: nothing is acknowledged while a
    // segment and a piece wait.
    {"a cut network (nothing acknowledged while bytes wait)",
     {{0, 231545, 130048, 0, 0, 'r'},
      {190, 236051, 130048, 0, 0, 'r'},
      {285, 240372, 130048, 0, 0, 'r'},
      {570, 240372, 130048, 1, 4472, 'u'},
      {760, 240372, 130048, 1, 8890, 'u'},
      {951, 240372, 130048, 1, 13054, 'u'},
      {1235, 240372, 130048, 1, 16536, 'u'},
      {1426, 240372, 130048, 1, 21084, 's'}}},
};

TEST(StallJudge, RecordedConnectionsAreJudgedAsTheyWereLive) {
  for (const Recording& recording : kRecordings) {
    EXPECT_EQ(replay(recording.looks, true), recorded(recording.looks)) << recording.what;
  }
}

// The station itself held up for 4.5 s (a suspend, a slow machine): its
// first piece after it waits unacknowledged at the first look, which says
// nothing of the server, and the looks go on from there as ever: a server
// that reads is seen reading, a server frozen meanwhile is judged stopped a
// second after the station came back. The looks before the gap are the
// recorded reading Vorbis server's.
TEST(StallJudge, TimeTheSenderDidNotWatchIsNotAStall) {
  const std::vector<Look> before = {{0, 231545, 130048, 0, 0, 'r'},
                                    {190, 236051, 130048, 0, 0, 'r'},
                                    {285, 240372, 130048, 0, 0, 'r'}};
  const std::vector<Recording> cases = {
      {"a reading server",
       {{4785, 240372, 130048, 1, 30000, 'u'},
        {4975, 270372, 130048, 0, 0, 'r'},
        {5165, 274800, 130048, 0, 0, 'r'}}},
      {"a server frozen while the station was held up",
       {{4785, 244844, 125952, 1, 30000, 'u'},
        {4975, 249262, 122880, 1, 30000, 'u'},
        {5450, 253426, 118784, 1, 34000, 'u'},
        {5800, 257960, 115712, 1, 38000, 's'}}},
  };
  for (const Recording& after : cases) {
    std::vector<Look> looks = before;
    looks.insert(looks.end(), after.looks.begin(), after.looks.end());
    EXPECT_EQ(replay(looks, true), recorded(looks)) << after.what;
    // Without the window only the queue shows: it empties at the next look
    // for the reading server and stays for the frozen one.
    EXPECT_EQ(replay(looks, false).substr(before.size(), 1), "u") << after.what;
  }
}

// Without the window (a kernel whose TCP_INFO is too short) only libshout's
// queue is known, and a frozen server shows only once the kernels' buffers
// are full: recorded with the window ignored, the server stopped 11 s before
// the first of these looks.
TEST(StallJudge, WithoutTheWindowAQueueThatStaysForASecondIsAStop) {
  const std::vector<Look> looks = {
      {0, 0, 0, 0, 0, 'r'},        {190, 0, 0, 0, 0, 'r'},      {475, 0, 0, 0, 0, 'r'},
      {665, 0, 0, 0, 0, 'r'},      {856, 0, 0, 0, 3036, 'u'},   {1141, 0, 0, 0, 7296, 'u'},
      {1330, 0, 0, 0, 11786, 'u'}, {1521, 0, 0, 0, 15931, 'u'}, {1711, 0, 0, 0, 20230, 's'}};
  EXPECT_EQ(replay(looks, false), recorded(looks));
}

}  // namespace
}  // namespace quorvane::radio
