# The engine built without CMake, the way testing frameworks (OpenBench and
# the like) build it from a source archive:
#
#   make -j EXE=NAME [CXX=g++|clang++]   the Release engine, as ./NAME
#                                        (NAME.exe on Windows)
#   make install PREFIX=$HOME/.local     the engine, its man page and the
#                                        GUI entries under PREFIX
#   make clean
#
# The engine is optimised with link-time optimisation and, where the
# compiler has it, with a profile: an instrumented engine is built first and
# runs `bench` and `perft 5`, and the engine is then compiled with the
# counts those runs left (g++ with -fprofile-use, clang++ with
# llvm-profdata). PGO=no skips the training (a cross build has to); any
# compiler other than g++ and clang++ gets no profile. NATIVE=yes builds for
# this machine's processor alone. The objects stay in build/make.
#
# Needs GNU make 4.2 or later and a C++17 compiler; nothing else.

EXE ?= vorpel
PGO ?= yes
NATIVE ?= no
PREFIX ?= /usr/local

# The version is set in one place, CMakeLists.txt's project(VERSION ...).
VERSION := $(shell sed -n 's/^project.vorpel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# 0.63.0 is announced as "Vorpel v.063".
SHORT_VERSION := $(shell echo $(VERSION) | sed 's/^\([0-9]*\)\.\([0-9]*\).*/\1\2/')

ifeq ($(OS),Windows_NT)
  EXE_SUFFIX := .exe
  TARGET := $(patsubst %.exe,%,$(EXE)).exe
  # One file to copy: the C++ runtime linked in, no DLL beside the exe, and
  # no time stamp in its header, so that a rebuild gives the same file.
  PLATFORM_LDFLAGS := -static -Wl,--no-insert-timestamp
else
  EXE_SUFFIX :=
  TARGET := $(EXE)
  PLATFORM_LDFLAGS :=
endif

OBJ := build/make
SOURCES := $(sort $(wildcard src/*/*.cpp))
HEADERS := $(wildcard src/*/*.h)
OBJECTS := $(SOURCES:src/%.cpp=$(OBJ)/%.o)

# Whether this build trains a profile: PGO, unless the compiler cannot.
PROFILE := $(PGO)
COMPILER_ID := $(shell $(CXX) --version 2>/dev/null)
ifneq ($(findstring clang,$(COMPILER_ID)),)
  COMPILER := clang
  LTO := -flto=thin
  # The profile tool of the compiler's own version first: another version's
  # may not read the counts.
  CLANG_MAJOR := $(firstword $(subst ., ,$(shell $(CXX) -dumpversion 2>/dev/null)))
  ifndef LLVM_PROFDATA
    LLVM_PROFDATA := $(firstword $(foreach tool,llvm-profdata-$(CLANG_MAJOR) llvm-profdata \
                       llvm-profdata-17 llvm-profdata-16 llvm-profdata-15 llvm-profdata-14, \
                       $(shell command -v $(tool) 2>/dev/null)))
  endif
  ifeq ($(LLVM_PROFDATA),)
    PROFILE := no
  endif
else ifneq ($(or $(findstring g++,$(COMPILER_ID)),$(findstring GCC,$(COMPILER_ID))),)
  COMPILER := gcc
  LTO := -flto=auto
else
  COMPILER := other
  LTO :=
  PROFILE := no
endif

# As the CMake Release build: every function on a 64-byte line, so that
# the speed does not move with where the hot functions happen to fall. The
# paths of the sources and of this folder are left out of the program, and
# the program carries no symbol table (whose names hold the build's own
# temporary files), so that two builds of one commit are the same file
# wherever they are made.
CXXFLAGS_ALL := -std=c++17 -O3 -DNDEBUG -Wall -Wextra -falign-functions=64 -pthread \
                -ffile-prefix-map=$(CURDIR)/= -Isrc -include $(OBJ)/version.h $(LTO) $(CXXFLAGS)
LDFLAGS_ALL := -pthread -s $(LTO) $(PLATFORM_LDFLAGS) $(LDFLAGS)
ifeq ($(NATIVE),yes)
  CXXFLAGS_ALL += -march=native
endif

# The controller's threads wait for one another for a moment, as long as
# the machine takes: their counts differ from run to run, and would make
# one build's program differ from the next. They are trained on nothing,
# the library's templates they use included.
PROFILE_SKIPPED := src/engine/controller.cpp src/search/helper_pool.cpp
ifeq ($(COMPILER),gcc)
  # gcc's value profiles record addresses, which move with each run's
  # layout, and times, which move with the machine: they too would make
  # the programs differ, so only the branch counts are taken. gcc also
  # records the order in which the functions first ran, which the threads'
  # start makes differ from run to run; it would only place the functions
  # in the program by that order.
  PROFILE_GEN := -fprofile-generate -fno-profile-values -fprofile-update=single
  PROFILE_USE := -fprofile-use -fno-profile-values -fprofile-partial-training \
                 -Wno-missing-profile -fno-profile-reorder-functions
else
  PROFILE_GEN := -fprofile-generate=$(CURDIR)/$(OBJ)/counts -fprofile-list=$(OBJ)/profile.list
  PROFILE_USE := -fprofile-use=$(CURDIR)/$(OBJ)/bench.profdata -Wno-profile-instr-unprofiled \
                 -Wno-profile-instr-out-of-date
endif

# PHASE: empty for a plain build, gen for the instrumented one, use for the
# one compiled with the profile.
ifeq ($(PHASE),gen)
  PHASE_FLAGS := $(PROFILE_GEN)
else ifeq ($(PHASE),use)
  PHASE_FLAGS := $(PROFILE_USE)
else
  PHASE_FLAGS :=
endif

ifeq ($(COMPILER)$(PHASE),gccgen)
  $(patsubst src/%.cpp,$(OBJ)/%.o,$(PROFILE_SKIPPED)): PHASE_FLAGS += -fno-profile-arcs
endif

.PHONY: all build clean install

# The compiler and flags each step was last made with: a change (another
# compiler, PGO=no, NATIVE=yes) makes the objects again, not only a source's.
FLAGS_FILE := build/make-flags$(if $(PHASE),-$(PHASE))
FLAGS_LINE := $(CXX) $(CXXFLAGS_ALL) $(PHASE_FLAGS) $(LDFLAGS_ALL) $(PROFILE)
ifneq ($(file <$(FLAGS_FILE)),$(FLAGS_LINE))
  $(shell mkdir -p build)
  $(file >$(FLAGS_FILE),$(FLAGS_LINE))
endif

TRAINEE := $(OBJ)/trainee$(EXE_SUFFIX)

ifeq ($(PROFILE)$(PHASE),yes)
all: $(TARGET)

# The three steps run one after the other, each as a make of its own that
# shares this one's jobs.
$(TARGET): $(SOURCES) $(HEADERS) Makefile CMakeLists.txt $(FLAGS_FILE)
	@echo "make: building the instrumented engine ($(COMPILER))"
	@rm -rf $(OBJ)
	@$(MAKE) --no-print-directory PHASE=gen BUILT=$(TRAINEE) build
	@echo "make: training it on bench and perft 5"
	@$(TRAINEE) bench >/dev/null
	@echo "perft 5" | $(TRAINEE) >/dev/null
ifeq ($(COMPILER),clang)
	@$(LLVM_PROFDATA) merge -o $(OBJ)/bench.profdata $(OBJ)/counts
endif
	@rm -f $(OBJECTS) $(TRAINEE)
	@echo "make: building the engine with the profile"
	@$(MAKE) --no-print-directory PHASE=use BUILT=$@ build
else
all: build

BUILT ?= $(TARGET)
build: $(BUILT)

$(BUILT): $(OBJECTS) $(FLAGS_FILE)
	+$(CXX) $(CXXFLAGS_ALL) $(PHASE_FLAGS) $(OBJECTS) -o $@ $(LDFLAGS_ALL)
endif

$(OBJ)/%.o: src/%.cpp $(HEADERS) $(OBJ)/version.h $(OBJ)/profile.list $(FLAGS_FILE)
	@mkdir -p $(@D)
	$(CXX) $(CXXFLAGS_ALL) $(PHASE_FLAGS) -c $< -o $@

# The name and version, for every source (CMake passes them as defines).
$(OBJ)/version.h: CMakeLists.txt Makefile
	$(shell mkdir -p $(@D))
	$(file >$@,#define VORPEL_VERSION "$(VERSION)")
	$(file >>$@,#define VORPEL_NAME "Vorpel v.$(SHORT_VERSION)")

# The sources clang leaves uninstrumented (gcc takes them on its command line).
$(OBJ)/profile.list: Makefile
	$(shell mkdir -p $(@D))
	$(file >$@,src:*)
	$(foreach source,$(PROFILE_SKIPPED),$(file >>$@,!src:*$(source)))

clean:
	rm -rf $(OBJ) build/make-flags* $(TARGET)

# --- install --------------------------------------------------------------
# What a player who builds from source needs, under PREFIX: the program in
# bin, the man page, xboard's engine file, and in share/doc/vorpel the GUI
# set-up text and GNOME Chess's entry, which names the installed program by
# its full path (GNOME Chess does not look for it on the PATH of a user's
# shell). DESTDIR stages the tree elsewhere.
BINDIR ?= $(PREFIX)/bin
MANDIR ?= $(PREFIX)/share/man
DOCDIR ?= $(PREFIX)/share/doc/vorpel
ENGINE_FILE_DIR ?= $(PREFIX)/share/games/plugins/xboard
# The man page is dated as the version is: the top entry of the package's
# changelog, the same at every build.
MAN_DATE := $(shell date -u -d "$$(sed -n 's/^ -- .*>  //p' doc/changelog | head -n 1)" +%Y-%m-%d)
# xboard takes an engine file only under its header for format 0.0, word for
# word; the header's middle word is written by its letters' codes.
ENGINE_FILE_HEADER := plugin $(shell printf '\163\160\145\143') 0.0

install: $(TARGET)
	install -d "$(DESTDIR)$(BINDIR)" "$(DESTDIR)$(MANDIR)/man6" "$(DESTDIR)$(DOCDIR)" \
	  "$(DESTDIR)$(ENGINE_FILE_DIR)"
	install -m 755 $(TARGET) "$(DESTDIR)$(BINDIR)/vorpel"
	sed -e 's|@PROJECT_VERSION@|$(VERSION)|g' -e 's|@MAN_DATE@|$(MAN_DATE)|g' doc/vorpel.6.in \
	  >"$(DESTDIR)$(MANDIR)/man6/vorpel.6"
	sed -e 's|@XBOARD_ENGINE_FILE_HEADER@|$(ENGINE_FILE_HEADER)|' -e 's|^vorpel$$|$(BINDIR)/vorpel|' \
	  doc/vorpel.eng.in >"$(DESTDIR)$(ENGINE_FILE_DIR)/vorpel.eng"
	sed 's|^binary=vorpel$$|binary=$(BINDIR)/vorpel|' doc/gnome-chess-engines.conf \
	  >"$(DESTDIR)$(DOCDIR)/gnome-chess-engines.conf"
	install -m 644 README.md doc/GUI-SETUP.txt LICENSE "$(DESTDIR)$(DOCDIR)"
	@echo "make: installed $(BINDIR)/vorpel, its man page and GUI entries (GUI-SETUP.txt in $(DOCDIR))"
