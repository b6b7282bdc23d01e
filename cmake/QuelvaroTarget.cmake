# One place that sets up every target of the project: language level, warnings,
# visibility and the sanitizers. Flags are per target, never global.
function(quelvaro_setup_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(QUELVARO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# quelvaro_add_library(name SOURCES ... LIBS ...)
function(quelvaro_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  quelvaro_setup_target(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
endfunction()

# quelvaro_add_executable(name SOURCES ... LIBS ...)
function(quelvaro_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quelvaro_setup_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# quelvaro_add_test(name SOURCES ... LIBS ... [LABELS ...])
# One QtTest executable per topic, registered with CTest. GUI tests run offscreen.
function(quelvaro_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quelvaro_setup_target(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  # Shared test helpers: #include "support/…".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUELVARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUELVARO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUELVARO_TEST=1")
endfunction()
