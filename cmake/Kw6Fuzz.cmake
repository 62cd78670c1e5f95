# Fuzz harnesses of the readers of outside bytes.
#
# kw6_fuzz_target(NAME <name> SOURCES <harness.cpp ...> DEPS <libs ...> [SEEDS <seed_writer.cpp>])
#   A harness defines LLVMFuzzerTestOneInput; the seed writer's main writes seed files, made
#   with the project's own writers, into the folder named by argv[1].
#   - Whenever tests are built (any compiler): fuzz_<name>_replay runs the harness over every
#     seed file and every file of tests/fuzz/<name>/regressions/; ctest label "fuzz".
#   - With KW6_FUZZ (clang++ only): the libFuzzer binary fuzz_<name> and the seed writer
#     fuzz_<name>_seeds, both part of the target kw6_fuzzers; tools/run-fuzzers.sh runs them.
option(KW6_FUZZ "Build the libFuzzer harnesses (clang++ only; AddressSanitizer and UBSan)" OFF)

if(KW6_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KW6_FUZZ needs clang++ (libFuzzer): configure with CXX=clang++ CC=clang")
  endif()
  # Every library is built with the fuzzer's coverage and the sanitizers, so that the
  # fuzzer sees the reader's branches and every fault stops the run.
  # The standard containers' own members are left without coverage (see the list's comment).
  # The compiler does not count the list among the inputs of what it compiles: its digest among
  # the options makes a changed list configure and compile everything again.
  set(kw6_fuzz_ignored ${CMAKE_CURRENT_LIST_DIR}/fuzz_coverage_ignore.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kw6_fuzz_ignored})
  file(SHA1 ${kw6_fuzz_ignored} kw6_fuzz_ignored_digest)
  string(SUBSTRING ${kw6_fuzz_ignored_digest} 0 12 kw6_fuzz_ignored_digest)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -fsanitize-coverage-ignorelist=${kw6_fuzz_ignored}
    -DKW6_FUZZ_COVERAGE_IGNORED=${kw6_fuzz_ignored_digest})
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(kw6_fuzzers)
endif()

# kw6_fuzz_untraced_compares(<source> ...)
#   In the fuzz build the sources keep their edge coverage but trace no comparison for the
#   fuzzer. For code that compares only sizes, positions and values it worked out itself (never
#   a byte of the input), or input bytes only in forms the fuzzer makes no use of (single
#   characters, which feed only the value profile its runs leave off; words folded or swapped
#   out of the input's byte order), where the tracing costs time and teaches the fuzzer nothing
#   about the input's form. Called in the folder whose library compiles the sources.
function(kw6_fuzz_untraced_compares)
  if(KW6_FUZZ)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  endif()
endfunction()

set(KW6_FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz/replay_main.cpp)

function(kw6_fuzz_target)
  cmake_parse_arguments(K "" "NAME" "SOURCES;DEPS;SEEDS" ${ARGN})
  if(NOT K_NAME OR NOT K_SOURCES)
    message(FATAL_ERROR "kw6_fuzz_target needs NAME and SOURCES")
  endif()
  set(regressions ${CMAKE_CURRENT_SOURCE_DIR}/regressions)
  set(includes ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${PROJECT_BINARY_DIR}/generated)

  if(K_SEEDS)
    add_executable(fuzz_${K_NAME}_seeds ${K_SEEDS})
    target_link_libraries(fuzz_${K_NAME}_seeds PRIVATE ${K_DEPS} Threads::Threads)
    target_include_directories(fuzz_${K_NAME}_seeds PRIVATE ${includes})
  endif()

  if(KW6_TESTS)
    add_executable(fuzz_${K_NAME}_replay ${K_SOURCES} ${KW6_FUZZ_REPLAY_MAIN})
    target_link_libraries(fuzz_${K_NAME}_replay PRIVATE ${K_DEPS} Threads::Threads)
    target_include_directories(fuzz_${K_NAME}_replay PRIVATE ${includes})
    set(args)
    if(K_SEEDS)
      list(APPEND args --seeds $<TARGET_FILE:fuzz_${K_NAME}_seeds>)
    endif()
    add_test(NAME fuzz_${K_NAME}_replay COMMAND fuzz_${K_NAME}_replay ${args} ${regressions})
    set_tests_properties(fuzz_${K_NAME}_replay PROPERTIES LABELS fuzz TIMEOUT 600)
  endif()

  if(KW6_FUZZ)
    add_executable(fuzz_${K_NAME} ${K_SOURCES})
    target_link_libraries(fuzz_${K_NAME} PRIVATE ${K_DEPS} Threads::Threads)
    target_include_directories(fuzz_${K_NAME} PRIVATE ${includes})
    target_link_options(fuzz_${K_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(kw6_fuzzers fuzz_${K_NAME})
    set(seed_writer "")
    if(K_SEEDS)
      add_dependencies(kw6_fuzzers fuzz_${K_NAME}_seeds)
      set(seed_writer "$<TARGET_FILE:fuzz_${K_NAME}_seeds>")
    endif()
    # The runner reads this list: each harness, its seed writer and its regressions folder.
    set_property(GLOBAL APPEND PROPERTY KW6_FUZZ_LIST
      "${K_NAME}|$<TARGET_FILE:fuzz_${K_NAME}>|${seed_writer}|${regressions}")
  endif()
endfunction()

# Writes <build>/fuzzers.txt, one harness a line, once every folder has been read.
function(kw6_fuzz_write_list)
  if(KW6_FUZZ)
    get_property(entries GLOBAL PROPERTY KW6_FUZZ_LIST)
    list(JOIN entries "\n" text)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzzers.txt CONTENT "${text}\n")
  endif()
endfunction()
