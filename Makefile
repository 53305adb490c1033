# Two commands do all set-up on a fresh Debian machine:
#   make run   - install what is missing, build (Release), start the calendar
#   make test  - install what is missing, build, run every test headless
# make bench builds and runs the benchmarks (not part of CI).
# make install [PREFIX=/usr/local] [DESTDIR=...] installs the program, its assets,
# a desktop entry and an icon.

BUILD  ?= build
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local
SUDO   := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the project needs to build, test and run.
PACKAGES := cmake ninja-build g++ pkg-config \
            qt6-base-dev qt6-multimedia-dev libqt6multimedia6 \
            libsqlite3-dev sqlite3 libsodium-dev libxcb1-dev \
            googletest libgtest-dev libgmock-dev libbenchmark-dev \
            fonts-liberation fonts-dseg fonts-dejavu-core \
            xvfb xauth xdotool imagemagick ncal ccache

.PHONY: deps configure app build run test bench install clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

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

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@status=0; for b in $(BUILD)/bin/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || status=1; \
	done; exit $$status

install: app
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD)
