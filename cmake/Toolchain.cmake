# The language level, the warnings, and the tools that make building quick.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Parameter structs are filled with designated initialisers, which leave fields out on purpose. Fused multiply-adds
# are off so that a seed gives the same battle on every processor.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Werror
                    -Wno-missing-field-initializers -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # GCC 12 raises these inside std::string, std::optional and std::variant for correct code.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()

set(DRUNVALD_SANITIZERS "" CACHE STRING "Comma-separated sanitizers to build with")
if(DRUNVALD_SANITIZERS)
    add_compile_options(-fsanitize=${DRUNVALD_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${DRUNVALD_SANITIZERS})
endif()

# Fuzzing instruments every library for coverage; the fuzz targets add libFuzzer's main when they link.
option(DRUNVALD_FUZZ "Build the fuzz targets (clang only)" OFF)
if(DRUNVALD_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
