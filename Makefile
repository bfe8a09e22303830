# Thin wrapper around CMake: `make run` builds and starts the music,
# `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The end-to-end tests mostly wait on music played at real-time pace, so
# twice as many run as there are processors.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))
SANITIZE ?=
# How long `make fuzz` runs each fuzz target.
FUZZ_SECONDS ?= 600

# What the programs need to build and run, and what the tests drive them with.
RUN_PACKAGES := build-essential cmake pkg-config libsdl1.2-compat-dev libsdl-ttf2.0-dev libsystemd-dev \
  zlib1g-dev libx11-dev ttf-bitstream-vera libsndfile1-dev libfluidsynth-dev fluid-soundfont-gm x11-utils
RADIO_PACKAGES := libshout3-dev libvorbis-dev libogg-dev libopusenc-dev libflac-dev libmp3lame-dev \
  icecast2 curl imagemagick
TEST_PACKAGES := python3-numpy libxss-dev playerctl libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool \
  imagemagick sox ffmpeg chromium firefox-esr pulseaudio strace iproute2 clang libclang-rt-14-dev gstreamer1.0-tools \
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
# What `make deb` draws the icons with, and what tests/package/package_e2e.sh
# checks the package with.
PACKAGE_PACKAGES := imagemagick lintian desktop-file-utils man-db appstream
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps package-deps build data run run-classic radio test test-long test-asan test-tsan fuzz deb clean

all: build

# install_missing PACKAGES: installs those of the packages that are missing.
define install_missing
	@missing=$$(for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(RUN_PACKAGES) $(RADIO_PACKAGES) $(TEST_PACKAGES))
	@# Node.js comes from Debian only where the machine has none of its own.
	@command -v npm >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive \
	  apt-get install -y -q --no-install-recommends nodejs npm
	@# The listening page test drives Debian's chromium through puppeteer-core;
	@# npm must not fetch a browser of its own.
	@[ -d tests/radio/node_modules/puppeteer-core ] || \
	  (cd tests/radio && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)

package-deps:
	$(call install_missing,$(PACKAGE_PACKAGES))

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DQUORVANE_SANITIZE=$(SANITIZE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

data: build
	cmake --build $(BUILD_DIR) --target data

run: data
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "quorvane needs a graphical display (no DISPLAY is set); start it from a desktop session." >&2; \
	  exit 1; \
	fi
	cd $(BUILD_DIR)/data && ../src/quorvane

run-classic: data
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "quorvane-classic needs a graphical display (no DISPLAY is set); start it from a desktop session." >&2; \
	  exit 1; \
	fi
	cd $(BUILD_DIR)/data && ../src/quorvane-classic

# A local Icecast with the live station on it; Ctrl-C stops both.
radio: data
	radio/server/run.sh $(BUILD_DIR)

test: data
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS) -LE long

test-long: data
	cd $(BUILD_DIR) && ctest --output-on-failure -L long

# The unit suite and the headless end-to-end runs under AddressSanitizer with
# UndefinedBehaviorSanitizer (build-asan) or ThreadSanitizer (build-tsan).
# Each tree writes its own data directory; the presets in CMakePresets.json
# hold the build type and the sanitizer options. Under ThreadSanitizer a
# station renders at a few times real time at best, and it must keep up with
# the clock; so its tests run after the rest, two at a time, on a machine the
# other tests no longer fill (with them, stations took over 60 s to join).
test-asan test-tsan: test-%: deps
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(TEST_JOBS)
	if [ $* = tsan ]; then ctest --preset tsan-radio; fi

# Every fuzz target (fuzz/) for FUZZ_SECONDS seconds, built with clang in
# build-fuzz; what they find beyond the checked-in seeds stays in
# build-fuzz/fuzz-work.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh build-fuzz

# The Debian package quorvane_VERSION_amd64.deb, in the build directory.
deb: package-deps data
	cmake --build $(BUILD_DIR) --target packaging_files
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
