# engine_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per folder; each test case becomes its own ctest entry, labelled with the
# executable's name (so a preset can run one library's tests, e.g. under ThreadSanitizer).
include_guard(GLOBAL)

function(engine_add_tests name)
    if(NOT TILLSTORM_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE project_options ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TZ=UTC" LABELS ${name})
endfunction()
