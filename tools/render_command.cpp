#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio_file_writer.h"
#include "command.h"
#include "progress_bar.h"
#include "score/audio_format.h"
#include "song_session.h"

namespace quorvane::tool {

namespace {
constexpr const char* kCommand = "render";

// Every edge, a line as it is played: output frame, kind, layer (-1: the
// mixdown's own), step in output sample units, ramp in frames.
void writeEdge(std::ostream& out, const HeardEdge& e) {
  char line[96];
  std::snprintf(line, sizeof line, "%llu %s %d %.1f %u\n", static_cast<unsigned long long>(e.frame),
                edgeKindName(e.kind), e.layer, e.step, e.rampFrames);
  out << line;
}
}  // namespace

// Writes the sound `quorvane` hands to the device from the moment it first
// plays, for the measures asked.
int renderCommand(Arguments args) {
  const std::optional<SongOptions> options =
      parseSongOptions(args, kCommand, OutputOption::kRequired);
  if (!options) return 2;
  const std::string& path = options->outputPath;
  const uint64_t total = uint64_t{options->measures} * kMeasureBytes;
  if (total > AudioFileWriter::capacity(path)) {
    std::fprintf(stderr,
                 "quorvane-tool %s: %u measures do not fit in '%s' (at most %llu); "
                 "write .flac, .ogg or .raw instead\n",
                 kCommand, options->measures, path.c_str(),
                 static_cast<unsigned long long>(AudioFileWriter::capacity(path) / kMeasureBytes));
    return 2;
  }

  std::string error;
  std::unique_ptr<AudioFileWriter> writer = AudioFileWriter::create(path, error);
  if (!writer) {
    std::fprintf(stderr, "quorvane-tool %s: %s\n", kCommand, error.c_str());
    return 1;
  }
  auto fail = [&](const char* why) {
    std::fprintf(stderr, "quorvane-tool %s: %s\n", kCommand, why);
    writer.reset();
    std::filesystem::remove(path);  // no half-written file left behind
    return 1;
  };

  SongSession session(*options, kCommand);
  CleanMix* clean = session.engine().mixer().clean();
  if (!options->reductionLogPath.empty()) clean->reductionLog.resize(total / 4);
  if (!options->levelLogPath.empty()) clean->levelLog.resize(total / 4);
  std::ofstream edgeLog;
  if (!options->edgeLogPath.empty()) {
    edgeLog.open(options->edgeLogPath);
    if (!edgeLog) return fail("the edge log cannot be written");
    session.logEdges([&edgeLog](const HeardEdge& e) { writeEdge(edgeLog, e); });
  }
  if (!session.start()) return fail("nothing rendered");
  ProgressBar progress(kCommand, total);
  uint64_t written = 0;
  const OfflinePlayback playback = session.play([&](const uint8_t* bytes, size_t size) {
    written += size;
    progress.update(written);
    return writer->write(bytes, size);
  });
  progress.finish();
  if (!playback.started) {
    return fail(
        "the song never starts at this position: both position files at 0 wait for a seek key");
  }
  if (playback.stopped || !writer->close()) return fail("writing the output failed");
  if (!options->reductionLogPath.empty()) {
    std::ofstream log(options->reductionLogPath, std::ios::binary);
    log.write(reinterpret_cast<const char*>(clean->reductionLog.data()),
              static_cast<std::streamsize>(clean->logged));
    if (!log.flush()) return fail("writing the reduction log failed");
  }
  if (!options->levelLogPath.empty()) {
    std::ofstream log(options->levelLogPath, std::ios::binary);
    log.write(reinterpret_cast<const char*>(clean->levelLog.data()),
              static_cast<std::streamsize>(clean->logged));
    if (!log.flush()) return fail("writing the level log failed");
  }
  if (edgeLog.is_open() && !edgeLog.flush()) return fail("writing the edge log failed");
  return 0;
}

}  // namespace quorvane::tool
