# Helpers shared by every folder's CMakeLists.
#
# kw6_library(NAME <target> [DEPS <targets...>] [PKG <pkg-config imported targets...>])
#   Builds a static library from every *.cpp in the calling folder (unless SOURCES names them).
#   Headers are included from the source root, as "platform/kernel/dos_files.h"; generated
#   headers from <build>/generated.
function(kw6_library)
  cmake_parse_arguments(K "" "NAME" "DEPS;SOURCES" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT K_SOURCES)
    # Headers only so far.
    add_library(${K_NAME} INTERFACE)
    target_include_directories(${K_NAME} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${K_NAME} INTERFACE ${K_DEPS})
    return()
  endif()
  add_library(${K_NAME} STATIC ${K_SOURCES})
  target_include_directories(${K_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${K_NAME} PUBLIC ${K_DEPS})
endfunction()

# kw6_test(NAME <binary> LABEL <label> [WINDOW_CALLS] [DEPS <targets...>] [SOURCES ...])
#   One GoogleTest binary per folder; every test is registered with ctest under the label.
#   FIXTURES: ctest fixtures every test of the binary needs (started before, cleaned up after).
#   WINDOW_CALLS: the binary's message boxes and window notices go through the window system
#   as the program's do (core/core_window_calls.h), installed before its tests run.
function(kw6_test)
  cmake_parse_arguments(K "WINDOW_CALLS" "NAME;LABEL;FIXTURES" "DEPS;SOURCES" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT K_SOURCES)
    return()   # a test folder that has no tests yet
  endif()
  if(K_WINDOW_CALLS)
    list(APPEND K_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/window_calls_installed.cpp)
    list(APPEND K_DEPS core_window)
  endif()
  add_executable(${K_NAME} ${K_SOURCES})
  target_link_libraries(${K_NAME} PRIVATE ${K_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${K_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(K_FIXTURES)
    set(K_FIXTURE_PROPERTIES FIXTURES_REQUIRED ${K_FIXTURES})
  endif()
  gtest_discover_tests(${K_NAME}
    PROPERTIES LABELS ${K_LABEL} ${K_FIXTURE_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Kw6Fuzz.cmake)
