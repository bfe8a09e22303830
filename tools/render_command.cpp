#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio_file_writer.h"
#include "command.h"
#include "offline/render_pieces.h"
#include "option_table.h"
#include "piece_count.h"
#include "progress_bar.h"
#include "score/audio_format.h"
#include "score/clock_text.h"
#include "song_session.h"
#include "whole_file.h"

namespace quorvane::tool {

namespace {
constexpr const char* kCommand = "render";

// The kind --format names, or else the output's extension; nothing, after
// saying why, when neither names one.
const AudioFileKind* outputKind(const SongOptions& options) {
  if (!options.outputFormat.empty()) {
    const AudioFileKind* kind = audioFileKindNamed(options.outputFormat);
    if (kind == nullptr) {
      optionError(kCommand, "unknown --format '%s' (%s)", options.outputFormat.c_str(),
                  kAudioFileKindNames);
    }
    return kind;
  }
  if (options.outputPath == "-") {
    optionError(kCommand, "--out - (standard output) needs --format (%s)", kAudioFileKindNames);
    return nullptr;
  }
  const AudioFileKind* kind = audioFileKindOf(options.outputPath);
  if (kind == nullptr) {
    optionError(kCommand, "'%s' has no known extension (%s); or give --format",
                options.outputPath.c_str(), kAudioFileKindNames);
  }
  return kind;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The measures and the clock they span, the program, and the edition.
AudioTags tagsOf(const SongOptions& options) {
  const auto first = static_cast<uint32_t>(options.start);
  const uint32_t end = first + options.measures;  // wraps as the song position does
  AudioTags tags;
  tags.title = options.measures == 1
                   ? "measure " + std::to_string(first)
                   : "measures " + std::to_string(first) + " to " + std::to_string(end - 1);
  tags.title += ", " + trimmed(clockText(first, 0)) + " to " + trimmed(clockText(end, 0));
  tags.artist = "quorvane";
  tags.album = options.edition == &classicEdition() ? "quorvane, classic edition"
                                                    : "quorvane, current edition";
  return tags;
}

// Every edge, a line as it is played: output frame, kind, layer (-1: the
// mixdown's own), step in output sample units, ramp in frames.
std::string edgeLine(const HeardEdge& e) {
  char line[96];
  std::snprintf(line, sizeof line, "%llu %s %d %.1f %u\n", static_cast<unsigned long long>(e.frame),
                edgeKindName(e.kind), e.layer, e.step, e.rampFrames);
  return line;
}

// A measuring log beside the output: written as it is made, so that no length
// of render needs it whole in memory, and whole or absent like the output.
struct LogFile {
  std::unique_ptr<WholeFile> file;
  std::unique_ptr<AudioFileWriter> writer;

  // Nothing asked for (empty path) gives a log that is not open.
  static bool open(const std::string& path, LogFile& log, std::string& error) {
    if (path.empty()) return true;
    log.file = WholeFile::create(path, error);
    if (!log.file) return false;
    log.writer =
        AudioFileWriter::create(log.file->descriptor(), *audioFileKindNamed("raw"), 0, {}, error);
    if (!log.writer) error = log.file->failure(error);
    return log.writer != nullptr;
  }
  bool isOpen() const { return writer != nullptr; }
  bool write(const void* bytes, size_t size, std::string& error) {
    if (writer->write(static_cast<const uint8_t*>(bytes), size)) return true;
    error = file->failure(writer->error());
    return false;
  }
  bool commit(std::string& error) {
    if (!isOpen()) return true;
    if (!writer->close()) {
      error = file->failure(writer->error());
      return false;
    }
    return file->commit(error);
  }
};

int failure(const std::string& why) {
  std::fprintf(stderr, "quorvane-tool %s: %s\n", kCommand, why.c_str());
  return 1;
}

// Bytes gathered before they go to the file: a few large writes instead of
// one per device request.
constexpr size_t kWriteBlock = size_t{1} << 20;

// What one piece of a render in pieces did, for the thread that joins them.
struct PieceResult {
  bool drumKitLoaded = false;
  bool started = false;
  int writeErrno = 0;
  int samplesNotLoaded = 0;
};

// Plays one piece and writes what it keeps at its place in the file, in
// large blocks. Its own thread; shares with the other pieces the shelf of
// loaded files, which none writes, and the descriptor, which each writes at
// its own offsets.
void playPiece(SongOptions options, const RenderPiece& piece,
               const std::shared_ptr<SampleShelf>& shelf, int fd, uint64_t base,
               PieceResult& result) {
  options.start = piece.start;
  options.measures = piece.measures;
  SongSession session(options, kCommand, shelf);
  if (!session.start()) return;
  result.drumKitLoaded = true;
  uint64_t toDrop = uint64_t{piece.warmUp} * kMeasureBytes;
  uint64_t at = base + piece.offset;
  std::vector<uint8_t> block;
  block.reserve(kWriteBlock);
  auto flush = [&] {
    const uint8_t* bytes = block.data();
    size_t left = block.size();
    while (left > 0) {
      const ssize_t put = ::pwrite(fd, bytes, left, static_cast<off_t>(at));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        result.writeErrno = put < 0 ? errno : EIO;
        return false;
      }
      bytes += put;
      left -= static_cast<size_t>(put);
      at += static_cast<uint64_t>(put);
    }
    block.clear();
    return true;
  };
  const OfflinePlayback playback = session.play([&](const uint8_t* bytes, size_t size) {
    const size_t dropped = static_cast<size_t>(std::min<uint64_t>(toDrop, size));
    toDrop -= dropped;
    block.insert(block.end(), bytes + dropped, bytes + size);
    return block.size() < kWriteBlock || flush();
  });
  result.started = playback.started;
  if (result.writeErrno == 0) flush();
  result.samplesNotLoaded = session.samplesNotLoaded();
}

// The pieces of the render when it can be cut: a raw output that can be
// written at any offset and no logs (they follow one song). One piece
// otherwise.
std::vector<RenderPiece> piecesOf(const SongOptions& options, const AudioFileKind& kind, int fd) {
  const uint32_t warmUp = pieceWarmUp(*options.edition, options.clean);
  const bool logs = !options.reductionLogPath.empty() || !options.edgeLogPath.empty();
  // Appending, the system would put every piece's writes at the end.
  const int flags = ::fcntl(fd, F_GETFL);
  const bool seekable = ::lseek(fd, 0, SEEK_CUR) >= 0 && flags >= 0 && (flags & O_APPEND) == 0;
  const unsigned jobs = options.jobs != 0 ? options.jobs : defaultJobs(options);
  if (kind.encoding != Encoding::kRaw || logs || !seekable || jobs == 1) return {};
  return renderPieces(options.start, options.measures, warmUp, jobs);
}

// Renders the pieces side by side; 0, or the failure's status after saying why.
int renderInPieces(const SongOptions& options, const std::vector<RenderPiece>& pieces, int fd,
                   const WholeFile& output, int& samplesNotLoaded) {
  const off_t base = ::lseek(fd, 0, SEEK_CUR);
  std::vector<PieceResult> results(pieces.size());
  const auto shelf = std::make_shared<SampleShelf>();
  std::vector<std::thread> threads;
  for (size_t k = 0; k < pieces.size(); ++k) {
    threads.emplace_back(playPiece, options, std::cref(pieces[k]), std::cref(shelf), fd,
                         static_cast<uint64_t>(base), std::ref(results[k]));
  }
  for (std::thread& thread : threads) thread.join();
  for (const PieceResult& result : results) {
    if (!result.drumKitLoaded) return 1;  // the session said why
    if (result.writeErrno != 0) return failure(output.failure(std::strerror(result.writeErrno)));
    samplesNotLoaded += result.samplesNotLoaded;
  }
  if (!results.front().started) {
    return failure(
        "the song never starts at this position: both position files at 0 wait for a seek key");
  }
  // The pieces wrote at offsets: the file ends after the last.
  const uint64_t end = static_cast<uint64_t>(base) + uint64_t{options.measures} * kMeasureBytes;
  if (::lseek(fd, static_cast<off_t>(end), SEEK_SET) < 0) {
    return failure(output.failure(std::strerror(errno)));
  }
  return 0;
}

}  // namespace

// Writes the sound `quorvane` hands to the device from the moment it first
// plays, for the measures asked. The output and the reduction log appear
// whole or not at all (see WholeFile).
int renderCommand(Arguments args) {
  const std::optional<SongOptions> options =
      parseSongOptions(args, kCommand, OutputOption::kRequired);
  if (!options) return 2;
  const AudioFileKind* kind = outputKind(*options);
  if (kind == nullptr) return 2;
  const std::string& path = options->outputPath;
  const uint64_t total = uint64_t{options->measures} * kMeasureBytes;
  if (total > AudioFileWriter::capacity(*kind)) {
    std::fprintf(stderr,
                 "quorvane-tool %s: %u measures do not fit in '%s' (at most %llu); "
                 "write .flac, .ogg, .mp3, .opus or .raw instead\n",
                 kCommand, options->measures, path.c_str(),
                 static_cast<unsigned long long>(AudioFileWriter::capacity(*kind) / kMeasureBytes));
    return 2;
  }

  removeUnfinishedFilesOnSignals();
  std::string error;
  const std::unique_ptr<WholeFile> output = WholeFile::create(path, error);
  if (!output) return failure(error);
  std::unique_ptr<AudioFileWriter> writer =
      AudioFileWriter::create(output->descriptor(), *kind, total, tagsOf(*options), error);
  if (!writer) return failure(output->failure(error));
  LogFile reduction;
  LogFile level;
  LogFile edges;
  if (!LogFile::open(options->reductionLogPath, reduction, error) ||
      !LogFile::open(options->levelLogPath, level, error) ||
      !LogFile::open(options->edgeLogPath, edges, error)) {
    return failure(error);
  }

  const std::vector<RenderPiece> pieces = piecesOf(*options, *kind, output->descriptor());
  if (pieces.size() > 1) {
    int samplesNotLoaded = 0;
    const int status =
        renderInPieces(*options, pieces, output->descriptor(), *output, samplesNotLoaded);
    if (status != 0) return status;
    if (!writer->close()) return failure(output->failure(writer->error()));
    writer.reset();
    if (!output->commit(error)) return failure(error);
    return samplesNotLoaded > 0 ? kStatusSampleNotLoaded : 0;
  }

  SongSession session(*options, kCommand);
  CleanMix* clean = session.engine().mixer().clean();
  // The callback logs a device request at a time; the level log only
  // beside the reduction log, into a buffer of the same size.
  const auto requestFrames = static_cast<size_t>(session.engine().rules().deviceSamples);
  if (reduction.isOpen()) clean->reductionLog.resize(requestFrames);
  if (level.isOpen()) clean->levelLog.resize(requestFrames);
  std::string writeError;
  if (edges.isOpen()) {
    session.logEdges([&](const HeardEdge& e) {
      const std::string line = edgeLine(e);
      if (writeError.empty()) edges.write(line.data(), line.size(), writeError);
    });
  }
  if (!session.start()) return 1;
  ProgressBar progress(kCommand, total);
  uint64_t written = 0;
  std::vector<uint8_t> block;
  block.reserve(kWriteBlock);
  auto flush = [&] {
    const bool wrote = writer->write(block.data(), block.size());
    if (!wrote) writeError = output->failure(writer->error());
    block.clear();
    return wrote;
  };
  const OfflinePlayback playback = session.play([&](const uint8_t* bytes, size_t size) {
    written += size;
    progress.update(written);
    if (!writeError.empty()) return false;  // the edge log failed
    block.insert(block.end(), bytes, bytes + size);
    if (block.size() >= kWriteBlock && !flush()) return false;
    if (reduction.isOpen()) {
      if (!reduction.write(clean->reductionLog.data(), clean->logged, writeError)) return false;
      if (level.isOpen() && !level.write(clean->levelLog.data(), clean->logged, writeError)) {
        return false;
      }
      clean->logged = 0;
    }
    return true;
  });
  progress.finish();
  if (!playback.started) {
    return failure(
        "the song never starts at this position: both position files at 0 wait for a seek key");
  }
  if (playback.stopped || !flush()) return failure(writeError);
  if (!writer->close()) return failure(output->failure(writer->error()));
  writer.reset();
  if (!output->commit(error)) return failure(error);
  if (!reduction.commit(error) || !level.commit(error) || !edges.commit(error)) {
    return failure(error);
  }
  return session.samplesNotLoaded() > 0 ? kStatusSampleNotLoaded : 0;
}

}  // namespace quorvane::tool
