# The installed libraries. Those found through pkg-config are linked as PkgConfig::<name>.

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_package(PkgConfig REQUIRED)
foreach(library sdl2 SDL2_image epoxy freetype2 harfbuzz openal sndfile libcurl libsecret-1
                librsvg-2.0 cairo cpp-httplib openssl sqlite3 libsodium)
    pkg_check_modules(${library} REQUIRED IMPORTED_TARGET ${library})
endforeach()
