# make run:  install what is missing, build, start the app
# make test: install what is missing, build, run every test
# (./make run and ./make test install make itself first where it is missing)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/tolvane

# ctest marks a skipped test but keeps its reason to itself: scripts/skipped
# prints each one's.
test: build
	@status=0; ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=$$?; \
	  scripts/skipped $(BUILD); exit $$status

clean:
	rm -rf $(BUILD)
