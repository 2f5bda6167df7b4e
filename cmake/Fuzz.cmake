# tillstorm_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# One libFuzzer program, <name>_fuzz, over our libraries; scripts/fuzz.sh runs every *_fuzz it finds.
# The libraries carry -fsanitize=fuzzer-no-link from the fuzz preset; only the program links the
# fuzzer's main.
include_guard(GLOBAL)

function(tillstorm_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name}_fuzz ${ARG_SOURCES})
    target_link_libraries(${name}_fuzz PRIVATE project_options ${ARG_LIBS})
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
endfunction()
