/*
 * Entry point of the command-line tool: it answers the help and version options itself and hands
 * everything else to the command named by the first argument. The name is looked up in a fixed
 * table, and the command found gets the remaining arguments and supplies the exit status. Here
 * status 2 means the command line was not understood and 1 that memory ran out.
 */
#include <cstdio>
#include <cstring>
#include <new>
#include <span>

#include "command.h"
#include "platform/large_blocks.h"

namespace {

constexpr const char* kUsage =
    "usage: quorvane-tool COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  digits [--plain] P [P ...]   hexadecimal digits of pi and the song seed at positions P\n"
    "  render --data DIR --start T --measures K --out FILE [--edition current|classic]\n"
    "         [--format KIND] [--clean [--reduction-log LOG [--level-log LOG]]]\n"
    "         [--edge-log LOG] [--jobs N]\n"
    "                               render the song offline to FILE (.wav .flac .ogg\n"
    "                               .mp3 .opus .raw; -, with --format KIND: standard output);\n"
    "                               --clean: faded cuts, levelled, -1 dBTP ceiling;\n"
    "                               the logs: limiter, leveller, every edge, for measuring;\n"
    "                               --jobs: pieces played side by side into a .raw file\n"
    "  trace --data DIR --start T --measures K [--edition current|classic] [--jobs N]\n"
    "                               one JSON line per prepared measure;\n"
    "                               --jobs: pieces played side by side\n"
    "  stream --data DIR --server icecast://HOST:PORT/MOUNT [--password-file FILE]\n"
    "         [--live | --start T] [--edition current|classic]\n"
    "         [--codec vorbis|opus|flac|mp3] [--quality Q (vorbis, 0-10, default 5)]\n"
    "         [--bitrate KBPS (opus, default 128; mp3, default 192)]\n"
    "         [--clean | --exact (default: clean unless every mount is flac)]\n"
    "         [--server URL [--codec C] [--quality Q] [--bitrate KBPS] ...]\n"
    "                               send the song in real time to Icecast, one mount per\n"
    "                               --server; the source password comes from FILE or\n"
    "                               QUORVANE_SOURCE_PASSWORD\n"
    "  now                          the live measure and how far into it the clock is\n"
    "  format                       the sound's format and the measure's length, a line each\n"
    "  --help                       this text\n"
    "  --version                    the version\n";

struct Command {
  const char* name;
  // The returned value becomes the exit status of the process.
  int (*run)(quorvane::tool::Arguments);
};

// Names are matched whole and by case, so the order of entries does not matter. A new command
// needs its entry here and its lines in kUsage, which is kept by hand.
constexpr Command kCommands[] = {
    {"digits", quorvane::tool::digitsCommand}, {"format", quorvane::tool::formatCommand},
    {"now", quorvane::tool::nowCommand},       {"render", quorvane::tool::renderCommand},
    {"stream", quorvane::tool::streamCommand}, {"trace", quorvane::tool::traceCommand},
};

}  // namespace

int main(int argc, char** argv) {
  quorvane::returnLargeBlocksWhenFreed();
  // A missing command is an error, so the usage goes to standard error; when asked for with --help
  // it goes to standard output with status 0.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const char* name = argv[1];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (std::strcmp(name, "--version") == 0) {
    std::printf("quorvane-tool %s\n", QUORVANE_VERSION);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (std::strcmp(name, command.name) != 0) continue;
    try {
      // argc is at least 2 here, so the count cannot wrap. For "quorvane-tool digits 0 64" argc is
      // 4 and the command sees two arguments; with no arguments the span is empty.
      return command.run(std::span<char*>(argv + 2, static_cast<size_t>(argc - 2)));
    } catch (const std::bad_alloc&) {
      // Said as what it is; the unwinding has removed any unfinished output.
      std::fprintf(stderr, "quorvane-tool %s: not enough memory\n", name);
      return 1;
    }
  }
  // Reached only when no name matched, since a matching entry returns from either the try or the
  // handler.
  std::fprintf(stderr, "quorvane-tool: unknown command '%s'\n\n%s", name, kUsage);
  return 2;
}
