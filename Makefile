# Two commands do all set-up on a fresh Debian machine:
#   make run   - install what is missing, build (Release), start the calendar
#   make test  - install what is missing, build, run every test headless
# make bench installs remind and ledger, builds and runs the benchmarks (not part of CI).
# make install [PREFIX=/usr/local] [DESTDIR=...] installs the program, its assets,
# a desktop entry and an icon.
# make test-asan builds a second tree with AddressSanitizer and
#   UndefinedBehaviorSanitizer (g++, Debug) and runs every test in it.
# make fuzz builds the fuzz targets with clang's libFuzzer and runs each for
#   FUZZ_SECONDS (not part of CI).

BUILD  ?= build
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local
SUDO   := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the project needs to build, test and run (calcurse and the
# Python calendar and vCard packages read the files the program exports;
# radicale is the CalDAV and CardDAV server the sync tests start, vdirsyncer
# the other client they sync beside, openssl makes a self-signed certificate).
PACKAGES := cmake ninja-build g++ pkg-config \
            qt6-base-dev qt6-multimedia-dev libqt6multimedia6 \
            libsqlite3-dev sqlite3 libsodium-dev libxcb1-dev libical-dev qtkeychain-qt6-dev \
            googletest libgtest-dev libgmock-dev libbenchmark-dev \
            fonts-liberation fonts-dseg fonts-dejavu-core \
            xvfb xauth xdotool imagemagick ncal ccache dbus-daemon poppler-utils \
            calcurse python3-icalendar python3-vobject gnome-keyring \
            radicale vdirsyncer openssl

# What make bench needs besides: the peer programs of the reminder and the books benchmarks.
BENCH_PACKAGES := remind ledger

# What make fuzz needs besides: clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES := clang libclang-rt-14-dev

ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
# Any report stops the program.
SANITIZER_ENV := ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: deps configure app build run test bench install test-asan fuzz clean

# Installs the Debian packages among $(1) that are missing.
define install-missing
@missing=""; for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  echo "Installing:$$missing"; \
  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
fi
endef

deps:
	$(call install-missing,$(PACKAGES))

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

# The program alone: `make run` shows the calendar before any test is compiled.
app: configure
	cmake --build $(BUILD) -j $(JOBS) --target murvane

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: app
	$(BUILD)/bin/murvane $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Each benchmark runs on an X server of its own, so that the calendar's shape
# and repaint cost what they cost on a desktop.
bench: configure
	$(call install-missing,$(BENCH_PACKAGES))
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@status=0; for b in $(BUILD)/bin/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb "$$b" || status=1; \
	done; exit $$status

install: app
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test-asan: deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DMURVANE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Each target adds what it finds to $(FUZZ_BUILD)/corpus/<name>, starting from
# the seeds in fuzz/<name>/; a failing input is kept in $(FUZZ_BUILD)/crashes/.
# fuzz/lsan.supp names the leaks of fontconfig, which the calendar's fonts load.
fuzz: deps
	$(call install-missing,$(FUZZ_PACKAGES))
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVANE_SANITIZE=ON -DMURVANE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@status=0; for src in fuzz/*.cpp; do \
	  name=$$(basename $$src .cpp); \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name $(FUZZ_BUILD)/crashes; \
	  echo "== fuzz_$$name for $(FUZZ_SECONDS) s"; \
	  $(SANITIZER_ENV) LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 \
	    QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD)/bin/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$name- \
	    $(FUZZ_BUILD)/corpus/$$name fuzz/$$name || status=1; \
	done; exit $$status

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
