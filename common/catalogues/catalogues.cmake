# kav_add_catalogues(<target> DOMAIN <domain> FOLDER <program folder>)
# Builds every po/<code>.po of the calling folder into <program folder>/locale/<code>/LC_MESSAGES/<domain>.mo
# and makes <target> depend on them. The installation puts them beside the program the same way
# (<bin>/locale/...), where the program looks for them.
find_program(KAV_MSGFMT msgfmt REQUIRED)

function(kav_add_catalogues target)
    cmake_parse_arguments(ARG "" "DOMAIN;FOLDER" "" ${ARGN})
    file(GLOB catalogues CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/*.po)
    set(mo_files)
    foreach(po IN LISTS catalogues)
        get_filename_component(code ${po} NAME_WE)
        set(dir ${ARG_FOLDER}/locale/${code}/LC_MESSAGES)
        add_custom_command(OUTPUT ${dir}/${ARG_DOMAIN}.mo
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${KAV_MSGFMT} --check -o ${dir}/${ARG_DOMAIN}.mo ${po}
            DEPENDS ${po}
            VERBATIM)
        list(APPEND mo_files ${dir}/${ARG_DOMAIN}.mo)
        install(FILES ${dir}/${ARG_DOMAIN}.mo DESTINATION bin/locale/${code}/LC_MESSAGES)
    endforeach()
    add_custom_target(${ARG_DOMAIN}_catalogues ALL DEPENDS ${mo_files})
    add_dependencies(${target} ${ARG_DOMAIN}_catalogues)
endfunction()
