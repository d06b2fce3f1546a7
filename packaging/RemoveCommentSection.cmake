# Run at installation, after the programs and modules are installed. strip leaves the
# compiler's notes (the section .comment: the name and version of every compiler that made an
# object file) in the files; a Debian package leaves them out, so an installation that strips
# (cpack's) takes them out too.
# Set before this script: PONTREC_OBJCOPY, and PONTREC_STRIPPED_DIRS (relative to the prefix).
if(NOT CMAKE_INSTALL_DO_STRIP)
    return()
endif()
foreach(dir IN LISTS PONTREC_STRIPPED_DIRS)
    file(GLOB files LIST_DIRECTORIES false "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}/*")
    foreach(file IN LISTS files)
        if(IS_SYMLINK "${file}")
            continue()
        endif()
        execute_process(COMMAND "${PONTREC_OBJCOPY}" --remove-section=.comment "${file}"
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endforeach()
