# Profile-guided optimisation of the Release build. The engine is first
# built instrumented in a build of its own (pgo-train under the build
# directory), which runs `vorpel bench` and `perft 5`; the engine proper is
# then compiled with the profile those runs left. The training is redone
# whenever a source changes. gcc (11 or later) and clang (with llvm-profdata)
# have it; any other compiler, a sanitizer, fuzz or cross build, or
# -DVORPEL_PGO=OFF gives a plain optimised build.
#
# Inside the training build VORPEL_PGO_GENERATE names the directory the
# instrumented engine writes its counts to.

set(VORPEL_PGO_GENERATE "" CACHE PATH "Internal: build instrumented, writing counts here")
mark_as_advanced(VORPEL_PGO_GENERATE)

find_program(VORPEL_LLVM_PROFDATA NAMES llvm-profdata llvm-profdata-14 llvm-profdata-15
             llvm-profdata-16)
mark_as_advanced(VORPEL_LLVM_PROFDATA)

set(pgo_compiler "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 11)
  set(pgo_compiler gcc)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND VORPEL_LLVM_PROFDATA)
  set(pgo_compiler clang)
endif()

if(VORPEL_PGO_GENERATE)
  # The training build: instrumented; gcc names each object's counts by
  # its path below the build directory, so that the engine proper, built
  # elsewhere, finds them under the same names.
  #
  # The controller's threads and the helper pool's wait for one another for
  # a moment, as long as the machine takes: their counts differ from run to
  # run, and would make one build's program differ from the next. Their
  # sources are trained on nothing, the library's templates they use
  # included.
  set(pgo_skipped src/engine/controller.cpp src/search/helper_pool.cpp)
  if(pgo_compiler STREQUAL "gcc")
    # gcc's value profiles record addresses, which move with each run's
    # layout, and times, which move with the machine: only the branch
    # counts are taken.
    set(pgo_flags -fprofile-generate=${VORPEL_PGO_GENERATE} -fno-profile-values
                  -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-update=single)
    foreach(source ${pgo_skipped})
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} PROPERTIES
                                  COMPILE_OPTIONS -fno-profile-arcs)
    endforeach()
  else()
    set(pgo_list "src:*\n")
    foreach(source ${pgo_skipped})
      string(APPEND pgo_list "!src:*${source}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/profile.list "${pgo_list}")
    set(pgo_flags -fprofile-generate=${VORPEL_PGO_GENERATE})
    add_compile_options(-fprofile-list=${CMAKE_BINARY_DIR}/profile.list)
  endif()
  add_compile_options(${pgo_flags})
  add_link_options(${pgo_flags})
  return()
endif()

set(pgo_wanted OFF)
# A cross-build's engine cannot run here to be trained.
if(VORPEL_PGO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND pgo_compiler AND NOT san
   AND NOT VORPEL_FUZZ AND NOT CMAKE_CROSSCOMPILING)
  set(pgo_wanted ON)
endif()
if(NOT pgo_wanted)
  message(STATUS "Profile-guided optimisation: off")
  return()
endif()
message(STATUS "Profile-guided optimisation: on (${pgo_compiler}, trained on bench)")

# The training build is a make of its own, started from within this one:
# it gets the job count that this one was given, since the machine may be
# shared. VORPEL_JOBS names it; left empty, JOBS in the environment when
# CMake configures (the project's scripts set it and configure each time),
# else every processor.
set(VORPEL_JOBS "" CACHE STRING "Parallel jobs of the profile-training build (empty: $JOBS, else all)")
mark_as_advanced(VORPEL_JOBS)
if(VORPEL_JOBS)
  set(pgo_jobs ${VORPEL_JOBS})
elseif(NOT "$ENV{JOBS}" STREQUAL "")
  set(pgo_jobs $ENV{JOBS})
else()
  include(ProcessorCount)
  ProcessorCount(pgo_jobs)
endif()
if(NOT pgo_jobs MATCHES "^[1-9][0-9]*$")
  message(WARNING "Profile training: job count '${pgo_jobs}' is no positive number; using 1")
  set(pgo_jobs 1)
endif()
set(pgo_build ${CMAKE_BINARY_DIR}/pgo-train)
set(pgo_counts ${pgo_build}/counts)
set(pgo_stamp ${pgo_build}/trained.stamp)
set(pgo_engine ${pgo_build}/vorpel${CMAKE_EXECUTABLE_SUFFIX})
set(pgo_options -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVORPEL_PGO=OFF
                -DVORPEL_NATIVE=${VORPEL_NATIVE} -DVORPEL_PGO_GENERATE=${pgo_counts}
                -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
if(pgo_compiler STREQUAL "clang")
  set(pgo_merge COMMAND ${VORPEL_LLVM_PROFDATA} merge -o ${pgo_build}/bench.profdata ${pgo_counts})
  set(pgo_use -fprofile-use=${pgo_build}/bench.profdata -Wno-profile-instr-unprofiled
              -Wno-profile-instr-out-of-date)
else()
  set(pgo_merge "")
  # A function the bench never reaches has no counts: that is no fault.
  # The value profiles are not taken (see the training build above). The
  # order in which the functions first ran, which gcc also records and
  # which the threads' start makes differ from run to run, would only place
  # the functions in the program by that order: not taken.
  set(pgo_use -fprofile-use=${pgo_counts} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
              -fno-profile-values -fprofile-partial-training -Wno-missing-profile
              -fno-profile-reorder-functions)
endif()

add_custom_command(OUTPUT ${pgo_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pgo_counts}
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${pgo_build} ${pgo_options}
  # Run as a make of its own with its own job count, not as a child of
  # this make's jobserver (which would print "-jN forced in submake").
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
          ${CMAKE_COMMAND} --build ${pgo_build} --target vorpel -j ${pgo_jobs}
  COMMAND ${pgo_engine} bench
  COMMAND ${CMAKE_COMMAND} -DENGINE=${pgo_engine} -P ${CMAKE_SOURCE_DIR}/cmake/pgo-perft.cmake
  ${pgo_merge}
  COMMAND ${CMAKE_COMMAND} -E touch ${pgo_stamp}
  DEPENDS ${engine_sources} ${engine_headers} ${CMAKE_SOURCE_DIR}/src/app/main.cpp
          ${CMAKE_SOURCE_DIR}/cmake/pgo-perft.cmake
  COMMENT "Training the profile-guided build on bench and perft"
  VERBATIM)
add_custom_target(vorpel_pgo_training DEPENDS ${pgo_stamp})

function(vorpel_use_profile target)
  add_dependencies(${target} vorpel_pgo_training)
  target_compile_options(${target} PRIVATE ${pgo_use})
  get_target_property(sources ${target} SOURCES)
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES
                              OBJECT_DEPENDS ${pgo_stamp})
endfunction()
