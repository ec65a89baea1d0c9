# The target `assets` fills the resource folder: the baked art and sound, the content tables and the fonts.

set(DRUNVALD_PREBAKED_ASSETS "" CACHE PATH "A resource folder of another build, to use instead of baking one")
add_custom_target(assets ALL)

if(DRUNVALD_PREBAKED_ASSETS)
    set(DRUNVALD_ASSETS ${DRUNVALD_PREBAKED_ASSETS})
    file(CREATE_LINK ${DRUNVALD_ASSETS} ${PROJECT_BINARY_DIR}/assets SYMBOLIC)
    return()
endif()
set(DRUNVALD_ASSETS ${PROJECT_BINARY_DIR}/assets)

# Each folder of content/ is mirrored as it is.
file(GLOB content_folders CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/content ${PROJECT_SOURCE_DIR}/content/*)
list(FILTER content_folders EXCLUDE REGEX "\\.")
foreach(folder ${content_folders})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/${folder}/*)
    set(stamp ${PROJECT_BINARY_DIR}/CMakeFiles/content_${folder}.stamp)
    add_custom_command(OUTPUT ${stamp} DEPENDS ${files} COMMENT "Copying content/${folder}"
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${DRUNVALD_ASSETS}/${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/content/${folder} ${DRUNVALD_ASSETS}/${folder}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp})
    target_sources(assets PRIVATE ${stamp})
endforeach()

# The game's font names, and the installed free fonts that stand behind them.
function(drunvald_font name installed_file)
    find_file(FONT_${installed_file} ${installed_file} REQUIRED PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
        PATH_SUFFIXES share/fonts/truetype/vollkorn share/fonts/truetype/liberation share/fonts/opentype/linux-libertine)
    configure_file(${FONT_${installed_file}} ${DRUNVALD_ASSETS}/${name} COPYONLY)
endfunction()
drunvald_font(duality.ttf Vollkorn-Bold.ttf)
drunvald_font(Fontin-Regular.ttf LinBiolinum_R.otf)
drunvald_font(Fonts/COURIER.TTF LiberationMono-Regular.ttf)
drunvald_font(Fonts/system.ttf LiberationSans-Regular.ttf)
drunvald_font(Fonts/system-bold.ttf LiberationSans-Bold.ttf)
