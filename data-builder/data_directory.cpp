/*
 * Turns a set of materials into a list of named write jobs, one per output file, and has a small
 * pool of threads work through it. The workers share the index of the next job, a success flag and
 * the first exception. A failed write makes the result false but lets the other jobs go on.
 */
#include "data_directory.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common/file_plan.h"
#include "common/wav_file.h"
#include "picture/pi_walk_picture.h"

namespace quorvane::data {
namespace {

struct Job {
  std::string name;
  std::function<bool(const std::string& path)> write;
};

std::vector<Job> jobs(const MaterialSet& m) {
  std::vector<Job> list;
  // The longest jobs first, so that the threads finish together.
  list.push_back({kDrumKitFileName,
                  [&m](const std::string& path) { return writeWav(path, m.drumKit.drumKit()); }});
  for (int n : primaryNumbers()) {
    // The number is captured by value because the loop variable is gone when the job runs; the
    // materials are held by reference and must outlive the list.
    list.push_back({primaryFileName(n), [&m, n](const std::string& path) {
                      return writeWav(path, m.primary.primary(n));
                    }});
  }
  for (int n : secondaryNumbers()) {
    list.push_back({secondaryFileName(n), [&m, n](const std::string& path) {
                      return writeWav(path, m.secondary.secondary(n));
                    }});
  }
  list.push_back(
      {kPictureFileName, [](const std::string& path) { return writeBmp(path, piWalkPicture()); }});
  return list;
}

}  // namespace

bool writeDataDirectory(const std::string& directory, const MaterialSet& materials, int threads) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    std::fprintf(stderr, "quorvane-data: cannot make %s: %s\n", directory.c_str(),
                 error.message().c_str());
    return false;
  }
  const std::vector<Job> list = jobs(materials);
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  // The first error a job throws; the other jobs stop, and it is thrown
  // again on the calling thread once every worker has ended.
  std::mutex errorMutex;
  std::exception_ptr thrown;
  auto worker = [&] {
    try {
      for (size_t i = next++; i < list.size(); i = next++) {
        const std::string path = directory + "/" + list[i].name;
        if (!list[i].write(path)) {
          std::fprintf(stderr, "quorvane-data: cannot write %s\n", path.c_str());
          ok = false;
        }
      }
    } catch (...) {
      // Moves the shared index past the end, so the other workers finish the file in hand and take
      // no more.
      next = list.size();
      const std::lock_guard<std::mutex> lock(errorMutex);
      if (!thrown) thrown = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  // The calling thread works too: with threads = 2 one more is started, with 1 or less none.
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
  // With every worker joined, thrown can be read without the lock.
  if (thrown) std::rethrow_exception(thrown);
  return ok;
}

}  // namespace quorvane::data
